/*
 * Builds the eligibility listing and data screens of a 270 request or 271 response from a parsed
 * segment store. EligibilityData resolves each field name once against the field table resource
 * and reads values through its reader by group. Group 1 holds subscriber fields, group 2 file-wide
 * fields (cached per name), and group 3 benefit fields numbered per EB segment. listingRows gives
 * one name per subscriber level (HL with level code 22), or a reject reason for a 271 without any.
 * Select on the listing runs eligibilityDataLines for the chosen subscriber.
 */
#include "eligibility/eligibility.h"

#include <charconv>

#include "base/text.h"
#include "x12/data_view.h"

namespace edi::eligibility {

namespace {

bool present(const std::string& v) {
    return !isBlank(v);
}

const std::string kSpaces5(5, ' ');
const std::string kSpaces10(10, ' ');

// A name as the listing and the data lines write it: last, the initial with ". " when present, first.
std::string nameOf(const std::string& last, const std::string& mi, const std::string& first) {
    // Example: "LAST", "M", "FIRST" gives "LAST M. FIRST". With a blank initial it gives "LAST
    // FIRST".
    return last + " " + (present(mi) ? mi + ". " : "") + first;
}

double amountOf(std::string_view text) {
    // Blanks and tabs are trimmed first. Text that does not start with a number gives 0.
    std::string_view t = trim(text, kBlankTab);
    double v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() ? v : 0;
}

// The address lines of a person: two street lines when present, then the city line when it holds more than one
// character besides blanks.
void addressLines(std::vector<std::string>& out, const std::string& a1, const std::string& a2,
                  const std::string& city) {
    if (present(a1)) out.push_back(kSpaces5 + a1);
    if (present(a2)) out.push_back(kSpaces5 + a2);
    // Callers pass city + ", " + state + " " + zip. With all three blank that trims to ",", one
    // character, so the line is skipped.
    if (trim(city).size() > 1) out.push_back(kSpaces5 + city);
}

// The empty line that ends the list so far becomes `heading` (a heading is added when the list ends otherwise).
void headWith(std::vector<std::string>& out, const char* heading) {
    // Example: {"Request", ""} becomes {"Request", "Subscriber:"}, so a heading takes the blank
    // line's place.
    if (!out.empty() && out.back().empty())
        out.back() = heading;
    else
        out.emplace_back(heading);
}

}  // namespace

const fields::FieldTable& eligibilityFields() {
    // Loaded on the first call and shared by every EligibilityData after that.
    static const fields::FieldTable table = fields::FieldTable::resource("eligibility/field_table.tsv");
    return table;
}

std::size_t countSubscriberLevels(const x12::SegmentStore& store, std::size_t rowCount) {
    std::size_t n = 0;
    // Counts HL segments whose element 3 is "22", from row 1 up to but not including rowCount, and
    // never past the store's size.
    for (std::size_t r = 1; r < rowCount && r <= store.size(); ++r)
        if (store.kind(r) == x12::SegKind::HL && store.element(r, 3) == "22") ++n;
    return n;
}

EligibilityData::EligibilityData(const x12::SegmentStore& store, const std::vector<std::size_t>& index,
                                 std::size_t rowCount, x12::Delims delims)
    : store_(store),
      rowCount_(rowCount),
      delims_(delims),
      reader_(store, index, rowCount, delims, eligibilityFields().layout()),
      subscribers_(countSubscriberLevels(store, rowCount)) {}

const fields::ResolvedField& EligibilityData::resolved(std::string_view name) {
    auto it = names_.find(name);
    // Each name is resolved against the field table once and then served from names_.
    if (it == names_.end()) it = names_.emplace(std::string(name), eligibilityFields().resolve(name)).first;
    return it->second;
}

std::string EligibilityData::subscriberField(std::string_view name, std::int64_t item) {
    const fields::ResolvedField& f = resolved(name);
    // Only group 1 fields are read here, in occurrence 1 of the item. Any other name gives "".
    return f.group == 1 ? reader_.value(f, item, 1) : std::string();
}

std::string EligibilityData::fileField(std::string_view name) {
    const fields::ResolvedField& f = resolved(name);
    // Only group 2 fields are read, and only from a store of more than one row.
    if (f.group != 2 || store_.size() <= 1) return {};
    if (auto it = fileValues_.find(name); it != fileValues_.end()) return it->second;
    std::string v;
    if (name == "LINE") {
        // "LINE" is not read from the file; it is a rule of 90 dashes.
        v.assign(90, '-');
    } else {
        v = reader_.fileValue(f);
        if (v.empty() && name == "INFORMATIONRECEIVERNAME") {
            // A provider receiver (1P) is named by its last, first and middle name, and only when no later kind
            // names the receiver.
            for (std::size_t r = 1; r < rowCount_ && r <= store_.size(); ++r) {
                if (store_.kind(r) != x12::SegKind::NM1 || store_.element(r, 1) != "1P") continue;
                std::string joined = std::string(store_.element(r, 3)) + " " + std::string(store_.element(r, 4)) + " " +
                                     std::string(store_.element(r, 5));
                if (present(joined)) v = std::move(joined);
                // Only the first NM1 with 1P is looked at, even when its three names are blank.
                break;
            }
        }
    }
    // Empty results are cached too, so a missing value is looked for once.
    fileValues_.emplace(std::string(name), v);
    return v;
}

std::string EligibilityData::benefitField(std::string_view name, std::int64_t item, std::int64_t k) {
    if (k < 1) return {};
    // The number is appended to the name. Example: "AMOUNT" and k = 2 resolve "AMOUNT2". k below 1
    // gives "".
    return numberedBenefitField(std::string(name) + std::to_string(k), item);
}

std::string EligibilityData::numberedBenefitField(std::string_view name, std::int64_t item) {
    const fields::ResolvedField& f = resolved(name);
    return f.group == 3 ? reader_.value(f, item, 1) : std::string();
}

std::string EligibilityData::field(std::string_view name, std::int64_t item) {
    const fields::ResolvedField& f = resolved(name);
    // Group 2 goes through the file cache. Any other field that has a row is read in occurrence 1
    // of `item`, and a field without a row gives "".
    return f.group == 2 ? fileField(name) : f.row ? reader_.value(f, item, 1) : std::string();
}

std::size_t EligibilityData::benefitCount(std::int64_t item) {
    // The EB segment id is looked up once. Each EB in the item is one benefit for benefitField.
    static const fields::SegmentId eb[] = {fields::segmentId("EB")};
    return reader_.countInItem(item, eb);
}

std::vector<std::string> listingRows(EligibilityData& d, std::string_view type) {
    const std::size_t c = d.subscriberCount();
    std::vector<std::string> rows;
    if (c > 0) {
        rows.reserve(c);
        for (std::size_t n = 1; n <= c; ++n) {
            const auto item = static_cast<std::int64_t>(n);
            rows.push_back(nameOf(d.subscriberField("SUBLNAME", item), d.subscriberField("SUBMI", item),
                                  d.subscriberField("SUBFNAME", item)));
        }
        return rows;
    }
    // With no subscriber level, a request, or any type but 271, has nothing to list.
    if (type != "271") return {"No Requests Detected"};
    // A rejected response: the reason of its first AAA.
    const x12::SegmentStore& s = d.store();
    for (std::size_t r = 1; r < d.rowCount() && r <= s.size(); ++r) {
        if (s.segId(r) != "AAA") continue;
        const std::string code(s.element(r, 3));
        // Only the first AAA is used. A blank reason code there ends the search with the "Blank"
        // rows.
        if (code.empty()) break;
        const fields::FieldTable& t = eligibilityFields();
        const fields::DictionaryList* reasons = t.list("AAA03");
        // Two rows: the code, then its description from the AAA03 list, or "" when the table has
        // no such list.
        return {"Reject Reason = " + code, "  " + (reasons ? reasons->describe(code) : std::string())};
    }
    return {"Reject Reason Code Blank ", ""};
}

std::string browseRow(EligibilityData& d, const std::vector<std::string>& rows, std::size_t n) {
    const std::string row = n >= 1 && n <= rows.size() ? rows[n - 1] : std::string();
    // Reject rows are indented without a number. The single "No Requests Detected" row and every
    // subscriber row get their 1-based number, as in "3 LAST M. FIRST".
    const bool rejected = d.subscriberCount() == 0 && !(rows.size() == 1 && row == "No Requests Detected");
    return rejected ? "  " + row : std::to_string(n) + " " + row;
}

std::vector<std::string> eligibilityDataLines(EligibilityData& d, std::int64_t item, std::string_view type) {
    auto f = [&](std::string_view name) { return d.field(name, item); };
    std::vector<std::string> out;
    out.emplace_back(type == "270" ? "Request" : "Response");
    // This blank line is what headWith replaces with the first heading.
    out.emplace_back();

    const std::string sub = nameOf(f("SUBLNAME"), f("SUBMI"), f("SUBFNAME"));
    if (present(sub)) {
        headWith(out, "Subscriber:");
        out.push_back(kSpaces5 + sub);
        addressLines(out, f("SUBADDR1"), f("SUBADDR2"), f("SUBCITY") + ", " + f("SUBST") + " " + f("SUBZIP"));
        if (const std::string id = f("SUBID"); present(id)) {
            const std::string qual = f("SUBIDQUAL");
            out.push_back(kSpaces10 +
                          (qual == "MI"   ? "Member Number : "
                           : qual == "ZZ" ? "Mutually Defined : "
                                          : "ID : ") +
                          id);
        } else {
            // Without an ID a blank line keeps the place of the ID line.
            out.emplace_back();
        }
        if (present(f("SUBADDIDCODE"))) out.push_back(kSpaces10 + f("SUBADDIDCODEDESC") + " : " + f("SUBADDID"));
        if (const std::string dob = f("SUBDOB"); present(dob)) out.push_back("          Date of Birth : " + dob);
        if (const std::string g = f("SUBGENDER"); present(g))
            out.push_back(g == "M" ? "          Gender : Male" : g == "F" ? "          Gender : Female" : "");
        out.emplace_back();
    }

    const std::string dep = nameOf(f("DEPLNAME"), f("DEPMI"), f("DEPFNAME"));
    if (present(dep)) {
        headWith(out, "Dependent:");
        out.push_back(kSpaces5 + dep);
        addressLines(out, f("DEPADDR1"), f("DEPADDR2"), f("DEPCITY") + ", " + f("DEPSTATE") + " " + f("DEPZIP"));
        out.emplace_back();
    }
    // The dependent ID is shown even when no dependent name is present.
    if (const std::string id = f("DEPID"); present(id)) {
        out.push_back(kSpaces5 + "Dependent " + f("DEPIDQUAL") + " :  " + id);
        out.emplace_back();
        out.emplace_back();
    }

    if (const std::string name = f("INFORMATIONRECEIVERNAME"); present(name)) {
        out.push_back("Information Receiver  : " + name);
        if (const std::string code = f("INFORMATIONRECEIVERIDCODE"); present(code)) {
            out.push_back("       " + f("INFORMATIONRECEIVERIDTYPEDESC") + " : " + code);
            out.emplace_back();
        }
    }

    const std::pair<const char*, const char*> requests[] = {
        {"Requested Valid Response Code  : ", "REQVALRESPONSECODE"},
        {"Requested Valid Reject Reason Code  : ", "REQVALREJECTREASONCODE"},
        {"Requested Valid Follow Up Action Code  : ", "REQVALFOLLOWUPCODE"},
        {"Trace Reference ID  : ", "TRACEREFID"},
        {"Trace Original ID  : ", "TRACEORGID"},
        {"Trace Reference ID  : ", "TRACEREFRENCEID"}};
    for (const auto& [label, name] : requests) {
        const std::string v = f(name);
        if (!present(v)) continue;
        out.push_back(label + v);
        // The reject reason code is followed by its description line, whether or not that is
        // blank.
        if (std::string_view(name) == "REQVALREJECTREASONCODE") out.push_back("  " + f("REQVALREJECTREASONDESC"));
        out.emplace_back();
    }

    if (const std::string code = f("INQUIRYCODE"); present(code)) {
        out.push_back(" Eligibility Benefit Inqury Code  : " + code);
        out.push_back(" Eligibility Benefit Inqury Description  : " + f("INQUIRYDESC"));
        out.emplace_back();
    }

    const std::pair<const char*, const char*> dates[] = {{" Service Date : ", "SERVICEDATE"},
                                                         {" Issue Date : ", "ISSUEDATE"},
                                                         {" Eligibility Date : ", "ELIGIBILITYDATE"},
                                                         {" Admission Date : ", "ADMISSIONSERVICEDATE"}};
    for (const auto& [label, name] : dates) {
        const std::string v = f(name);
        if (!present(v)) continue;
        out.push_back(label + v);
        out.emplace_back();
    }

    const auto benefits = static_cast<std::int64_t>(d.benefitCount(item));
    // Each benefit begins with a blank line, and its fields are those numbered k.
    for (std::int64_t k = 1; k <= benefits; ++k) {
        auto b = [&](std::string_view name) { return d.benefitField(name, item, k); };
        out.emplace_back();
        if (const std::string v = b("BENEFIT"); present(v)) out.push_back("Benefit Eligability Information :" + v);
        if (const std::string v = b("COVERAGELEVEL"); present(v)) out.push_back("Coverage Level  : " + v);
        if (const std::string v = b("SERVICETYPE"); present(v)) {
            out.push_back("Service Type  : " + v);
            out.push_back("Service Type Code : " + b("SERVICECODE"));
        }
        if (const std::string v = b("INSURANCETYPE"); present(v)) out.push_back("Insurance Type  : " + v);
        if (const std::string v = b("DESCRIPTION"); present(v)) out.push_back("Plan Description : " + v);
        if (const std::string v = b("TIMEPERIOD"); present(v)) out.push_back("Time Period : " + v);
        // An amount is shown only when it parses to more than zero, so "0.00" and unparsable text
        // are left out.
        if (const std::string v = b("AMOUNT"); present(v) && amountOf(v) > 0) out.push_back("Monetary Amount : " + v);
    }
    return out;
}

ScreenAction EligibilityDataScreen::press(int button, Platform& port) {
    switch (button) {
        case Exit:
            return ScreenAction::Close;
        case Print:
            // Print shows a status text built by laterVersion and keeps the screen open.
            port.showStatus(laterVersion("Printing the eligibility data"));
            return ScreenAction::Stay;
    }
    return ScreenAction::Stay;
}

EligibilityListingScreen::EligibilityListingScreen(EligibilityData& data, std::string type, std::string file)
    : data_(data), type_(std::move(type)), file_(std::move(file)), rows_(listingRows(data_, type_)) {}

ScreenAction EligibilityListingScreen::press(int button, Platform& port) {
    switch (button) {
        case Exit:
            return ScreenAction::Close;
        case Select:
            // Nothing happens until a row is current. The row's position is the subscriber item
            // number.
            if (current_ < 1) return ScreenAction::Stay;
            showEligibilityData(port, data_, static_cast<std::int64_t>(current_), type_);
            // Refresh redraws the listing after the data screen closes.
            return ScreenAction::Refresh;
        case ViewData:
            x12::segmentDataView(port, file_, data_.store(), data_.delims(), 2);
            return ScreenAction::Refresh;
    }
    return ScreenAction::Stay;
}

void eligibilityListing(Platform& port, const x12::SegmentStore& store, const std::vector<std::size_t>& index,
                        x12::Delims delims, const std::string& type, const std::string& file) {
    // The row count is the store's size, so every row the store holds is offered to the reader.
    EligibilityData data(store, index, store.size(), delims);
    EligibilityListingScreen screen(data, type, file);
    port.runScreen(screen);
}

void showEligibilityData(Platform& port, EligibilityData& data, std::int64_t item, std::string_view type) {
    // The lines are built once, before the screen runs, and do not change while it is open.
    EligibilityDataScreen screen(eligibilityDataLines(data, item, type));
    port.runScreen(screen);
}

}  // namespace edi::eligibility
