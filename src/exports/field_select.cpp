/*
 * Turns an 835 export field list into the three printout lists. Each list entry is matched against
 * the dialog catalogue by name prefix in two directions. A catalogue row whose name starts with
 * the entry gives the column width and kind. An entry that starts with a row name gives a
 * description line and a total. Values are read per claim from a RemitValues source, formatted by
 * kind and placed in fixed columns. PrintState is carried from entry to entry, so an entry with no
 * matching row reuses the previous width and kind.
 */
#include "exports/field_select.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "base/meter.h"
#include "base/screen_model.h"
#include "base/text.h"
#include "exports/export_files.h"
#include "exports/export_writer.h"
#include "x12/envelope.h"

namespace edi::exports {

// Example: "ABC" at width 5 gives "ABC" followed by three blanks (6 characters), and "ABCDEFG" at
// width 3 gives "ABC ". The trailing blank separates columns when results are concatenated.
std::string placeInColumn(std::string_view text, std::size_t width) {
    if (width == 0) return {};
    std::string out(text.substr(0, width));
    out.resize(width + 1, ' ');
    return out;
}

namespace {

// The state carried from field to field while the lists are built.
struct PrintState {
    std::size_t width = 0;
    std::string kind;
    std::string label;
};

bool blank(std::string_view v) {
    return trim(v).empty();
}

// Reads the leading decimal digits of the trimmed text and stops at the first non-digit, so "12x"
// gives 12 and "" or "x5" gives 0. Accumulation stops once the value passes 100000, which bounds
// it well before overflow.
std::size_t widthOf(std::string_view text) {
    std::size_t n = 0;
    for (char c : trim(text)) {
        if (c < '0' || c > '9' || n > 100000) break;
        n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    return n;
}

std::string padTo(std::string text, std::size_t length) {
    if (text.size() < length) text.resize(length, ' ');
    return text;
}

// A described field: the field it describes (its position in the list) and the description.
struct Described {
    std::size_t field;
    std::string description;
};

// The running total of one field: a sum of "$" amounts, else a count of values that are not empty.
struct Total {
    double sum = 0;
    long long count = 0;
    bool money = false;
};

// Lays out a total: the description padded to 60 columns, then blanks so that 7 integer digits
// line up, then the number right-aligned in 10. Example: a money sum of 1234.5 prints "1234.50".
// Its 4 digits before the point add 3 blanks, and the 7-character text gets 3 more leading blanks.
// A minus sign is not counted as a digit.
std::string totalLine(const Described& d, const Total& t) {
    char number[64];
    if (t.money) {
        std::snprintf(number, sizeof number, "%.2f", t.sum);
    } else {
        std::snprintf(number, sizeof number, "%lld", t.count);
    }
    std::string text = number;
    std::size_t digits = 0;
    for (char c : text) {
        if (c == '.') break;
        digits += c >= '0' && c <= '9' ? 1 : 0;
    }
    std::string line = padTo(d.description, 60);
    line.append(digits < 7 ? 7 - digits : 0, ' ');
    if (text.size() < 10) text.insert(0, 10 - text.size(), ' ');
    return line + text;
}

// Text that does not start with a number after trimming counts as 0, so blank money values add
// nothing to a sum.
double amountOf(std::string_view text) {
    double v = 0;
    std::string s(trim(text));
    if (std::sscanf(s.c_str(), "%lf", &v) != 1) return 0;
    return v;
}

}  // namespace

FieldSelectLines fieldSelectLines(const ExportRequest& request, const Catalogue& catalogue,
                                  const std::vector<std::string>& fields, RemitValues* values, Platform* meterPort) {
    FieldSelectLines out;
    if (request.type != "835") {
        out.fields = {""};
        out.listing = {""};
        out.totals = {""};
        return out;
    }
    // The list is read up to its first empty entry; the catalogue up to its first row without a name.
    std::vector<std::string> list;
    for (const std::string& f : fields) {
        if (f.empty()) break;
        list.push_back(f);
    }
    std::size_t rows = 0;
    while (rows < catalogue.size() && !catalogue[rows].name.empty()) ++rows;

    PrintState state;
    const std::string rule(80, '-');
    out.fields = {"", "Basic Field Location:", rule};
    std::string layout;
    // Layout pass: the first row of the whole catalogue whose name starts with the entry sets the
    // width, the kind and the label Field_n. Without a match, the previous entry's label and width
    // are placed again. Before any match the width is 0, so nothing is placed.
    for (std::size_t n = 0; n < list.size(); ++n) {
        for (const CatalogueRow& row : catalogue) {
            if (!row.name.starts_with(list[n])) continue;
            state.width = widthOf(row.width);
            state.kind = row.kind;
            state.label = "Field_" + std::to_string(n + 1);
            break;
        }
        layout += placeInColumn(state.label, state.width);
    }
    out.fields.push_back(layout);
    out.fields.insert(out.fields.end(), {"", "Field Descriptions", rule});
    std::vector<Described> described;
    // Description pass, over the named rows only: every row whose name is a prefix of the entry
    // adds a line and a Described record. One entry can therefore get several descriptions, and so
    // several total lines, or none.
    for (std::size_t n = 0; n < list.size(); ++n) {
        for (std::size_t r = 0; r < rows; ++r) {
            const CatalogueRow& row = catalogue[r];
            if (!list[n].starts_with(row.name)) continue;
            std::string line = padTo("Field_" + std::to_string(n + 1), 14) + row.name;
            out.fields.push_back(padTo(line, 32) + row.description);
            described.push_back({n, row.description});
        }
    }
    out.fields.push_back("");

    // When no value source is passed, the store's own 835 values are built and owned here for the
    // rest of the call. The null check covers that builder giving none.
    std::unique_ptr<RemitValues> own;
    if (!values) {
        own = remitValues(request);
        values = own.get();
    }
    if (values) values->prepare(list);
    const std::size_t claims = clpCount(request.store);
    std::vector<Total> totals(list.size());
    std::optional<ProgressMeter> meter;
    if (meterPort) meter.emplace(*meterPort, "Printing " + request.type, "Please Stand By..", claims);
    out.listing.push_back("");
    std::string value;
    // Claims are numbered from 1 to the CLP count of the store, and each gives one listing line
    // with one column per list entry.
    for (std::size_t k = 1; k <= claims; ++k) {
        if (meter) meter->advanceTo(k);
        const auto claim = static_cast<std::int64_t>(k);
        std::string line;
        for (std::size_t n = 0; n < list.size(); ++n) {
            value.clear();
            if (values) {
                value = values->claimValue(claim, n);
                if (blank(value)) value = values->transValue(n);
                if (blank(value)) value = values->lineValue(claim, n, 1);
            }
            // Unlike the layout pass, this scan has no break, so the last matching row's width and
            // kind win. Without a match they stay as the previous entry left them.
            for (std::size_t r = 0; r < catalogue.size(); ++r) {
                if (!catalogue[r].name.starts_with(list[n])) continue;
                state.width = widthOf(catalogue[r].width);
                state.kind = catalogue[r].kind;
            }
            value = x12::formatAmountOrDate(value, state.kind);
            // A "$" kind makes the total a sum, where unparsable values add 0; any other kind
            // counts the formatted values that are not empty.
            if (state.kind == "$") {
                totals[n].money = true;
                totals[n].sum += amountOf(value);
            } else if (!value.empty()) {
                ++totals[n].count;
            }
            line += placeInColumn(value, state.width);
        }
        out.listing.push_back(std::move(line));
    }
    out.listing.push_back("");

    for (const Described& d : described) out.totals.push_back(totalLine(d, totals[d.field]));
    // With no described field, the totals list still holds one empty line.
    if (out.totals.empty()) out.totals.push_back("");
    return out;
}

// Builds all three lists with the meter shown on `port`, then shows a status naming the list of
// `button`. Any button other than Print and Fields names Totals. The lists are returned in every
// case.
FieldSelectLines fieldSelectPrintout(Platform& port, const ExportRequest& request, const Catalogue& catalogue,
                                     const std::vector<std::string>& fields, FieldSelectButton button) {
    FieldSelectLines lines = fieldSelectLines(request, catalogue, fields, nullptr, &port);
    // The text-lines printout (layout 2, with page header) belongs to the printing feature.
    const char* title = button == FieldSelectButton::Print    ? "Listing"
                        : button == FieldSelectButton::Fields ? "Fields"
                                                              : "Totals";
    port.showStatus(laterVersion(std::string("Printing the field select ") + title));
    return lines;
}

}  // namespace edi::exports
