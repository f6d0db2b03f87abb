#pragma once
// The progress meter: a modeless dialog centred over its window with a message line, a meter from 0 to 100 between
// the labels "Percent" and "Complete", and a status line. It repaints when the running operation updates it.
#include <QDialog>

class QLabel;
class QProgressBar;

namespace edi::gui {

class MeterDialog : public QDialog {
    Q_OBJECT
  public:
    // Opens the meter titled `title` with the message line `message` over `parent`, and shows it at once.
    MeterDialog(const QString& message, const QString& title, QWidget* parent = nullptr);

    // Moves the meter to `percent` (clamped to 0-100) and repaints.
    void setPercent(int percent);
    // Shows `text` in the status line and repaints.
    void setStatus(const QString& text);
    // Shows `text` as the message line and repaints (a meter kept open over several steps of one operation).
    void setMessage(const QString& text);
    // The meter's value.
    int percent() const;
    // The message line.
    QString message() const;
    // The status line.
    QString status() const;

  protected:
    // The user cannot cancel a running operation: Escape does nothing.
    void reject() override {}

  private:
    void paintNow();

    QLabel* message_;
    QProgressBar* bar_;
    QLabel* status_;
};

}  // namespace edi::gui
