#pragma once
// The "Tables" tab of the main window as a core model: the 837 or 835 table, a sort choice, the item list of its
// service-line records in the order of that choice, the data lines of the chosen item, the file of an item and the
// purge of the tables. The item list is read from the tables a line at a time as it is shown, so a table of a million
// records costs nothing until its lines are on screen.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/platform.h"
#include "db/claim_tables.h"

namespace edi::db {

// One sort choice of a table: its label, the order the list takes, and whether its item line is the name line.
struct SortChoice {
    std::string_view label;
    int order = 1;          // the order number that orders the list (an index of the table)
    int plainOrder = 1;     // the order number the system used before (an empty field or another one, see below)
    bool nameLine = false;  // the item line is the names (837: subscriber, patient; 835: subscriber)
};

// The sort choices of type 1 (837) or 2 (835), in list order. A choice whose label names a field the table holds
// orders by that field's index; the others keep the order number the system always used (plainOrder), which for an
// empty field leaves the records in the order the scan wrote them.
const std::vector<SortChoice>& sortChoices(int type);
// CTL44901A: the labels of the sort choices of `type`.
std::vector<std::string> sortList(int type);
// CTL44901I: the order number of sort choice `position` (1-based) of `type`; 1 for a position out of range.
int sortOrder(std::size_t position, int type);

// One entry of the item list: the line shown, the record key and the type text ("837" or "835").
struct ItemEntry {
    std::string line;
    std::string key;
    std::string type;
};

// CTL44901B: the item entry of `record` of `type`: the names alone for a name-line sort choice, else the name, the
// amount and the date.
ItemEntry itemEntry(const Record& record, int type, bool nameLine);
// CTL44901J: the data lines of `record` of `type`.
std::vector<std::string> dataLines(const Record& record, int type);

class TablesTab {
  public:
    // The tab over `tables`, before the first choice: every list holds "Ready".
    explicit TablesTab(ClaimTables& tables);

    // "837": the 837 table, its sort choices, its items in order 1 and the data of item 1.
    void show837(Platform& port);
    // "835": the 835 table, its sort choices and its items in order 1; the data lines stay until an item is chosen.
    void show835(Platform& port);
    // A sort line was chosen (1-based): the items in its order, the first item and its data.
    void chooseSort(Platform& port, std::size_t position);
    // An item line was chosen (1-based): its data lines.
    void chooseItem(Platform& port, std::size_t position);
    // A data line was chosen (1-based; clamped to the list).
    void chooseData(std::size_t position);
    // CTL44901K: the X12 file of item `position` (1-based; the current item when 0); "" when it is not in the table.
    std::string itemFile(Platform& port, std::size_t position = 0);
    // CTL49700V: "Purge Tables": asks, then empties the tables. True when they were emptied.
    bool purge(Platform& port);

    // 0 before the first choice, 1 for 837, 2 for 835.
    int type() const { return type_; }
    const std::string& title() const { return title_; }
    const std::vector<std::string>& sortLines() const { return sortLines_; }
    std::size_t sortPosition() const { return sortPosition_; }
    // True when the item list is in the order of the sort line at sortPosition() (after "837" and "835" it is in the
    // first order, whatever line is highlighted, until a sort line is chosen).
    bool sortApplied() const { return sortApplied_; }
    // True when the item list holds a table's records (false before the first choice and when the table could not
    // be read).
    bool listed() const { return view_ != nullptr; }
    // Number of lines of the item list.
    std::size_t itemCount() const;
    // The item entry at `position` (1-based); its line is "" when the record cannot be read.
    ItemEntry item(std::size_t position) const;
    std::size_t itemPosition() const { return itemPosition_; }
    const std::vector<std::string>& dataLines() const { return dataLines_; }
    std::size_t dataPosition() const { return dataPosition_; }

  private:
    void show(Platform& port, int type);
    void listItems(Platform& port, int order, bool nameLine);
    void showData(Platform& port, std::size_t position);
    TableId table() const { return type_ == 2 ? TableId::Remittances : TableId::Claims; }

    ClaimTables& tables_;
    int type_ = 0;
    std::string title_ = "Scanned X12 Files";
    std::vector<std::string> sortLines_{"Ready"};
    std::size_t sortPosition_ = 1;
    bool sortApplied_ = false;
    std::unique_ptr<TableView> view_;  // the item list's records; none before the first choice
    bool nameLine_ = false;
    std::size_t itemPosition_ = 1;
    std::vector<std::string> dataLines_{"Ready"};
    std::size_t dataPosition_ = 1;
    // The last record read for the item list, so the model's repeated questions about one line read it once.
    mutable std::size_t cachedPosition_ = 0;
    mutable ItemEntry cached_;
};

}  // namespace edi::db
