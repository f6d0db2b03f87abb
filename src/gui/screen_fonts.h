#pragma once
// Screen sizing shared by every screen: geometry from a 640 by 480 base with a scale factor of 1, and the five
// "Courier New" fonts computed from that base (fontconfig resolves the face to the metric-compatible Liberation Mono).
#include <QFont>
#include <QSize>

namespace edi::gui {

// Width of the base screen the geometry of every screen is computed from.
inline constexpr int kBaseWidth = 640;
// Height of the base screen.
inline constexpr int kBaseHeight = 480;

// The five screen fonts, in the order the screens number them.
enum class ScreenFont {
    BoldLarge,     // bold 9 by 16
    NormalLarge,   // normal 9.6 by 16
    BoldMedium,    // bold 8 by 14
    NormalSmall,   // normal 6 by 12
    NormalMedium,  // normal 8 by 14
};

// Character cell of a screen font, width by height, in font units (pixels at a scale factor of 1).
struct FontCell {
    double width;
    double height;
    bool bold;
};

// The cell of `font`, computed from the base screen.
FontCell fontCell(ScreenFont font);
// The Qt font for `font`: "Courier New" at the cell's height, stretched so its average character has the cell's width.
QFont screenFont(ScreenFont font);

// Converts base units (a position or size on the 640 by 480 base) to pixels at the current scale.
int baseToPixels(double units);
// Converts a size in base units to pixels.
QSize baseToPixels(double width, double height);
// The scale factor from the base to the screen (1: screens keep the base's pixel sizes; Qt handles high-DPI scaling).
double baseScale();

}  // namespace edi::gui
