// Windows-1252 at the display boundary and the five screen fonts.
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTest>

#include "gui/screen_fonts.h"
#include "gui/text_codec.h"
#include "gui_test.h"

namespace edi::test {

using gui::ScreenFont;

class TextAndFontsTest : public QObject {
    Q_OBJECT
  private slots:
    void decodesTheCodePage() {
        struct Case {
            unsigned char byte;
            char16_t expected;
        };
        const Case cases[] = {
            {'A', u'A'},    {0x80, 0x20AC}, {0x81, 0x0081}, {0x8A, 0x0160}, {0x93, 0x201C},
            {0x94, 0x201D}, {0x96, 0x2013}, {0x99, 0x2122}, {0x9F, 0x0178}, {0xA0, 0x00A0},
            {0xE9, 0x00E9}, {0xFF, 0x00FF}, {0x1A, 0x001A},
        };
        // Each byte is decoded on its own and must give exactly one UTF-16 unit with the listed
        // code point, so no byte may expand, vanish or become a replacement character.
        for (const Case& c : cases) {
            std::string bytes(1, static_cast<char>(c.byte));
            QString text = gui::fromCp1252(bytes);
            QCOMPARE(text.size(), 1);
            QCOMPARE(text.at(0).unicode(), c.expected);
        }
    }

    void everyByteComesBackUnchanged() {
        std::string all;
        for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
        // All 256 byte values, 0 through 255, must survive decoding and then encoding unchanged,
        // so the decoding can map no two bytes to the same character.
        QCOMPARE(gui::toCp1252(gui::fromCp1252(all)), all);
    }

    void charactersOutsideTheCodePageBecomeOneQuestionMark() {
        // The literal is split after \x80 because a hex escape would otherwise swallow the
        // following '5' as one more digit.
        QCOMPARE(gui::toCp1252(QStringLiteral("caf\u00e9 \u20ac5")), std::string("caf\xE9 \x80"
                                                                                 "5"));
        QCOMPARE(gui::toCp1252(QStringLiteral("\u4e2d")), std::string("?"));
        // The emoji is four UTF-8 bytes and two UTF-16 units in the QString, yet it must come out
        // as a single '?', not one per unit.
        QCOMPARE(gui::toCp1252(QString::fromUtf8("a\xF0\x9F\x98\x80z")), std::string("a?z"));
    }

    void fontCellsComeFromTheBaseScreen() {
        struct Case {
            ScreenFont font;
            double width, height;
            bool bold;
        };
        const Case cases[] = {
            {ScreenFont::BoldLarge, 9, 16, true},     {ScreenFont::NormalLarge, 9.6, 16, false},
            {ScreenFont::BoldMedium, 8, 14, true},    {ScreenFont::NormalSmall, 6, 12, false},
            {ScreenFont::NormalMedium, 8, 14, false},
        };
        for (const Case& c : cases) {
            gui::FontCell cell = gui::fontCell(c.font);
            // QCOMPARE on doubles compares fuzzily, so 9.6 matches a width computed in floating
            // point.
            QCOMPARE(cell.width, c.width);
            QCOMPARE(cell.height, c.height);
            QCOMPARE(cell.bold, c.bold);
        }
    }

    void screenFontsHaveTheCellsSize() {
        for (ScreenFont which : {ScreenFont::BoldLarge, ScreenFont::NormalLarge, ScreenFont::BoldMedium,
                                 ScreenFont::NormalSmall, ScreenFont::NormalMedium}) {
            gui::FontCell cell = gui::fontCell(which);
            QFont font = gui::screenFont(which);
            QCOMPARE(font.family(), QStringLiteral("Courier New"));
            // The font's pixel size is the cell height passed through baseToPixels, which ties the
            // screen fonts to the base-unit scale checked below.
            QCOMPARE(font.pixelSize(), gui::baseToPixels(cell.height));
            QCOMPARE(font.bold(), cell.bold);
            // QFontInfo reports the face actually matched, so a proportional fallback font fails
            // here even though the request named Courier New.
            QVERIFY(QFontInfo(font).fixedPitch());
            // The face actually drawn has the cell's width within a pixel.
            double width = QFontMetricsF(font).horizontalAdvance(QLatin1Char('M'));
            QVERIFY2(std::abs(width - cell.width) <= 1.0,
                     qPrintable(QStringLiteral("%1 wide for a cell of %2").arg(width).arg(cell.width)));
        }
    }

    void baseUnitsAreScreenPixels() {
        QCOMPARE(gui::baseToPixels(640, 480), QSize(640, 480));
        // A cell width of 9.6 base units gives 10 pixels, so the conversion rounds to the nearest
        // pixel rather than truncating to 9.
        QCOMPARE(gui::baseToPixels(9.6), 10);
    }
};

EDI_GUI_TEST(TextAndFontsTest);

}  // namespace edi::test

#include "text_and_fonts_test.moc"
