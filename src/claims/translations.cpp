#include "claims/translations.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "base/resources.h"
#include "base/text.h"
#include "x12/dictionary.h"

namespace edi::claims {

namespace {

struct CodeText {
    std::string_view code;
    std::string_view text;
};

// The fixed translations compare without regard to case; an unlisted code comes back unchanged unless the
// translation has an "else" text, and an empty code is an absent element, which stays empty.
std::string translate(std::string_view code, std::initializer_list<CodeText> table, bool elseError = false) {
    for (const CodeText& e : table)
        if (equalsNoCase(code, e.code)) return std::string(e.text);
    if (elseError && !code.empty()) return "Error = " + std::string(code);
    return std::string(code);
}

}  // namespace

std::string CTL39406AE(std::string_view code) {
    return translate(code, {{"B", "Buccal"},
                            {"D", "Distal"},
                            {"F", "Facial"},
                            {"I", "Incisal"},
                            {"L", "Lingual"},
                            {"M", "Mesial"},
                            {"O", "Occlusal"}});
}

std::string CTL39406AF(std::string_view code) {
    return translate(code, {{"Y", "Yes"}, {"N", "No"}});
}

std::string CTL39406AG(std::string_view code) {
    return translate(code, {{"A", "Assigned"}, {"N", "Not Assigned"}, {"P", "Patient Refuses to Assign Benefits"}});
}

std::string CTL39406AH(std::string_view code) {
    return translate(code,
                     {{"AA", "Auto Accident"}, {"AB", "Auto Abuse"}, {"EM", "Employment"}, {"OA", "Other Accident"}});
}

std::string unitsText(std::string_view code) {
    return translate(code, {{"DA", "Days"}, {"UN", "Unit"}, {"F2", "International Unit"}});
}

std::string admissionTypeText(std::string_view code) {
    return translate(code,
                     {{"1", "Emergency"},
                      {"2", "Urgent"},
                      {"3", "Elective"},
                      {"4", "Newborn"},
                      {"7", "Emergency Room"},
                      {"9", "Information Not Available"}},
                     true);
}

std::string admissionSourceText(std::string_view code) {
    return translate(code,
                     {{"1", "Physician Referal"},
                      {"2", "Clinic Referal"},
                      {"3", "HMO Referal"},
                      {"4", "Transfer form a Hospital"},
                      {"5", "Transfer form SNF"},
                      {"6", "Transfer form Another care Facility"},
                      {"7", "Emergency Room"},
                      {"8", "Court/Law Enforcement"},
                      {"9", "Information Not Available"},
                      {"A", "Transfer form a Rural Primary Care Hospital"}},
                     true);
}

std::string patientStatusText(std::string_view code) {
    if (code.empty()) return {};
    struct Status {
        long long number;
        std::string_view text;
    };
    static constexpr Status kStatus[] = {
        {1, "Discharged to home or self care (routine discharge)"},
        {2, "Discharged/transfered to another short-term general hospital"},
        {3, "Discharged/transfered to SNF"},
        {4, "Discharged/transfered to an ICF"},
        {5, "Discharged/transfered to another type of institution"},
        {6, "Discharged/transfered to home under care of Home Health Service "},
        {7, "Left against advice or dicontinued care"},
        {8, "Discharged/transfered to home under care of IV drug therapy provider"},
        {9, "Admitted as an inpatient to this hospital"},
        {20, "Expired (Christian Science Patient"},
        {30, "Still patient or or expected to return to outpatient services"},
        {40, "Expired at home (Hospice Only)"},
        {41, "Expired in medical facility"},
        {42, "Expired place unknown (Hospice Only)"},
        {50, "Hospice - home"},
        {51, "Hospice - medical facility"},
    };
    const long long n = leadingNumber(code);
    for (const Status& s : kStatus)
        if (s.number == n) return std::string(s.text);
    return "Error = " + std::string(code);
}

std::string CTL39406DX(std::string_view code) {
    static const std::unordered_map<std::string, std::string> table = [] {
        std::unordered_map<std::string, std::string> t;
        std::string_view data = resource("claims/revenue_codes.txt");
        while (!data.empty()) {
            std::size_t end = data.find('\n');
            std::string_view line = data.substr(0, end);
            data = end == std::string_view::npos ? std::string_view{} : data.substr(end + 1);
            if (line.empty() || line.front() == '#') continue;
            std::size_t tab = line.find('\t');
            if (tab == std::string_view::npos) continue;
            t.emplace(std::string(line.substr(0, tab)), std::string(line.substr(tab + 1)));
        }
        return t;
    }();
    for (int i = 0; i < 4 && !code.empty() && code.front() == '0'; ++i) code.remove_prefix(1);
    auto it = table.find(std::string(code));
    return it == table.end() ? std::string() : it->second;
}

namespace {

// Where each list sits in the 837 table (2) of the dictionary: entry, element, sub-element.
struct ListPlace {
    int entry, element, sub;
};

ListPlace placeOf(CodeList list) {
    switch (list) {
        case CodeList::Sbr01:
            return {25, 1, 0};
        case CodeList::Sbr02:
            return {25, 2, 0};
        case CodeList::Sbr09:
            return {25, 9, 0};
        case CodeList::Pat01:
            return {47, 1, 0};
        case CodeList::FacilityCode:
            return {55, 5, 1};
        case CodeList::IdQualifier:
            return {13, 8, 0};
        case CodeList::RefQualifier:
            return {111, 2, 0};  // the 2300 REF entry keeps its qualifier list in its second slot
    }
    return {0, 0, 0};
}

}  // namespace

std::string describe(CodeList list, std::string_view code) {
    ListPlace p = placeOf(list);
    return x12::describeCode(2, p.entry, p.element, p.sub, code);
}

std::string listed(CodeList list, std::string_view code) {
    ListPlace p = placeOf(list);
    return x12::listedCode(2, p.entry, p.element, p.sub, code);
}

const std::vector<std::string>& codesOf(CodeList list) {
    static std::vector<std::string> lists[7];
    static bool filled[7] = {};
    const auto i = static_cast<std::size_t>(list);
    if (!filled[i]) {
        ListPlace p = placeOf(list);
        for (const x12::CodePair& pair : x12::VXX12(p.entry, p.element, p.sub, 2, 3).asCodeList())
            if (!pair.code.empty()) lists[i].push_back(pair.code);
        filled[i] = true;
    }
    return lists[i];
}

std::string dollarsAndCents(std::string_view amount) {
    if (amount.empty()) return {};
    std::string out(amount);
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

}  // namespace

std::string spacedFirstDate(std::string_view date) {
    if (date.size() == 17 || date.size() == 8) return spaced(date.substr(4, 2), date.substr(6, 2), date.substr(2, 2));
    if (date.size() == 6) return spaced(date.substr(2, 2), date.substr(4, 2), date.substr(0, 2));
    return {};
}

std::string spacedSecondDate(std::string_view date) {
    if (date.size() != 17) return {};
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
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) n.negative = text[i++] == '-';
    std::size_t start = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    n.whole = text.substr(start, i - start);
    if (i < text.size() && text[i] == '.') {
        start = ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        n.fraction = text.substr(start, i - start);
    }
    return n;
}

// Magnitude comparison and arithmetic on digit strings of equal length (most significant first).
void addDigits(std::string& a, const std::string& b) {
    int carry = 0;
    for (std::size_t i = a.size(); i-- > 0;) {
        int d = (a[i] - '0') + (b[i] - '0') + carry;
        a[i] = static_cast<char>('0' + d % 10);
        carry = d / 10;
    }
    if (carry) a.insert(a.begin(), '1');
}

void subtractDigits(std::string& a, const std::string& b) {  // a >= b
    int borrow = 0;
    for (std::size_t i = a.size(); i-- > 0;) {
        int d = (a[i] - '0') - (b[i] - '0') - borrow;
        borrow = d < 0;
        a[i] = static_cast<char>('0' + (d + 10) % 10);
    }
}

void padLeft(std::string& s, std::size_t size) {
    if (s.size() < size) s.insert(0, size - s.size(), '0');
}

void trimLeadingZeros(std::string& s) {
    std::size_t nz = s.find_first_not_of('0');
    s.erase(0, nz == std::string::npos ? s.size() - 1 : nz);
}

}  // namespace

long long leadingNumber(std::string_view text) {
    NumberText n = numberAtStart(text);
    long long v = 0;
    for (char c : n.whole.substr(0, 18)) v = v * 10 + (c - '0');
    return n.negative ? -v : v;
}

void DecimalSum::add(std::string_view text) {
    NumberText n = numberAtStart(text);
    std::string digits(n.whole);
    digits.append(n.fraction);
    if (digits.empty()) digits = "0";
    std::size_t scale = n.fraction.size();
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
        subtractDigits(digits, digits_);
        digits_ = std::move(digits);
        negative_ = n.negative;
    }
    trimLeadingZeros(digits_);
}

std::string DecimalSum::text() const {
    std::string digits = digits_;
    padLeft(digits, scale_ + 1);
    std::string out;
    if (negative_ && digits.find_first_not_of('0') != std::string::npos) out += '-';
    out.append(digits, 0, digits.size() - scale_);
    if (scale_ > 0) {
        out += '.';
        out.append(digits, digits.size() - scale_, scale_);
    }
    return out;
}

}  // namespace edi::claims
