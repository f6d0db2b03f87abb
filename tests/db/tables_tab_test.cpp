// The Tables tab: its lists before the first choice, the 837 and 835 buttons, the sort choices and the orders they
// list the items in, the item and data lines, the item's file and the purge.
#include "db/tables_tab.h"

#include <gtest/gtest.h>

#include "db/folder_scan.h"
#include "scan_fixtures.h"
#include "support/script_platform.h"
#include "support/temp_dir.h"

namespace edi::db {
namespace {

using test::ScriptPlatform;
using test::TempDir;

// The fixture folder scanned into the tables of a work folder.
struct Scanned {
    TempDir data, work;
    std::string folder = test::writeDataFolder(data);
    std::unique_ptr<ClaimTables> tables = dbaseTables(work.path().string());
    ScriptPlatform port;
    Scanned() { EXPECT_TRUE(scanFolder(port, *tables, folder).committed); }
};

std::vector<std::string> itemLines(const TablesTab& tab) {
    std::vector<std::string> lines;
    for (std::size_t i = 1; i <= tab.itemCount(); ++i) lines.push_back(tab.item(i).line);
    return lines;
}

std::string padded(std::string text, std::size_t width = 44) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

TEST(TablesTab, SortChoicesOrderByTheFieldTheyName) {
    EXPECT_EQ(sortList(1), (std::vector<std::string>{"Subscriber Name", "Subscriber ID", "Patient Name", "Patient ID",
                                                     "Claim ID", "Provider ID", "Batch Number", "File Name"}));
    EXPECT_EQ(sortList(2), (std::vector<std::string>{"Patient Name", "Patient ID", "Subscriber Name", "Subscriber ID",
                                                     "Subscriber ID", "TRACEREFID", "Received Date", "File Name"}));
    // The order and the field of its index: a label that names a field the table holds orders by that field; the
    // others keep the order they always had.
    struct Case {
        int type;
        std::size_t position;
        int order;
        char field;  // 0: no field (the order of the records)
    };
    const Case cases[] = {
        {1, 1, 6, 'K'}, {1, 2, 8, 'M'}, {1, 3, 4, 'I'}, {1, 4, 5, 'J'}, {1, 5, 5, 'J'}, {1, 6, 1, 'A'},
        {1, 7, 1, 'A'}, {1, 8, 1, 'A'}, {2, 1, 4, 'I'}, {2, 2, 4, 'I'}, {2, 3, 6, 'K'}, {2, 4, 6, 'K'},
        {2, 5, 7, 'L'}, {2, 6, 9, 'N'}, {2, 7, 2, 'G'}, {2, 8, 1, 'A'}, {1, 0, 1, 'A'}, {2, 9, 1, 'A'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.position));
        EXPECT_EQ(sortOrder(c.position, c.type), c.order);
        const TableLayout& t = tableLayout(c.type == 2 ? TableId::Remittances : TableId::Claims);
        const int x = t.indexOfOrder(c.order);
        ASSERT_GE(x, 0);
        EXPECT_EQ(t.indexes[static_cast<std::size_t>(x)].fields,
                  std::vector<std::size_t>{TableLayout::letter(c.field)});
    }
}

TEST(TablesTab, ListsBeforeTheFirstChoiceAndAfter837) {
    Scanned s;
    TablesTab tab(*s.tables);
    EXPECT_EQ(tab.type(), 0);
    EXPECT_EQ(tab.sortLines(), std::vector<std::string>{"Ready"});
    EXPECT_EQ(tab.itemCount(), 1u);
    EXPECT_EQ(tab.item(1).line, "Ready");
    EXPECT_EQ(tab.dataLines(), std::vector<std::string>{"Ready"});
    EXPECT_EQ(tab.itemFile(s.port), "");

    tab.show837(s.port);
    EXPECT_EQ(tab.title(), "View 837 Health Care Claim");
    EXPECT_EQ(tab.sortLines(), sortList(1));
    EXPECT_EQ(tab.sortPosition(), 1u);
    ASSERT_EQ(tab.itemCount(), 11u);
    // Order 1, the file name: the records of each file in the order the scan wrote them.
    const std::string a837 = s.data.file("a837.x12");
    const ItemEntry first = tab.item(1);
    EXPECT_EQ(first.line, padded("DOE, Q. JOHN") + "100.00    202401151345");
    EXPECT_EQ(first.key, recordKey(a837, 68, 1, 1, 1));
    EXPECT_EQ(first.type, "837");
    EXPECT_EQ(tab.item(4).line, padded("ROE, RICHARD") + "75.00    202401151345");
    EXPECT_EQ(tab.dataLines(),
              (std::vector<std::string>{"Subscriber: DOE, Q. JOHN", "Patient ID: C100", "Claim Amount: 100.00",
                                        "Procedure : 99213     D.O.S.: 20240110", "Claim #    1 in File : " + a837}));
    EXPECT_EQ(tab.itemFile(s.port, 4), a837);

    // An item of the claim's second line shows the data of the first record with its key.
    tab.chooseItem(s.port, 2);
    EXPECT_EQ(tab.dataLines()[3], "Procedure : 99213     D.O.S.: 20240110");
    tab.chooseItem(s.port, 4);
    EXPECT_EQ(tab.dataLines(),
              (std::vector<std::string>{"Subscriber: ROE, RICHARD", "Patient: ROE, M. RITA", "Patient ID: C200",
                                        "Claim Amount: 75.00", "Procedure : 99212     D.O.S.: 20240114",
                                        "Claim #    2 in File : " + a837}));
    // The data browse stops at its last line.
    tab.chooseData(99);
    EXPECT_EQ(tab.dataPosition(), tab.dataLines().size());
    tab.chooseData(0);
    EXPECT_EQ(tab.dataPosition(), 1u);
}

TEST(TablesTab, SortChoicesListTheItemsInTheirOrder) {
    Scanned s;
    TablesTab tab(*s.tables);
    tab.show837(s.port);
    // "Subscriber Name": by name, equal names in scan order, each line the names.
    tab.chooseSort(s.port, 1);
    EXPECT_EQ(tab.sortPosition(), 1u);
    EXPECT_EQ(itemLines(tab),
              (std::vector<std::string>{"ALPHA, ANN , ", "BETA, ANN , ", "BETA, ANN , ", "BETA, ANN , ",
                                        "DOE, Q. JOHN , ", "DOE, Q. JOHN , ", "DOE, Q. JOHN , ", "FIRST, ANN , ",
                                        "ROE, RICHARD ROE, M. RITA ", "SECOND, ANN , ", "SECOND, ANN , "}));
    EXPECT_EQ(tab.dataLines()[0], "Subscriber: ALPHA, ANN");
    // "Claim ID": equal claim numbers of several files keep the scan order.
    tab.chooseSort(s.port, 5);
    std::vector<std::string> names;
    for (const std::string& line : itemLines(tab)) names.push_back(line.substr(0, line.find(',')));
    EXPECT_EQ(names, (std::vector<std::string>{"FIRST", "SECOND", "SECOND", "ALPHA", "BETA", "BETA", "BETA", "DOE",
                                               "DOE", "DOE", "ROE"}));
    // "Subscriber ID" names a field the scan leaves empty: the scan's order.
    tab.chooseSort(s.port, 2);
    EXPECT_EQ(tab.item(1).line.substr(0, 12), "DOE, Q. JOHN");
    EXPECT_EQ(tab.item(11).line.substr(0, 9), "BETA, ANN");
}

TEST(TablesTab, The835TableAndItsChoices) {
    Scanned s;
    TablesTab tab(*s.tables);
    tab.show837(s.port);
    const std::vector<std::string> before = tab.dataLines();
    tab.show835(s.port);
    EXPECT_EQ(tab.title(), "View 835 Health Care Claim Payment Advice");
    EXPECT_EQ(tab.dataLines(), before) << "the data lines stay until an item is chosen";
    ASSERT_EQ(tab.itemCount(), 3u);
    EXPECT_EQ(tab.item(1).line, padded("DOE, Q. JANE") + "100.00    20240110");
    EXPECT_EQ(tab.item(1).type, "835");
    const std::string b835 = s.data.file("b835.x12");
    tab.chooseItem(s.port, 3);
    EXPECT_EQ(tab.dataLines(),
              (std::vector<std::string>{"Subscriber ID: PCN2", "Patient: ROE, RITA",
                                        "Billed: 75.00 Allowed:  Paid: 75.00", "Remittance #    2 in File : " + b835}));
    // "Subscriber Name" orders by the subscriber (the second claim payment has none); the second "Subscriber ID"
    // lists the subscriber alone.
    tab.chooseSort(s.port, 3);
    EXPECT_EQ(tab.item(1).line, padded("ROE, RITA") + "75.00    20240114");
    tab.chooseSort(s.port, 5);
    EXPECT_EQ(itemLines(tab), (std::vector<std::string>{"DOE, JOHN", "DOE, JOHN", ","}));
    tab.chooseSort(s.port, 7);
    EXPECT_EQ(tab.item(3).line, padded("ROE, RITA") + "75.00    20240114");
}

TEST(TablesTab, ANameOfFortyFourCharactersOrMoreIsFollowedByTheAmount) {
    Record r(tableLayout(TableId::Claims).fields.size());
    r[TableLayout::letter('K')] = std::string(48, 'N');
    r[TableLayout::letter('S')] = "12.50";
    r[TableLayout::letter('R')] = "202401011200";
    EXPECT_EQ(itemEntry(r, 1, false).line, std::string(48, 'N') + "12.50    202401011200");
    r[TableLayout::letter('K')] = std::string(44, 'N');
    EXPECT_EQ(itemEntry(r, 1, false).line, std::string(44, 'N') + "12.50    202401011200");
}

TEST(TablesTab, PurgeAsksAndAnItemWhoseKeyIsGoneHasNoFile) {
    Scanned s;
    TablesTab tab(*s.tables);
    tab.show837(s.port);
    const std::vector<std::string> data = tab.dataLines();
    s.port.answerYesNo(false);
    EXPECT_FALSE(tab.purge(s.port));
    EXPECT_EQ(s.port.questions.back().question, "Do you want to purge the table databases?");
    EXPECT_EQ(s.port.questions.back().title, "Purge Table Databases");
    TablesTab other(*s.tables);
    other.show837(s.port);
    EXPECT_EQ(other.itemCount(), 11u) << "No leaves the tables as they were";

    s.port.answerYesNo(true);
    EXPECT_TRUE(tab.purge(s.port));
    // The tab keeps its lists; the item's key is no longer in the tables.
    EXPECT_EQ(tab.itemCount(), 11u);
    EXPECT_EQ(tab.itemFile(s.port, 1), "");
    tab.chooseItem(s.port, 2);
    EXPECT_EQ(tab.dataLines(), data);
    other.show837(s.port);
    EXPECT_EQ(other.itemCount(), 0u);
    EXPECT_TRUE(s.port.messages.empty());
}

TEST(TablesTab, ADamagedTableIsAMessage) {
    Scanned s;
    s.work.write("sbsxt04.dbf", "damaged");
    TablesTab tab(*s.tables);
    tab.show835(s.port);
    EXPECT_FALSE(tab.listed());
    EXPECT_EQ(tab.itemCount(), 0u);
    ASSERT_EQ(s.port.messages.size(), 1u);
    EXPECT_NE(s.port.messages[0].text.find("sbsxt04.dbf"), std::string::npos);
}

}  // namespace
}  // namespace edi::db
