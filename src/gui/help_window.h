#pragma once
// The user manual shipped with the program: written out to a file a browser can open, and shown in a window of the
// program's own when no browser can be started.
#include <QDialog>
#include <QString>

class QTextBrowser;

namespace edi::gui {

// The manual's page, written out to the program's data folder (replaced on every call so it matches this
// version); "" when it could not be written.
QString writeManual();

// A window showing the manual, with its links, and a button that tries the browser again.
class HelpWindow : public QDialog {
    Q_OBJECT
  public:
    explicit HelpWindow(QWidget* parent = nullptr);
    // The browser of the page.
    QTextBrowser* browser() const { return browser_; }

  private:
    QTextBrowser* browser_;
};

}  // namespace edi::gui
