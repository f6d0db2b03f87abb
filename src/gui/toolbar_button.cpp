#include "gui/toolbar_button.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace edi::gui {

namespace {

// The caption rows share the 18 pixels under the image: a small sans-serif face with its rows 8 pixels apart.
constexpr int kCaptionPixels = 9;
constexpr int kFirstBaseline = 39;
constexpr int kRowStep = 8;

}  // namespace

ToolbarButton::ToolbarButton(const QPixmap& image, const QString& firstRow, const QString& secondRow, QWidget* parent)
    : QToolButton(parent), image_(image), first_(firstRow), second_(secondRow) {
    // The text is kept for accessibility and for tests; the button paints its own rows.
    setText(secondRow.isEmpty() ? firstRow : firstRow + QLatin1Char(' ') + secondRow);
    setIcon(QIcon(image));
    setIconSize(image.size());
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setAutoRaise(true);
    setFixedSize(kWidth, kHeight);
    QFont caption(QStringLiteral("Liberation Sans"));
    caption.setStyleHint(QFont::SansSerif);
    caption.setPixelSize(kCaptionPixels);
    setFont(caption);
}

void ToolbarButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The style draws the frame, the pressed and hover states and the drop-down arrow; image and text come after.
    option.text.clear();
    option.icon = QIcon();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);

    QRect area = style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, this);
    int shift = isDown() ? 1 : 0;
    QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    QPixmap image = icon().pixmap(image_.size(), devicePixelRatioF(), mode);
    int x = area.left() + (area.width() - image_.width()) / 2 + shift;
    painter.drawPixmap(x, area.top() + shift, image);

    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    QFontMetrics metrics(font());
    int row = 0;
    for (const QString& text : {first_, second_}) {
        int baseline = area.top() + kFirstBaseline + row * kRowStep + shift;
        int left = area.left() + (area.width() - metrics.horizontalAdvance(text)) / 2 + shift;
        painter.drawText(left, baseline, text);
        ++row;
    }
}

}  // namespace edi::gui
