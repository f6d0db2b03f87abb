#pragma once
// Where dialogs open and how wide they are: every dialog opens centred on the window it belongs to (the screen
// when it has none), inside the screen, and at least as wide as its title so the title is never cut off.
#include <QMessageBox>

class QWidget;

namespace edi::gui {

// Moves `dialog` to the centre of its parent window (or of the screen), inside the screen.
void centre(QWidget* dialog);
// Widens `dialog` to its title where needed and moves it to the centre of its parent window, inside the screen.
// Call it once the dialog's contents are in place, before it is shown.
void fitAndCentre(QWidget* dialog);

// A message box that sizes itself to its title and opens centred on its parent; its text is always plain text.
class MessageBox : public QMessageBox {
  public:
    MessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons, QWidget* parent);

  protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace edi::gui
