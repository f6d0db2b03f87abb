#include "gui/meter_dialog.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <algorithm>

#include "gui/dialog_placement.h"
#include "gui/screen_fonts.h"

namespace edi::gui {

MeterDialog::MeterDialog(const QString& message, const QString& title, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("meterDialog"));
    setWindowTitle(title);
    setModal(false);

    auto* layout = new QGridLayout(this);
    layout->setHorizontalSpacing(baseToPixels(8));
    layout->setVerticalSpacing(baseToPixels(8));
    message_ = new QLabel(message, this);
    message_->setObjectName(QStringLiteral("meterMessage"));
    message_->setTextFormat(Qt::PlainText);
    message_->setFont(screenFont(ScreenFont::BoldMedium));
    layout->addWidget(message_, 0, 0, 1, 3);

    auto* percentLabel = new QLabel(QStringLiteral("Percent"), this);
    percentLabel->setObjectName(QStringLiteral("meterPercentLabel"));
    layout->addWidget(percentLabel, 1, 0);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("meterBar"));
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setFormat(QStringLiteral("%p%"));
    bar_->setMinimumWidth(baseToPixels(260));
    layout->addWidget(bar_, 1, 1);
    auto* completeLabel = new QLabel(QStringLiteral("Complete"), this);
    completeLabel->setObjectName(QStringLiteral("meterCompleteLabel"));
    layout->addWidget(completeLabel, 1, 2);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("meterStatus"));
    status_->setTextFormat(Qt::PlainText);
    status_->setFont(screenFont(ScreenFont::NormalMedium));
    status_->setMinimumHeight(status_->fontMetrics().height());
    layout->addWidget(status_, 2, 0, 1, 3);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    adjustSize();
    // Centred over the window it belongs to, or over the screen when it has none.
    fitAndCentre(this);
    show();
    raise();
    // Once at opening the window system must map and expose the window; user input waits until the operation ends.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void MeterDialog::setPercent(int percent) {
    percent = std::clamp(percent, 0, 100);
    if (bar_->value() == percent) return;
    bar_->setValue(percent);
    paintNow();
}

void MeterDialog::setStatus(const QString& text) {
    status_->setText(text);
    paintNow();
}

void MeterDialog::setMessage(const QString& text) {
    if (message_->text() == text) return;
    message_->setText(text);
    paintNow();
}

int MeterDialog::percent() const {
    return bar_->value();
}

QString MeterDialog::message() const {
    return message_->text();
}

QString MeterDialog::status() const {
    return status_->text();
}

void MeterDialog::paintNow() {
    // The operation runs on the user-interface thread without returning to the event loop: only the meter's own
    // pending events (its layout and repaint) are handled, so nothing else of the program runs meanwhile.
    QCoreApplication::sendPostedEvents(this, 0);
}

}  // namespace edi::gui
