// The browse dialog over screen models: lines on demand, the current line both ways, keys, buttons and closing.
#include "gui/browse_dialog.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <cstdio>

#include "base/screen_model.h"
#include "gui_test.h"

namespace edi::test {

namespace {

// A screen of a million numbered lines that counts the lines it was asked for and what was pressed.
class MillionScreen : public ScreenModel {
  public:
    // The trailing space is compared verbatim as the window title, so the dialog must pass titles
    // through without trimming them.
    std::string title() const override { return "View X12 "; }
    std::string heading() const override { return heading_; }
    // "\xE9" is a single byte, and the expected label shows it as é, so the dialog has to turn
    // caption bytes into that character.
    std::string caption() const override { return "caf\xE9 caption"; }
    std::string footer() const override { return "1000000 Segments\nST=CHR(126) "; }
    std::size_t lineCount() const override { return count_; }
    // Every call is counted in `asked`, which is mutable because line is const, so the first test
    // can check how many lines the dialog produced. Line number longLine returns 303 characters
    // for the sideways-scrolling test.
    std::string line(std::size_t i) const override {
        ++asked;
        if (i == longLine) return std::string(300, '*') + "END";
        char text[32];
        std::snprintf(text, sizeof text, "%7zu> ISA*00*line", i);
        return text;
    }
    std::size_t current() const override { return current_; }
    void setCurrent(std::size_t i) override { current_ = i; }
    // The ids are spread-out numbers rather than positions, so the dialog has to hand back the id
    // it was given for each button.
    enum Button { ChangeView = 10, GoTo = 20, Exit = 30 };
    std::vector<ScreenButton> buttons() const override {
        return {{ChangeView, "Change View"}, {GoTo, "Go To"}, {Exit, "Exit"}};
    }
    ScreenAction press(int button, Platform&) override {
        pressed.push_back(button);
        if (button == ChangeView) {
            heading_ = "Data Segment +2";
            count_ = 20;
            current_ = 7;
            return ScreenAction::Refresh;
        }
        if (button == GoTo) return ScreenAction::Stay;
        return closeOnExit ? ScreenAction::Close : ScreenAction::Stay;
    }
    // Records the line that was current when Enter or a double click arrived, which shows the
    // dialog updated the line before activating it.
    ScreenAction activate(Platform&) override {
        activated.push_back(current_);
        return ScreenAction::Stay;
    }
    int cancelButton() const override { return cancel; }

    mutable std::size_t asked = 0;
    std::vector<int> pressed;
    std::vector<std::size_t> activated;
    bool closeOnExit = true;
    int cancel = Exit;
    // The 1-based number of the line returned as 300 stars followed by "END".
    std::size_t longLine = 0;

  private:
    std::string heading_ = "Line Data";
    std::size_t count_ = 1000000;
    std::size_t current_ = 500000;
};

// The row the view highlights, 1-based as the screen counts.
std::size_t viewRow(const gui::BrowseDialog& dialog) {
    return static_cast<std::size_t>(dialog.view()->currentIndex().row()) + 1;
}

// An invalid rectangle means there is no current index. Otherwise the row has to overlap the
// viewport, which means the dialog scrolled to it.
bool currentIsVisible(const gui::BrowseDialog& dialog) {
    QRect row = dialog.view()->visualRect(dialog.view()->currentIndex());
    return row.isValid() && dialog.view()->viewport()->rect().intersects(row);
}

}  // namespace

class BrowseDialogTest : public QObject {
    Q_OBJECT
  private slots:
    void showsAMillionLinesAskingOnlyForThoseOnScreen() {
        MillionScreen screen;
        TestPort port;
        gui::BrowseDialog dialog(screen, port);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("View X12 "));
        QCOMPARE(dialog.view()->model()->rowCount(), 1000000);
        QCOMPARE(dialog.view()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Line Data"));
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("browseCaption"))->text(),
                 QStringLiteral("caf\u00e9 caption"));
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("browseFooter"))->text(),
                 QStringLiteral("1000000 Segments\nST=CHR(126) "));
        QCOMPARE(viewRow(dialog), std::size_t{500000});
        QVERIFY(currentIsVisible(dialog));
        QCOMPARE(dialog.view()->model()->index(499999, 0).data().toString(), QStringLiteral(" 500000> ISA*00*line"));

        // End and Home set the screen's current line to 1000000 and 1, so every key move is
        // written back through setCurrent as a 1-based number.
        QTest::keyClick(dialog.view(), Qt::Key_End);
        QCOMPARE(screen.current(), std::size_t{1000000});
        QTest::keyClick(dialog.view(), Qt::Key_Home);
        QCOMPARE(screen.current(), std::size_t{1});
        QTest::keyClick(dialog.view(), Qt::Key_PageDown);
        QVERIFY(screen.current() > 2);
        std::size_t afterPage = screen.current();
        QTest::keyClick(dialog.view(), Qt::Key_Down);
        QCOMPARE(screen.current(), afterPage + 1);
        QTest::keyClick(dialog.view(), Qt::Key_Up);
        QCOMPARE(screen.current(), afterPage);
        // Lets the view repaint at the new scroll position before the lines asked for are counted.
        dialog.view()->verticalScrollBar()->setValue(dialog.view()->verticalScrollBar()->maximum() / 3);
        QApplication::processEvents();
        QVERIFY2(screen.asked < 5000, qPrintable(QStringLiteral("%1 lines produced").arg(screen.asked)));
    }

    void enterAndDoubleClickActivateTheCurrentLine() {
        MillionScreen screen;
        TestPort port;
        gui::BrowseDialog dialog(screen, port);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(dialog.view(), Qt::Key_Down);
        QTest::keyClick(dialog.view(), Qt::Key_Return);
        QModelIndex index = dialog.view()->currentIndex();
        QRect rect = dialog.view()->visualRect(index);
        // A double click is a click followed by the second press.
        QTest::mouseClick(dialog.view()->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(dialog.view()->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(screen.activated, (std::vector<std::size_t>{500001, 500001}));
        QVERIFY(dialog.isVisible());
    }

    void aRefreshingButtonRereadsTheScreen() {
        MillionScreen screen;
        TestPort port;
        gui::BrowseDialog dialog(screen, port);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.buttons().size(), std::size_t{3});
        // The dialog puts "&" before each button text, which gives the button its access key.
        QCOMPARE(dialog.buttons()[0]->text(), QStringLiteral("&Change View"));  // its access key: Alt+C
        // After a Refresh the dialog has to read the row count, heading and current line again and
        // scroll to the new current line.
        QTest::mouseClick(dialog.buttons()[0], Qt::LeftButton);
        QCOMPARE(dialog.view()->model()->rowCount(), 20);
        QCOMPARE(dialog.view()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Data Segment +2"));
        QCOMPARE(viewRow(dialog), std::size_t{7});
        QVERIFY(currentIsVisible(dialog));
        // GoTo answers Stay, so the press is recorded and the dialog stays open.
        QTest::mouseClick(dialog.buttons()[1], Qt::LeftButton);
        QCOMPARE(screen.pressed, (std::vector<int>{MillionScreen::ChangeView, MillionScreen::GoTo}));
        QVERIFY(dialog.isVisible());
    }

    void escapeAndTheCloseBoxPressTheCancelButton() {
        struct Case {
            const char* name;
            int cancel;
            bool closeOnExit;
            bool byCloseBox;
            std::vector<int> pressed;
            bool stillOpen;
        };
        // Escape and the close box both press the screen's cancel button. kNoButton, or an id such
        // as 99 that matches no button, closes without any press. With closeOnExit cleared, Exit
        // answers Stay and the dialog remains open.
        const Case cases[] = {
            {"escape presses Exit", MillionScreen::Exit, true, false, {MillionScreen::Exit}, false},
            {"close box presses Exit", MillionScreen::Exit, true, true, {MillionScreen::Exit}, false},
            {"the screen may refuse", MillionScreen::Exit, false, false, {MillionScreen::Exit}, true},
            {"no cancel button closes", kNoButton, true, false, {}, false},
            {"a cancel button not on screen closes", 99, true, false, {}, false},
        };
        for (const Case& c : cases) {
            MillionScreen screen;
            screen.cancel = c.cancel;
            screen.closeOnExit = c.closeOnExit;
            TestPort port;
            gui::BrowseDialog dialog(screen, port);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            if (c.byCloseBox) {
                dialog.close();
            } else {
                QTest::keyClick(dialog.view(), Qt::Key_Escape);
            }
            QVERIFY2(screen.pressed == c.pressed, c.name);
            QVERIFY2(dialog.isVisible() == c.stillOpen, c.name);
        }
    }

    void aLongLineScrollsSideways() {
        MillionScreen screen;
        screen.longLine = 500001;
        TestPort port;
        gui::BrowseDialog dialog(screen, port);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTableView* view = dialog.view();
        int textWidth = view->fontMetrics().horizontalAdvance(QString(300, QLatin1Char('*')) + QStringLiteral("END"));
        // The column must be at least as wide as the long text, so that text scrolls sideways
        // instead of being cut off.
        QVERIFY(view->columnWidth(0) >= textWidth);
        QVERIFY(view->horizontalScrollBar()->maximum() > 0);
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
        QModelIndex longIndex = view->model()->index(500000, 0);
        QVERIFY(view->visualRect(longIndex).right() <= view->viewport()->width() + 1);
    }

    // Return must reach the table and activate the line, so no button may be the default or become
    // it automatically. This test checks the buttons without showing the dialog.
    void theButtonsNeverTakeEnterFromTheBrowse() {
        MillionScreen screen;
        TestPort port;
        gui::BrowseDialog dialog(screen, port);
        for (QPushButton* button : dialog.buttons()) {
            QVERIFY(!button->autoDefault());
            QVERIFY(!button->isDefault());
        }
    }
};

// Adds the class to the registry during static initialisation, and main then runs it in
// registration order.
EDI_GUI_TEST(BrowseDialogTest);

}  // namespace edi::test

#include "browse_dialog_test.moc"
