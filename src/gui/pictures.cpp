/*
 * Draws the program's pictures with QPainter at run time instead of loading image files. Each
 * drawing is painted on an opaque white canvas, then turned into a pixmap whose pure-white pixels
 * are masked out. toolbarImage picks one of five drawings and paints it in fixed 32-pixel
 * coordinates. productPicture paints in a 64-unit space scaled to the requested size, and
 * productIcon gathers it at several sizes. Any white a drawing must keep therefore uses the
 * near-white highlight colour.
 */
#include "gui/pictures.h"

#include <QBitmap>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace edi::gui {

namespace {

// The near-white used for highlights: pure white is the transparent colour.
const QColor kHighlight(0xFE, 0xFE, 0xFE);

// A white canvas of `size`; the painter draws on it and finish() masks the white out.
QImage canvas(int size) {
    // Format_RGB32 has no alpha channel, so transparency comes only from the mask built in finish.
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QPixmap finish(const QImage& image) {
    QPixmap pixmap = QPixmap::fromImage(image);
    // Only pixels exactly equal to white become transparent; antialiased edges blended toward
    // white are not pure white and stay visible as a light fringe.
    pixmap.setMask(pixmap.createMaskFromColor(Qt::white, Qt::MaskInColor));
    return pixmap;
}

// The size is set in pixels rather than points so labels fit the fixed canvas on any screen; the
// style hint lets a sans-serif substitute stand in when the family is absent.
QFont labelFont(int pixels, bool bold = true) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// A page with a folded corner, `fill` inside, a few text lines and `label` across it.
void drawPage(QPainter& p, const QColor& fill, const QColor& ink, const QString& label) {
    // The outline cuts a 6-pixel diagonal off the top-right corner, from (19,1) to (25,7), where
    // the folded triangle is drawn next.
    QPainterPath page;
    page.moveTo(4, 1);
    page.lineTo(19, 1);
    page.lineTo(25, 7);
    page.lineTo(25, 29);
    page.lineTo(4, 29);
    page.closeSubpath();
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1));
    p.setBrush(fill);
    p.drawPath(page);
    p.setBrush(QColor(0xD8, 0xD8, 0xD8));
    p.drawPolygon(QPolygonF({QPointF(19, 1), QPointF(19, 7), QPointF(25, 7)}));
    p.setPen(QPen(QColor(0x80, 0x90, 0xB0), 1));
    // Ruled lines sit at y 19, 22 and 25; the last one stops at x 16 instead of 22.
    for (int y : {19, 22, 25}) p.drawLine(7, y, y == 25 ? 16 : 22, y);
    p.setPen(ink);
    p.setFont(labelFont(9));
    p.drawText(QRect(4, 7, 21, 10), Qt::AlignCenter, label);
}

// A magnifying glass in the lower right corner.
void drawLens(QPainter& p) {
    p.setPen(QPen(QColor(0x5A, 0x3A, 0x1A), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(26, 26), QPointF(30.5, 30.5));
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.6));
    p.setBrush(QColor(0xBF, 0xE3, 0xF5));
    p.drawEllipse(QPointF(22, 22), 5.2, 5.2);
    p.setPen(QPen(kHighlight, 1.2));
    // Angles are in sixteenths of a degree, so this 90-degree arc runs from the top to the left of
    // the glass.
    p.drawArc(QRectF(18.5, 18.5, 5, 5), 90 * 16, 90 * 16);
}

void drawViewer(QPainter& p, const QColor& fill, const QColor& ink, const QString& label) {
    drawPage(p, fill, ink, label);
    drawLens(p);
}

void drawBook(QPainter& p) {
    // Pages seen from the side, then the cover over them.
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    p.setBrush(QColor(0xF4, 0xEE, 0xD8));
    // Coordinates ending in .5 put one-pixel outlines on pixel centres so antialiasing keeps them
    // sharp; this block sits 4 right of and 2 below the cover.
    p.drawRect(QRectF(7.5, 4.5, 21, 25));
    p.setPen(QPen(QColor(0x12, 0x3A, 0x7A), 1));
    p.setBrush(QColor(0x25, 0x5C, 0xB8));
    p.drawRoundedRect(QRectF(3.5, 2.5, 21, 25), 2, 2);
    p.setBrush(QColor(0x12, 0x3A, 0x7A));
    p.drawRect(QRectF(3.5, 2.5, 4, 25));
    p.setPen(kHighlight);
    p.setFont(labelFont(16));
    p.drawText(QRectF(7.5, 3, 17, 24), Qt::AlignCenter, QStringLiteral("?"));
}

void drawInformation(QPainter& p) {
    // The gradient is centred up and left of the disc's centre (16,16), shading from light at the
    // top-left to dark at the rim.
    QRadialGradient shade(QPointF(12, 10), 18);
    shade.setColorAt(0, QColor(0x5C, 0x9C, 0xF0));
    shade.setColorAt(1, QColor(0x16, 0x4C, 0xB0));
    p.setPen(QPen(QColor(0x10, 0x3A, 0x88), 1));
    p.setBrush(shade);
    p.drawEllipse(QRectF(2.5, 2.5, 27, 27));
    p.setPen(Qt::NoPen);
    p.setBrush(kHighlight);
    p.drawEllipse(QPointF(16, 9.5), 2.4, 2.4);
    p.drawRoundedRect(QRectF(13.8, 13.5, 4.4, 12), 1, 1);
}

void drawExit(QPainter& p) {
    // A door standing open and an arrow leaving through it.
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(QColor(0x3A, 0x3A, 0x3A));
    p.drawRect(QRectF(12.5, 2.5, 16, 27));
    p.setBrush(QColor(0xB0, 0x70, 0x30));
    p.drawPolygon(QPolygonF({QPointF(12.5, 2.5), QPointF(21.5, 5.5), QPointF(21.5, 29.5), QPointF(12.5, 29.5)}));
    p.setBrush(QColor(0xF0, 0xD0, 0x40));
    p.drawEllipse(QPointF(19, 17), 1.2, 1.2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC8, 0x20, 0x20));
    p.drawPolygon(QPolygonF({QPointF(1, 14), QPointF(8, 14), QPointF(8, 10), QPointF(14, 16.5), QPointF(8, 23),
                             QPointF(8, 19), QPointF(1, 19)}));
}

}  // namespace

QPixmap toolbarImage(ToolbarImage which) {
    // The drawings use fixed coordinates and are not scaled, so they rely on kToolbarImageSize
    // being 32.
    QImage image = canvas(kToolbarImageSize);
    {
        // The painter lives in its own block so it ends, and stops writing to the image, before
        // finish converts it.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        switch (which) {
            case ToolbarImage::ViewX12:
                drawViewer(p, QColor(0xFF, 0xF6, 0xD0), QColor(0x10, 0x30, 0x90), "X12");
                break;
            case ToolbarImage::ViewHl7:
                drawViewer(p, QColor(0xDD, 0xF4, 0xDD), QColor(0x9A, 0x10, 0x10), "HL7");
                break;
            case ToolbarImage::Documentation:
                drawBook(p);
                break;
            case ToolbarImage::Information:
                drawInformation(p);
                break;
            case ToolbarImage::Exit:
                drawExit(p);
                break;
        }
    }
    return finish(image);
}

QPixmap productPicture(int size) {
    QImage image = canvas(size);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Coordinates below are in a 64 by 64 space; at size 16 the scale is 0.25, so the 44-unit
        // page is 11 pixels wide.
        p.scale(size / 64.0, size / 64.0);
        // A claim page with the health-care cross and the X12 mark.
        p.setPen(QPen(QColor(0x1E, 0x3C, 0x78), 2));
        p.setBrush(QColor(0xE8, 0xF0, 0xFC));
        p.drawRoundedRect(QRectF(8, 3, 44, 56), 4, 4);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xC8, 0x24, 0x24));
        // The two overlapping bars form the cross, a 12 by 30 upright and a 30 by 12 crossbar,
        // both centred at (30,24).
        p.drawRect(QRectF(24, 9, 12, 30));
        p.drawRect(QRectF(15, 18, 30, 12));
        p.setBrush(QColor(0x1E, 0x3C, 0x78));
        p.drawRoundedRect(QRectF(26, 40, 36, 20), 3, 3);
        p.setPen(kHighlight);
        p.setFont(labelFont(15));
        p.drawText(QRectF(26, 40, 36, 20), Qt::AlignCenter, QStringLiteral("X12"));
    }
    return finish(image);
}

QIcon productIcon() {
    QIcon icon;
    // Each size is painted separately rather than scaled from one pixmap, so small icons are drawn
    // at their own resolution.
    for (int size : {16, 24, 32, 48, 64}) icon.addPixmap(productPicture(size));
    return icon;
}

}  // namespace edi::gui
