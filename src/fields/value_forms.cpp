/*
 * Formats amounts, dates and diagnosis codes, reads the number at the start of a text, and keeps
 * exact decimal sums on digit strings. DecimalSum holds a sign, the magnitude's digits and a
 * scale. Each add aligns the two scales by appending zeros to whichever side has fewer decimals,
 * pads both to one width, then adds or subtracts magnitudes by sign. text() puts the decimal point
 * back.
 */
#include "fields/value_forms.h"

#include <algorithm>

namespace edi::fields {

std::string dollarsAndCents(std::string_view amount) {
    if (amount.empty()) return {};
    std::string out(amount);
    // Only the point is replaced and no digits are padded: "12" gives "12 00", "12.5" gives "12
    // 5".
    if (out.find('.') == std::string::npos) return out + " 00";
    std::replace(out.begin(), out.end(), '.', ' ');
    return out;
}

namespace {

std::string spaced(std::string_view mm, std::string_view dd, std::string_view yy) {
    std::string out;
    out.reserve(8);
    out.append(mm).append(" ").append(dd).append(" ").append(yy);
    return out;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string spacedFirstDate(std::string_view date) {
    // A 17-character range and an 8-character date both start with CCYYMMDD, so "20240315" gives
    // "03 15 24"; the year keeps only characters 2 and 3.
    if (date.size() == 17 || date.size() == 8) return spaced(date.substr(4, 2), date.substr(6, 2), date.substr(2, 2));
    if (date.size() == 6) return spaced(date.substr(2, 2), date.substr(4, 2), date.substr(0, 2));
    return {};
}

std::string slashedDate(std::string_view date) {
    if (date.size() != 8) return {};
    std::string out;
    out.reserve(10);
    out.append(date.substr(4, 2)).append("/").append(date.substr(6, 2)).append("/").append(date.substr(0, 4));
    return out;
}

std::string spacedSecondDate(std::string_view date) {
    if (date.size() != 17) return {};
    // The second date starts at index 9, past the one separator character at index 8.
    return spacedFirstDate(date.substr(9, 8));
}

std::string spacedDiagnosis(std::string_view code) {
    if (code.size() <= 3) return std::string(code);
    std::string out(code.substr(0, 3));
    out += ' ';
    out.append(code.substr(3));
    return out;
}

namespace {

// The parts of the number at the start of a text: sign, integer digits and fraction digits.
struct NumberText {
    bool negative = false;
    std::string_view whole, fraction;
};

NumberText numberAtStart(std::string_view text) {
    NumberText n;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    // A '+' is consumed but leaves negative false.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) n.negative = text[i++] == '-';
    std::size_t start = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    n.whole = text.substr(start, i - start);
    // A point with no digits after it leaves an empty fraction; text with no digits leaves whole
    // empty.
    if (i < text.size() && text[i] == '.') {
        start = ++i;
        while (i < text.size() && isDigit(text[i])) ++i;
        n.fraction = text.substr(start, i - start);
    }
    return n;
}

// Magnitude arithmetic on digit strings of equal length (most significant first).
void addDigits(std::string& a, const std::string& b) {
    int carry = 0;
    // Counting down with i-- > 0 keeps the unsigned index from wrapping past 0.
    for (std::size_t i = a.size(); i-- > 0;) {
        int d = (a[i] - '0') + (b[i] - '0') + carry;
        a[i] = static_cast<char>('0' + d % 10);
        carry = d / 10;
    }
    // A final carry lengthens the string by one digit: "95" + "07" gives "102".
    if (carry) a.insert(a.begin(), '1');
}

void subtractDigits(std::string& a, const std::string& b) {  // a >= b
    int borrow = 0;
    for (std::size_t i = a.size(); i-- > 0;) {
        int d = (a[i] - '0') - (b[i] - '0') - borrow;
        // This relies on a >= b, so no borrow is left after the top digit: "10" - "03" gives 7
        // with a borrow, then 1-0-1 = 0, so "07".
        borrow = d < 0;
        a[i] = static_cast<char>('0' + (d + 10) % 10);
    }
}

void padLeft(std::string& s, std::size_t size) {
    if (s.size() < size) s.insert(0, size - s.size(), '0');
}

void trimLeadingZeros(std::string& s) {
    std::size_t nz = s.find_first_not_of('0');
    // An all-zero string keeps one "0", so digits_ never becomes empty.
    s.erase(0, nz == std::string::npos ? s.size() - 1 : nz);
}

}  // namespace

long long leadingNumber(std::string_view text) {
    NumberText n = numberAtStart(text);
    long long v = 0;
    // Eighteen digits always fit in a long long; digits past the eighteenth are not read.
    for (char c : n.whole.substr(0, 18)) v = v * 10 + (c - '0');
    return n.negative ? -v : v;
}

std::string moneyForm(std::string_view amount) {
    std::string out(amount);
    const std::size_t n = amount.size();
    // "5.1" becomes "5.10" and "5" becomes "5.00".
    if (n >= 3 && amount[n - 3] == '.') return out;
    if (n >= 2 && amount[n - 2] == '.') return out + "0";
    return out + ".00";
}

std::string slashDate(std::string_view date) {
    return date.size() == 8 ? slashedDate(date) : std::string(date);
}

void DecimalSum::add(std::string_view text) {
    NumberText n = numberAtStart(text);
    // Most addends of a sum are absent (an element the segment lacks): a zero that brings no new decimals changes
    // nothing.
    const auto zeros = [](std::string_view d) { return d.find_first_not_of('0') == std::string_view::npos; };
    // The early return applies only when the addend is zero and would not raise the scale.
    if (n.fraction.size() <= scale_ && zeros(n.whole) && zeros(n.fraction)) return;
    std::string digits(n.whole);
    digits.append(n.fraction);
    if (digits.empty()) digits.push_back('0');
    std::size_t scale = n.fraction.size();
    // Example: the sum is "125" at scale 2 (1.25) and the addend is 0.5, which gives "05" at scale
    // 1. One zero is appended to make "050", and adding the two gives "175" (1.75).
    if (scale > scale_) {
        digits_.append(scale - scale_, '0');
        scale_ = scale;
    } else {
        digits.append(scale_ - scale, '0');
    }
    std::size_t width = std::max(digits.size(), digits_.size());
    padLeft(digits, width);
    padLeft(digits_, width);
    if (n.negative == negative_) {
        addDigits(digits_, digits);
    } else if (digits_ >= digits) {
        subtractDigits(digits_, digits);
    } else {
        // When the addend's magnitude is larger, the difference is taken the other way and the sum
        // takes the addend's sign.
        subtractDigits(digits, digits_);
        digits_ = std::move(digits);
        negative_ = n.negative;
    }
    trimLeadingZeros(digits_);
}

std::string DecimalSum::text() const {
    std::string digits = digits_;
    // Padding to scale_+1 leaves at least one integer digit: "5" at scale 2 becomes "005", shown
    // as "0.05".
    padLeft(digits, scale_ + 1);
    std::string out;
    // A zero sum is written without a minus sign, even when negative_ is set.
    if (negative_ && digits.find_first_not_of('0') != std::string::npos) out += '-';
    out.append(digits, 0, digits.size() - scale_);
    if (scale_ > 0) {
        out += '.';
        out.append(digits, digits.size() - scale_, scale_);
    }
    return out;
}

}  // namespace edi::fields
