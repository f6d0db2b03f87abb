/*
 * Splits a CSV text into a table of spans over that text and runs a viewer that shows it one
 * record at a time. The CsvTable constructor makes a single pass, noting where each comma-closed
 * field and each carriage-return-closed field lies, and cell() turns a span back into a view of
 * the text. The free functions hold the viewer's small rules: record stepping and clamping, the
 * header toggle and the column letters. CsvViewer combines them. Buttons move the record or toggle
 * the header, setCurrent moves the column, and each refreshes the header and position texts that
 * caption() joins with line feeds.
 */
#include "tools/csv/csv_viewer.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "base/fileio.h"
#include "base/text.h"

namespace edi::tools {

CsvTable::CsvTable(std::string text) : text_(std::move(text)) {
    // Line feeds are passed over wherever they stand, so a field's text is the bytes around them: without them the
    // text of every field is one piece of the table's text.
    std::erase(text_, '\n');
    // Without a carriage return the whole text is the first line. For example, "a,b,c\r1,2" gives
    // 3 columns and 2 records.
    const std::size_t firstReturn = text_.find('\r');
    const std::string_view firstLine = std::string_view(text_).substr(0, firstReturn);
    columns_ = 1 + static_cast<std::size_t>(std::count(firstLine.begin(), firstLine.end(), ','));
    records_.resize(1 + static_cast<std::size_t>(std::count(text_.begin(), text_.end(), '\r')));

    // `commas` counts the fields closed so far in the current record, and `start` is where the
    // open field begins.
    std::size_t record = 0, commas = 0, start = 0;
    for (std::size_t i = 0; i < text_.size(); ++i) {
        const char c = text_[i];
        if (c == '\r') {
            records_[record].last = {start, i - start, true};
            ++record;
            commas = 0;
            start = i + 1;
        } else if (c == ',') {
            // A comma beyond the width of the first line closes a field that is not kept.
            if (++commas <= columns_) {
                // A record's comma-closed cells are contiguous in cells_, so `first` plus `count`
                // finds them all.
                if (commas == 1) records_[record].first = cells_.size();
                cells_.push_back({start, i - start, true});
                records_[record].count = commas;
            }
            start = i + 1;
        }
    }
}

std::string_view CsvTable::cell(std::size_t column, std::size_t record) const {
    if (record < 1 || record > records_.size() || column < 1 || column > columns_) return {};
    const Record& r = records_[record - 1];
    // The field a carriage return closed goes to the last column, over what a comma put there.
    if (column == columns_ && r.last.set) return std::string_view(text_).substr(r.last.offset, r.last.length);
    if (column <= r.count) {
        const Span& s = cells_[r.first + column - 1];
        return std::string_view(text_).substr(s.offset, s.length);
    }
    return {};
}

std::string csvEntry(const CsvTable& table, std::size_t column, std::size_t record) {
    return std::string(table.cell(column, record));
}

std::size_t previousRecord(std::size_t record) {
    // A table always has at least one record, and the max with 1 also keeps a count of 0 on record
    // 1.
    return record > 1 ? record - 1 : 1;
}

std::size_t nextRecord(std::size_t record, std::size_t count) {
    return record + 1 > count ? std::max<std::size_t>(count, 1) : record + 1;
}

std::size_t clampRecord(long long wanted, std::size_t count) {
    // For example, -5 gives 1, and 999 with 40 records gives 40.
    if (wanted < 1) return 1;
    return static_cast<std::size_t>(wanted) > count ? std::max<std::size_t>(count, 1)
                                                    : static_cast<std::size_t>(wanted);
}

int toggleHeaderFlag(int flag) {
    // Any nonzero flag toggles to 0, which means the header is shown.
    return flag == 0 ? 1 : 0;
}

std::string headerTextAfterToggle(int flag, const CsvTable& table, std::size_t column) {
    return flag == 1 ? "Header Display Off" : csvEntry(table, column, 1);
}

std::string headerTextAfterMove(const std::string& text, const CsvTable& table, std::size_t column, int flag) {
    return flag == 0 ? csvEntry(table, column, 1) : text;
}

std::string columnLetters(std::size_t column) {
    // Worked: 27 gives q 1, so "A" then 27 - 26 + 64 = 'A', which is "AA"; 52 gives q 1 and "AZ";
    // 53 gives q 2 and "BA".
    const std::size_t q = (column - 1) / 26;
    if (q == 0) return std::string(1, static_cast<char>(column + 64));
    return {static_cast<char>(q + 64), static_cast<char>(column - 26 * q + 64)};
}

std::string positionText(std::size_t column, std::size_t record) {
    return "Column=" + columnLetters(column) + " Row=" + std::to_string(record);
}

// headerText_ may read table_ here because table_ is declared first and so is built first.
CsvViewer::CsvViewer(CsvTable table) : table_(std::move(table)), headerText_(csvEntry(table_, 1, 1)) {}

std::vector<std::string> CsvViewer::texts() const {
    std::vector<std::string> out{"Current Record = " + std::to_string(record_)};
    // The "Current Column" line appears only after the first column or record move.
    if (columnShown_) out.push_back("Current Column = " + std::to_string(column_));
    out.push_back("Total Columns = " + std::to_string(table_.columns()));
    out.push_back("Total Records = " + std::to_string(table_.records()));
    out.push_back(columnRow_);
    out.push_back(headerText_);
    return out;
}

std::string CsvViewer::caption() const {
    std::string text;
    for (const std::string& t : texts()) {
        if (!text.empty()) text += '\n';
        text += t;
    }
    return text;
}

void CsvViewer::setCurrent(std::size_t i) {
    // A column outside the table is ignored; the header text follows the new column only while the
    // header is shown.
    if (i < 1 || i > table_.columns()) return;
    column_ = i;
    columnShown_ = true;
    headerText_ = headerTextAfterMove(headerText_, table_, column_, headerFlag_);
    columnRow_ = positionText(column_, record_);
}

void CsvViewer::recordMoved() {
    // A record move refreshes only the position text, because the header is the column's entry in
    // record 1.
    columnShown_ = true;
    columnRow_ = positionText(column_, record_);
}

void CsvViewer::goTo(long long wanted) {
    record_ = clampRecord(wanted, table_.records());
    recordMoved();
}

ScreenAction CsvViewer::press(int button, Platform& port) {
    switch (button) {
        case GoTo: {
            std::optional<std::string> typed = port.askText("Go To Record", "Record:", std::to_string(record_), 10);
            // Cancel leaves the record as it is. from_chars stops at the first non-digit, so
            // "12abc" gives 12, and text with no leading digit leaves 0, which clampRecord turns
            // into record 1.
            if (!typed) return ScreenAction::Stay;
            std::string_view digits = trim(*typed, kBlankTab);
            long long wanted = 0;
            std::from_chars(digits.data(), digits.data() + digits.size(), wanted);
            goTo(wanted);
            return ScreenAction::Refresh;
        }
        case Previous:
            record_ = previousRecord(record_);
            recordMoved();
            return ScreenAction::Refresh;
        case Next:
            record_ = nextRecord(record_, table_.records());
            recordMoved();
            return ScreenAction::Refresh;
        case Header:
            headerFlag_ = toggleHeaderFlag(headerFlag_);
            headerText_ = headerTextAfterToggle(headerFlag_, table_, column_);
            return ScreenAction::Refresh;
        case Exit:
            return ScreenAction::Close;
        default:
            return ScreenAction::Stay;
    }
}

void runCsvViewer(Platform& port, int, const std::string& startFolder, const std::string& file) {
    std::string chosen = file;
    // The mode argument is not used. A cancelled dialog gives "", which ends the viewer below.
    if (chosen.empty() || !isRegularFile(chosen))
        chosen = port.openFileDialog("*.*", "Select a CSV file", startFolder).value_or("");
    if (chosen.empty() || !isRegularFile(chosen)) return;
    CsvViewer viewer(CsvTable(readWholeFile(chosen).bytes));
    port.runScreen(viewer);
}

}  // namespace edi::tools
