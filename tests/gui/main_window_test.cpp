/*
 * Drives the main window through Qt Test. Each slot builds a Fixture, which creates the window in
 * a scratch folder against a TestPort. The port hands out scripted file-dialog and yes/no answers
 * and logs what the window asked for, and a lambda replaces the viewer run so each call is
 * recorded. Tests click buttons, trigger named actions or send events, then check menus, trees,
 * labels, recent-file lists and the port's logs. A modal dialog is answered by an answerModal
 * handler set up before the click that opens it, and its flag is read afterwards. Tests that queue
 * answers end with allAnswersUsed, so an expected dialog that never opened fails the test.
 */
#include <QFile>
#include <QPlainTextEdit>
#include <QTextBrowser>
// The main window: start-up, menus, toolbar, tabs, message bar, the Information dialog, the Folders and Tools tabs.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>

#include "base/ini_file.h"
#include "base/recent_lists.h"
#include "gui/browse_dialog.h"
#include "gui/file_info_window.h"
#include "gui/help_window.h"
#include "gui/info_dialog.h"
#include "gui/main_window.h"
#include "gui/toolbar_button.h"
#include "gui/utility_tab.h"
#include "gui_test.h"
#include "support/x12_fixtures.h"

namespace edi::test {

namespace {

// One call of the viewer run.
struct ViewerCall {
    // The product code, start folder and file exactly as the window handed them to the viewer,
    // kept so each call can be compared afterwards.
    std::string productCode, startFolder, file;
    // The mode argument as passed; the viewer-menu and toolbar tests expect 1 for a file opened
    // from either.
    int mode;
};

// A main window in a scratch folder whose viewer runs are recorded.
struct Fixture {
    // Scratch folder for the run; the tests expect the window's start folder and its X12 directory
    // to be this path.
    ScratchFolder folder;
    // Scripted platform: answers queued with answerDialog and answerYesNo are used in queue order,
    // and dialogsShown, questions, started and messages record each request the window made.
    TestPort port;
    // One entry per viewer run, appended by the lambda installed in start().
    std::vector<ViewerCall> viewed;
    // Created only by start(), so a test can first write recent lists, settings or map files and
    // have the window read them when it is built.
    std::unique_ptr<gui::MainWindow> window;

    // Order matters: the port is given its owner only once the window exists, and the viewer is
    // replaced before show(), so every run a test triggers lands in viewed.
    void start() {
        window = std::make_unique<gui::MainWindow>(port);
        port.setOwner(window.get());
        window->setViewer(
            [this](Platform&, const std::string& code, const std::string& start, const std::string& file, int mode) {
                viewed.push_back({code, start, file, mode});
                return std::string();
            });
        window->show();
    }
    // Looks up a descendant of the window by object name and type; no match yields nullptr, which
    // exitAndQuitCloseTheWindow relies on to tell a button from an action.
    template <class T>
    T* find(const char* name) const {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    QAction* action(const char* name) const { return find<QAction>(name); }
    // Emits aboutToShow first so any entries the menu fills in when it opens are present;
    // separators come back as "-" so the whole layout compares as one list.
    QStringList menuTexts(QMenu* menu) const {
        emit menu->aboutToShow();
        QStringList texts;
        for (QAction* action : menu->actions()) texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }
    // The scratch path as local 8-bit bytes, the form in which the window reports its start folder
    // and names it in dialog requests.
    std::string here() const { return QFile::encodeName(folder.path()).toStdString(); }
};

// Flattens a two-level tree: each root, then its children indented by two spaces, e.g. {"Available
// Maps", "  vx835.xml"}; deeper levels are not read.
QStringList treeTexts(QTreeWidget* tree) {
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* root = tree->topLevelItem(i);
        texts << root->text(0);
        for (int c = 0; c < root->childCount(); ++c) texts << QStringLiteral("  ") + root->child(c)->text(0);
    }
    return texts;
}

void clickNode(QTreeWidget* tree, QTreeWidgetItem* item) {
    // The tree's tab comes to the front first: a click lands only on what is on screen.
    for (QWidget* w = tree; w; w = w->parentWidget()) {
        // A tab page's grandparent is the QTabWidget, because the page sits inside the tab
        // widget's stack; each such ancestor is made current, the innermost first and the
        // outermost last.
        if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr)) {
            tabs->setCurrentWidget(w);
        }
    }
    // visualItemRect gives usable coordinates only once the window is exposed and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(tree->window()));
    // Scrolled into view so the centre point falls inside the viewport.
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

// Each slot builds its own Fixture, so windows, scratch folders and scripted answers do not carry
// over from one test to the next.
class MainWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void startsWithItsMenusToolbarTabsAndMessageBar() {
        Fixture f;
        f.start();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QCOMPARE(f.window->windowTitle(), gui::productTitle());
        QVERIFY(f.window->scannedFiles().empty());
        QCOMPARE(f.window->startFolder(), f.here());

        QStringList menus;
        for (QAction* a : f.window->menuBar()->actions()) menus << a->text();
        // Only two top-level entries; Exit is itself a menu whose single entry is Quit.
        QCOMPARE(menus, QStringList({"&Functions", "E&xit"}));
        // With no recent files yet, Clear File List follows the viewer entry directly and the
        // separator sits before the file tools.
        QCOMPARE(f.menuTexts(f.window->functionsMenu()),
                 QStringList({"ANSI X12 EDI &Viewer", "C&lear File List", "-", "X12 File De-&Identifier",
                              "X12 File In&formation", "&Documentation", "I&nformation"}));
        QCOMPARE(f.menuTexts(f.find<QMenu>("exitMenu")), QStringList({"&Quit Application"}));
        const std::pair<const char*, const char*> tips[] = {
            {"viewerAction", "ANSI X12 EDI Viewer"},
            {"documentationAction", "Complete System Reference Manual"},
            {"informationAction", "Information about this system"},
            {"quitAction", "Terminate This Application"},
        };
        for (auto [name, tip] : tips) QCOMPARE(f.action(name)->statusTip(), QString::fromLatin1(tip));

        auto* tabs = f.find<QTabWidget>("mainTabs");
        QStringList tabTexts;
        for (int i = 0; i < tabs->count(); ++i) tabTexts << tabs->tabText(i);
        QCOMPARE(tabTexts, QStringList({"X12 File Utility", "Tables", "Folders", "Tools"}));
        QVERIFY(!f.find<QLabel>("messageText")->text().isEmpty());

        const std::pair<const char*, const char*> buttons[] = {
            {"viewX12Button", "View X12 File"},       {"viewHl7Button", "View HL7 File"},
            {"documentationButton", "Documentation"}, {"informationButton", "Information about this program"},
            {"exitButton", "End Application"},
        };
        auto* bar = f.find<QToolBar>("mainToolbar");
        int separators = 0;
        for (QAction* a : bar->actions()) separators += a->isSeparator();
        // Separators are counted among the bar's actions, not its child widgets.
        QCOMPARE(separators, 4);
        for (auto [name, tip] : buttons) {
            auto* button = f.find<gui::ToolbarButton>(name);
            QVERIFY2(button, name);
            QCOMPARE(button->toolTip(), QString::fromLatin1(tip));
            QCOMPARE(button->size(), QSize(80, 50));
            QCOMPARE(button->iconSize(), QSize(32, 32));
            QVERIFY(!button->firstRow().isEmpty() && !button->secondRow().isEmpty());
            QPixmap image = button->icon().pixmap(32, 32);
            QCOMPARE(image.size(), QSize(32, 32));
            // The icon's corner pixel must be fully transparent, so the white background of each
            // button image is keyed out.
            QVERIFY2(image.toImage().pixelColor(0, 0).alpha() == 0, "white is transparent");
        }
        // MenuButtonPopup splits the button: a click on its body runs the action, the arrow opens
        // the recent-file drop-down used in the toolbar viewer test.
        QCOMPARE(f.window->viewButton()->popupMode(), QToolButton::MenuButtonPopup);
    }

    void theUtilityTabStartsReadyToLoad() {
        Fixture f;
        f.start();
        gui::UtilityTab* tab = f.window->utilityTab();
        // Before any load the tree holds exactly one placeholder row.
        QCOMPARE(tab->segmentTree()->model()->index(0, 0).data().toString(),
                 QStringLiteral("Ready to load an X12 file"));
        QCOMPARE(tab->segmentTree()->model()->rowCount(), 1);
        QCOMPARE(tab->searchField()->maxLength(), 255);
        QVERIFY(tab->loadButton()->isEnabled());
        // Cast to QWidget* so the braced list has one element type.
        for (QWidget* w : {static_cast<QWidget*>(tab->searchButton()), static_cast<QWidget*>(tab->selectButton()),
                           static_cast<QWidget*>(tab->optionsButton()), static_cast<QWidget*>(tab->itemList())}) {
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        }
        const char* names[] = {"utilityLoadButton",   "utilitySelectButton", "utilityOptionsButton",
                               "utilitySearchButton", "utilitySearchField",  "utilityItemList",
                               "utilitySegmentTree",  "utilityTextPane",     "utilityStatusLine",
                               "utilityItemLabel"};
        // Every control must exist under these object names, which the other tests look up.
        for (const char* name : names) QVERIFY2(f.window->findChild<QWidget*>(QString::fromLatin1(name)), name);
    }

    void loadFileChoosesThroughSelectFileToLoad() {
        Fixture f;
        std::string a = f.folder.write(QStringLiteral("a.x12"), "ISA*"),
                    b = f.folder.write(QStringLiteral("b.x12"), "ISA*");
        // Two toolbar entries are recorded before start, so the browse dialog opened by Load lists
        // a, then b.
        QVERIFY(recordToolbarRecent(kProductCode, a));
        QVERIFY(recordToolbarRecent(kProductCode, b));
        f.start();
        auto answered = answerModal<gui::BrowseDialog>([](gui::BrowseDialog* dialog) {
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            // Row 1 is b: the dialog lists toolbar entries in the order they were recorded, as
            // runScreenShowsTheBrowseDialogUntilItCloses also checks.
            QModelIndex second = dialog->view()->model()->index(1, 0);
            QPoint at = dialog->view()->visualRect(second).center();
            QTest::mouseClick(dialog->view()->viewport(), Qt::LeftButton, {}, at);
            // The click selects the row and the double-click chooses it, closing the dialog.
            QTest::mouseDClick(dialog->view()->viewport(), Qt::LeftButton, {}, at);
        });
        QTest::mouseClick(f.window->utilityTab()->loadButton(), Qt::LeftButton);
        QVERIFY(*answered);
        QCOMPARE(f.window->utilityTab()->currentFile(), b);

        // "Locate New File" takes the file dialog's answer and records it in the toolbar list.
        std::string c = f.folder.write(QStringLiteral("c.x12"), "ISA*");
        f.port.answerDialog(c);
        // The dialog's second button, the "Locate New File" named above, hands over to the port's
        // file dialog, which answers c.
        auto located = answerModal<gui::BrowseDialog>([](gui::BrowseDialog* dialog) { dialog->buttons()[1]->click(); });
        QTest::mouseClick(f.window->utilityTab()->loadButton(), Qt::LeftButton);
        QVERIFY(*located);
        QCOMPARE(f.window->utilityTab()->currentFile(), c);
        // The toolbar list keeps recording order and appends the located file, so c follows a and
        // b.
        QCOMPARE(menuRecentList(kProductCode), (std::vector<std::string>{a, b, c}));
        // Fails if a queued answer was left over, which would mean a dialog the test expected
        // never opened.
        QVERIFY(f.port.allAnswersUsed());
    }

    void aLoadedFileFillsTheTreePaneAndLabels() {
        Fixture f;
        f.start();
        std::string file = f.folder.write(
            QStringLiteral("era.835"),
            QByteArray::fromStdString(
                test::x12File({test::isaSegment(), "GS*HP*S*R", "ST*835*1", "BPR*I*10", "CLP*A*1*10*5", "NM1*QC*1*DOE",
                               "CLP*B*1*20*20", "NM1*QC*1*ROE", "SE*6*1", "GE*1*1", "IEA*1*1"})));
        gui::UtilityTab* tab = f.window->utilityTab();
        tab->load(file);
        QAbstractItemModel* tree = tab->segmentTree()->model();
        QCOMPARE(tree->index(0, 0).data().toString(), QString::fromStdString("File:" + file));
        // Eleven children, one per segment from ISA to IEA.
        QCOMPARE(tree->rowCount(tree->index(0, 0)), 11);
        // After a load the detail opens on the first CLP, the fifth segment, not on ISA; the
        // status line counts from 1.
        QVERIFY(tab->textPane()->toPlainText().startsWith(QStringLiteral("Segment : CLP*A*1*10*5")));
        QCOMPARE(tab->statusLine()->text(), QStringLiteral("Segment 5 of 11"));
        // The first item of this 835 begins at CLP*A, and the label numbers items from 1.
        QCOMPARE(tab->itemLabel()->text(), QStringLiteral("Remittance-1"));
        QVERIFY(tab->searchButton()->isEnabled());

        // A click on a segment node shows that segment's block, and the status line follows it.
        QModelIndex nm1 = tree->index(5, 0, tree->index(0, 0));
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        tab->segmentTree()->scrollTo(nm1);
        QTest::mouseClick(tab->segmentTree()->viewport(), Qt::LeftButton, {},
                          tab->segmentTree()->visualRect(nm1).topLeft() + QPoint(8, 4));
        QVERIFY(tab->textPane()->toPlainText().startsWith(QStringLiteral("Segment : NM1*QC*1*DOE")));
        QCOMPARE(tab->statusLine()->text(), QStringLiteral("Segment 6 of 11"));
        // The arrow keys move the detail with them, without a lag.
        QTest::keyClick(tab->segmentTree(), Qt::Key_Down);
        QVERIFY(tab->textPane()->toPlainText().startsWith(QStringLiteral("Segment : CLP*B*1*20*20")));
        QCOMPARE(tab->statusLine()->text(), QStringLiteral("Segment 7 of 11"));

        // Search from the current row, ignoring case.
        tab->searchField()->setText(QStringLiteral("roe"));
        QTest::mouseClick(tab->searchButton(), Qt::LeftButton);
        // From segment 7, "roe" matches NM1*QC*1*ROE, segment 8, so the search ignores case and
        // starts at the current row; that segment lies in the second item.
        QCOMPARE(tab->statusLine()->text(), QStringLiteral("Segment 8 of 11"));
        QCOMPARE(tab->itemLabel()->text(), QStringLiteral("Remittance-2"));

        // Enter on a segment node opens that segment's screen.
        auto shown = answerModal<gui::BrowseDialog>([](gui::BrowseDialog* d) {
            // Compared exactly, trailing space included.
            QCOMPARE(d->windowTitle(), QStringLiteral("NM1 Segment "));
            d->reject();
        });
        // The search moved the current row, so NM1 is made current again before Return.
        tab->segmentTree()->setCurrentIndex(nm1);
        QTest::keyClick(tab->segmentTree(), Qt::Key_Return);
        QVERIFY(*shown);
    }

    // A file dropped on the window opens as "View X12 File" does; the message bar names the utility tab's file.
    void aDroppedFileOpensAndTheMessageBarNamesTheLoadedFile() {
        Fixture f;
        f.start();
        std::string file = f.folder.write(QStringLiteral("dropped.837"),
                                          QByteArray::fromStdString(test::x12File(test::claims837(1, 2))));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
        // Accepting the enter event is what lets a real drag go on to a drop; it is checked here
        // before the drop is sent by hand.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f.window.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f.window.get(), &drop);
        // QTRY_COMPARE polls, since the viewer run may follow the drop through the event loop.
        QTRY_COMPARE(f.viewed.size(), std::size_t{1});
        QCOMPARE(f.viewed[0].file, file);
        // The drop counts as a toolbar-viewer open and records one toolbar recent entry.
        QCOMPARE(toolbarRecentItems(kProductCode).size(), std::size_t{1});

        f.window->utilityTab()->load(file);
        auto* info = f.find<QLabel>("loadedFileInfo");
        // File name, transaction set, segment count and item count, each separated by two spaces,
        // a bar and two spaces.
        QCOMPARE(info->text(), QStringLiteral("dropped.837  |  837  |  24 segments  |  2 items"));
    }

    void theItemListFollowsTheKeysAndEnterOpensTheItem() {
        Fixture f;
        f.start();
        std::string file =
            f.folder.write(QStringLiteral("claims.837"),
                           QByteArray::fromStdString(test::x12File(test::claims837(1, 3), '*', ':', '~', "\r\n")));
        gui::UtilityTab* tab = f.window->utilityTab();
        tab->load(file);
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QCOMPARE(tab->itemList()->model()->rowCount(), 3);
        // A load selects the first item.
        QCOMPARE(tab->itemList()->currentIndex().row(), 0);
        QTest::keyClick(tab->itemList(), Qt::Key_Down);
        QVERIFY(tab->textPane()->toPlainText().contains(QStringLiteral("Claim ID : C2")));
        QCOMPARE(tab->itemLabel()->text(), QStringLiteral("Claim-2"));
        QTest::keyClick(tab->itemList(), Qt::Key_Down);
        QVERIFY(tab->textPane()->toPlainText().contains(QStringLiteral("Claim ID : C3")));
        QTest::keyClick(tab->itemList(), Qt::Key_Up);
        QVERIFY(tab->textPane()->toPlainText().contains(QStringLiteral("Claim ID : C2")));

        auto shown = answerModal<gui::BrowseDialog>([](gui::BrowseDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral(" Claim Data "));
            d->reject();
        });
        // Return opens the current item, Claim-2 after Down, Down, Up.
        QTest::keyClick(tab->itemList(), Qt::Key_Return);
        QVERIFY(*shown);
    }

    void theViewerMenuOpensTheChosenFileAndPutsItFirst() {
        Fixture f;
        f.start();
        // Cancelled: nothing opens, nothing is recorded.
        f.port.answerDialog(std::nullopt);
        f.action("viewerAction")->trigger();
        QVERIFY(f.viewed.empty());
        QVERIFY(recentMenuFiles(kProductCode).empty());
        // The port logs each file dialog as kind|mask|title|start folder; here the start folder is
        // the scratch folder.
        QCOMPARE(f.port.dialogsShown.at(0), "open|*.*|Select X12 File|" + f.here());

        std::string a = f.folder.write(QStringLiteral("a.x12"), "ISA*"),
                    b = f.folder.write(QStringLiteral("b & c.x12"), "ISA*");
        // answerDialog returns the port, so answers chain and are used in order: a for the first
        // trigger, b for the second.
        f.port.answerDialog(a).answerDialog(b);
        f.action("viewerAction")->trigger();
        f.action("viewerAction")->trigger();
        QCOMPARE(f.viewed.size(), std::size_t{2});
        QCOMPARE(f.viewed[1].file, b);
        QCOMPARE(f.viewed[1].mode, 1);
        QCOMPARE(f.viewed[1].productCode, std::string("VXK4R208"));
        QCOMPARE(f.viewed[1].startFolder, f.here());
        QStringList texts = f.menuTexts(f.window->functionsMenu());
        // Most recent first after the entry at index 0: b is &1 (its '&' doubled), a is &2.
        QCOMPARE(texts.mid(1, 2), QStringList({"&1 " + q(b).replace("&", "&&"), "&2 " + q(a)}));

        // A recent entry opens in the viewer and moves to the top.
        f.action("recentFileAction2")->trigger();
        QCOMPARE(f.viewed.back().file, a);
        QCOMPARE(recentMenuFiles(kProductCode), (std::vector<std::string>{a, b}));

        f.action("clearFileListAction")->trigger();
        // With the list cleared, Clear File List is back at index 1, right after the viewer entry.
        QCOMPARE(f.menuTexts(f.window->functionsMenu()).at(1), QStringLiteral("C&lear File List"));
        QVERIFY(f.port.allAnswersUsed());
    }

    void theRecentMenuHoldsAtMost25Files() {
        Fixture f;
        std::vector<std::string> files;
        // Thirty files recorded, oldest first, more than the menu shows.
        for (int i = 1; i <= 30; ++i) {
            files.push_back(f.folder.write(QStringLiteral("f%1.x12").arg(i), "ISA*"));
            QVERIFY(recordMenuRecent(kProductCode, files.back()));
        }
        f.start();
        QStringList texts = f.menuTexts(f.window->functionsMenu());
        // Seven fixed entries plus 25 recent ones: f1 to f5, the oldest, drop out.
        QCOMPARE(texts.size(), 7 + 25);
        // files[29] is f30, the last recorded, shown as &1; files[5] is f6, shown as &25.
        QCOMPARE(texts.at(1), "&1 " + q(files[29]));
        QCOMPARE(texts.at(25), "&25 " + q(files[5]));
    }

    void theToolbarViewerRecordsItsOwnListAndOffersItInTheDropDown() {
        Fixture f;
        f.start();
        std::string a = f.folder.write(QStringLiteral("a.x12"), "ISA*"),
                    b = f.folder.write(QStringLiteral("b.x12"), "ISA*");
        // Four clicks use the four answers in order: a, b, a again, then a cancel.
        f.port.answerDialog(a).answerDialog(b).answerDialog(a).answerDialog(std::nullopt);
        // The point (20, 20), toward the left of the 80-pixel button, is expected to hit the body
        // and run the viewer, not the drop-down arrow.
        for (int i = 0; i < 4; ++i) QTest::mouseClick(f.window->viewButton(), Qt::LeftButton, {}, QPoint(20, 20));
        // Three runs: the cancelled fourth opens nothing.
        QCOMPARE(f.viewed.size(), std::size_t{3});
        // Opening a again neither duplicates nor moves it; the toolbar list keeps first-recorded
        // order.
        QCOMPARE(menuRecentList(kProductCode), (std::vector<std::string>{a, b}));

        QMenu* recent = f.window->viewButton()->menu();
        // The drop-down shows plain paths, without the &N prefixes of the Functions menu.
        QCOMPARE(f.menuTexts(recent), QStringList({q(a), q(b)}));
        recent->actions().at(1)->trigger();
        QCOMPARE(f.viewed.back().file, b);
        QCOMPARE(f.viewed.back().mode, 1);
        QVERIFY(f.port.allAnswersUsed());
    }

    // The manual shipped with the program opens in the browser; without one it is shown in a window of the
    // program's own, and the message bar says why.
    void documentationOpensTheManualOrShowsItInTheProgram() {
        Fixture f;
        f.start();
        QTest::mouseClick(f.find<QToolButton>("documentationButton"), Qt::LeftButton);
        QCOMPARE(f.port.started.size(), std::size_t{1});
        // The port logs a started program as kind|argument; what follows "browser|" is the page
        // path.
        const std::string page = f.port.started[0].substr(std::string("browser|").size());
        QVERIFY2(page.ends_with("manual/index.html"), page.c_str());
        // The manual is written out as a file, so its content can be read back.
        QFile written(QString::fromStdString(page));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().contains("The command-line tool"));

        // With no programs available, the browser start fails and the window falls back to its own
        // help window.
        f.port.programsAvailable(false);
        QString shownTitle;
        bool hasManual = false;
        auto answered = answerModal<gui::HelpWindow>([&](gui::HelpWindow* help) {
            shownTitle = help->windowTitle();
            hasManual = help->browser()->toPlainText().contains(QStringLiteral("X12 File Utility tab"));
            help->reject();
        });
        // The action uses the platform's standard HelpContents key.
        QCOMPARE(f.action("documentationAction")->shortcut(), QKeySequence(QKeySequence::HelpContents));
        f.action("documentationAction")->trigger();
        QVERIFY(*answered);
        QCOMPARE(shownTitle, QStringLiteral("User Manual"));
        QVERIFY(hasManual);
        QVERIFY(f.window->statusBar()->currentMessage().startsWith(QStringLiteral("No web browser could be started")));
        // The fallback is reported in the status bar only, with no message box.
        QVERIFY(f.port.messages.empty());
    }

    void informationShowsTheProgramAndItsFolders() {
        Fixture f;
        f.start();
        // The dialog is expected to report this later folder as the Data Directory, so that line
        // is read when the dialog opens, not at start-up.
        ScratchFolder later;  // the current directory changes after start-up
        QStringList lines;
        QString title, heading;
        auto answered = answerModal<gui::InfoDialog>([&](gui::InfoDialog* dialog) {
            title = dialog->windowTitle();
            heading = dialog->findChild<QLabel*>(QStringLiteral("informationTitle"))->text();
            // Labels informationLine0, informationLine1 and so on are read until the first missing
            // index.
            for (int i = 0; auto* label = dialog->findChild<QLabel*>(QStringLiteral("informationLine%1").arg(i)); ++i) {
                lines << label->text();
            }
            dialog->findChild<QPushButton*>(QStringLiteral("informationContinue"))->click();
        });
        QTest::mouseClick(f.find<QToolButton>("informationButton"), Qt::LeftButton);
        QVERIFY(*answered);
        QCOMPARE(title, QStringLiteral("Information"));
        QCOMPARE(heading.split('\n').size(), 3);
        // Labels are padded so their colons line up: "Model:", "Version:" and "Subversion:" each
        // end at column 11.
        QCOMPARE(lines, QStringList({"     Model: VXK4R208", "   Version: 1.22C-01", "Subversion: 1.23B-22",
                                     "Base Directory : " + f.folder.path(), "Data Directory : " + later.path(),
                                     " X12 Directory : " + f.folder.path()}));
        auto again = answerModal<gui::InfoDialog>([](gui::InfoDialog* dialog) { dialog->accept(); });
        // The menu action opens the same dialog as the toolbar button.
        f.action("informationAction")->trigger();
        QVERIFY(*again);
    }

    void exitAndQuitCloseTheWindow() {
        for (const char* how : {"exitButton", "quitAction"}) {
            Fixture f;
            f.start();
            QVERIFY(f.window->isVisible());
            // quitAction is a QAction, not a QToolButton, so find returns nullptr and the action
            // branch runs for it.
            if (auto* button = f.find<QToolButton>(how)) {
                QTest::mouseClick(button, Qt::LeftButton);
            } else {
                f.action(how)->trigger();
            }
            QVERIFY2(!f.window->isVisible(), how);
        }
    }

    void theFoldersTabChoosesTheDataFolder() {
        Fixture f;
        std::string remembered = f.folder.folder(QStringLiteral("remembered"));
        // The data folder remembered in the recent-list ini file, section Folders, key DataDir, is
        // read at start.
        QVERIFY(iniWrite(recentListPath(kProductCode), "Folders", "DataDir", remembered));
        f.start();
        auto* label = f.find<QLabel>("dataFolderLabel");
        auto* tree = f.find<QTreeWidget>("folderTree");
        QCOMPARE(f.find<QLabel>("dataFolderCaption")->text(), QStringLiteral("Current Data Folder :"));
        QCOMPARE(label->text(), q(remembered));
        // The remembered folder is shown as current but is not put in the tree.
        QCOMPARE(treeTexts(tree), QStringList({"Available Folders"}));

        std::string claims = f.folder.folder(QStringLiteral("claims"));
        // The folder dialog answers claims, and Yes confirms making it the data folder.
        f.port.answerDialog(claims).answerYesNo(true);
        QTest::mouseClick(f.find<QPushButton>("setFolderButton"), Qt::LeftButton);
        // The folder dialog opens at the current data folder.
        QCOMPARE(f.port.dialogsShown.back(), "folder|Source Folder|" + remembered);
        QCOMPARE(f.port.questions.back(), "Set Data Folder?|Set current data folder to " + claims);
        QCOMPARE(label->text(), q(claims));
        QCOMPARE(f.window->dataFolder(), claims);
        QCOMPARE(treeTexts(tree), QStringList({"Available Folders", "  " + q(claims)}));

        // From the tree: No, then Yes to removing it from the list.
        f.port.answerYesNo(false).answerYesNo(true);
        // One click uses both queued answers: No to the first question it raises, then Yes to
        // removal, which questions.back() confirms.
        clickNode(tree, tree->topLevelItem(0)->child(0));
        QTRY_COMPARE(treeTexts(tree), QStringList({"Available Folders"}));
        QCOMPARE(f.port.questions.back(), "Remove folder from list?|Remove " + claims + " from the recent used list?");
        // Removing the entry leaves the current data folder as it was.
        QCOMPARE(label->text(), q(claims));

        // The root names the list: clicking it asks nothing.
        std::size_t asked = f.port.questions.size();
        clickNode(tree, tree->topLevelItem(0));
        // A short wait lets any question the click might raise be asked before the count is
        // compared.
        QTest::qWait(20);
        QCOMPARE(f.port.questions.size(), asked);
        QVERIFY(f.port.allAnswersUsed());
    }

    void theToolsTabListsTheMapsAndOpensOne() {
        Fixture f;
        f.folder.write(QStringLiteral("vx837p.xml"), "<FIELD>CLAIMID</FIELD>");
        f.folder.write(QStringLiteral("vx835.xml"), "<FIELD>CLPID</FIELD>");
        // Not a map, so it must not be listed.
        f.folder.write(QStringLiteral("notes.txt"), "");
        f.start();
        auto* tree = f.find<QTreeWidget>("mapTree");
        // Children are sorted by name, vx835 before vx837p.
        QCOMPARE(treeTexts(tree), QStringList({"Available Maps", "  vx835.xml", "  vx837p.xml"}));
        // Written after start, so it shows only once the tree is read again.
        f.folder.write(QStringLiteral("vx271.xml"), "<FIELD>X</FIELD>");
        f.port.answerYesNo(true);
        // Child 1 is vx837p.xml; Yes opens it in the editor.
        clickNode(tree, tree->topLevelItem(0)->child(1));
        QTRY_COMPARE(f.port.started, (std::vector<std::string>{"editor|vx837p.xml"}));
        QCOMPARE(f.port.questions.back(), "Open map file?|Open vx837p.xml map file?");
        // Opening a map re-reads the folder, so vx271.xml now appears in its sorted place.
        QTRY_COMPARE(treeTexts(tree), QStringList({"Available Maps", "  vx271.xml", "  vx835.xml", "  vx837p.xml"}));
        QVERIFY(f.port.allAnswersUsed());
    }

    // "Create Map" runs the field map builder in the working folder; the map tree shows the new map at once.
    void createMapWritesAMapTheTreeShows() {
        Fixture f;
        f.start();
        // Create the map; no subscriber and patient groups; the claim information.
        f.port.answerYesNo(true).answerYesNo(false).answerYesNo(false).answerYesNo(true);
        auto chosen = answerModal<gui::BrowseDialog>([](gui::BrowseDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Select Transaction Type"));
            // The eighth button of the transaction-type dialog, which the results below show
            // creates the 277 map.
            d->buttons()[7]->click();
        });
        auto* button = f.find<QPushButton>("createMapButton");
        // The button's tab page is made current so the click reaches a visible button.
        f.find<QTabWidget>("mainTabs")->setCurrentWidget(button->parentWidget());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(*chosen);
        QCOMPARE(treeTexts(f.find<QTreeWidget>("mapTree")), QStringList({"Available Maps", "  vx277.xml"}));
        QCOMPARE(f.port.started, std::vector<std::string>{"editor|vx277.xml"});
        // The title names the map file in upper case, and its leading space is part of it.
        QCOMPARE(f.port.questions.front(), " Create a VX277.XML Mapping File?|Do you wish to create an 277 map file?");
        QVERIFY(f.port.allAnswersUsed());
    }

    void theControlsOfLaterFeaturesSaySoInTheMessageBar() {
        Fixture f;
        f.start();
        // Only formSettingsButton is checked here.
        const char* buttons[] = {"formSettingsButton"};
        auto* tabs = f.find<QTabWidget>("mainTabs");
        // Every tab can be made current.
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QCOMPARE(tabs->currentIndex(), i);
        }
        // Each says in the message bar that its feature comes later, and opens nothing.
        auto said = [&f](const char* name) {
            QString text = f.window->statusBar()->currentMessage();
            // Cleared after reading so the next control cannot pass on an earlier message.
            f.window->statusBar()->clearMessage();
            QVERIFY2(text.endsWith(QStringLiteral(" arrives in a later version.")), name);
        };
        for (const char* name : buttons) {
            auto* button = f.find<QPushButton>(name);
            QVERIFY2(button, name);
            tabs->setCurrentWidget(button->parentWidget());
            QTest::mouseClick(button, Qt::LeftButton);
            said(name);
        }
        // Nothing modal opened, and the port logged no message, question or dialog.
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(f.port.messages.empty() && f.port.questions.empty() && f.port.dialogsShown.empty());
        // The Tables tab and scan widgets must exist under these names.
        for (const char* name : {"tablesTitle", "tablesSortBy", "tablesItems", "tablesData", "scanResult"}) {
            QVERIFY2(f.window->findChild<QWidget*>(QString::fromLatin1(name)), name);
        }
    }

    // The file tools of the menu, the toolbar and the Tools tab: each asks for its file; the file information
    // window stays open beside the main window, shows a chosen file and names a chosen node in the title bar.
    void theFileToolsOpenFromTheirControls() {
        Fixture f;
        f.start();
        const std::string claims = f.folder.write(QStringLiteral("claims.x12"),
                                                  "ISA*00*~\r\nGS*HC~\r\nST*837*1~\r\nHL*1**22~\r\nSBR*P~\r\n"
                                                  "CLM*A1*150~\r\nSV1*HC:1*150~\r\nSE*5*1~\r\nIEA*1*1~\r\n");
        auto* tabs = f.find<QTabWidget>("mainTabs");
        // The page holding the de-identify button is brought to the front before its buttons are
        // clicked.
        tabs->setCurrentWidget(f.find<QPushButton>("deidentifyButton")->parentWidget());
        // Three cancels, one per click: each tool asks for its file and stops when none is chosen.
        f.port.answerDialog(std::nullopt).answerDialog(std::nullopt).answerDialog(std::nullopt);
        QTest::mouseClick(f.find<QPushButton>("deidentifyButton"), Qt::LeftButton);
        QTest::mouseClick(f.find<QPushButton>("csvViewerButton"), Qt::LeftButton);
        QTest::mouseClick(f.find<QToolButton>("viewHl7Button"), Qt::LeftButton);
        QCOMPARE(f.port.dialogsShown.size(), std::size_t{3});
        // The port log holds the dialog title between bars.
        QVERIFY(f.port.dialogsShown[0].find("|Select X12 File to de-identify|") != std::string::npos);
        QVERIFY(f.port.dialogsShown[1].find("|Select a CSV file|") != std::string::npos);
        QVERIFY(f.port.dialogsShown[2].find("|Select HL7 File|") != std::string::npos);

        f.port.answerDialog(claims);
        // With claims.x12 chosen, the de-identifier writes DI_claims.x12 beside it.
        f.action("deidentifierAction")->trigger();
        QVERIFY(QFileInfo::exists(f.folder.file(QStringLiteral("DI_claims.x12"))));

        QTest::mouseClick(f.find<QPushButton>("fileInformationButton"), Qt::LeftButton);
        auto* info = f.window->findChild<gui::FileInfoWindow*>(QStringLiteral("fileInfoWindow"));
        QVERIFY(info && info->isVisible());
        // The information window is modeless: nothing modal is active while it shows.
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        f.action("fileInformationAction")->trigger();
        // Triggering the menu action again reuses the open window rather than making a second one.
        QCOMPARE(f.window->findChildren<gui::FileInfoWindow*>().size(), 1);
        f.port.answerDialog(claims);
        // The window's Select button asks the port for a file, which answers claims.
        QTest::mouseClick(info->findChild<QPushButton*>(QStringLiteral("fileInfoSelectButton")), Qt::LeftButton);
        QStringList values;
        for (QLabel* l : info->findChildren<QLabel*>(QStringLiteral("fileInfoValue"))) values << l->text();
        QVERIFY2(
            values.contains(QStringLiteral("Claims: 1")) && values.contains(QStringLiteral("Claims Total: 150.00")),
            qPrintable(values.join(QLatin1Char(','))));
        QAbstractItemModel* report = info->findChild<QListView*>(QStringLiteral("fileInfoReport"))->model();
        // The first report line flags the carriage return, character 13, at byte 8 counting from
        // 0, right after the first '~' of "ISA*00*~".
        QCOMPARE(report->index(0, 0).data().toString(), QStringLiteral("Character(13):Position(8)"));
        QTreeWidgetItem* root = info->tree()->topLevelItem(0);
        QCOMPARE(root->text(0), QString::fromStdString(claims));
        info->tree()->setCurrentItem(root->child(1));
        // Selecting a node puts its name in the main window's title; child 1 gives "ISA".
        QCOMPARE(f.window->windowTitle(), QStringLiteral("ISA"));
        QVERIFY(f.port.allAnswersUsed());
        // The window is modeless and stays open, so it is closed here.
        info->close();
    }

    void theWindowIsHundredColumnsByThirtyRows() {
        QSize size = gui::MainWindow::startSize();
        // The start size must be at least 800 by 480 and divide evenly into 100 columns and 30
        // rows.
        QVERIFY(size.width() >= 800 && size.height() >= 480);
        QCOMPARE(size.width() % 100, 0);
        QCOMPARE(size.height() % 30, 0);
    }
};

EDI_GUI_TEST(MainWindowTest);

}  // namespace edi::test

#include "main_window_test.moc"
