/*
 * Builds the claim status (277) listing and response screens from a segment store. StatusData
 * wraps a field reader over the store, caches resolved field names from the status field table,
 * and counts subscriber levels, which are HL segments whose third element is "22"; each level is
 * one 1-based item. The viewer's field lists can define listing columns (names and widths) and a
 * response layout placed by row and column. When those lists are empty, the listing and the
 * response fall back to fixed text. claimStatusListing builds the data and the listing screen, and
 * Select there opens the response for the current item.
 */
#include "status/claim_status.h"

#include <algorithm>
#include <charconv>

#include "base/settings.h"
#include "base/text.h"
#include "fields/code_lists.h"
#include "x12/data_view.h"

namespace edi::status {

namespace {

// The text is trimmed of blanks and tabs and its leading digits are parsed, so " 12 " and "12abc"
// both give clampLineWidth(12). Empty text, a sign or a leading letter gives 0.
std::size_t numberOf(std::string_view text) {
    std::string_view t = trim(text, kBlankTab);
    std::size_t v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() ? clampLineWidth(v) : 0;
}

// An index outside the lists returns a shared static empty string, so ragged lists read as blanks.
const std::string& entry(const std::vector<std::vector<std::string>>& lists, std::size_t list, std::size_t i) {
    static const std::string kNone;
    return list < lists.size() && i < lists[list].size() ? lists[list][i] : kNone;
}

// Only pads; longer strings are left as they are.
void padTo(std::string& s, std::size_t width) {
    if (s.size() < width) s.append(width - s.size(), ' ');
}

// A person's name as the listing shows it: last, first, then the initial with a period.
std::string listingName(const std::string& last, const std::string& first, const std::string& mi) {
    // Without an initial the result keeps a trailing space, e.g. "DOE JOHN " versus "DOE JOHN Q.".
    return last + " " + first + " " + (mi.empty() ? "" : mi + ".");
}

// A person's name as the response lines show it: first, the initial with ". ", last.
std::string responseName(const std::string& first, const std::string& mi, const std::string& last) {
    // Gives "JOHN Q. DOE", or "JOHN DOE" without an initial.
    return first + " " + (mi.empty() ? "" : mi + ". ") + last;
}

}  // namespace

const fields::FieldTable& statusFields() {
    // Loaded once, on the first call.
    static const fields::FieldTable table = fields::FieldTable::resource("status/field_table.tsv");
    return table;
}

std::string categoryCodeText(std::string_view code) {
    return fields::CodeTexts::resource("status/codes/category.tsv").text(code);
}

std::string statusCodeText(std::string_view code) {
    return fields::CodeTexts::resource("status/codes/status.tsv").text(code);
}

// Rows run from 1 while below rowCount and no further than store.size(); e.g. rowCount 10 examines
// rows 1 to 9.
std::size_t countSubscriberLevels(const x12::SegmentStore& store, std::size_t rowCount) {
    std::size_t n = 0;
    for (std::size_t r = 1; r < rowCount && r <= store.size(); ++r)
        if (store.kind(r) == x12::SegKind::HL && store.element(r, 3) == "22") ++n;
    return n;
}

// The subscriber count is taken once here and is not updated later.
StatusData::StatusData(const x12::SegmentStore& store, const std::vector<std::size_t>& index, std::size_t rowCount,
                       x12::Delims delims)
    : store_(store),
      rowCount_(rowCount),
      delims_(delims),
      reader_(store, index, rowCount, delims, statusFields().layout()),
      subscribers_(countSubscriberLevels(store, rowCount)) {}

const fields::ResolvedField& StatusData::resolved(std::string_view name) {
    auto it = names_.find(name);
    // The first lookup of a name resolves it through the field table and stores it; later lookups
    // reuse the stored entry.
    if (it == names_.end()) it = names_.emplace(std::string(name), statusFields().resolve(name)).first;
    return it->second;
}

std::string StatusData::field(std::string_view name, std::int64_t item) {
    return reader_.value(resolved(name), item, 1);
}

std::string StatusData::lineField(std::string_view name, std::int64_t item, std::size_t line) {
    return field(std::string(name) + std::to_string(line), item);
}

std::size_t StatusData::serviceLineCount(std::int64_t item) {
    // The service line count is the number of SVC segments in the item.
    static const fields::SegmentId svc[] = {fields::segmentId("SVC")};
    return reader_.countInItem(item, svc);
}

std::string statusSubscriberField(const std::vector<std::size_t>& index, const x12::SegmentStore& store,
                                  std::size_t rowCount, std::int64_t item, std::string_view name, x12::Delims delims) {
    // Each call builds a fresh StatusData and returns a value only for a field in group 1; any
    // other name gives "".
    StatusData data(store, index, rowCount, delims);
    const fields::ResolvedField f = statusFields().resolve(name);
    return f.group == 1 ? data.field(name, item) : std::string();
}

std::string statusServiceLineField(const std::vector<std::size_t>& index, const x12::SegmentStore& store,
                                   std::size_t rowCount, std::int64_t item, std::string_view name, x12::Delims delims) {
    StatusData data(store, index, rowCount, delims);
    const fields::ResolvedField f = statusFields().resolve(name);
    // Same as above, but only group 2 fields are returned.
    return f.group == 2 ? data.field(name, item) : std::string();
}

std::vector<Column> listingColumns(const std::vector<std::string>& names, const std::vector<std::string>& widths) {
    std::vector<Column> out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A blank name is skipped while i keeps its position, so each width stays paired with its
        // own name; a missing width becomes 0.
        std::string name(trim(names[i], kBlankTab));
        if (name.empty()) continue;
        out.push_back({name, i < widths.size() ? numberOf(widths[i]) : 0});
    }
    return out;
}

std::vector<LayoutEntry> screenLayout(const std::vector<std::vector<std::string>>& lists) {
    std::vector<LayoutEntry> out;
    // The number of entries comes from list 0 (the names); lists 1 to 3 give the three numbers of
    // each entry, in LayoutEntry's member order.
    const std::size_t n = lists.empty() ? 0 : lists[0].size();
    for (std::size_t i = 0; i < n; ++i) {
        std::string name(trim(entry(lists, 0, i), kBlankTab));
        if (name.empty()) continue;
        out.push_back({name, numberOf(entry(lists, 1, i)), numberOf(entry(lists, 2, i)), numberOf(entry(lists, 3, i))});
    }
    return out;
}

std::string listingRow(StatusData& d, std::int64_t item, const std::vector<Column>& columns) {
    std::string s;
    if (!columns.empty()) {
        for (const Column& col : columns) {
            std::string v = d.field(col.field, item);
            // Width 0 writes the value plus a space. A longer value is cut and followed by a
            // space, and a shorter one is padded with no separator. For example, width 5 turns
            // "ABCDEFG" into "ABCDE " and "AB" into "AB   ".
            if (col.width == 0) {
                s += v + " ";
            } else if (v.size() > col.width) {
                s.append(v, 0, col.width);
                s += ' ';
            } else {
                s += v;
                s.append(col.width - v.size(), ' ');
            }
        }
        return s;
    }
    // Without columns, the subscriber name is padded to 32 characters and then followed by the
    // claim total. The patient name is the fallback, and " Health Level Error" is used when
    // neither name exists.
    if (std::string last = d.field("SUBLNAME", item); !last.empty()) {
        s = listingName(last, d.field("SUBFNAME", item), d.field("SUBMI", item));
        padTo(s, 32);
        return s + d.field("CLAIMTOTALAMOUNT", item);
    }
    if (std::string last = d.field("PATLNAME", item); !last.empty()) {
        s = listingName(last, d.field("PATFNAME", item), d.field("PATMI", item));
        padTo(s, 32);
        return s;
    }
    return " Health Level Error";
}

std::vector<std::string> listingRows(StatusData& d, const std::vector<Column>& columns) {
    const std::size_t n = d.subscriberCount();
    // With no subscriber levels the listing is a single message line.
    if (n == 0) return {"No Response Detected"};
    std::vector<std::string> rows;
    rows.reserve(n);
    for (std::size_t i = 1; i <= n; ++i) rows.push_back(listingRow(d, static_cast<std::int64_t>(i), columns));
    return rows;
}

std::string browseRow(const std::vector<std::string>& rows, std::size_t n) {
    std::string num = std::to_string(n);
    // The number is left-aligned in 5 characters, so 7 gives "7     " plus the row; an index out
    // of range gives the number alone.
    padTo(num, 5);
    return num + " " + (n >= 1 && n <= rows.size() ? rows[n - 1] : std::string());
}

std::vector<std::string> responseLines(StatusData& d, std::int64_t item, const std::vector<LayoutEntry>& layout) {
    std::vector<std::string> out;
    if (!layout.empty()) {
        // 64 blank lines are prepared, but only rows 1 to 60 can be filled; entries outside that
        // range are skipped.
        out.assign(64, {});
        for (const LayoutEntry& e : layout) {
            if (e.row < 1 || e.row > 60) continue;
            std::string v = d.field(e.field, item);
            // A width of 0 means no cut.
            if (e.width && v.size() > e.width) v.resize(e.width);
            std::string& line = out[e.row - 1];
            // Columns are 1-based and 0 counts as 1. The line is padded up to the column and the
            // value then overwrites from there, extending the line if needed; e.g. "ABCDEFGH" with
            // column 3 and "xy" gives "ABxyEFGH". Later entries overwrite earlier ones.
            const std::size_t at = e.column > 0 ? e.column - 1 : 0;
            padTo(line, at);
            line.replace(at, std::min(v.size(), line.size() - at), v);
        }
        return out;
    }
    auto f = [&](std::string_view name) { return d.field(name, item); };
    auto cityLine = [&](std::string_view prefix) {
        const std::string p(prefix);
        // Reads the prefixed city, state and ZIP fields, e.g. "SUBCITY", as "CITY, ST ZIP".
        return f(p + "CITY") + ", " + f(p + "ST") + " " + f(p + "ZIP");
    };
    out.push_back("Subscriber:");
    if (std::string id = f("SUBIDCODE"); !id.empty()) out.push_back("      Subscriber ID Code : " + id);
    out.push_back(std::string(6, ' ') + responseName(f("SUBFNAME"), f("SUBMI"), f("SUBLNAME")));
    // The address lines and the city line appear only when the first address line is present.
    if (std::string a1 = f("SUBADDR1"); !a1.empty()) {
        out.push_back(std::string(7, ' ') + a1);
        if (std::string a2 = f("SUBADDR2"); !a2.empty()) out.push_back(std::string(7, ' ') + a2);
        out.push_back(std::string(7, ' ') + cityLine("SUB"));
    }
    if (std::string dob = f("SUBDOB"); !dob.empty()) out.push_back("      Subscriber Date of Birth : " + dob);
    if (std::string payer = f("PAYER"); !payer.empty()) out.push_back(std::string(9, ' ') + payer);
    if (std::string last = f("PATLNAME"); !last.empty()) {
        out.emplace_back();
        out.push_back("  Patient:");
        out.push_back(std::string(6, ' ') + responseName(f("PATFNAME"), f("PATMI"), last));
        if (std::string a1 = f("PATADDR1"); !a1.empty()) {
            out.push_back(std::string(6, ' ') + a1);
            if (std::string a2 = f("PATADDR2"); !a2.empty()) out.push_back(std::string(6, ' ') + a2);
            out.push_back(std::string(6, ' ') + cityLine("PAT"));
        }
    }
    out.emplace_back();
    out.push_back("      Check Number : " + f("CLAIMCHECKNUMBER"));
    out.push_back("      Check Date: " + f("CLAIMCHECKDATE") + " ");
    out.push_back("      Payment Method : " + f("CLAIMPAYMENTMETHODCODE") + " ");
    out.push_back("      Total Claim Amount : " + f("CLAIMTOTALAMOUNT"));
    out.push_back("      Claim Status Codes: " + f("CLAIMSTATUSCODE1") + " " + f("CLAIMSTATUSCODE2") + " " +
                  f("CLAIMSTATUSCODE3") + " ");
    if (std::string s1 = f("CLAIMSTATUS1"); !s1.empty()) {
        out.push_back("      Claim Status : ");
        out.push_back(std::string(6, ' ') + s1);
        if (std::string s2 = f("CLAIMSTATUS2"); !s2.empty()) out.push_back(std::string(6, ' ') + s2);
        if (std::string s3 = f("CLAIMSTATUS3"); !s3.empty()) out.push_back("      Claim Status Entity : " + s3);
    }
    const std::pair<const char*, const char*> dates[] = {{"      Claim Trace Reference ID : ", "TRACEID"},
                                                         {"      Claim Period Start : ", "CLAIMPERIODDATESTART"},
                                                         {"      Date Received : ", "DATERECEIVED"},
                                                         {"      Date of Service : ", "DATEOFSERVICE"}};
    for (const auto& [label, name] : dates)
        if (std::string v = f(name); !v.empty()) out.push_back(label + v);
    // Service lines are numbered from 1 up to the SVC count, and each of the four fields is shown
    // only when it is not empty.
    const std::size_t lines = d.serviceLineCount(item);
    for (std::size_t n = 1; n <= lines; ++n) {
        const std::string k = std::to_string(n);
        if (std::string v = d.lineField("SERVICELINECODE", item, n); !v.empty())
            out.push_back("      Service Line Code " + k + ": " + v);
        if (std::string v = d.lineField("SERVICELINEAMT", item, n); !v.empty())
            out.push_back("      Service Line Amount " + k + " : " + v);
        if (std::string v = d.lineField("SERVICELINEPAYAMT", item, n); !v.empty())
            out.push_back("      Service Line Payment Amount " + k + " : " + v);
        if (std::string v = d.lineField("SERVICELINEREVENUECODE", item, n); !v.empty())
            out.push_back("      Service Line Revenue Code " + k + " : " + v);
    }
    return out;
}

ScreenAction ResponseScreen::press(int button, Platform& port) {
    switch (button) {
        case Exit:
            return ScreenAction::Close;
        case Print:
            // Print only shows a status text.
            port.showStatus(laterVersion("Printing the X12 277 Response Data"));
            return ScreenAction::Stay;
    }
    return ScreenAction::Stay;
}

StatusListingScreen::StatusListingScreen(StatusData& data, std::vector<Column> columns, std::vector<LayoutEntry> layout,
                                         std::string type, std::string file)
    : data_(data),
      columns_(std::move(columns)),
      layout_(std::move(layout)),
      type_(std::move(type)),
      file_(std::move(file)),
      rows_(listingRows(data_, columns_)) {}

ScreenAction StatusListingScreen::press(int button, Platform& port) {
    switch (button) {
        case Exit:
            return ScreenAction::Close;
        case Select:
            // Select needs current_ within 1 to subscriberCount; after the response closes, the
            // listing refreshes.
            if (data_.subscriberCount() == 0 || current_ < 1 || current_ > data_.subscriberCount())
                return ScreenAction::Stay;
            showStatusResponse(port, data_, static_cast<std::int64_t>(current_), layout_);
            return ScreenAction::Refresh;
        case Print:
            port.showStatus(laterVersion("Printing the X12 277 Batch Listing"));
            return ScreenAction::Stay;
        case ViewData:
            x12::segmentDataView(port, file_, data_.store(), data_.delims(), 2);
            return ScreenAction::Refresh;
    }
    return ScreenAction::Stay;
}

void claimStatusListing(Platform& port, const x12::SegmentStore& store, const std::vector<std::size_t>& index,
                        x12::Delims delims, const std::vector<std::vector<std::string>>& fieldLists,
                        const std::string& type, const std::string& file) {
    static const std::vector<std::string> kNone;
    StatusData data(store, index, store.size(), delims);
    std::vector<std::vector<std::string>> layoutLists;
    // Field lists 4 to 7 make up the response layout, while lists 0 and 1 give the listing's
    // column names and widths; missing lists read as empty.
    for (std::size_t i = 4; i < 8 && i < fieldLists.size(); ++i) layoutLists.push_back(fieldLists[i]);
    StatusListingScreen screen(
        data,
        listingColumns(fieldLists.size() > 0 ? fieldLists[0] : kNone, fieldLists.size() > 1 ? fieldLists[1] : kNone),
        screenLayout(layoutLists), type, file);
    port.runScreen(screen);
}

void showStatusResponse(Platform& port, StatusData& data, std::int64_t item, const std::vector<LayoutEntry>& layout) {
    // The response lines are built once, when the screen opens.
    ResponseScreen screen(responseLines(data, item, layout));
    port.runScreen(screen);
}

}  // namespace edi::status
