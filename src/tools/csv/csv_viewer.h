#pragma once
// The CSV viewer: a comma-separated text file shown one record at a time, the record's fields one per line with the
// column's header (its entry in the first record), the column's spreadsheet letters and the counts of records and
// columns. Fields are split at every comma and every carriage return, with no quote handling: the entries are the
// file's text exactly as it stands. It only reads.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/platform.h"
#include "base/screen_model.h"

namespace edi::tools {

// The cell table of a CSV text: entry (column, record), both from 1. Only the cells a field filled are held, as
// places in the text, so the table is never larger than the file.
class CsvTable {
  public:
    // The table of `text` (the rules of the viewer: the first line decides the width, every carriage return ends a
    // record, the last field of a line goes to the last column).
    explicit CsvTable(std::string text = {});

    // Record count: 1 + the carriage returns of the text.
    std::size_t records() const { return records_.size(); }
    // Column count: 1 + the commas before the first carriage return (of the whole text when it has none).
    std::size_t columns() const { return columns_; }
    // The entry of `column` in `record`; "" for a cell no field filled or a place outside the table.
    std::string_view cell(std::size_t column, std::size_t record) const;
    // The whole text.
    const std::string& text() const { return text_; }

  private:
    struct Span {
        std::uint64_t offset = 0;
        std::uint64_t length = 0;
        bool set = false;
    };
    struct Record {
        std::size_t first = 0;  // index of its first comma-closed cell in cells_
        std::size_t count = 0;  // comma-closed cells: columns 1 to count
        Span last;              // the field its carriage return closed, in the last column
    };
    std::string text_;
    std::size_t columns_ = 1;
    std::vector<Span> cells_;
    std::vector<Record> records_;
};

// CTLD48200A: the entry of `column` in `record`.
std::string csvEntry(const CsvTable& table, std::size_t column, std::size_t record);
// CTLD48200B: the previous record: record - 1, at least 1.
std::size_t previousRecord(std::size_t record);
// CTLD48200C: the next record: record + 1, at most `count`.
std::size_t nextRecord(std::size_t record, std::size_t count);
// CTLD48200F: `wanted` clamped to 1 and `count`.
std::size_t clampRecord(long long wanted, std::size_t count);
// CTLD48200D: the header flag toggled: 1 when it was 0, else 0.
int toggleHeaderFlag(int flag);
// CTLD48200E: the header text after a toggle: "Header Display Off" when `flag` is 1, else the column's entry in
// record 1.
std::string headerTextAfterToggle(int flag, const CsvTable& table, std::size_t column);
// CTLD48200G: the header text after a column move: the column's entry in record 1 when `flag` is 0, else `text`.
std::string headerTextAfterMove(const std::string& text, const CsvTable& table, std::size_t column, int flag);
// CTLD48200H: "Column=" + the column's letters + " Row=" + the record number.
std::string positionText(std::size_t column, std::size_t record);
// The spreadsheet letters of column c (1 A, 26 Z, 27 AA, 53 BA).
std::string columnLetters(std::size_t column);

// The viewer dialog of runCsvViewer as a screen: the browse "Record File Data" lists the current record's fields, one
// line per column; the texts above it follow the record, the column and the header display.
class CsvViewer : public ScreenModel {
  public:
    explicit CsvViewer(CsvTable table);
    std::string title() const override { return "View CSV File"; }
    std::string heading() const override { return "Record File Data"; }
    std::string caption() const override;
    std::size_t lineCount() const override { return table_.columns(); }
    std::string line(std::size_t i) const override { return csvEntry(table_, i, record_); }
    std::size_t current() const override { return column_; }
    void setCurrent(std::size_t i) override;
    bool textsFollowCurrent() const override { return true; }
    enum Button { GoTo, Previous, Next, Header, Exit };
    std::vector<ScreenButton> buttons() const override {
        return {{GoTo, "Go To Record"}, {Previous, "<"}, {Next, ">"}, {Header, "Header"}, {Exit, "Exit"}};
    }
    ScreenAction press(int button, Platform& port) override;
    int cancelButton() const override { return Exit; }

    // The current record.
    std::size_t record() const { return record_; }
    // The header text shown.
    const std::string& headerText() const { return headerText_; }
    // The column/row text shown.
    const std::string& columnRowText() const { return columnRow_; }
    // The text lines above the browse, in order.
    std::vector<std::string> texts() const;
    // Goes to record `wanted` (clamped), as "Go To Record" does with the number typed.
    void goTo(long long wanted);
    // The table shown.
    const CsvTable& table() const { return table_; }

  private:
    void recordMoved();
    CsvTable table_;
    std::size_t record_ = 1;
    std::size_t column_ = 1;
    int headerFlag_ = 0;  // 0: the header is shown
    bool columnShown_ = false;
    std::string headerText_;
    std::string columnRow_ = "Column/Row";
};

// CTLD48200: the CSV viewer (mode 1). `file` is used when it exists; otherwise the file dialog "Select a CSV file"
// starts in `startFolder`. No file, or a missing one, ends the viewer without a message.
void runCsvViewer(Platform& port, int mode, const std::string& startFolder, const std::string& file);

}  // namespace edi::tools
