// The Qt port: message boxes, questions, text questions, screens, the meter, the wait message, the clipboard,
// other programs and the print preview.
#include "gui/qt_platform.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "base/recent_lists.h"
#include "gui/browse_dialog.h"
#include "gui_test.h"
#include "shell/select_file_screen.h"

namespace edi::test {

// Each slot makes its own QtPlatform; an owner widget is passed only where centring or the meter's
// placement is checked.
class QtPlatformTest : public QObject {
    Q_OBJECT
  private slots:
    void messageLinesShowsOneBoxWithEachValueOnItsOwnLine() {
        gui::QtPlatform port;
        QString title, text;
        auto answered = answerModal<QMessageBox>([&](QMessageBox* box) {
            title = box->windowTitle();
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        // Each value is preceded by a newline, so three values with the last one empty give "\nISA
        // 1\ncafé\n"; a lone 0xE9 byte comes out as é.
        port.messageLines({"ISA 1", "caf\xE9", ""}, "Counts");
        QVERIFY(*answered);
        QCOMPARE(title, QStringLiteral("Counts"));
        QCOMPARE(text, QStringLiteral("\nISA 1\ncaf\u00e9\n"));
    }

    void yesNoHasTheGivenTitleAndDefault() {
        struct Case {
            bool defaultYes;
            int key;
            bool expected;
        };
        // Return presses the default button, so the answer follows defaultYes; Escape answers No
        // either way.
        const Case cases[] = {
            {true, Qt::Key_Return, true},
            {false, Qt::Key_Return, false},
            {true, Qt::Key_Escape, false},
        };
        for (const Case& c : cases) {
            gui::QtPlatform port;
            QString title, text;
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
            auto answered = answerModal<QMessageBox>([&](QMessageBox* box) {
                title = box->windowTitle();
                text = box->text();
                defaultButton = box->standardButton(box->defaultButton());
                QTest::keyClick(box, static_cast<Qt::Key>(c.key));
            });
            bool answer =
                port.askYesNo("Remove /data from the recent used list?", "Remove folder from list?", c.defaultYes);
            QVERIFY(*answered);
            QCOMPARE(title, QStringLiteral("Remove folder from list?"));
            QCOMPARE(text, QStringLiteral("Remove /data from the recent used list?"));
            QCOMPARE(defaultButton, c.defaultYes ? QMessageBox::Yes : QMessageBox::No);
            QCOMPARE(answer, c.expected);
        }
    }

    void askTextKeepsToTheLongestTextAccepted() {
        gui::QtPlatform port;
        QString shown;
        auto answered = answerModal<QDialog>([&](QDialog* dialog) {
            auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("textQuestionField"));
            shown = field->text();
            field->clear();
            // insert puts the accented text in directly; the keys typed after it count toward the
            // length cap.
            field->insert(QStringLiteral("\u00e9t\u00e9"));
            QTest::keyClicks(field, QStringLiteral(" 1234567890"));
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        // The cap is 8 characters: "été" plus " 1234567890" is cut to "été 1234", and é comes back
        // as the single byte 0xE9.
        std::optional<std::string> text = port.askText("Go To Segement", "Line number", "caf\xE9", 8);
        QVERIFY(*answered);
        QCOMPARE(shown, QStringLiteral("caf\u00e9"));
        QVERIFY(text.has_value());
        QCOMPARE(*text, std::string("\xE9t\xE9 1234"));

        auto cancelled = answerModal<QDialog>([](QDialog* dialog) { dialog->reject(); });
        // Cancelling returns no value at all.
        QVERIFY(!port.askText("Search", "Text", "x", 40).has_value());
        QVERIFY(*cancelled);
    }

    void runScreenShowsTheBrowseDialogUntilItCloses() {
        ScratchFolder folder;
        std::string a = folder.write(QStringLiteral("a.x12"), "ISA*"),
                    b = folder.write(QStringLiteral("b.x12"), "ISA*");
        QVERIFY(recordToolbarRecent(kProductCode, a));
        QVERIFY(recordToolbarRecent(kProductCode, b));
        gui::QtPlatform port;
        QStringList lines;
        QString title, heading;
        auto answered = answerModal<gui::BrowseDialog>([&](gui::BrowseDialog* dialog) {
            title = dialog->windowTitle();
            QAbstractItemModel* model = dialog->view()->model();
            heading = model->headerData(0, Qt::Horizontal).toString();
            for (int row = 0; row < model->rowCount(); ++row) lines << model->index(row, 0).data().toString();
            QTest::keyClick(dialog->view(), Qt::Key_Down);
            QTest::keyClick(dialog->view(), Qt::Key_Return);
        });
        // The dialog lists the toolbar recent entries; Down then Return picks row 1, b.
        std::string chosen = selectFileToLoad(port, kProductCode, "current.x12");
        QVERIFY(*answered);
        QCOMPARE(title, QStringLiteral("Select File to Load"));
        QCOMPARE(heading, QStringLiteral("Recently Used Files"));
        QCOMPARE(lines, QStringList({QString::fromStdString(a), QString::fromStdString(b)}));
        QCOMPARE(chosen, b);

        auto cancelled = answerModal<gui::BrowseDialog>(
            [](gui::BrowseDialog* dialog) { QTest::keyClick(dialog->view(), Qt::Key_Escape); });
        // Escape returns the current file passed in, unchanged.
        QCOMPARE(selectFileToLoad(port, kProductCode, "current.x12"), std::string("current.x12"));
        QVERIFY(*cancelled);
    }

    // Names from files and settings are shown as they are: a file name holding markup is not rendered as HTML.
    void filesAndNamesAreShownAsPlainText() {
        QWidget owner;
        owner.setGeometry(100, 100, 800, 600);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        gui::QtPlatform port(&owner);
        const std::string name = "<h1>PAID IN FULL</h1>.x12";
        Qt::TextFormat format = Qt::AutoText;
        auto answered = answerModal<QMessageBox>([&](QMessageBox* box) {
            format = box->textFormat();
            box->button(QMessageBox::Ok)->click();
        });
        port.messageBox(name + " File Not Found (1)", "");
        QVERIFY(*answered);
        // PlainText is expected, not AutoText, under which Qt could render the tags in the name.
        QCOMPARE(format, Qt::PlainText);
        port.meterOpen("Loading File " + name, "Please Wait..");
        auto* message = port.meterWidget()->findChild<QLabel*>(QStringLiteral("meterMessage"));
        QCOMPARE(message->textFormat(), Qt::PlainText);
        QCOMPARE(message->text(), QStringLiteral("Loading File <h1>PAID IN FULL</h1>.x12"));
        port.meterClose();
    }

    // Every dialog opens centred on its window and at least as wide as its title.
    void dialogsOpenCentredAndShowTheirWholeTitle() {
        QWidget owner;
        owner.setGeometry(60, 50, 680, 500);  // inside the test screen: dialogs are kept inside the screen
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        gui::QtPlatform port(&owner);
        const QString title = QStringLiteral(" WARNING : This may not be a standard X12 file.");
        QRect box;
        auto answered = answerModal<QMessageBox>([&](QMessageBox* b) {
            QTest::qWait(30);  // the box settles its size in the layout pass after it is shown
            box = b->frameGeometry();
            b->button(QMessageBox::No)->click();
        });
        port.askYesNo("Do you wish to Continue to try and read this file?", title.toStdString(), true);
        QVERIFY(*answered);
        // The box must be at least as wide as its title set in the application font.
        QVERIFY2(box.width() >= QFontMetrics(QApplication::font()).horizontalAdvance(title), "title cut off");
        QVERIFY2((box.center() - owner.frameGeometry().center()).manhattanLength() <= 40, "not centred");

        QRect question;
        auto asked = answerModal<QDialog>([&](QDialog* d) {
            question = d->frameGeometry();
            d->reject();
        });
        port.askText("Go To Segement", "Line number:", "1", 10);
        QVERIFY(*asked);
        QVERIFY2((question.center() - owner.frameGeometry().center()).manhattanLength() <= 40, "not centred");
    }

    void theMeterIsAModelessCentredDialog() {
        QWidget owner;
        owner.setGeometry(100, 100, 800, 600);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        gui::QtPlatform port(&owner);
        port.meterOpen("Loading File claims.x12", "Please Wait..");
        QWidget* meter = port.meterWidget();
        QVERIFY(meter && meter->isVisible());
        QVERIFY(!meter->isModal());
        QCOMPARE(meter->windowTitle(), QStringLiteral("Please Wait.."));
        QCOMPARE(meter->findChild<QLabel*>(QStringLiteral("meterMessage"))->text(),
                 QStringLiteral("Loading File claims.x12"));
        QCOMPARE(meter->findChild<QLabel*>(QStringLiteral("meterPercentLabel"))->text(), QStringLiteral("Percent"));
        QCOMPARE(meter->findChild<QLabel*>(QStringLiteral("meterCompleteLabel"))->text(), QStringLiteral("Complete"));
        QCOMPARE(meter->findChild<QLabel*>(QStringLiteral("meterStatus"))->text(), QString());
        auto* bar = meter->findChild<QProgressBar*>(QStringLiteral("meterBar"));
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 100);
        // The meter is held to a tighter 4 pixels of the owner's centre than the modal dialogs.
        QVERIFY((meter->geometry().center() - owner.frameGeometry().center()).manhattanLength() <= 4);

        port.meterSetPercent(45);
        port.meterSetStatus("Segment 10 of 20");
        QCOMPARE(bar->value(), 45);
        QCOMPARE(meter->findChild<QLabel*>(QStringLiteral("meterStatus"))->text(), QStringLiteral("Segment 10 of 20"));
        // Values above 100 clamp to the bar's maximum: 140 shows 100.
        port.meterSetPercent(140);
        QCOMPARE(bar->value(), 100);
        port.meterClose();
        QVERIFY(port.meterWidget() == nullptr);
        port.meterSetPercent(50);  // after closing, updates go nowhere
    }

    void theWaitMessageGoesAwayByItself() {
        gui::QtPlatform port;
        QString shown;
        // The handler only reads the label; the dialog is expected to close itself, with no click.
        auto seen = answerModal<QDialog>(
            [&](QDialog* dialog) { shown = dialog->findChild<QLabel*>(QStringLiteral("waitMessageText"))->text(); });
        // waitMessage returns only once the message has gone, so no modal widget is left.
        port.waitMessage("Writing x12data.txt", "Please Wait..", 1);
        QVERIFY(*seen);
        QCOMPARE(shown, QStringLiteral("Writing x12data.txt"));
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void theClipboardReceivesTheDecodedText() {
        gui::QtPlatform port;
        // 0x93 and 0x94 are expected as curly quotes and 0xE9 as é, so the decoding is not pure
        // Latin-1, where 0x93 and 0x94 are control codes.
        port.setClipboard("caf\xE9 \x93quoted\x94");
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("caf\u00e9 \u201cquoted\u201d"));
    }

    void fileDialogFiltersFollowTheMask() {
        struct Case {
            const char* mask;
            QString filter;
        };
        const QString kinds = QStringLiteral(
            "X12 files (*.x12 *.edi *.837 *.835 *.270 *.271 *.276 *.277 *.997 *.999 *.txt *.dat *.X12 *.EDI *.TXT "
            "*.DAT);;HL7 files (*.hl7 *.txt *.HL7 *.TXT);;CSV files (*.csv *.txt *.CSV *.TXT);;All files (*)");
        const Case cases[] = {
            {"*.*", kinds},
            {"*.X12", QStringLiteral("*.X12 (*.X12 *.x12);;") + kinds},
            {"*.txt;*.csv", QStringLiteral("*.txt;*.csv (*.txt *.TXT *.csv *.CSV);;") + kinds},
        };
        for (const Case& c : cases) QCOMPARE(gui::QtPlatform::fileFilter(c.mask), c.filter);
    }

    void anEditorIsStartedWithTheFileAsOneArgument() {
        ScratchFolder folder;
        QString bin = folder.file(QStringLiteral("bin"));
        QDir().mkpath(bin);
        QString received = folder.file(QStringLiteral("received.txt"));
        QByteArray oldPath = qgetenv("PATH");

        // No editor anywhere on the search path: the caller's fallback runs.
        qputenv("PATH", QFile::encodeName(bin));
        gui::QtPlatform port;
        QVERIFY(!port.startEditor("map file.xml"));

        // A stand-in editor records its arguments, one per line.
        QFile editor(bin + QStringLiteral("/gedit"));
        QVERIFY(editor.open(QIODevice::WriteOnly));
        editor.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + QFile::encodeName(received) +
                     "'\n");
        editor.close();
        editor.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A name with ';', spaces and "$( )" must reach the editor as one argument, with nothing
        // split or expanded.
        std::string file = folder.write(QStringLiteral("map; rm -rf x $(y).xml"), "<FIELD/>");
        bool started = port.startEditor(file);
        // PATH is restored before any check, so a failing QVERIFY cannot leave it changed.
        qputenv("PATH", oldPath);
        QVERIFY(started);
        // The editor runs on its own; QTRY_VERIFY polls for its output.
        QTRY_VERIFY(QFile::exists(received) && QFile(received).size() > 0);
        QFile out(received);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(), QByteArray::fromStdString(file) + "\n");
    }

    // A browser that refuses to run (as one started by root without its sandbox does) fails at once: that is no
    // start, and the next choice is tried; a program that keeps running is a start.
    void aProgramThatFailsAtOnceIsNoStart() {
        ScratchFolder folder;
        QString bin = folder.file(QStringLiteral("bin"));
        QDir().mkpath(bin);
        QString received = folder.file(QStringLiteral("received.txt"));
        auto script = [&](const QString& name, const QByteArray& body) {
            QFile f(bin + QLatin1Char('/') + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n" + body);
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        };
        script(QStringLiteral("refuses"), "echo 'cannot run' >&2\nexit 1\n");
        script(QStringLiteral("keeps"),
               "printf '%s' \"$1\" > '" + QFile::encodeName(received) + "'\nexec /bin/sleep 3\n");
        QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin));
        // With only the failing program, startFirst reports no start.
        const bool none = gui::QtPlatform::startFirst({{QStringLiteral("refuses"), {}}}, QStringLiteral("page.html"));
        // The refusing program fails at once, startFirst moves on to "keeps", and that counts as
        // started.
        const bool next = gui::QtPlatform::startFirst({{QStringLiteral("refuses"), {}}, {QStringLiteral("keeps"), {}}},
                                                      QStringLiteral("page.html"));
        // Restored before the checks, as in the editor test.
        qputenv("PATH", oldPath);
        QVERIFY(!none);
        QVERIFY(next);
        QTRY_VERIFY(QFile::exists(received) && QFile(received).size() > 0);
    }

    void thePreviewShowsThePrintedPages() {
        gui::QtPlatform port;
        // The third argument asks for a preview, as the false passed in the next test shows.
        QVERIFY(port.printerBegin("x12data", false, true));
        PageMetrics page = port.printerPage();
        // A portrait page with a positive resolution.
        QVERIFY(page.width > 0 && page.height > page.width);
        QVERIFY(page.dpiX > 0);
        port.printerText(100, 100, "CLM*A37YH556*500", PrinterFont{});
        port.printerNewPage();
        port.printerText(100, 100, "SE*25*0001", PrinterFont{"Courier New", 0, 10, true});
        // Two pages of text, each closed by printerNewPage; the preview is expected to hold
        // exactly two, with no trailing blank page.
        port.printerNewPage();
        int pages = 0;
        auto answered = answerModal<QPrintPreviewDialog>([&](QPrintPreviewDialog* preview) {
            pages = 0;
            QApplication::processEvents();
            // The preview widget reports the pages it laid out.
            for (QObject* child : preview->findChildren<QWidget*>()) {
                if (auto* widget = qobject_cast<QPrintPreviewWidget*>(child)) pages = widget->pageCount();
            }
            preview->reject();
        });
        // The preview opens at printerEnd and is answered by the handler above.
        port.printerEnd();
        QVERIFY(*answered);
        QCOMPARE(pages, 2);
    }

    void withoutAPrinterAPrintJobWithoutPreviewDoesNotStart() {
        // Skipped where a default printer exists, since the job could then start.
        if (!QPrinterInfo::defaultPrinter().isNull()) QSKIP("this machine has a printer");
        gui::QtPlatform port;
        QVERIFY(!port.printerBegin("x12data", false, false));
        // Text after a failed begin is accepted and dropped, and printerEnd must still return
        // without harm.
        port.printerText(1, 1, "ignored", PrinterFont{});
        port.printerEnd();
    }
};

EDI_GUI_TEST(QtPlatformTest);

}  // namespace edi::test

#include "qt_platform_test.moc"
