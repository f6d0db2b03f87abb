#include "gui/dialog_placement.h"

#include <QApplication>
#include <QGridLayout>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace edi::gui {

namespace {

// Room the window manager's title bar needs beside the title text: icon, buttons and margins.
constexpr int kTitleBarAllowance = 160;

int titleWidth(const QWidget* dialog) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(dialog->windowTitle()) + kTitleBarAllowance;
}

}  // namespace

void centre(QWidget* dialog) {
    QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    QScreen* screen = owner ? owner->screen() : dialog->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int width = dialog->width(), height = dialog->height();
    const QRect area = owner && owner->isVisible() ? owner->frameGeometry() : available;
    QPoint topLeft = area.center() - QPoint(width / 2, height / 2);
    // Inside the screen: a dialog taller than its parent must not slide above the top of the screen.
    const int frame = dialog->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    topLeft.setX(std::clamp(topLeft.x(), available.left(), std::max(available.left(), available.right() - width)));
    topLeft.setY(std::clamp(topLeft.y(), available.top() + frame,
                            std::max(available.top() + frame, available.bottom() - height)));
    dialog->move(topLeft);
}

void fitAndCentre(QWidget* dialog) {
    QScreen* screen = dialog->parentWidget() ? dialog->parentWidget()->window()->screen() : dialog->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int width = std::min(std::max(dialog->width(), titleWidth(dialog)), available.width() * 9 / 10);
    const int height = std::min(dialog->height(), available.height() * 9 / 10);
    if (dialog->minimumWidth() == dialog->maximumWidth()) {
        dialog->setFixedWidth(std::max(width, dialog->minimumWidth()));
    } else if (width != dialog->width() || height != dialog->height()) {
        dialog->resize(width, height);
    }
    centre(dialog);
}

MessageBox::MessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons, QWidget* parent)
    : QMessageBox(icon, title, text, buttons, parent) {
    // Texts come from files, file names and settings: "<h1>" in a name is shown as it is, never as markup.
    setTextFormat(Qt::PlainText);
    // The box sizes itself from its layout whenever it is laid out: a spacer as wide as the title keeps the title
    // whole through every relayout.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        const QMargins m = grid->contentsMargins();
        grid->addItem(
            new QSpacerItem(titleWidth(this) - m.left() - m.right(), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
            grid->rowCount(), 0, 1, grid->columnCount());
    }
}

void MessageBox::showEvent(QShowEvent* event) {
    // The box computes its own size when shown; the title and the position are settled after that, before the
    // window appears.
    QMessageBox::showEvent(event);
    centre(this);
    // The box may settle its size once more in the layout pass that follows showing; centre it again then.
    QTimer::singleShot(0, this, [this] { centre(this); });
}

}  // namespace edi::gui
