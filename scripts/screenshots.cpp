// Renders the desktop program's windows to PNG files: the main window on each tab, the Functions menu, the
// Information dialog, the progress meter, "Select File to Load", the message boxes, the file tools (an HL7 file from
// $EDI_SHOTS_HL7, a CSV file from $EDI_SHOTS_CSV) and with EDI_SHOTS_CORPUS set the acknowledgement, 864, claim status
// and eligibility dialogs over corpus files, with EDI_SHOTS_SCAN naming a folder its scan into the claims tables and
// the Tables tab over them. Run it in the folder whose recent-list file and maps it should show (scripts/screenshots.sh
// prepares one).
//   edi-desk-shots OUTDIR
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "ack/acknowledgement.h"
#include "ack/message.h"
#include "base/fileio.h"
#include "base/recent_lists.h"
#include "claims/claim_view.h"
#include "claims/listing.h"
#include "db/folder_scan.h"
#include "eligibility/eligibility.h"
#include "exports/export_dialog.h"
#include "exports/map_builder.h"
#include "gui/browse_dialog.h"
#include "gui/file_info_window.h"
#include "gui/info_dialog.h"
#include "gui/main_window.h"
#include "gui/qt_platform.h"
#include "gui/tabs.h"
#include "gui/utility_tab.h"
#include "remit/listing.h"
#include "remit/views.h"
#include "shell/select_file_screen.h"
#include "status/claim_status.h"
#include "tools/csv/csv_viewer.h"
#include "tools/deidentify/deidentify.h"
#include "tools/hl7/hl7_viewer.h"
#include "x12/data_view.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace {

// The output folder from argv[1], set once in main before the first save; every PNG path is built
// from it.
QString outDir;

// Runs five rounds of pending events so the show, layout and paint work queued by the caller is
// handled before a widget is grabbed.
void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Settles events, grabs the widget into OUTDIR/name.png and prints the path to stdout. The path is
// printed even when writing fails; the failure itself only goes to stderr.
void save(QWidget* widget, const QString& name) {
    settle();
    QString path = QDir(outDir).filePath(name + QStringLiteral(".png"));
    if (!widget->grab().save(path)) std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    std::printf("%s\n", qPrintable(path));
}

// Saves the modal dialog that `ask` opens through the port (a question, a message, a text question) and closes it.
template <class Ask>
void shootModal(const QString& name, Ask&& ask) {
    QTimer::singleShot(300, [name] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            save(dialog, name);
            // Each shot waits 300 ms and then saves whichever widget is modal at that moment. The
            // timer is armed before `ask()` because `ask()` runs the dialog's own event loop and
            // does not return until the dialog closes. The timer fires inside that loop, and its
            // `close()` is what lets `ask()` return. If no modal widget is active when it fires,
            // nothing is saved and nothing is closed.
            dialog->close();
        }
    });
    ask();
}

// Shows a message box that lives on the stack and saves it. No event loop waits for an answer, so
// the box is destroyed unanswered when the function returns.
void shootMessage(QMessageBox::Icon icon, const QString& title, const QString& text, QMessageBox::StandardButtons b,
                  const QString& name, QWidget* parent) {
    QMessageBox box(icon, title, text, b, parent);
    box.show();
    save(&box, name);
}

}  // namespace

// The EOB lines of a claim in a browse, as the printout lays them out.
class LinesScreen : public edi::ScreenModel {
  public:
    // A fixed list of lines. line() counts from 1, so line(1) returns lines_[0], and callers must
    // stay within 1 to lineCount().
    LinesScreen(std::string title, std::vector<std::string> lines)
        : title_(std::move(title)), lines_(std::move(lines)) {}
    std::string title() const override { return title_; }
    std::string heading() const override { return title_; }
    std::size_t lineCount() const override { return lines_.size(); }
    std::string line(std::size_t i) const override { return lines_[i - 1]; }
    // The current line is always 1 and setCurrent ignores its argument, so the selection never
    // moves.
    std::size_t current() const override { return 1; }
    void setCurrent(std::size_t) override {}
    // Offers one button, id 0 "Exit". press closes the screen whatever button is passed.
    std::vector<edi::ScreenButton> buttons() const override { return {{0, "Exit"}}; }
    edi::ScreenAction press(int, edi::Platform&) override { return edi::ScreenAction::Close; }

  private:
    std::string title_;
    std::vector<std::string> lines_;
};

// Loads the 835 into the utility tab and picks its third item when there are more than two. It
// then builds RemitData over the caller's store and index and shoots the listing, both claim views
// and the EOB lines, one dialog after another.
void shootRemittance(edi::gui::MainWindow& window, edi::gui::QtPlatform& port, const edi::x12::SegmentStore& store,
                     const std::vector<std::size_t>& index, const std::string& file) {
    window.utilityTab()->load(file);
    const QAbstractItemModel* items = window.utilityTab()->itemList()->model();
    if (items->rowCount() > 2) {
        window.utilityTab()->itemList()->setCurrentIndex(items->index(2, 0));
        emit window.utilityTab()->itemList()->clicked(items->index(2, 0));
    }
    save(&window, QStringLiteral("main-utility-835"));
    // Uses the whole store as the row range (store.size()) and the store's own delimiters.
    edi::remit::RemitData data(store, index, store.size(), store.delims());
    {
        // Each dialog lives in its own block, so it is destroyed, and with it hidden, before the
        // next dialog is created and grabbed.
        edi::remit::RemitListingScreen listing(data, {"835", "5010", file, false});
        listing.setCurrent(3);
        edi::gui::BrowseDialog dialog(listing, port, &window);
        dialog.show();
        save(&dialog, QStringLiteral("remit-listing"));
    }
    // The claim number is capped at the item count: with 10 items claim 3 is shown, with 2 items
    // claim 2.
    const std::int64_t claim = std::min<std::int64_t>(3, static_cast<std::int64_t>(index.size()));
    {
        edi::remit::RemitClaimScreen view(data, claim);
        edi::gui::BrowseDialog dialog(view, port, &window);
        dialog.show();
        save(&dialog, QStringLiteral("remit-view1"));
        // ChangeView switches the screen model; refresh() makes the dialog re-read the model
        // before the second shot.
        view.press(edi::remit::RemitClaimScreen::ChangeView, port);
        dialog.refresh();
        save(&dialog, QStringLiteral("remit-view2"));
    }
    // The EOB lines for the claim go through shownLines and are wrapped in a LinesScreen so
    // BrowseDialog can page them. The dialog is resized before show() so the grab has the wider
    // layout.
    LinesScreen eob("EOB", edi::remit::shownLines(edi::remit::eobLines(data, claim, edi::remit::kSetItem)));
    edi::gui::BrowseDialog dialog(eob, port, &window);
    dialog.resize(1000, 560);
    dialog.show();
    save(&dialog, QStringLiteral("remit-eob"));
}

int main(int argc, char* argv[]) {
    // The QApplication is built before the argument check; the usage error exits with status 2.
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: edi-desk-shots OUTDIR\n");
        return 2;
    }
    outDir = QString::fromLocal8Bit(argv[1]);
    // mkpath creates the output folder and any missing parents.
    QDir().mkpath(outDir);

    edi::gui::QtPlatform port;
    edi::gui::MainWindow window(port);
    // The port is given its owner window only after the window has been constructed.
    port.setOwner(&window);
    window.move(20, 20);
    window.show();
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("mainTabs"));
    // The shot names pair with the tabs by index, in tab order.
    const char* names[] = {"main-utility", "main-tables", "main-folders", "main-tools"};
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        save(&window, QString::fromLatin1(names[i]));
    }
    tabs->setCurrentIndex(0);

    // The menu pops up at the window's top-left corner in screen coordinates. It is hidden after
    // the shot so it cannot appear in later grabs.
    window.functionsMenu()->popup(window.mapToGlobal(QPoint(0, 0)));
    save(window.functionsMenu(), QStringLiteral("menu-functions"));
    window.functionsMenu()->hide();

    // The view button's recent-list menu is popped 60 pixels lower and hidden after its shot in
    // the same way.
    window.viewButton()->menu()->popup(window.mapToGlobal(QPoint(0, 60)));
    save(window.viewButton()->menu(), QStringLiteral("menu-view-recent"));
    window.viewButton()->menu()->hide();

    {
        // The product code is converted from its data pointer and size, so no terminator is
        // needed. Both folder arguments are the current folder.
        edi::gui::InfoDialog info(QString::fromLatin1(edi::kProductCode.data(), edi::kProductCode.size()),
                                  QDir::currentPath(), QDir::currentPath(), &window);
        info.show();
        save(&info, QStringLiteral("dialog-information"));
    }

    // The meter is driven through the port with fixed text and 45 percent, and closed as soon as
    // it has been saved.
    port.meterOpen("Loading File claims-100mb.x12", "Please Wait..");
    port.meterSetPercent(45);
    port.meterSetStatus("Segment 451,200 of 1,002,668");
    save(port.meterWidget(), QStringLiteral("dialog-meter"));
    port.meterClose();

    {
        // The file selection screen is built with an empty third argument and shown in a
        // BrowseDialog.
        edi::SelectFileScreen screen(port, edi::kProductCode, {});
        edi::gui::BrowseDialog dialog(screen, port, &window);
        dialog.show();
        save(&dialog, QStringLiteral("dialog-select-file"));
    }

    // The scan of a folder into the claims tables, and the Tables tab over them: after "837", sorted by the
    // subscriber's name with an item chosen, after "835", and the chosen item's file loaded by "Load File".
    if (const char* scan = std::getenv("EDI_SHOTS_SCAN"); scan && *scan) {
        // "Scan Folder" as the user presses it: the question answered Yes, the scan on its own thread, the display
        // shot while it runs (the meter over the window), then the tab with the summary.
        tabs->setCurrentWidget(window.foldersTab());
        // Arms a 200 ms timer that clicks Yes on the active modal QMessageBox. It must be armed
        // just before each call that asks a question, because that call blocks inside the
        // question's modal loop. If the modal widget is not a QMessageBox, nothing is clicked.
        auto answerYes = [] {
            QTimer::singleShot(200, [] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    box->button(QMessageBox::Yes)->click();
            });
        };
        answerYes();
        // Choosing the data folder asks one question; refresh() then makes the tab show the new
        // folder before the scan is started.
        window.model().chooseDataFolder(scan, 0);
        window.foldersTab()->refresh();
        answerYes();
        window.foldersTab()->scanFolder();
        QElapsedTimer clock;
        clock.start();
        bool shot = false;
        // Polls scanning(), handling events for up to 50 ms per round so the scan's progress and
        // completion reach the GUI. Once, after 3 s, the whole screen is grabbed rather than one
        // widget, so the meter is in the picture together with the window.
        while (window.foldersTab()->scanning()) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
            if (!shot && clock.elapsed() > 3000) {
                shot = true;
                const QString path = QDir(outDir).filePath(QStringLiteral("display-scanning.png"));
                window.screen()->grabWindow(0).save(path);
                std::printf("%s\n", qPrintable(path));
            }
        }
        save(&window, QStringLiteral("main-folders-scanned"));
        edi::gui::TablesTab* tables = window.tablesTab();
        tabs->setCurrentWidget(tables);
        // Finds a push button by its object name and clicks it, as the user would.
        auto press = [&](const char* name) { window.findChild<QPushButton*>(QString::fromLatin1(name))->click(); };
        press("tables837Button");
        save(&window, QStringLiteral("main-tables-837"));
        // clicked is emitted directly on sort row 0 so the tab's handler for a sort choice runs.
        // The later row choices only set the current index.
        emit tables->sortList()->clicked(tables->sortList()->model()->index(0, 0));
        tables->itemList()->setCurrentIndex(tables->itemList()->model()->index(5, 0));
        save(&window, QStringLiteral("main-tables-837-sorted"));
        press("tables835Button");
        tables->sortList()->setCurrentIndex(tables->sortList()->model()->index(2, 0));
        tables->itemList()->setCurrentIndex(tables->itemList()->model()->index(3, 0));
        save(&window, QStringLiteral("main-tables-835"));
        // "Load File" loads the file of the chosen 835 item. The main tab is shown again
        // afterwards for the following sections.
        press("tablesLoadButton");
        save(&window, QStringLiteral("main-tables-loaded"));
        tabs->setCurrentIndex(0);
    }

    // With an X12 file given: the utility tab with it loaded, and the segment data view in modes 2 and 1.
    if (argc >= 3) {
        // argv[2] is the first X12 file.
        const std::string file = argv[2];
        window.utilityTab()->load(file);
        tabs->setCurrentIndex(0);
        const QAbstractItemModel* items = window.utilityTab()->itemList()->model();
        // The second item is chosen only when the list has more than one row, and clicked is
        // emitted so the tab reacts to it.
        if (items->rowCount() > 1) {
            window.utilityTab()->itemList()->setCurrentIndex(items->index(1, 0));
            emit window.utilityTab()->itemList()->clicked(items->index(1, 0));
        }
        save(&window, QStringLiteral("main-utility-loaded"));

        // The file is loaded a second time into a separate store for the data view, independent of
        // the tab's copy.
        edi::x12::SegmentStore store = edi::x12::loadX12(port, file);
        edi::x12::DataView view(store, store.delims(), file);
        edi::gui::BrowseDialog dialog(view, port, &window);
        dialog.show();
        save(&dialog, QStringLiteral("dataview-mode2"));
        for (int i = 0; i < 4; ++i) view.press(0, port);  // 2 -> 3 -> 4 -> 5 -> 1
        // One refresh after all four presses is enough, because the dialog only reads the final
        // mode.
        dialog.refresh();
        save(&dialog, QStringLiteral("dataview-mode1"));
    }

    // Further claim files (professional, institutional, dental): the claim listing and the three claim views. An
    // 835 among them: the utility tab with it loaded, the remittance listing, both claim views and the EOB lines of
    // its third claim.
    for (int a = 3; a < argc; ++a) {
        const std::string file = argv[a];
        // Files from argv[3] onward are numbered from 1: argv[3] gives "claims1" and argv[4] gives
        // "claims2".
        const QString kind = QStringLiteral("claims%1").arg(a - 2);
        edi::x12::SegmentStore store = edi::x12::loadX12(port, file);
        std::vector<std::size_t> index = edi::x12::buildItemIndex(store, 1);
        // A file whose first set's ST01 is "835" takes the remittance path instead. Those shots
        // have fixed names, so a later 835 writes over the same PNGs.
        if (edi::x12::envelopeValue(store, 1, 1, "ST") == "835") {
            shootRemittance(window, port, store, index, file);
            continue;
        }
        edi::claims::ClaimData data(store, index, store.size(), store.delims());
        {
            edi::claims::ListingScreen listing(data, edi::claims::listingColumns(), {"5010", file, false});
            edi::gui::BrowseDialog dialog(listing, port, &window);
            dialog.show();
            save(&dialog, kind + QStringLiteral("-listing"));
        }
        edi::claims::ClaimViewScreen view(data, 1, 2, false, file);
        edi::gui::BrowseDialog dialog(view, port, &window);
        dialog.show();
        // Each save comes before its press, so view0 is the starting view. The third press comes
        // after the last save.
        for (int v = 0; v < 3; ++v) {
            save(&dialog, kind + QStringLiteral("-view%1").arg(v));
            view.press(edi::claims::ClaimViewScreen::ChangeView, port);
            dialog.refresh();
        }
    }

    // The file tools: the file information window of the first institutional file, the de-identified copy of the first
    // X12 file, the HL7 viewer
    // with one segment's fields, and the CSV viewer on its second record.
    if (argc >= 3) {
        const std::string file = argv[2];
        // argv[4] is used when it is present, otherwise the first file. The second child of the
        // first top-level tree item is selected before the shot.
        edi::gui::FileInfoWindow* info = window.showFileInformation();
        // A file with a line break after each segment, so the control-character report has lines to show.
        info->showFile(argc >= 5 ? argv[4] : file);
        info->tree()->setCurrentItem(info->tree()->topLevelItem(0)->child(1));
        save(info, QStringLiteral("tool-file-information"));
        info->close();

        // The input is copied to claims.x12 in the current folder, overwriting any earlier copy,
        // and the copy is de-identified there. The result is read from the path deidentifiedPath
        // gives, and argv[2] itself is left as it was.
        const std::string copy =
            edi::tools::deidentifiedPath(QDir::current().filePath(QStringLiteral("claims.x12")).toStdString());
        std::filesystem::copy_file(file, QDir::current().filePath(QStringLiteral("claims.x12")).toStdString(),
                                   std::filesystem::copy_options::overwrite_existing);
        edi::tools::deidentifyFile(port, QDir::current().filePath(QStringLiteral("claims.x12")).toStdString());
        edi::x12::SegmentStore store = edi::x12::loadX12(port, copy);
        edi::x12::DataView view(store, store.delims(), copy);
        edi::gui::BrowseDialog dialog(view, port, &window);
        dialog.show();
        save(&dialog, QStringLiteral("tool-deidentified-copy"));
        // The replace question is shown as a plain message box with the copy's path; it is not
        // raised by deidentifyFile.
        shootMessage(QMessageBox::Question, QStringLiteral("WARNING File Exists"),
                     QString::fromStdString("Replace " + copy + "?"), QMessageBox::Yes | QMessageBox::No,
                     QStringLiteral("tool-deidentify-replace"), &window);
    }
    if (const char* hl7 = std::getenv("EDI_SHOTS_HL7")) {
        // The HL7 segments are loaded from the path in EDI_SHOTS_HL7.
        edi::tools::Hl7Viewer viewer(edi::tools::loadHl7Segments(port, hl7));
        edi::gui::BrowseDialog dialog(viewer, port, &window);
        dialog.show();
        save(&dialog, QStringLiteral("tool-hl7-viewer"));
        // The segment screen shows segment 3, or the last segment when the viewer has fewer lines,
        // split by the viewer's field separator.
        edi::tools::Hl7SegmentScreen segment(
            std::string(viewer.segments().segment(std::min<std::size_t>(3, viewer.lineCount()))),
            viewer.fieldSeparator());
        edi::gui::BrowseDialog segmentDialog(segment, port, &window);
        segmentDialog.show();
        save(&segmentDialog, QStringLiteral("tool-hl7-segment"));
    }
    if (const char* csv = std::getenv("EDI_SHOTS_CSV")) {
        // Next is pressed before the dialog is built, so the dialog opens on the second record.
        // Table row 2 is then selected.
        edi::tools::CsvViewer viewer(edi::tools::CsvTable(edi::readWholeFile(csv).bytes));
        viewer.press(edi::tools::CsvViewer::Next, port);
        edi::gui::BrowseDialog dialog(viewer, port, &window);
        dialog.show();
        dialog.view()->selectRow(2);
        save(&dialog, QStringLiteral("tool-csv-viewer"));
    }
    // With a file of more than a million segments in EDI_SHOTS_BIG: the data view at its last rows, where the line
    // numbers have seven digits.
    if (const char* big = std::getenv("EDI_SHOTS_BIG"); big && *big) {
        edi::x12::SegmentStore store = edi::x12::loadX12(port, big);
        edi::x12::DataView view(store, store.delims(), big);
        edi::gui::BrowseDialog dialog(view, port, &window);
        dialog.show();
        // The view scrolls to the bottom and selects the last row, so the widest line numbers are
        // on screen.
        dialog.view()->scrollToBottom();
        dialog.view()->selectRow(dialog.view()->model()->rowCount() - 1);
        save(&dialog, QStringLiteral("dataview-seven-digit-rows"));
    }

    // The export dialog over the first claim file (its field list as the working folder's maps give it) with the
    // header off and on, the field-select dialog over it, and the questions of the field map builder.
    if (argc >= 3) {
        const std::string file = argv[2];
        edi::x12::SegmentStore store = edi::x12::loadX12(port, file);
        const std::vector<std::size_t> index = edi::x12::buildItemIndex(store, 1);
        // The export type is the first set's ST01, and context[0] carries the file name.
        edi::exports::ExportRequest request(store, index, edi::x12::envelopeValue(store, 1, 1, "ST"));
        request.context[0] = file;
        const edi::exports::Catalogue catalogue = edi::exports::fieldCatalogue(request.type, "");
        const std::vector<std::string> fields =
            edi::exports::exportFieldList(port, request.type, edi::exports::exportClaimType(request), catalogue, "");
        // The export screen runs in kExportMode with "A". Pressing Header toggles the header line
        // before the second shot.
        edi::exports::ExportScreen screen(request, edi::exports::kExportMode, "A", catalogue, fields);
        edi::gui::BrowseDialog dialog(screen, port, &window);
        dialog.show();
        save(&dialog, QStringLiteral("export-dialog"));
        screen.press(edi::exports::ExportScreen::Header, port);
        dialog.refresh();
        save(&dialog, QStringLiteral("export-dialog-header-on"));
        // A second screen over the same request, catalogue and fields, in field-select mode. The
        // first dialog is still open, but the grab covers only this one.
        edi::exports::ExportScreen select(request, edi::exports::kFieldSelectMode, "", catalogue, fields);
        edi::gui::BrowseDialog selectDialog(select, port, &window);
        selectDialog.show();
        save(&selectDialog, QStringLiteral("export-field-select"));
    }
    {
        // The transaction type dialog stays open, behind the modal questions, until the end of
        // this block.
        edi::exports::TransactionTypeScreen types;
        edi::gui::BrowseDialog dialog(types, port, &window);
        dialog.show();
        save(&dialog, QStringLiteral("map-select-transaction-type"));
        // askYesNo, askNumber and messageBox each run a modal dialog, and shootModal saves and
        // closes it.
        shootModal(QStringLiteral("map-create-question"), [&] {
            port.askYesNo("Do you wish to create an 837I map file?", " Create a VX837I.XML Mapping File?", true);
        });
        shootModal(QStringLiteral("map-group-question"),
                   [&] { port.askYesNo("Include Claim Payment Information?", "CLP Segment Data Loop 2100", true); });
        shootModal(QStringLiteral("map-number-question"),
                   [&] { edi::exports::askNumber(port, "Number of Other Diagnosis Segments to include?", "1"); });
        shootModal(QStringLiteral("map-limit-message"),
                   [&] { port.messageBox("Must be 0 minimum 25 maximum.", "Create Map"); });
    }

    // With the corpus named in EDI_SHOTS_CORPUS: the acknowledgement, claim status and eligibility dialogs.
    if (const char* corpus = std::getenv("EDI_SHOTS_CORPUS"); corpus && *corpus) {
        const std::filesystem::path root(corpus);
        auto shoot = [&](edi::ScreenModel& screen, const QString& name) {
            edi::gui::BrowseDialog dialog(screen, port, &window);
            dialog.show();
            save(&dialog, name);
        };
        // The ISA offset is found first and passed to the loader.
        auto load = [&](const std::filesystem::path& file) {
            return edi::x12::loadX12(port, file.string(), edi::x12::findIsaOffset(port, file.string()));
        };
        // The segment data view of one file of each set type whose segments end in CR LF: every row shows its text.
        const char* perType[][2] = {
            {"270/cybx12__Example1_270Inquiry_4010_DHHS.txt", "270"},
            {"271/oopx12__4010_Example1_DHHS.txt", "271"},
            {"276/oopx12__Example1_IG.txt", "276"},
            {"277/stupidedi__1.era", "277"},
            {"835/oopx12__835_DeIdent_01.dat", "835"},
            {"837D/oopx12__Spec_4.1.1_PatientIsNotSubscriber.txt", "837D"},
            {"837I/cybx12__InstitutionalClaim1.txt", "837I"},
            {"837P/cybx12__5010_Example1_HealthInsurance.txt", "837P"},
            {"999/oopx12__DHS_Wisconsin_Sample.txt", "999"},
            {"TA1/oopx12__TechnicalAcknowledgment_Sample1.txt", "TA1"},
        };
        for (const auto& [relative, type] : perType) {
            const std::filesystem::path file = root / relative;
            if (!std::filesystem::exists(file)) continue;
            edi::x12::SegmentStore store = load(file);
            edi::x12::DataView view(store, store.delims(), file.string());
            shoot(view, QStringLiteral("crlf-dataview-") + QString::fromLatin1(type));
        }
        const std::filesystem::path ack997 =
            root / "997" / "stupidedi__response-to-functional-group-containing-837s.edi";
        if (std::filesystem::exists(ack997)) {
            edi::x12::SegmentStore store = load(ack997);
            // The acknowledgement screen covers every row of the loaded store.
            edi::ack::AckScreen screen(store, store.size(), ack997.string());
            shoot(screen, QStringLiteral("ack-997"));
        }
        const std::filesystem::path ack999 = root / "999" / "pyx12__834_ls_le_ls_5010.999.txt";
        if (std::filesystem::exists(ack999)) {
            edi::x12::SegmentStore store = load(ack999);
            edi::ack::AckScreen screen(store, store.size(), ack999.string());
            shoot(screen, QStringLiteral("ack-999"));
        }
        {
            // An 864 built in memory and loaded by loadBuffer. "notice.864" is only the name the
            // screen shows; no such file is read.
            const std::string text =
                "ISA*00*          *00*          *ZZ*SENDER         *ZZ*RECEIVER       "
                "*261213*1200*^*00501*000000001*0*P*:~\n"
                "GS*TX*S*R*20261213*1200*5*X*004010~\nST*864*0001~\nBMG*00*NOTICE~\nMIT*1*CLAIM SUBMISSION NOTICE~\n"
                "MSG*YOUR FILE WAS RECEIVED~\nMSG*2 CLAIMS ACCEPTED~\nSE*6*0001~\nGE*1*5~\nIEA*1*000000001~\n";
            edi::x12::SegmentStore store = edi::x12::loadBuffer(port, text).store;
            edi::ack::MessageScreen screen(store, store.size(), "notice.864");
            shoot(screen, QStringLiteral("message-864"));
        }
        const std::filesystem::path s277 = root / "277" / "stupidedi__claim-response.edi";
        if (std::filesystem::exists(s277)) {
            edi::x12::SegmentStore store = load(s277);
            const std::vector<std::size_t> index = edi::x12::buildItemIndex(store, 1);
            edi::status::StatusData data(store, index, store.size(), store.delims());
            // The status listing is built with empty second and third arguments and the type
            // "277".
            edi::status::StatusListingScreen listing(data, {}, {}, "277", s277.string());
            shoot(listing, QStringLiteral("status-277-listing"));
            // The response lines of item 1.
            edi::status::ResponseScreen response(edi::status::responseLines(data, 1, {}));
            shoot(response, QStringLiteral("status-277-response"));
        }
        for (const char* name : {"lfh__dependent-health-benefit-check.271", "cybx12__Example2_TMHP.txt"}) {
            const std::filesystem::path f271 = root / "271" / name;
            if (!std::filesystem::exists(f271)) continue;
            edi::x12::SegmentStore store = load(f271);
            const std::vector<std::size_t> index = edi::x12::buildItemIndex(store, 1);
            edi::eligibility::EligibilityData data(store, index, store.size(), store.delims());
            // The shot name takes the file name up to its first underscore.
            // "lfh__dependent-health-benefit-check.271" gives "eligibility-271-lfh".
            const QString base = QStringLiteral("eligibility-271-") + QString::fromLatin1(name).section('_', 0, 0);
            edi::eligibility::EligibilityListingScreen listing(data, "271", f271.string());
            shoot(listing, base + QStringLiteral("-listing"));
            edi::eligibility::EligibilityDataScreen detail(edi::eligibility::eligibilityDataLines(data, 1, "271"));
            shoot(detail, base + QStringLiteral("-data"));
        }
    }

    // linesText builds the message text from the list of lines.
    shootMessage(QMessageBox::Information, QStringLiteral("Loop counts"),
                 edi::gui::QtPlatform::linesText({"ISA 1", "GS 1", "ST 3", "CLM 1,204"}), QMessageBox::Ok,
                 QStringLiteral("dialog-message-lines"), &window);
    shootMessage(QMessageBox::Question, QStringLiteral("Set Data Folder?"),
                 QStringLiteral("Set current data folder to ") + QDir::currentPath(),
                 QMessageBox::Yes | QMessageBox::No, QStringLiteral("dialog-question"), &window);
    // Returns without app.exec(): every shot was taken synchronously through processEvents.
    return 0;
}
