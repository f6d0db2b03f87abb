#include "gui/screen_fonts.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace edi::gui {

FontCell fontCell(ScreenFont font) {
    // Width from the base height and height from the base width, as the screens have always derived them.
    const double h = kBaseHeight, w = kBaseWidth;
    switch (font) {
        case ScreenFont::BoldLarge:
            return {std::floor(h / 50), std::floor(w / 40), true};
        case ScreenFont::NormalLarge:
            return {h / 50, w / 40, false};
        case ScreenFont::BoldMedium:
            return {std::floor(h / 55), std::floor(w / 45), true};
        case ScreenFont::NormalSmall:
            return {std::floor(h / 75), std::floor(w / 50), false};
        case ScreenFont::NormalMedium:
            return {std::floor(h / 55), std::floor(w / 45), false};
    }
    return {8, 14, false};
}

QFont screenFont(ScreenFont which) {
    FontCell cell = fontCell(which);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setBold(cell.bold);
    // The cell height is the character height of the face (its em), as a height given in font units selects.
    font.setPixelSize(baseToPixels(cell.height));
    double natural = QFontMetricsF(font).averageCharWidth();
    if (natural > 0) {
        int stretch = static_cast<int>(std::lround(100.0 * cell.width * baseScale() / natural));
        if (stretch != 100) font.setStretch(std::clamp(stretch, 50, 200));
    }
    return font;
}

double baseScale() {
    return 1.0;
}

int baseToPixels(double units) {
    return static_cast<int>(std::lround(units * baseScale()));
}

QSize baseToPixels(double width, double height) {
    return {baseToPixels(width), baseToPixels(height)};
}

}  // namespace edi::gui
