#pragma once
// Claim status responses (277): the subscriber-level and service-line fields (a field table read by the field-table
// engine from data/status/field_table.tsv), the category and status code texts, the claim status listing and the
// response lines of one subscriber, with their screens.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/platform.h"
#include "base/screen_model.h"
#include "fields/field_reader.h"
#include "fields/field_table.h"
#include "x12/segment_store.h"

namespace edi::status {

// The 277 field table: subscriber-level fields (group 1) and service-line fields (group 2, numbered).
const fields::FieldTable& statusFields();

// CTL39410E: the text of a claim status category code (STC01-1); another code reads code + " Industry Code Not
// Found".
std::string categoryCodeText(std::string_view code);
// CTL39410H: the text of a claim status code (STC01-2); another code reads code + " F2 Industry Status Code Not
// Found".
std::string statusCodeText(std::string_view code);

// CTL39410AA: number of HL rows whose HL03 is "22" among rows 1 to rowCount - 1.
std::size_t countSubscriberLevels(const x12::SegmentStore& store, std::size_t rowCount);

// The fields of a loaded 277 for any subscriber item: names are resolved once and evaluated by the engine.
class StatusData {
  public:
    // A reader over `store` and its item `index` (entry i is the first row of item i); rows from `rowCount` on are
    // never examined. The store and the index must outlive it.
    StatusData(const x12::SegmentStore& store, const std::vector<std::size_t>& index, std::size_t rowCount,
               x12::Delims delims);

    // The field `name` of `item` (subscriber-level, or service-line with its number written after the name); ""
    // for an unknown name.
    std::string field(std::string_view name, std::int64_t item);
    // Service-line field `name` of line `line` of `item`.
    std::string lineField(std::string_view name, std::int64_t item, std::size_t line);
    // CTL39410O: number of SVC rows of the item.
    std::size_t serviceLineCount(std::int64_t item);
    // Number of subscriber levels (listing rows).
    std::size_t subscriberCount() const { return subscribers_; }

    const x12::SegmentStore& store() const { return store_; }
    std::size_t rowCount() const { return rowCount_; }
    x12::Delims delims() const { return delims_; }

  private:
    const fields::ResolvedField& resolved(std::string_view name);

    const x12::SegmentStore& store_;
    std::size_t rowCount_;
    x12::Delims delims_;
    fields::FieldReader reader_;
    std::size_t subscribers_;
    std::map<std::string, fields::ResolvedField, std::less<>> names_;
};

// CTL39410AB: a subscriber-level field of `item`.
std::string statusSubscriberField(const std::vector<std::size_t>& index, const x12::SegmentStore& store,
                                  std::size_t rowCount, std::int64_t item, std::string_view name, x12::Delims delims);
// CTL39410AD: a service-line field of `item` (the line number written after the name).
std::string statusServiceLineField(const std::vector<std::size_t>& index, const x12::SegmentStore& store,
                                   std::size_t rowCount, std::int64_t item, std::string_view name, x12::Delims delims);

// A listing column: a field name and its width (0: the value followed by one blank).
struct Column {
    std::string field;
    std::size_t width = 0;
};

// One entry of the claim view's screen layout: field name, width, row and column.
struct LayoutEntry {
    std::string field;
    std::size_t width = 0;
    std::size_t row = 0;
    std::size_t column = 0;
};

// The listing columns from the two parallel lists of field names and widths (entries without a name left out).
std::vector<Column> listingColumns(const std::vector<std::string>& names, const std::vector<std::string>& widths);
// The screen layout from the four parallel lists of names, widths, rows and columns (entries without a name left
// out). Empty when the settings file defines none.
std::vector<LayoutEntry> screenLayout(const std::vector<std::vector<std::string>>& lists);

// The listing row of `item` (without its number).
std::string listingRow(StatusData& data, std::int64_t item, const std::vector<Column>& columns);
// Every listing row; the single row "No Response Detected" without subscriber levels.
std::vector<std::string> listingRows(StatusData& data, const std::vector<Column>& columns);
// Row n as the browse shows it: n padded to five characters, a blank and the row.
std::string browseRow(const std::vector<std::string>& rows, std::size_t n);
// The response lines of `item`, or the 64 lines of the screen layout when one is given.
std::vector<std::string> responseLines(StatusData& data, std::int64_t item, const std::vector<LayoutEntry>& layout);

// The response dialog (" Response Data ") of one subscriber.
class ResponseScreen : public ScreenModel {
  public:
    ResponseScreen(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    std::string title() const override { return " Response Data "; }
    std::string heading() const override { return "Claim Data"; }
    std::size_t lineCount() const override { return lines_.size(); }
    std::string line(std::size_t i) const override { return i >= 1 && i <= lines_.size() ? lines_[i - 1] : ""; }
    std::size_t current() const override { return lines_.empty() ? 0 : current_; }
    void setCurrent(std::size_t i) override { current_ = i; }
    enum Button { Print, Exit };
    std::vector<ScreenButton> buttons() const override { return {{Print, "Print"}, {Exit, "Exit"}}; }
    ScreenAction press(int button, Platform& port) override;
    int cancelButton() const override { return Exit; }

  private:
    std::vector<std::string> lines_;
    std::size_t current_ = 1;
};

// The claim status listing dialog ("View X12 " + transaction type).
class StatusListingScreen : public ScreenModel {
  public:
    StatusListingScreen(StatusData& data, std::vector<Column> columns, std::vector<LayoutEntry> layout,
                        std::string type, std::string file);
    std::string title() const override { return "View X12 " + type_; }
    std::string heading() const override { return "Response"; }
    std::string footer() const override { return "997 Not Loaded"; }
    std::size_t lineCount() const override { return rows_.size(); }
    std::string line(std::size_t i) const override { return browseRow(rows_, i); }
    std::size_t current() const override { return rows_.empty() ? 0 : current_; }
    void setCurrent(std::size_t i) override { current_ = i; }
    enum Button { Select, Print, ViewData, Exit };
    std::vector<ScreenButton> buttons() const override {
        return {{Select, "Select"}, {Print, "Print"}, {ViewData, "View Data"}, {Exit, "Exit"}};
    }
    ScreenAction press(int button, Platform& port) override;
    ScreenAction activate(Platform& port) override { return press(Select, port); }
    int cancelButton() const override { return Exit; }

    const std::vector<std::string>& rows() const { return rows_; }

  private:
    StatusData& data_;
    std::vector<Column> columns_;
    std::vector<LayoutEntry> layout_;
    std::string type_, file_;
    std::vector<std::string> rows_;
    std::size_t current_ = 1;
};

// CTLD39410: runs the claim status listing over `store` (item index `index`); `fieldLists` are the settings lists
// of selectors 100 to 111 (the first two give the listing columns, 104 to 107 the screen layout).
void claimStatusListing(Platform& port, const x12::SegmentStore& store, const std::vector<std::size_t>& index,
                        x12::Delims delims, const std::vector<std::vector<std::string>>& fieldLists,
                        const std::string& type, const std::string& file);
// CTLD39425: runs the response dialog of `item`.
void showStatusResponse(Platform& port, StatusData& data, std::int64_t item, const std::vector<LayoutEntry>& layout);

}  // namespace edi::status
