#pragma once
// The one modal dialog that shows any screen model: title, caption, a browse of lines produced on demand with its
// heading, a footer and the screen's buttons. Enter or a double click activates the current line; Escape and the
// close box press the screen's cancel button.
#include <QDialog>
#include <vector>

#include "base/platform.h"
#include "base/screen_model.h"

class QLabel;
class QShortcut;
class QPushButton;
class QHBoxLayout;
class QTableView;

namespace edi::gui {

class LinesModel;

class BrowseDialog : public QDialog {
    Q_OBJECT
  public:
    // A dialog over `screen`; button actions receive `port`.
    BrowseDialog(ScreenModel& screen, Platform& port, QWidget* parent = nullptr);

    // The browse of the screen's lines.
    QTableView* view() const { return view_; }
    // The buttons, in the screen's order.
    const std::vector<QPushButton*>& buttons() const { return buttons_; }
    // Re-reads everything from the screen: title, texts, lines, buttons; scrolls to the current line.
    void refresh();

    // `caption` with an access key ("&") on its first letter not in `used`, which it is added to.
    static QString withAccessKey(const QString& caption, QString& used);

  public slots:
    // Escape or the close box: presses the screen's cancel button (or closes when it has none).
    void reject() override;
    // Closes the dialog, remembering its size for the next browse.
    void done(int result) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void press(int button);
    void activateCurrent();
    void apply(ScreenAction action);
    void showCurrent();
    void showTexts();
    void rebuildButtons();
    void bindShortcuts();
    void widenColumn();
    void onCurrentChanged(const QModelIndex& current);
    void goToRow(int row);

    ScreenModel& screen_;
    Platform& port_;
    QLabel* caption_;
    QTableView* view_;
    LinesModel* lines_;
    QLabel* footer_;
    QHBoxLayout* buttonRow_;
    std::vector<QPushButton*> buttons_;
    std::vector<ScreenButton> shownButtons_;
    std::vector<QShortcut*> shortcuts_;
    int columnWidth_ = 0;
    bool syncing_ = false;
};

}  // namespace edi::gui
