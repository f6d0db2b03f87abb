// The Tables and Folders tabs: the claims tables made at start-up, "Scan Folder" on a thread of its own with the
// window answering meanwhile, the Tables tab's buttons and lists, and "Load File" into the X12 File Utility tab.
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <filesystem>

#include "base/fileio.h"
#include "base/ini_file.h"
#include "base/recent_lists.h"
#include "db/claim_tables.h"
#include "db/scan_fixtures.h"
#include "gui/main_window.h"
#include "gui/tabs.h"
#include "gui/utility_tab.h"
#include "gui_test.h"

namespace edi::test {

namespace {

QStringList lines(QAbstractItemView* view, int count = -1) {
    QStringList out;
    QAbstractItemModel* m = view->model();
    const int rows = count < 0 ? m->rowCount() : std::min(count, m->rowCount());
    for (int i = 0; i < rows; ++i) out << m->data(m->index(i, 0), Qt::DisplayRole).toString();
    return out;
}

}  // namespace

class TablesTabTest : public QObject {
    Q_OBJECT
  private slots:
    void theTablesAreMadeAtStartAndAScanFillsThem() {
        ScratchFolder folder;
        TempDir data;
        const std::string dataFolder = writeDataFolder(data);
        QVERIFY(iniWrite(recentListPath(kProductCode), "Folders", "DataDir", dataFolder));
        TestPort port;
        gui::MainWindow window(port);
        port.setOwner(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Started in a folder without the claims database: its tables are there before the window shows.
        QVERIFY(isRegularFile("sbsxt01.dbf"));
        QVERIFY(isRegularFile("sbsxt03a.ndx"));
        QVERIFY(window.scannedFiles().empty());

        auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("mainTabs"));
        tabs->setCurrentWidget(window.foldersTab());
        port.answerYesNo(true);
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("scanFolderButton")), Qt::LeftButton);
        QCOMPARE(port.questions.back(), "Scan Data Folder?|Scan folder " + dataFolder + " for X12 files?");
        // The scan goes on after the click returned; the window's events are handled meanwhile.
        auto* result = window.findChild<QLabel*>(QStringLiteral("scanResult"));
        QTRY_VERIFY_WITH_TIMEOUT(!window.foldersTab()->scanning(), 20000);
        QCOMPARE(result->text(), QStringLiteral("Scan Complete.\n7 Files.\n6 ISA Count."));
        QCOMPARE(window.scannedFiles().size(), std::size_t{7});
        QVERIFY(window.findChild<QPushButton*>(QStringLiteral("scanFolderButton"))->isEnabled());
        QVERIFY(port.messages.empty());

        // The Tables tab: "Ready" until a table is chosen, then the 837 items in their first order.
        tabs->setCurrentWidget(window.tablesTab());
        gui::TablesTab* tab = window.tablesTab();
        QCOMPARE(lines(tab->itemList()), QStringList({"Ready"}));
        QCOMPARE(lines(tab->sortList()), QStringList({"Ready"}));
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("tables837Button")), Qt::LeftButton);
        QCOMPARE(tab->titleLine()->text(), QStringLiteral("View 837 Health Care Claim"));
        QCOMPARE(tab->itemList()->model()->rowCount(), 11);
        QCOMPARE(lines(tab->itemList(), 1), QStringList({QStringLiteral("DOE, Q. JOHN").leftJustified(44) +
                                                         QStringLiteral("100.00    202401151345")}));
        QCOMPARE(lines(tab->dataList()).first(), QStringLiteral("Subscriber: DOE, Q. JOHN"));
        QCOMPARE(tab->dataList()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Data"));

        // A sort line reorders the items; an item line shows its data.
        // The first line is highlighted after "837"; a click on it orders the items by it.
        const QModelIndex subscriberName = tab->sortList()->model()->index(0, 0);
        QCOMPARE(tab->sortList()->currentIndex(), subscriberName);
        QTest::mouseClick(tab->sortList()->viewport(), Qt::LeftButton, {},
                          tab->sortList()->visualRect(subscriberName).center());
        QCOMPARE(lines(tab->itemList(), 2), QStringList({"ALPHA, ANN , ", "BETA, ANN , "}));
        tab->itemList()->setCurrentIndex(tab->itemList()->model()->index(8, 0));
        QCOMPARE(lines(tab->dataList()).first(), QStringLiteral("Subscriber: ROE, RICHARD"));

        // "Load File": the item's file on the X12 File Utility tab, which comes to the front.
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("tablesLoadButton")), Qt::LeftButton);
        QCOMPARE(tabs->currentWidget(), window.utilityTab());
        QCOMPARE(window.utilityTab()->currentFile(), data.file("a837.x12"));

        // "Purge Tables" asks; Yes empties the tables, and the next "835" finds nothing.
        tabs->setCurrentWidget(tab);
        port.answerYesNo(true);
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("tablesPurgeButton")), Qt::LeftButton);
        QCOMPARE(port.questions.back(), "Purge Table Databases|Do you want to purge the table databases?");
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("tables835Button")), Qt::LeftButton);
        QCOMPARE(tab->itemList()->model()->rowCount(), 0);
        QVERIFY(port.allAnswersUsed());
    }

    // Closing the window while a scan runs ends the scan before its next file; the tables are those of the last
    // complete scan (here the empty ones made at start-up, or all of the folder when the scan was quicker).
    void closingTheWindowDuringAScanLeavesWholeTables() {
        ScratchFolder folder;
        TempDir data;
        writeDataFolder(data);
        for (int i = 0; i < 200; ++i)
            std::filesystem::copy_file(data.file("a837.x12"), data.file("copy" + std::to_string(i) + ".x12"));
        QVERIFY(iniWrite(recentListPath(kProductCode), "Folders", "DataDir", data.path().string()));
        TestPort port;
        {
            gui::MainWindow window(port);
            port.setOwner(&window);
            window.show();
            port.answerYesNo(true);
            window.foldersTab()->scanFolder();
            QVERIFY(window.foldersTab()->scanning());
        }
        auto tables = db::dbaseTables("");
        std::string message;
        auto view = tables->open(db::TableId::Files, 1, message);
        QVERIFY2(view, message.c_str());
        QVERIFY(view->size() == 0 || view->size() == 207);
        QVERIFY(port.allAnswersUsed());
    }
};

EDI_GUI_TEST(TablesTabTest);

}  // namespace edi::test

#include "tables_tab_test.moc"
