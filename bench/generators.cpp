/*
 * Generates synthetic X12 files (837P claims, 835 remittances, 277 status, 271 eligibility and a
 * 999 acknowledgement of an existing 837) and HL7 v2 message files of roughly a requested size,
 * all driven by a seeded Prng that draws from fixed word and code tables. X12 output goes through
 * SegmentWriter, which buffers segments, counts bytes and segments, and flushes to the file. Each
 * X12 generator writes its headers, remembers the segment count before ST, repeats one claim or
 * subscriber block while bytes plus trailer room stay below the target, and then writes trailers
 * whose SE count comes from that remembered count. The 835 runs its body twice with the same seed,
 * first only counting and then writing. cachedFile and cachedAck999 keep generated files in an
 * output directory under names built from kind, size, seed and generator version, writing each to
 * a .partial name and renaming it when complete.
 */
#include "generators.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

namespace edi::bench {

namespace {

// SplitMix64: tiny, fast, and its output is fixed by the seed alone (the standard distributions are not portable
// across library implementations, so none is used).
class Prng {
  public:
    // The whole sequence is fixed by the seed: two Prng objects built from the same value return
    // the same numbers in the same order, which is what ties each generator's output to kind, size
    // and seed alone.
    explicit Prng(std::uint64_t seed) : state_(seed) {}
    // Advances the state by a fixed step and mixes the result with shifts and multiplications; the
    // state wraps around modulo 2^64 through unsigned arithmetic.
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [lo, hi]; the modulo bias is irrelevant for test data.
    std::int64_t range(std::int64_t lo, std::int64_t hi) {
        // hi must be at least lo; the raw value is taken modulo the span hi - lo + 1, so range(1,
        // 4) yields 1, 2, 3 or 4 and range(5, 5) always yields 5.
        return lo + static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    // True for p percent of draws: percent(15) is true when range(1, 100) lands on 1 through 15;
    // percent(0) is never true and percent(100) always is.
    bool percent(int p) { return range(1, 100) <= p; }
    template <typename T, std::size_t N>
    const T& pick(const std::array<T, N>& items) {
        // Returns a reference into the array, with the index taken as the raw value modulo N.
        return items[next() % N];
    }

  private:
    // The only state; every draw advances it, so adding, removing or reordering a draw anywhere
    // changes all output that follows it.
    std::uint64_t state_;
};

// ---- word lists (no commas anywhere: the loader turns commas into blanks)

constexpr std::array<const char*, 40> kLastNames = {
    "SMITH",     "JOHNSON", "WILLIAMS", "BROWN",  "JONES",    "GARCIA",  "MILLER", "DAVIS",   "RODRIGUEZ", "MARTINEZ",
    "HERNANDEZ", "LOPEZ",   "GONZALEZ", "WILSON", "ANDERSON", "THOMAS",  "TAYLOR", "MOORE",   "JACKSON",   "MARTIN",
    "LEE",       "PEREZ",   "THOMPSON", "WHITE",  "HARRIS",   "SANCHEZ", "CLARK",  "RAMIREZ", "LEWIS",     "ROBINSON",
    "WALKER",    "YOUNG",   "ALLEN",    "KING",   "WRIGHT",   "SCOTT",   "TORRES", "NGUYEN",  "HILL",      "FLORES"};

constexpr std::array<const char*, 40> kFirstNames = {
    "JAMES",   "MARY",      "ROBERT",  "PATRICIA", "JOHN",        "JENNIFER", "MICHAEL", "LINDA",
    "DAVID",   "ELIZABETH", "WILLIAM", "BARBARA",  "RICHARD",     "SUSAN",    "JOSEPH",  "JESSICA",
    "THOMAS",  "SARAH",     "CHARLES", "KAREN",    "CHRISTOPHER", "LISA",     "DANIEL",  "NANCY",
    "MATTHEW", "BETTY",     "ANTHONY", "MARGARET", "MARK",        "SANDRA",   "DONALD",  "ASHLEY",
    "STEVEN",  "KIMBERLY",  "PAUL",    "EMILY",    "ANDREW",      "DONNA",    "JOSHUA",  "MICHELLE"};

constexpr std::array<const char*, 24> kStreets = {
    "MAIN ST",        "OAK AVE",      "MAPLE DR",     "CEDAR LN",  "PINE ST",     "ELM ST",
    "WASHINGTON AVE", "LAKE RD",      "HILL ST",      "PARK AVE",  "SUNSET BLVD", "RIVER RD",
    "CHURCH ST",      "HIGHLAND AVE", "MILL RD",      "FOREST DR", "SPRING ST",   "VALLEY VIEW DR",
    "JEFFERSON ST",   "LINCOLN WAY",  "FRANKLIN AVE", "MEADOW LN", "WILLOW CT",   "BROADWAY"};

// zip5 holds only five digits; writeAddress appends four random digits to make a nine-digit ZIP.
struct Place {
    const char* city;
    const char* state;
    const char* zip5;
};
constexpr std::array<Place, 20> kPlaces = {{
    {"SPRINGFIELD", "IL", "62701"},    {"COLUMBUS", "OH", "43215"},   {"AUSTIN", "TX", "73301"},
    {"DENVER", "CO", "80202"},         {"PORTLAND", "OR", "97201"},   {"NASHVILLE", "TN", "37203"},
    {"RALEIGH", "NC", "27601"},        {"MADISON", "WI", "53703"},    {"RICHMOND", "VA", "23219"},
    {"ALBANY", "NY", "12207"},         {"SACRAMENTO", "CA", "95814"}, {"PHOENIX", "AZ", "85004"},
    {"BOISE", "ID", "83702"},          {"DES MOINES", "IA", "50309"}, {"LINCOLN", "NE", "68508"},
    {"TALLAHASSEE", "FL", "32301"},    {"ATLANTA", "GA", "30303"},    {"HARTFORD", "CT", "06103"},
    {"SALT LAKE CITY", "UT", "84111"}, {"SANTA FE", "NM", "87501"},
}};

// Each generator reads only its own filing column: the 837P's SBR uses filing837 and the 835's CLP
// uses filing835.
struct Payer {
    const char* name;
    const char* id;
    const char* filing837;  // SBR09
    const char* filing835;  // CLP06
};
// The id also serves as the 835 interchange sender, so it has to fit the 15-character ISA field
// that writeHeaders pads to.
constexpr std::array<Payer, 10> kPayers = {{
    {"BLUE HORIZON HEALTH PLAN", "61101", "BL", "12"},
    {"UNITY MUTUAL INSURANCE", "87726", "CI", "12"},
    {"GREAT PLAINS HMO", "52133", "HM", "HM"},
    {"STATE MEDICAID PROGRAM", "77027", "MC", "MC"},
    {"MEDICARE PART B CARRIER", "00882", "MB", "MB"},
    {"LIBERTY CARE ALLIANCE", "39026", "CI", "13"},
    {"PINNACLE HEALTH PARTNERS", "95964", "CI", "12"},
    {"CENTRAL VALLEY PPO", "47198", "CI", "12"},
    {"EVERGREEN COMMUNITY PLAN", "23222", "HM", "HM"},
    {"HARBOR LIFE AND HEALTH", "60054", "CI", "13"},
}};

// chargeCents is in cents; the 837P and 835 derive line charges from it as units times this figure
// plus a small random adjustment.
struct Procedure {
    const char* code;
    std::int64_t chargeCents;  // typical charge for one unit
};
constexpr std::array<Procedure, 24> kProcedures = {{
    {"99211", 4500},  {"99212", 8500},  {"99213", 12500}, {"99214", 18500}, {"99215", 26000}, {"99203", 17500},
    {"99204", 27000}, {"36415", 1500},  {"85025", 3200},  {"80053", 4800},  {"81002", 1200},  {"87880", 3500},
    {"90471", 2800},  {"90686", 4200},  {"93000", 6500},  {"71046", 11000}, {"73030", 9500},  {"97110", 7000},
    {"97140", 6500},  {"20610", 22000}, {"11721", 8000},  {"69210", 9000},  {"96372", 3000},  {"J1885", 1800},
}};

// Appended as an extra SV1 component on about one 837P line in five.
constexpr std::array<const char*, 8> kModifiers = {"25", "59", "RT", "LT", "GT", "95", "XU", "76"};

// Consecutive entries serve as one claim's secondary codes, so the entries have to stay distinct
// for those codes to differ.
constexpr std::array<const char*, 30> kDiagnoses = {
    "J069",   "I10",   "E119", "E785",   "M545",    "R51",    "J209",   "N390",  "K219", "F419",
    "E039",   "M1711", "R079", "J45909", "Z0000",   "Z23",    "L03115", "H6690", "B349", "R109",
    "M79604", "G4700", "E669", "J0190",  "S93401A", "M25561", "R42",    "K5900", "F329", "Z1231"};

constexpr std::array<const char*, 8> kClinics = {
    "RIVERSIDE FAMILY CLINIC",  "NORTHGATE MEDICAL GROUP", "CEDAR PARK PHYSICIANS", "LAKEVIEW PRIMARY CARE",
    "SUMMIT INTERNAL MEDICINE", "BRIGHTWATER PEDIATRICS",  "OAKWOOD ORTHOPEDICS",   "MERIDIAN HEALTH ASSOCIATES"};

constexpr std::array<const char*, 6> kTaxonomies = {"207Q00000X", "207R00000X", "208D00000X",
                                                    "208000000X", "207X00000X", "261QP2300X"};

// ---- output

// Segments are formatted into a fixed 1 MiB buffer that is flushed to the file whenever it fills; without a file the
// bytes are only counted (the measuring pass of the 835).
class SegmentWriter {
  public:
    // Allocates the 1 MiB buffer once; out may be null, in which case flush drops bytes while
    // still counting them.
    explicit SegmentWriter(std::FILE* out) : out_(out), buf_(std::make_unique<char[]>(kCapacity)) {}
    SegmentWriter(const SegmentWriter&) = delete;
    SegmentWriter& operator=(const SegmentWriter&) = delete;

    // Starts a segment with its identifier.
    SegmentWriter& seg(std::string_view id) {
        // The identifier goes in with no leading separator; every later el, skip, digits, amount
        // or date call writes its own '*' first.
        put(id);
        return *this;
    }
    // One element.
    SegmentWriter& el(std::string_view v) {
        put('*');
        put(v);
        return *this;
    }
    // Writes the number in plain decimal with no padding; digits gives a fixed width.
    SegmentWriter& el(std::uint64_t v) {
        put('*');
        putNumber(v);
        return *this;
    }
    // A further component of the element just written.
    SegmentWriter& sub(std::string_view v) {
        // Joins with ':', the component separator that writeHeaders declares at the end of the
        // ISA.
        put(':');
        put(v);
        return *this;
    }
    // `n` empty elements.
    SegmentWriter& skip(int n) {
        while (n-- > 0) put('*');
        return *this;
    }
    // A zero-padded number of `width` digits.
    SegmentWriter& digits(std::uint64_t v, int width) {
        put('*');
        char tmp[24];
        // Fills tmp from the right, one digit per position, so v = 930 with width 4 gives "0930";
        // digits above width are dropped, so width must cover the value and may not exceed 24.
        for (int i = width - 1; i >= 0; --i, v /= 10) tmp[i] = static_cast<char>('0' + v % 10);
        put(std::string_view(tmp, static_cast<std::size_t>(width)));
        return *this;
    }
    // A monetary amount from cents, with trailing decimal zeros suppressed ("150", "150.5", "150.25").
    SegmentWriter& amount(std::int64_t cents) {
        put('*');
        // A negative value gets a leading '-' and is then formatted as its magnitude: -305 becomes
        // "-3.05".
        if (cents < 0) {
            put('-');
            cents = -cents;
        }
        putNumber(static_cast<std::uint64_t>(cents / 100));
        // c is 0 to 99: c = 5 prints ".05", c = 50 prints ".5" because the trailing zero is left
        // out, and c = 0 prints nothing.
        int c = static_cast<int>(cents % 100);
        if (c != 0) {
            put('.');
            put(static_cast<char>('0' + c / 10));
            if (c % 10) put(static_cast<char>('0' + c % 10));
        }
        return *this;
    }
    // A date CCYYMMDD.
    SegmentWriter& date(int y, int m, int d) { return digits(static_cast<std::uint64_t>(y * 10000 + m * 100 + d), 8); }
    // Ends the segment: terminator and line break.
    void end() {
        // The segment counter feeds the SE count, so each segment must be ended exactly once,
        // either here or through whole.
        put("~\n");
        ++segments_;
    }
    // A complete segment given as text without its terminator.
    void whole(std::string_view text) {
        // Used for the ISA, whose fixed-width layout is formatted outside the writer.
        put(text);
        end();
    }

    // Counts every byte produced so far, including bytes still in the buffer and bytes that were
    // never written out; generators compare this with their target.
    std::uint64_t bytes() const { return flushed_ + used_; }
    std::uint64_t segments() const { return segments_; }
    bool failed() const { return failed_; }

    // Writes only when there is a file, pending bytes and no earlier failure; in every case the
    // pending bytes are added to flushed_ and dropped, so without a file or after a failure the
    // count keeps growing while nothing reaches disk.
    bool flush() {
        if (out_ && used_ && !failed_ && std::fwrite(buf_.get(), 1, used_, out_) != used_) failed_ = true;
        flushed_ += used_;
        used_ = 0;
        return !failed_;
    }

  private:
    // Each value passed to put has to fit within this capacity.
    static constexpr std::size_t kCapacity = 1 << 20;

    void put(char c) {
        // Flushes before the byte that would overflow, so used_ never exceeds kCapacity.
        if (used_ == kCapacity) flush();
        buf_[used_++] = c;
    }
    void put(std::string_view s) {
        // Flushes first when s does not fit in the space left; after a flush the whole capacity is
        // free.
        if (kCapacity - used_ < s.size()) flush();
        std::memcpy(buf_.get() + used_, s.data(), s.size());  // a single value is always far below the capacity
        used_ += s.size();
    }
    void putNumber(std::uint64_t v) {
        char tmp[24];
        // 24 bytes hold the 20 decimal digits of the largest 64-bit value.
        auto r = std::to_chars(tmp, tmp + sizeof tmp, v);
        put(std::string_view(tmp, static_cast<std::size_t>(r.ptr - tmp)));
    }

    // Not owned by the writer; finish closes it.
    std::FILE* out_;
    std::unique_ptr<char[]> buf_;
    std::size_t used_ = 0;
    // Bytes already passed through flush, including those dropped when out_ is null or a write has
    // failed.
    std::uint64_t flushed_ = 0;
    std::uint64_t segments_ = 0;
    // Once set it stays set, and later flushes stop writing.
    bool failed_ = false;
};

// ---- generated values

struct Date {
    // Plain calendar fields; randomDate keeps the month in 1 to 12 and the day in 1 to 28.
    int y, m, d;
};

// Both year bounds are inclusive: randomDate(rng, 2024, 2024) always gives a 2024 date.
Date randomDate(Prng& rng, int fromYear, int toYear) {
    // Day 28 at most keeps every month valid without a calendar.
    return {static_cast<int>(rng.range(fromYear, toYear)), static_cast<int>(rng.range(1, 12)),
            static_cast<int>(rng.range(1, 28))};
}

// Builds count random decimal digits as a number, so leading zeros are lost and the result can be
// shorter than count; callers needing a fixed width pass it through digits. count must stay at
// most 19 to fit 64 bits.
std::uint64_t randomDigits(Prng& rng, int count) {
    std::uint64_t v = 0;
    for (int i = 0; i < count; ++i) v = v * 10 + rng.next() % 10;
    return v;
}

// A ten-digit provider id with a valid check digit (Luhn over the digits with the 80840 prefix, whose share of the
// sum is the constant 24).
std::string providerId(Prng& rng) {
    // Nine drawn digits, the check digit and a terminating NUL.
    char d[11];
    d[0] = static_cast<char>('1' + rng.next() % 2);
    for (int i = 1; i < 9; ++i) d[i] = static_cast<char>('0' + rng.next() % 10);
    int sum = 24;
    // Walks from the rightmost of the nine digits leftward, doubling every other digit starting
    // with the rightmost; a doubled digit above 9 loses 9, so 7 doubled contributes 5.
    for (int i = 8, k = 0; i >= 0; --i, ++k) {
        int v = d[i] - '0';
        if (k % 2 == 0) {
            v *= 2;
            if (v > 9) v -= 9;
        }
        sum += v;
    }
    // The check digit brings the total to a multiple of ten: a sum of 57 gives (10 - 7) % 10 = 3,
    // and a sum of 60 gives 0 rather than 10.
    d[9] = static_cast<char>('0' + (10 - sum % 10) % 10);
    d[10] = 0;
    return d;
}

// Either 'W' or three random capital letters, then nine random digits: ten or twelve characters,
// within the 12-byte buffer.
std::string memberId(Prng& rng) {
    char id[12];
    std::size_t n = 0;
    if (rng.percent(50)) {
        id[n++] = 'W';
    } else {
        for (int i = 0; i < 3; ++i) id[n++] = static_cast<char>('A' + rng.next() % 26);
    }
    for (int i = 0; i < 9; ++i) id[n++] = static_cast<char>('0' + rng.next() % 10);
    return std::string(id, n);
}

// A street address line: house number and street, sometimes with a suite.
std::string streetLine(Prng& rng) {
    // House number 1 to 9999 and a street name; about 15 percent of lines add a suite number from
    // 100 to 599.
    std::string s = std::to_string(rng.range(1, 9999)) + " " + rng.pick(kStreets);
    if (rng.percent(15)) s += " STE " + std::to_string(rng.range(100, 599));
    return s;
}

// last and first point into the constexpr name tables; middle is one initial, written as a
// one-character element.
struct Person {
    const char* last;
    const char* first;
    char middle;
    std::string id;
};

Person randomPerson(Prng& rng) {
    // Braced initialisation evaluates its members left to right, so the draws for last name, first
    // name, initial and id always come in that order.
    Person p{rng.pick(kLastNames), rng.pick(kFirstNames), static_cast<char>('A' + rng.next() % 26), memberId(rng)};
    return p;
}

// Writes two segments: N3 with the street line, then N4 with city, state and a nine-digit ZIP
// whose last four digits (1000 to 9999) never start with zero.
void writeAddress(SegmentWriter& w, Prng& rng) {
    w.seg("N3").el(streetLine(rng)).end();
    const Place& place = rng.pick(kPlaces);
    w.seg("N4").el(place.city).el(place.state);
    w.el(std::string(place.zip5) + std::to_string(rng.range(1000, 9999))).end();
}

void writePersonName(SegmentWriter& w, std::string_view entity, const Person& p) {
    // Entity code, person type 1, last, first and middle names, two empty elements, then the MI
    // qualifier and member id.
    w.seg("NM1").el(entity).el("1").el(p.last).el(p.first).el(std::string_view(&p.middle, 1)).skip(2);
    w.el("MI").el(p.id).end();
}

// The envelope values shared by the interchange and group headers and trailers of both kinds.
struct Envelope {
    Date date;
    int hour, minute;
    // Written into the ISA as nine zero-padded digits and repeated in the IEA; the range 1 to
    // 999999999 keeps it within nine digits.
    std::uint64_t interchangeNo;
    // Repeated in GE so the group trailer matches GS.
    std::uint64_t groupNo;
    // Must fit the 15-character ISA fields, or writeHeaders aborts.
    std::string sender, receiver;
};

// Draws date, hour, minute and control numbers in a fixed order; every time falls between 06:00
// and 20:59.
Envelope randomEnvelope(Prng& rng, const char* sender, const char* receiver) {
    Envelope e;
    e.date = randomDate(rng, 2025, 2025);  // after every date of service, which all fall in 2024
    e.hour = static_cast<int>(rng.range(6, 20));
    e.minute = static_cast<int>(rng.range(0, 59));
    e.interchangeNo = static_cast<std::uint64_t>(rng.range(1, 999999999));
    e.groupNo = static_cast<std::uint64_t>(rng.range(1, 99999));
    e.sender = sender;
    e.receiver = receiver;
    return e;
}

// ISA (always 106 bytes with its terminator: the delimiters sit at fixed offsets) and GS.
void writeHeaders(SegmentWriter& w, const Envelope& e, const char* functionalId, const char* version) {
    char isa[128];
    // Pads sender and receiver to 15 characters and the two empty strings to 10, and writes the
    // year as two digits.
    int n = std::snprintf(isa, sizeof isa,
                          "ISA*00*%-10s*00*%-10s*ZZ*%-15s*ZZ*%-15s*%02d%02d%02d*%02d%02d*^*00501*%09llu*0*P*:", "", "",
                          e.sender.c_str(), e.receiver.c_str(), e.date.y % 100, e.date.m, e.date.d, e.hour, e.minute,
                          static_cast<unsigned long long>(e.interchangeNo));
    if (n != 105) std::abort();  // the ids are chosen to fit their fixed widths; anything else is a bug here
    // Writes exactly the 105 formatted bytes; whole adds the terminator and counts the segment.
    w.whole(std::string_view(isa, 105));
    // GS repeats the envelope date in full CCYYMMDD form and the time as four digits: 9:05 gives 9
    // * 100 + 5 = 905, written as "0905".
    w.seg("GS").el(functionalId).el(e.sender).el(e.receiver).date(e.date.y, e.date.m, e.date.d);
    w.digits(static_cast<std::uint64_t>(e.hour * 100 + e.minute), 4).el(e.groupNo).el("X").el(version).end();
}

void writeTrailers(SegmentWriter& w, const Envelope& e, std::uint64_t stSegmentsBeforeSe) {
    // The count covers ST, everything after it and SE itself, hence the +1: with ST and one body
    // segment, 2 is passed and SE carries 3.
    w.seg("SE").el(stSegmentsBeforeSe + 1).el("0001").end();
    // One transaction set per group and one group per interchange, so both counts are 1.
    w.seg("GE").el("1").el(e.groupNo).end();
    w.seg("IEA").el("1").digits(e.interchangeNo, 9).end();
}

// Room kept for SE, GE and IEA when deciding whether another claim fits.
constexpr std::uint64_t kTrailerBytes = 64;

// Flushes the buffer and closes the file in every case; success needs both an error-free write and
// fclose, and only then are the writer's byte and segment counts copied into r, beside the claims
// and lines the caller set.
GenResult finish(std::FILE* f, SegmentWriter& w, const std::string& path, GenResult r) {
    w.flush();
    bool closed = std::fclose(f) == 0;
    if (w.failed() || !closed) {
        r.ok = false;
        r.error = "cannot write " + path;
        return r;
    }
    r.ok = true;
    r.bytes = w.bytes();
    r.segments = w.segments();
    return r;
}

std::FILE* openOut(const std::string& path, GenResult& r) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // On failure sets r.error and returns null; callers then return r unchanged.
    if (!f) r.error = "cannot create " + path;
    return f;
}

// ---- 835 body, shared by the measuring pass and the writing pass

struct Totals835 {
    std::uint64_t claims = 0;
    std::uint64_t lines = 0;
    // Sum of claim payments before the PLB adjustment; generate835 derives the BPR amount from it.
    std::int64_t paidCents = 0;
};

// The provider adjustment of the PLB: a small share of the paid total, at least one dollar.
std::int64_t providerAdjustment(std::int64_t paidCents) {
    // Two percent of the paid total, capped at 250000 cents and raised to at least 100: 1000000
    // paid gives 20000, 3000 paid gives 100, 20000000 paid gives 250000.
    std::int64_t a = paidCents / 50;
    if (a > 250000) a = 250000;
    return a < 100 ? 100 : a;
}

// Writes the whole 835. Claims are added while `claimLimit` is not reached and the file stays below `target`.
Totals835 write835(SegmentWriter& w, std::uint64_t seed, std::uint64_t target, std::uint64_t claimLimit,
                   std::int64_t paymentCents) {
    // Seeds with the given seed XORed with a fixed constant, so the 835 and the 837P of one seed
    // draw different sequences.
    Prng rng(seed ^ 0x835835835ull);
    // Both passes make the same draws in the same order; amount(paymentCents) draws nothing, so
    // the differing payment leaves every claim identical.
    const Payer& payer = rng.pick(kPayers);
    Envelope env = randomEnvelope(rng, payer.id, "PROVIDER01");
    writeHeaders(w, env, "HP", "005010X221A1");
    // The segment count before ST, so SE's count starts at ST.
    const std::uint64_t stFirst = w.segments();
    w.seg("ST").el("835").el("0001").end();
    const std::uint64_t ein = static_cast<std::uint64_t>(rng.range(100000000, 999999999));
    const std::uint64_t payerTin = static_cast<std::uint64_t>(rng.range(100000000, 999999999));
    const Date paid = env.date;  // the effective date of the payment: the day of the remittance
    // paymentCents is 0 in the measuring pass and the net payment in the writing pass; the
    // nine-digit values go through digits so leading zeros are kept.
    w.seg("BPR").el("I").amount(paymentCents).el("C").el("ACH").el("CCP").el("01").digits(randomDigits(rng, 9), 9);
    // A '1' followed by the nine-digit TIN, always ten characters; BPR and TRN both carry it.
    const std::string payerTaxId = "1" + std::to_string(payerTin);
    w.el("DA").el(randomDigits(rng, 10)).el(payerTaxId).skip(1).el("01").digits(randomDigits(rng, 9), 9);
    w.el("DA").el(randomDigits(rng, 10)).date(paid.y, paid.m, paid.d).end();
    w.seg("TRN").el("1").el(randomDigits(rng, 12)).el(payerTaxId).end();
    const Date production = env.date;
    w.seg("DTM").el("405").date(production.y, production.m, production.d).end();
    w.seg("N1").el("PR").el(payer.name).end();
    writeAddress(w, rng);
    w.seg("REF").el("2U").el(payer.id).end();
    const char* clinic = rng.pick(kClinics);
    const std::string npi = providerId(rng);
    w.seg("N1").el("PE").el(clinic).el("XX").el(npi).end();
    writeAddress(w, rng);
    w.seg("REF").el("TJ").digits(ein, 9).end();
    w.seg("LX").el("1").end();

    Totals835 t;
    std::string claimId;
    // At least one claim is written; after that a claim starts only while bytes plus trailer room
    // are below target, so the last claim can carry the file past target. In the writing pass
    // target is UINT64_MAX and claimLimit alone ends the loop.
    while (t.claims < claimLimit && (t.claims == 0 || w.bytes() + kTrailerBytes < target)) {
        ++t.claims;
        // Ids run PC10000001, PC10000002 and so on by claim number, each with a random capital
        // letter appended; the last one is reused in the PLB.
        claimId = "PC" + std::to_string(10000000 + t.claims) + static_cast<char>('A' + rng.next() % 26);
        const Person patient = randomPerson(rng);
        // One to four lines, matching the size of lines.
        const int lineCount = static_cast<int>(rng.range(1, 4));
        const Date service = randomDate(rng, 2024, 2024);
        struct Line {
            const Procedure* proc;
            std::int64_t units, charge, allowed;
        };
        Line lines[4];
        std::int64_t charge = 0, allowed = 0;
        for (int i = 0; i < lineCount; ++i) {
            Line& l = lines[i];
            l.proc = &rng.pick(kProcedures);
            l.units = rng.percent(85) ? 1 : rng.range(2, 4);
            // The table charge moves by up to 5 dollars either way per unit: 99213 at 12500 cents
            // with an adjustment of -3 and 2 units gives 2 * (12500 - 300) = 24400.
            l.charge = l.units * (l.proc->chargeCents + rng.range(-5, 5) * 100);
            // Allowed is 40 to 95 percent of the charge, rounded down to whole cents.
            l.allowed = l.charge * rng.range(40, 95) / 100;
            charge += l.charge;
            allowed += l.allowed;
        }
        // Patient responsibility is adjusted at claim level; service lines carry the contractual adjustment. Both
        // balance: charge - paid = contractual + patient share, and each line's charge - paid = its contractual.
        const std::int64_t patientShare = std::max<std::int64_t>(1, allowed * rng.range(0, 30) / 100);
        const std::int64_t claimPaid = allowed - patientShare;
        t.paidCents += claimPaid;
        // Charge, paid and patient share in that order; the same patient share goes into the
        // claim-level CAS.
        w.seg("CLP").el(claimId).el("1").amount(charge).amount(claimPaid).amount(patientShare).el(payer.filing835);
        w.el(randomDigits(rng, 14)).el("11").el("1").end();
        // Reason 2 about 60 percent of the time, otherwise 1 or 3 at even odds; the second draw
        // happens only when the first percent check fails.
        w.seg("CAS").el("PR").el(rng.percent(60) ? "2" : rng.percent(50) ? "1" : "3").amount(patientShare).end();
        writePersonName(w, "QC", patient);
        for (int i = 0; i < lineCount; ++i) {
            const Line& l = lines[i];
            ++t.lines;
            // Charge, then allowed as the line payment, one empty element and the units.
            w.seg("SVC")
                .el("HC")
                .sub(l.proc->code)
                .amount(l.charge)
                .amount(l.allowed)
                .skip(1)
                .el(static_cast<std::uint64_t>(l.units));
            w.end();
            w.seg("DTM").el("472").date(service.y, service.m, service.d).end();
            // The line's contractual adjustment is charge minus allowed, so each line balances on
            // its own.
            w.seg("CAS").el("CO").el("45").amount(l.charge - l.allowed).end();
            w.seg("AMT").el("B6").amount(l.allowed).end();
        }
    }
    // Uses the payee id from N1*PE, the last claim id as reference and the adjustment from the
    // running paid total; generate835 subtracts the same figure to get the BPR amount.
    w.seg("PLB").el(npi).date(production.y, 12, 31).el("WO").sub(claimId).amount(providerAdjustment(t.paidCents));
    w.end();
    writeTrailers(w, env, w.segments() - stFirst);
    return t;
}

}  // namespace

GenResult generate837P(const std::string& path, std::uint64_t targetBytes, std::uint64_t seed) {
    GenResult r;
    std::FILE* f = openOut(path, r);
    if (!f) return r;
    SegmentWriter w(f);
    Prng rng(seed);

    Envelope env = randomEnvelope(rng, "SUBMITTER01", "RECEIVER01");
    writeHeaders(w, env, "HC", "005010X222A1");
    // Segment count before ST, from which SE's count is taken.
    const std::uint64_t stFirst = w.segments();
    w.seg("ST").el("837").el("0001").el("005010X222A1").end();
    w.seg("BHT")
        .el("0019")
        .el("00")
        .el("B" + std::to_string(randomDigits(rng, 9)))
        .date(env.date.y, env.date.m, env.date.d);
    w.digits(static_cast<std::uint64_t>(env.hour * 100 + env.minute), 4).el("CH").end();
    w.seg("NM1").el("41").el("2").el("PREMIER BILLING SERVICES").skip(4).el("46").el(env.sender).end();
    const Person contact = randomPerson(rng);
    w.seg("PER").el("IC").el(std::string(contact.first) + " " + contact.last).el("TE");
    // A ten-digit phone number written as a plain number.
    w.el(static_cast<std::uint64_t>(rng.range(2012000000, 9899999999))).end();
    w.seg("NM1").el("40").el("2").el("NATIONAL CLAIMS EXCHANGE").skip(4).el("46").el(env.receiver).end();

    // HL 1 is the billing provider level with no parent; every subscriber HL below names it as
    // parent 1.
    w.seg("HL").el("1").skip(1).el("20").el("1").end();
    w.seg("PRV").el("BI").el("PXC").el(rng.pick(kTaxonomies)).end();
    w.seg("NM1").el("85").el("2").el(rng.pick(kClinics)).skip(4).el("XX").el(providerId(rng)).end();
    writeAddress(w, rng);
    w.seg("REF").el("EI").digits(static_cast<std::uint64_t>(rng.range(100000000, 999999999)), 9).end();

    // Last HL number used; each claim's HL takes the next, so the first claim is HL 2.
    std::uint64_t hl = 1;
    // Same size rule as the 835: one claim always, then more while bytes plus trailer room stay
    // below target.
    while (r.claims == 0 || w.bytes() + kTrailerBytes < targetBytes) {
        ++r.claims;
        const Payer& payer = rng.pick(kPayers);
        const Person subscriber = randomPerson(rng);
        w.seg("HL").el(++hl).el("1").el("22").el("0").end();
        w.seg("SBR").el("P").el("18");
        // About 70 percent get a group number, G plus up to six digits with leading zeros dropped;
        // the rest leave the element empty so later elements keep their places.
        if (rng.percent(70))
            w.el("G" + std::to_string(randomDigits(rng, 6)));
        else
            w.skip(1);
        // Five more empty elements put the filing code in the ninth element.
        w.skip(5).el(payer.filing837).end();
        writePersonName(w, "IL", subscriber);
        writeAddress(w, rng);
        const Date birth = randomDate(rng, 1935, 2020);
        w.seg("DMG").el("D8").date(birth.y, birth.m, birth.d).el(rng.percent(50) ? "F" : "M").end();
        w.seg("NM1").el("PR").el("2").el(payer.name).skip(4).el("PI").el(payer.id).end();

        // One to six lines, the size of lines.
        const int lineCount = static_cast<int>(rng.range(1, 6));
        struct Line {
            const Procedure* proc;
            const char* modifier;
            std::int64_t units, charge;
            Date date;
        };
        Line lines[6];
        std::int64_t total = 0;
        const Date firstVisit = randomDate(rng, 2024, 2024);
        for (int i = 0; i < lineCount; ++i) {
            Line& l = lines[i];
            l.proc = &rng.pick(kProcedures);
            l.modifier = rng.percent(20) ? rng.pick(kModifiers) : nullptr;
            l.units = rng.percent(85) ? 1 : rng.range(2, 4);
            // The table charge moves by up to 5 dollars per unit in 50-cent steps.
            l.charge = l.units * (l.proc->chargeCents + rng.range(-10, 10) * 50);
            // Most lines share the claim's first visit date; about one in five draws its own 2024
            // date.
            l.date = rng.percent(80) ? firstVisit : randomDate(rng, 2024, 2024);
            total += l.charge;
        }
        w.seg("CLM").el("PC" + std::to_string(10000000 + r.claims) + static_cast<char>('A' + rng.next() % 26));
        // The total is the sum of the line charges above, so it matches the SV1 amounts.
        w.amount(total).skip(2).el("11").sub("B").sub("1").el("Y").el("A").el("Y").el("Y").end();
        // Secondary codes are distinct from each other and from the principal one: consecutive entries of the list.
        const std::size_t principal = rng.next() % kDiagnoses.size();
        // With 30 entries, principal plus k modulo 30 never repeats for k up to 3.
        w.seg("HI").el("ABK").sub(kDiagnoses[principal]);
        // Zero to three secondary codes.
        const std::size_t secondary = static_cast<std::size_t>(rng.range(0, 3));
        for (std::size_t k = 1; k <= secondary; ++k) w.el("ABF").sub(kDiagnoses[(principal + k) % kDiagnoses.size()]);
        w.end();
        for (int i = 0; i < lineCount; ++i) {
            const Line& l = lines[i];
            ++r.lines;
            // LX numbers lines from 1 within each claim.
            w.seg("LX").el(static_cast<std::uint64_t>(i + 1)).end();
            w.seg("SV1").el("HC").sub(l.proc->code);
            // The optional modifier becomes a further component of the procedure code, before the
            // charge.
            if (l.modifier) w.sub(l.modifier);
            w.amount(l.charge).el("UN").el(static_cast<std::uint64_t>(l.units)).skip(2).el("1").end();
            w.seg("DTP").el("472").el("D8").date(l.date.y, l.date.m, l.date.d).end();
        }
    }
    writeTrailers(w, env, w.segments() - stFirst);
    return finish(f, w, path, r);
}

GenResult generate835(const std::string& path, std::uint64_t targetBytes, std::uint64_t seed) {
    // Measuring pass: how many claims fit and what they pay (the BPR amount's width barely moves the size).
    SegmentWriter counter(nullptr);
    // No file: the writer only counts, and the claim limit is unbounded so the target alone
    // decides how many claims fit.
    Totals835 measured = write835(counter, seed, targetBytes, UINT64_MAX, 0);
    // Net payment is the paid total minus the PLB adjustment; both passes make the same claims, so
    // this matches the writing pass's own paid total.
    const std::int64_t payment = measured.paidCents - providerAdjustment(measured.paidCents);

    GenResult r;
    std::FILE* f = openOut(path, r);
    if (!f) return r;
    SegmentWriter w(f);
    // Same seed, no size limit and the measured claim count: the written file is the measured one
    // with only the BPR amount changed.
    Totals835 t = write835(w, seed, UINT64_MAX, measured.claims, payment);
    // finish fills bytes and segments; claims and lines come from the writing pass.
    r.claims = t.claims;
    r.lines = t.lines;
    return finish(f, w, path, r);
}

// Builds each message in memory and appends it only while the file stays within target, so the
// file passes target only when the first message alone does.
GenResult generateHl7(const std::string& path, std::uint64_t targetBytes, std::uint64_t seed) {
    GenResult r;
    std::FILE* f = openOut(path, r);
    if (!f) return r;
    Prng rng(seed);
    std::string buffer, msg;
    buffer.reserve(1 << 20);
    std::uint64_t bytes = 0, segments = 0;
    bool failed = false;
    // Writes and empties buffer; bytes grows by the buffer size even after a failed write, and
    // failed stays set.
    auto flush = [&] {
        if (!buffer.empty() && std::fwrite(buffer.data(), 1, buffer.size(), f) != buffer.size()) failed = true;
        bytes += buffer.size();
        buffer.clear();
    };
    // Every HL7 segment ends with CR LF.
    auto seg = [&](std::string text) {
        msg += text;
        msg += "\r\n";
        ++segments;
    };
    auto num = [&](std::int64_t lo, std::int64_t hi) { return std::to_string(rng.range(lo, hi)); };
    // Each part comes from a range of two-digit numbers starting at 10, so the stamp is always 14
    // characters: 2024, 11, 23, 15, 42 and 00 give 20241123154200.
    auto stamp = [&] {
        return "2024" + std::to_string(rng.range(10, 12)) + std::to_string(rng.range(10, 28)) +
               std::to_string(rng.range(10, 23)) + std::to_string(rng.range(10, 59)) + "00";
    };
    // n numbers the messages and forms the control id MSG1, MSG2 and so on.
    for (std::uint64_t n = 1;; ++n) {
        msg.clear();
        // Half the messages are lab results and half admissions; the choice sets the sending
        // application, the message type and which segments follow.
        const bool result = rng.percent(50);
        const std::string last = rng.pick(kLastNames), first = rng.pick(kFirstNames);
        const Place& place = rng.pick(kPlaces);
        const std::string when = stamp();
        seg("MSH|^~\\&|" + std::string(result ? "LAB" : "ADT") + "|" + rng.pick(kClinics) + "|EHR|HOSPITAL|" + when +
            "||" + (result ? "ORU^R01" : "ADT^A01") + "|MSG" + std::to_string(n) + "|P|2.5.1");
        if (!result) seg("EVN|A01|" + when);
        // The birth date is pieced together as 19, 40 to 99, 0, 1 to 9, 1 and 0 to 9, always eight
        // digits: 19, 57, 0, 3, 1, 6 gives 19570316.
        seg("PID|1||" + num(100000, 999999) + "^^^HOSP^MR||" + last + "^" + first + "^A||19" + num(40, 99) + "0" +
            num(1, 9) + "1" + num(0, 9) + "|" + (rng.percent(50) ? "F" : "M") + "|||" + num(100, 9999) + " " +
            rng.pick(kStreets) + "^^" + place.city + "^" + place.state + "^" + place.zip5 + "||(555)" + num(100, 999) +
            "-" + num(1000, 9999) + "|||S||ACC" + num(1000000, 9999999));
        seg("PV1|1|" + std::string(rng.percent(50) ? "O" : "I") + "|CLINIC^" + num(100, 999) + "^1|||||" +
            num(1000, 9999) + "^" + rng.pick(kLastNames) + "^" + rng.pick(kFirstNames));
        if (result) {
            seg("ORC|RE|ORD" + num(100000, 999999) + "|FIL" + num(100000, 999999));
            seg("OBR|1|ORD" + num(100000, 999999) + "||" + rng.pick(kProcedures).code + "^PANEL^CPT|||" + when);
            // Two to fourteen OBX results, numbered from 1.
            const int observations = static_cast<int>(rng.range(2, 14));
            for (int k = 1; k <= observations; ++k)
                seg("OBX|" + std::to_string(k) + "|NM|" + num(1000, 99999) + "-" + num(0, 9) + "^ANALYTE " +
                    std::to_string(k) + "^LN||" + num(1, 400) + "." + num(0, 9) + "|mg/dL|" + num(1, 50) + "-" +
                    num(51, 400) + "|N|||F|||" + when);
        } else {
            seg("NK1|1|" + std::string(rng.pick(kLastNames)) + "^" + rng.pick(kFirstNames) + "|SPO");
            seg("DG1|1||" + std::string(rng.pick(kDiagnoses)) + "^DIAGNOSIS^I10||" + when + "|A");
            // Three separate picks, so the two ids and the name may come from different payers.
            seg("IN1|1|" + std::string(rng.pick(kPayers).id) + "|" + rng.pick(kPayers).id + "|" +
                rng.pick(kPayers).name);
        }
        // Checked after the message is built, so its draws are made even when it is dropped; the
        // first message is always kept.
        if (n > 1 && bytes + buffer.size() + msg.size() > targetBytes) break;
        buffer += msg;
        // Holds the number of messages written.
        r.claims = n;
        // Flushes once the buffer reaches 1 MiB, so memory stays near that size plus one message.
        if (buffer.size() >= (1u << 20)) flush();
    }
    flush();
    const bool closed = std::fclose(f) == 0;
    // Fails if any write failed or fclose did, as finish does for X12.
    if (failed || !closed) {
        r.error = "cannot write " + path;
        return r;
    }
    r.ok = true;
    r.bytes = bytes;
    r.segments = segments;
    return r;
}

namespace {

constexpr std::array<const char*, 6> kCategories = {"F1", "F2", "P1", "A2", "F3F", "E0"};
constexpr std::array<const char*, 8> kStatuses = {"1", "3", "9", "12", "21", "65", "101", "187"};
constexpr std::array<const char*, 10> kServiceTypes = {"30", "1", "33", "35", "47", "48", "50", "86", "88", "98"};
constexpr std::array<const char*, 5> kBenefits = {"1", "A", "B", "C", "G"};
constexpr std::array<const char*, 4> kCoverages = {"IND", "FAM", "ESP", "SPO"};
// Codes for the AAA segment that about one 271 subscriber in twenty receives.
constexpr std::array<const char*, 4> kRejects = {"42", "72", "75", "67"};

}  // namespace

GenResult generate277(const std::string& path, std::uint64_t targetBytes, std::uint64_t seed) {
    GenResult r;
    std::FILE* f = openOut(path, r);
    if (!f) return r;
    SegmentWriter w(f);
    // XOR with a fixed value keeps the 277 sequence apart from other kinds made with the same
    // seed.
    Prng rng(seed ^ 0x277);
    Envelope env = randomEnvelope(rng, "PAYER00001", "SUBMITTER01");
    writeHeaders(w, env, "HN", "005010X212");
    const std::uint64_t stFirst = w.segments();
    w.seg("ST").el("277").el("0001").el("005010X212").end();
    w.seg("BHT")
        .el("0010")
        .el("08")
        .el("B" + std::to_string(randomDigits(rng, 9)))
        .date(env.date.y, env.date.m, env.date.d);
    w.digits(static_cast<std::uint64_t>(env.hour * 100 + env.minute), 4).el("DG").end();
    const Payer& payer = rng.pick(kPayers);
    // Three fixed levels: HL 1, HL 2 under 1 and HL 3 under 2.
    w.seg("HL").el("1").skip(1).el("20").el("1").end();
    w.seg("NM1").el("PR").el("2").el(payer.name).skip(4).el("PI").el(payer.id).end();
    w.seg("HL").el("2").el("1").el("21").el("1").end();
    w.seg("NM1").el("41").el("2").el("PREMIER BILLING SERVICES").skip(4).el("46").el(env.receiver).end();
    w.seg("HL").el("3").el("2").el("19").el("1").end();
    w.seg("NM1").el("1P").el("2").el(rng.pick(kClinics)).skip(4).el("XX").el(providerId(rng)).end();
    // Subscriber HLs start at 4, each with parent 3.
    std::uint64_t hl = 3;
    while (r.claims == 0 || w.bytes() + kTrailerBytes < targetBytes) {
        ++r.claims;
        const Person subscriber = randomPerson(rng);
        w.seg("HL").el(++hl).el("3").el("22").el("0").end();
        w.seg("NM1")
            .el("IL")
            .el("1")
            .el(subscriber.last)
            .el(subscriber.first)
            .el(std::string_view(&subscriber.middle, 1));
        w.skip(2).el("MI").el(subscriber.id).end();
        w.seg("TRN").el("2").el("T" + std::to_string(10000000 + r.claims)).end();
        // A claim total of 2000 to 250000 cents.
        const std::int64_t total = rng.range(2000, 250000);
        // About 60 percent are paid at 80 percent of the total, rounded down: 12345 cents pays
        // 9876.
        const bool paid = rng.percent(60);
        w.seg("STC").el(rng.pick(kCategories)).sub(rng.pick(kStatuses)).sub("PR");
        const Date status = randomDate(rng, 2025, 2025);
        // Status date, one empty element, total and paid amount; paid claims go on with a date,
        // the CHK method, the date again and a check number of up to eight digits.
        w.date(status.y, status.m, status.d).skip(1).amount(total).amount(paid ? total * 8 / 10 : 0);
        if (paid) {
            w.date(status.y, status.m, status.d).el("CHK").date(status.y, status.m, status.d);
            w.el("C" + std::to_string(randomDigits(rng, 8)));
        }
        w.end();
        w.seg("REF").el("1K").el("PCN" + std::to_string(20000000 + r.claims)).end();
        const Date service = randomDate(rng, 2024, 2024);
        w.seg("DTP").el("472").el("D8").date(service.y, service.m, service.d).end();
        const int lineCount = static_cast<int>(rng.range(1, 4));
        for (int i = 0; i < lineCount; ++i) {
            ++r.lines;
            const Procedure& proc = rng.pick(kProcedures);
            // Line amounts are table charges, paid at 80 percent only when the claim is paid.
            w.seg("SVC").el("HC").sub(proc.code).amount(proc.chargeCents).amount(paid ? proc.chargeCents * 8 / 10 : 0);
            w.skip(2).el("1").end();
            w.seg("STC").el(rng.pick(kCategories)).sub(rng.pick(kStatuses)).end();
        }
    }
    writeTrailers(w, env, w.segments() - stFirst);
    return finish(f, w, path, r);
}

GenResult generate271(const std::string& path, std::uint64_t targetBytes, std::uint64_t seed) {
    GenResult r;
    std::FILE* f = openOut(path, r);
    if (!f) return r;
    SegmentWriter w(f);
    Prng rng(seed ^ 0x271);
    Envelope env = randomEnvelope(rng, "PAYER00001", "SUBMITTER01");
    writeHeaders(w, env, "HB", "005010X279A1");
    const std::uint64_t stFirst = w.segments();
    w.seg("ST").el("271").el("0001").el("005010X279A1").end();
    w.seg("BHT")
        .el("0022")
        .el("11")
        .el("B" + std::to_string(randomDigits(rng, 9)))
        .date(env.date.y, env.date.m, env.date.d);
    w.digits(static_cast<std::uint64_t>(env.hour * 100 + env.minute), 4).end();
    const Payer& payer = rng.pick(kPayers);
    w.seg("HL").el("1").skip(1).el("20").el("1").end();
    w.seg("NM1").el("PR").el("2").el(payer.name).skip(4).el("PI").el(payer.id).end();
    w.seg("HL").el("2").el("1").el("21").el("1").end();
    w.seg("NM1").el("1P").el("2").el(rng.pick(kClinics)).skip(4).el("XX").el(providerId(rng)).end();
    // Subscriber HLs start at 3 under parent 2; a dependent takes the next number as well.
    std::uint64_t hl = 2;
    while (r.claims == 0 || w.bytes() + kTrailerBytes < targetBytes) {
        ++r.claims;
        const Person subscriber = randomPerson(rng);
        // About 30 percent have a dependent, and the subscriber's HL then says it has a child
        // level.
        const bool dependent = rng.percent(30);
        w.seg("HL").el(++hl).el("2").el("22").el(dependent ? "1" : "0").end();
        w.seg("TRN").el("2").el("T" + std::to_string(10000000 + r.claims)).el("9877281234").end();
        writePersonName(w, "IL", subscriber);
        writeAddress(w, rng);
        const Date birth = randomDate(rng, 1935, 2020);
        w.seg("DMG").el("D8").date(birth.y, birth.m, birth.d).el(rng.percent(50) ? "F" : "M").end();
        // About one subscriber in twenty gets an AAA segment.
        if (rng.percent(5)) w.seg("AAA").el("N").skip(1).el(rng.pick(kRejects)).el("C").end();
        w.seg("DTP").el("307").el("D8").date(2024, 1, 1).end();
        if (dependent) {
            const Person dep = randomPerson(rng);
            // parent keeps the subscriber's number while hl moves on: subscriber HL 5 gives
            // dependent HL 6 with parent 5.
            const std::uint64_t parent = hl++;
            w.seg("HL").el(hl).el(parent).el("23").el("0").end();
            w.seg("NM1").el("03").el("1").el(subscriber.last).el(dep.first).end();
        }
        // Three to twelve EB segments, each counted as a line.
        const int benefits = static_cast<int>(rng.range(3, 12));
        for (int i = 0; i < benefits; ++i) {
            ++r.lines;
            w.seg("EB").el(rng.pick(kBenefits)).el(rng.pick(kCoverages)).el(rng.pick(kServiceTypes)).el("HM");
            w.el("GOLD PLAN").el("27").amount(rng.percent(50) ? rng.range(0, 5000) : 0).end();
        }
    }
    writeTrailers(w, env, w.segments() - stFirst);
    return finish(f, w, path, r);
}

// Reads an existing 837 so the acknowledgement matches that file; each every-th CLM is listed as
// rejected with its position and claim id.
GenResult generate999For837(const std::string& path, const std::string& source837, std::uint64_t every) {
    GenResult r;
    std::FILE* in = std::fopen(source837.c_str(), "rb");
    if (!in) {
        r.error = "cannot read " + source837;
        return r;
    }
    std::FILE* f = openOut(path, r);
    if (!f) {
        std::fclose(in);
        return r;
    }
    SegmentWriter w(f);
    // Seeded from every, so the envelope depends only on the rejection interval.
    Prng rng(every);
    Envelope env = randomEnvelope(rng, "RECEIVER01", "SUBMITTER01");
    // The 837's group control number and the claims' positions are read segment by segment from its text.
    std::string segment, groupNo = "1";
    std::uint64_t position = 0;  // segments from ST
    std::vector<std::pair<std::uint64_t, std::string>> rejected;
    // Handles one complete segment, already without its terminator and line breaks, and clears it
    // for the next.
    auto take = [&] {
        const std::size_t star = segment.find('*');
        // With no '*', find returns npos and the whole segment is taken as the id.
        const std::string_view id = std::string_view(segment).substr(0, star);
        if (id == "GS") {
            std::size_t at = 0;
            // Stops at the sixth '*': the text from there to the next '*' is GS's sixth element,
            // the group control number.
            for (int k = 0; k < 6 && at != std::string::npos; ++k) at = segment.find('*', at + 1);
            if (at != std::string::npos) groupNo = segment.substr(at + 1, segment.find('*', at + 1) - at - 1);
        }
        // Restarting at ST makes ST segment 1 and a CLM's position its segment number within the
        // transaction set.
        if (id == "ST") position = 0;
        ++position;
        // r.claims counts every CLM read; a claim whose count is a multiple of every is rejected,
        // so with every 100 claims 100, 200 and so on are listed.
        if (id == "CLM" && ++r.claims % every == 0) {
            // CLM01 is the text between the first and second '*'.
            const std::size_t end = segment.find('*', star + 1);
            rejected.emplace_back(position, segment.substr(star + 1, end - star - 1));
        }
        segment.clear();
    };
    char buf[1 << 16];
    std::size_t n;
    // Reads 64 KiB at a time; segment survives between reads, so a segment split across two reads
    // is joined. Text after the last '~' is never taken.
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) {
        for (std::size_t i = 0; i < n; ++i) {
            const char c = buf[i];
            if (c == '~')
                take();
            else if (c != '\r' && c != '\n')
                segment += c;
        }
    }
    std::fclose(in);
    // The envelope is written only after the whole 837 is read, since AK1 needs its group number.
    writeHeaders(w, env, "FA", "005010X231A1");
    const std::uint64_t stFirst = w.segments();
    w.seg("ST").el("999").el("0001").el("005010X231A1").end();
    // Echoes the 837's functional id, its group number and its version.
    w.seg("AK1").el("HC").el(groupNo).el("005010X222A1").end();
    w.seg("AK2").el("837").el("0001").el("005010X222A1").end();
    for (const auto& [pos, claim] : rejected) {
        ++r.lines;
        // One IK3, CTX and IK4 per rejected claim; r.lines counts them.
        w.seg("IK3").el("CLM").el(pos).el("2300").el("8").end();
        w.seg("CTX").el("CLM01").sub(claim).end();
        w.seg("IK4").el("2").el("782").el("5").end();
    }
    // Accepted when nothing was rejected, rejected otherwise; AK9's last element is then 1 or 0.
    w.seg("IK5").el(rejected.empty() ? "A" : "R").el(rejected.empty() ? "" : "5").end();
    w.seg("AK9").el(rejected.empty() ? "A" : "R").el("1").el("1").el(rejected.empty() ? "1" : "0").end();
    writeTrailers(w, env, w.segments() - stFirst);
    return finish(f, w, path, r);
}

// Dispatches by kind; a value outside the listed kinds falls through to a default GenResult.
GenResult generate(FileKind kind, const std::string& path, std::uint64_t targetBytes, std::uint64_t seed) {
    switch (kind) {
        case FileKind::Claims837P:
            return generate837P(path, targetBytes, seed);
        case FileKind::Remittance835:
            return generate835(path, targetBytes, seed);
        case FileKind::Hl7Messages:
            return generateHl7(path, targetBytes, seed);
        case FileKind::Status277:
            return generate277(path, targetBytes, seed);
        case FileKind::Eligibility271:
            return generate271(path, targetBytes, seed);
    }
    return {};
}

std::optional<std::uint64_t> parseSize(std::string_view text) {
    std::uint64_t value = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A leading digit is required: from_chars fails on empty text, signs and leading blanks.
    if (ec != std::errc() || p == text.data()) return std::nullopt;
    std::string unit;
    // Whatever follows the number is the unit, upper-cased.
    for (; p != text.data() + text.size(); ++p) unit += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    if (!unit.empty() && unit.back() == 'B') unit.pop_back();
    if (unit.size() == 2 && unit[1] == 'I') unit.pop_back();
    const std::uint64_t scale = unit.empty()  ? 1
                                : unit == "K" ? 1ull << 10
                                : unit == "M" ? 1ull << 20
                                : unit == "G" ? 1ull << 30
                                              : 0;
    // Rejects unknown units, zero and anything above 64 GiB: 500K gives 512000, 1.5G fails because
    // the unit text is .5G, and 65G fails the limit.
    if (scale == 0 || value == 0 || value > (64ull << 30) / scale) return std::nullopt;
    return value * scale;
}

// Uses the largest unit that divides exactly: 10485760 gives 10M, 2048 gives 2K, 1536 stays 1536,
// and zero gives 0G.
std::string sizeLabel(std::uint64_t bytes) {
    if (bytes % (1ull << 30) == 0) return std::to_string(bytes >> 30) + "G";
    if (bytes % (1ull << 20) == 0) return std::to_string(bytes >> 20) + "M";
    if (bytes % (1ull << 10) == 0) return std::to_string(bytes >> 10) + "K";
    return std::to_string(bytes);
}

// Generated files are cached in bench/out (ignored by git) beside this source, or in $EDI_BENCH_OUT.
std::filesystem::path outDir() {
    // The environment variable wins when set and non-empty.
    if (const char* dir = std::getenv("EDI_BENCH_OUT"); dir && *dir) return dir;
    // __FILE__ is the path this source was compiled from, so the default directory is fixed at
    // build time.
    return std::filesystem::path(__FILE__).parent_path() / "out";
}

// The cached file for a kind and size, generated when missing. The name carries the seed and the generator's
// version, so a changed generator never reuses an old file. "" when it cannot be made.
std::string cachedFile(FileKind kind, std::uint64_t size, std::string& error) {
    const std::filesystem::path dir = outDir();
    // hl7 is the prefix for any kind not named before it.
    const char* prefix = kind == FileKind::Claims837P       ? "837p"
                         : kind == FileKind::Remittance835  ? "835"
                         : kind == FileKind::Status277      ? "277"
                         : kind == FileKind::Eligibility271 ? "271"
                                                            : "hl7";
    const std::string name = std::string(prefix) + "-" + sizeLabel(size) + "-s" + std::to_string(kDefaultSeed) + "-v" +
                             std::to_string(kGeneratorVersion) + (kind == FileKind::Hl7Messages ? ".hl7" : ".x12");
    const std::filesystem::path file = dir / name;
    std::error_code ec;
    // An existing non-empty file is reused as it is; filesystem errors go to ec instead of
    // throwing.
    if (std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) > 0) return file.string();
    // The result is not checked; a missing directory shows up when the partial file cannot be
    // created.
    std::filesystem::create_directories(dir, ec);
    // Written under a temporary name and renamed, so an interrupted run never leaves a short file behind.
    const std::filesystem::path partial = dir / (name + ".partial");
    std::fprintf(stderr, "generating %s ...\n", file.string().c_str());
    const auto result = generate(kind, partial.string(), size);
    if (!result.ok) {
        error = result.error;
        return {};
    }
    // Renaming over the final name only after generate succeeds means the final name only ever
    // holds a complete file.
    std::filesystem::rename(partial, file, ec);
    if (ec) {
        error = "cannot rename " + partial.string() + ": " + ec.message();
        return {};
    }
    return file.string();
}

}  // namespace edi::bench

namespace edi::bench {

// Gets the cached 837P of the same size first, then applies the same reuse, temporary-name and
// rename steps to its 999.
std::string cachedAck999(std::uint64_t size, std::string& error) {
    const std::string source = cachedFile(FileKind::Claims837P, size, error);
    if (source.empty()) return {};
    const std::filesystem::path dir = outDir();
    const std::string name = "999-for-837p-" + sizeLabel(size) + "-s" + std::to_string(kDefaultSeed) + "-v" +
                             std::to_string(kGeneratorVersion) + ".x12";
    const std::filesystem::path file = dir / name;
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) > 0) return file.string();
    // The directory exists here, since cachedFile either created it or found the 837P in it.
    const std::filesystem::path partial = dir / (name + ".partial");
    const GenResult result = generate999For837(partial.string(), source);
    if (!result.ok) {
        error = result.error;
        return {};
    }
    std::filesystem::rename(partial, file, ec);
    if (ec) {
        error = "cannot rename " + partial.string() + ": " + ec.message();
        return {};
    }
    return file.string();
}

}  // namespace edi::bench
