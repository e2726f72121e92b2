/*
 * Paints the program's built-in pictures at run time: tree pictures, toolbar glyphs, a banner
 * gradient and two logos. Each public function makes a QImage, opens a QPainter on it and calls
 * the file-local helpers, which draw in 16-by-16 units unless given a size. treePicture packs a
 * picture kind and its selected variant into one index; glyph places its shapes by fractions of
 * the requested size.
 */
#include "Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace resources {

namespace {

// Transparent premultiplied ARGB, so uncovered pixels stay see-through.
QImage blank(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Smooths the fractional coordinates and curves the helpers use.
void prepare(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
}

/// A folder of the given colour; open folders show their front flap tilted.
void drawFolder(QPainter& p, QColor color, bool open)
{
    // Coordinates ending in .5 centre each 1-pixel outline on a pixel, keeping outlines sharp at
    // 16 by 16.
    const QColor dark = color.darker(160);
    p.setPen(QPen(dark, 1));
    // back with its tab
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(6.5, 3.5);
    back.lineTo(7.5, 5.0);
    back.lineTo(14.5, 5.0);
    back.lineTo(14.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    p.setBrush(color.darker(115));
    p.drawPath(back);
    // Open: a white sheet over the back, then a tilted flap over the sheet, so only the sheet's
    // top from y 6 to 8 shows.
    if (open) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 6.0, 9.0, 5.0));
        QPainterPath flap;
        flap.moveTo(0.5, 8.0);
        flap.lineTo(12.5, 8.0);
        flap.lineTo(15.5, 13.5);
        flap.lineTo(2.5, 13.5);
        flap.closeSubpath();
        QLinearGradient g(0, 8, 0, 14);
        g.setColorAt(0, color.lighter(130));
        g.setColorAt(1, color);
        p.setBrush(g);
        p.drawPath(flap);
    } else {
        QLinearGradient g(0, 6, 0, 14);
        g.setColorAt(0, color.lighter(125));
        g.setColorAt(1, color);
        p.setBrush(g);
        p.drawRect(QRectF(1.5, 6.5, 13.0, 7.0));
    }
}

/// A filing cabinet: the root of a category.
void drawCabinet(QPainter& p, bool open)
{
    // The cabinet colour is fixed; the gradient runs from lighter at the left to the plain body
    // colour at the right.
    const QColor body(70, 110, 170);
    p.setPen(QPen(body.darker(170), 1));
    QLinearGradient g(0, 0, 16, 0);
    g.setColorAt(0, body.lighter(140));
    g.setColorAt(1, body);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(2.5, 1.5, 11.0, 13.0), 1.5, 1.5);
    p.setBrush(body.lighter(170));
    p.drawRect(QRectF(4.0, 3.5, 8.0, 4.0));
    // The closed lower drawer keeps the light brush set for the upper panel.
    if (open) {
        p.setBrush(QColor(250, 230, 140));
        p.drawRect(QRectF(3.0, 8.5, 10.0, 5.0));
        p.setPen(QPen(QColor(200, 160, 40), 1));
        p.drawLine(QPointF(5, 10.5), QPointF(11, 10.5));
    } else {
        p.drawRect(QRectF(4.0, 9.0, 8.0, 4.0));
    }
    // Handles go last in a thicker pen; the open drawer has its line instead of a lower handle.
    p.setPen(QPen(body.darker(200), 1.5));
    p.drawLine(QPointF(7, 5.5), QPointF(9, 5.5));
    if (!open)
        p.drawLine(QPointF(7, 11), QPointF(9, 11));
}

void drawHardDisk(QPainter& p, bool selected)
{
    // selected only lightens the body and the round light, leaving the shape the same.
    const QColor body = selected ? QColor(150, 160, 175) : QColor(120, 128, 140);
    p.setPen(QPen(body.darker(180), 1));
    QLinearGradient g(0, 4, 0, 13);
    g.setColorAt(0, body.lighter(150));
    g.setColorAt(1, body);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1.5, 5.5, 13.0, 6.0), 1.5, 1.5);
    // No outline on the 1.2-radius light; the pen returns for the slot line.
    p.setPen(Qt::NoPen);
    p.setBrush(selected ? QColor(80, 230, 90) : QColor(40, 140, 50));
    p.drawEllipse(QPointF(12, 9.5), 1.2, 1.2);
    p.setPen(QPen(body.darker(150), 1));
    p.drawLine(QPointF(3.5, 9.5), QPointF(8.5, 9.5));
}

void drawDisc(QPainter& p, bool selected)
{
    // The focal point (5, 5) puts the highlight up-left of the centre (8, 8).
    QRadialGradient g(QPointF(8, 8), 7.5, QPointF(5, 5));
    g.setColorAt(0, Qt::white);
    g.setColorAt(0.6, selected ? QColor(190, 220, 255) : QColor(200, 200, 215));
    g.setColorAt(1, selected ? QColor(120, 170, 240) : QColor(150, 150, 170));
    p.setPen(QPen(QColor(90, 90, 110), 1));
    p.setBrush(g);
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 8), 1.8, 1.8);
}

void drawScanMark(QPainter& p, bool selected)
{
    // a small disk in the lower right corner: the folder was read from a disk
    p.setPen(QPen(QColor(40, 40, 60), 1));
    // Drawn after the folder so it covers its corner; radius 3.5 around (12, 12) reaches 15.5,
    // inside the 16-pixel image.
    p.setBrush(selected ? QColor(120, 200, 255) : QColor(60, 120, 200));
    p.drawEllipse(QPointF(12, 12), 3.5, 3.5);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12, 12), 1.0, 1.0);
}

void drawArrow(QPainter& p, int size, bool right, bool bar)
{
    // For size 16 a right arrow spans x 4.8 to 12 and y 3.2 to 12.8, with its bar at x 12.8, 1.28
    // wide; a left arrow's bar sits at x 2.08, before its tip at 4.
    const qreal s = size;
    QPainterPath tri;
    if (right) {
        tri.moveTo(s * 0.3, s * 0.2);
        tri.lineTo(s * 0.75, s * 0.5);
        tri.lineTo(s * 0.3, s * 0.8);
    } else {
        tri.moveTo(s * 0.7, s * 0.2);
        tri.lineTo(s * 0.25, s * 0.5);
        tri.lineTo(s * 0.7, s * 0.8);
    }
    tri.closeSubpath();
    p.setPen(QPen(QColor(20, 60, 120), 1));
    p.setBrush(QColor(60, 120, 200));
    p.drawPath(tri);
    if (bar) {
        qreal x = right ? s * 0.8 : s * 0.13;
        p.drawRect(QRectF(x, s * 0.2, s * 0.08, s * 0.6));
    }
}

} // namespace

QImage treePicture(int index)
{
    // Out-of-range indices give a null QImage, not a blank one.
    if (index < 0 || index >= kTreePictureCount)
        return QImage();
    QImage image = blank(QSize(16, 16));
    QPainter p(&image);
    prepare(p);
    // Each kind takes two indices, the odd one selected, which the cabinet and folders draw open:
    // index 5 gives 5 / 2 = 2, the second folder colour, and 5 % 2 = 1, open.
    const bool selected = index % 2 == 1;
    switch (index / 2) {
    case 0:
        drawCabinet(p, selected);
        break;
    case 1:
        drawFolder(p, QColor(240, 200, 70), selected);
        break;
    case 2:
        drawFolder(p, QColor(110, 190, 90), selected);
        break;
    case 3:
        drawFolder(p, QColor(100, 150, 230), selected);
        break;
    case 4:
        drawFolder(p, QColor(220, 90, 80), selected);
        break;
    case 5:
        drawHardDisk(p, selected);
        break;
    case 6:
        drawDisc(p, selected);
        break;
    case 7:
        drawFolder(p, QColor(230, 180, 90), selected);
        drawScanMark(p, selected);
        break;
    }
    return image;
}

QImage bannerPicture(QSize size, QColor from, QColor to)
{
    // A left-to-right gradient fills the whole image, then a vertical sheen lightens the top and
    // darkens the bottom over it.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    p.fillRect(image.rect(), g);
    QLinearGradient sheen(0, 0, 0, size.height());
    sheen.setColorAt(0, QColor(255, 255, 255, 70));
    sheen.setColorAt(0.5, QColor(255, 255, 255, 0));
    sheen.setColorAt(1, QColor(0, 0, 0, 40));
    p.fillRect(image.rect(), sheen);
    return image;
}

QImage glyph(Glyph which, int size)
{
    // Shapes scale with size; the 1-wide outline pens stay one pixel.
    QImage image = blank(QSize(size, size));
    QPainter p(&image);
    prepare(p);
    const qreal s = size;
    switch (which) {
    case Glyph::Database: {
        p.setPen(QPen(QColor(30, 60, 110), 1));
        QLinearGradient g(0, 0, s, 0);
        g.setColorAt(0, QColor(120, 170, 230));
        g.setColorAt(1, QColor(50, 90, 160));
        p.setBrush(g);
        QRectF body(s * 0.18, s * 0.2, s * 0.64, s * 0.62);
        p.drawRect(body);
        // Ellipses on the body's lower and upper edges make the rectangle a cylinder.
        p.drawEllipse(QRectF(body.left(), body.bottom() - s * 0.1, body.width(), s * 0.2));
        p.setBrush(QColor(170, 200, 240));
        p.drawEllipse(QRectF(body.left(), body.top() - s * 0.1, body.width(), s * 0.2));
        break;
    }
    case Glyph::Search:
        p.setPen(QPen(QColor(40, 40, 40), s * 0.12));
        p.setBrush(QColor(200, 230, 255, 180));
        p.drawEllipse(QPointF(s * 0.42, s * 0.42), s * 0.27, s * 0.27);
        p.setPen(QPen(QColor(120, 80, 30), s * 0.16, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.62, s * 0.62), QPointF(s * 0.88, s * 0.88));
        break;
    case Glyph::Setup: {
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(QColor(150, 150, 160));
        QPainterPath gear;
        const int teeth = 8;
        // Sixteen points pi / 8 apart alternate radius 0.45 s and 0.33 s, giving eight teeth; at
        // size 16 that is 7.2 and 5.28 around (8, 8).
        for (int i = 0; i < teeth * 2; ++i) {
            qreal angle = i * std::numbers::pi / teeth;
            qreal r = (i % 2 == 0) ? s * 0.45 : s * 0.33;
            QPointF pt(s / 2 + r * std::cos(angle), s / 2 + r * std::sin(angle));
            if (i == 0)
                gear.moveTo(pt);
            else
                gear.lineTo(pt);
        }
        gear.closeSubpath();
        gear.addEllipse(QPointF(s / 2, s / 2), s * 0.13, s * 0.13);
        // OddEvenFill turns the centre circle in the same path into a hole.
        gear.setFillRule(Qt::OddEvenFill);
        p.drawPath(gear);
        break;
    }
    case Glyph::About:
        p.setPen(QPen(QColor(20, 60, 140), 1));
        p.setBrush(QColor(60, 120, 210));
        p.drawEllipse(QPointF(s / 2, s / 2), s * 0.44, s * 0.44);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(s / 2, s * 0.3), s * 0.08, s * 0.08);
        p.drawRect(QRectF(s * 0.43, s * 0.43, s * 0.14, s * 0.35));
        break;
    case Glyph::Insert:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 150, 60));
        p.drawRect(QRectF(s * 0.42, s * 0.15, s * 0.16, s * 0.7));
        p.drawRect(QRectF(s * 0.15, s * 0.42, s * 0.7, s * 0.16));
        break;
    case Glyph::Delete:
        p.setPen(QPen(QColor(200, 40, 40), s * 0.16, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.22, s * 0.22), QPointF(s * 0.78, s * 0.78));
        p.drawLine(QPointF(s * 0.78, s * 0.22), QPointF(s * 0.22, s * 0.78));
        break;
    case Glyph::Save:
        p.setPen(QPen(QColor(20, 40, 90), 1));
        p.setBrush(QColor(50, 80, 160));
        p.drawRect(QRectF(s * 0.12, s * 0.12, s * 0.76, s * 0.76));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(s * 0.25, s * 0.12, s * 0.5, s * 0.3));
        p.setBrush(QColor(200, 200, 210));
        p.drawRect(QRectF(s * 0.3, s * 0.58, s * 0.4, s * 0.3));
        break;
    // First and Last add the bar; Prior and Next are bare arrows.
    case Glyph::First:
        drawArrow(p, size, false, true);
        break;
    case Glyph::Prior:
        drawArrow(p, size, false, false);
        break;
    case Glyph::Next:
        drawArrow(p, size, true, false);
        break;
    case Glyph::Last:
        drawArrow(p, size, true, true);
        break;
    case Glyph::Scan:
        // Scaling by s / 16 fits the 16-unit drawing to any size: at 32 each unit, pen widths
        // included, becomes 2 pixels.
        p.scale(s / 16.0, s / 16.0);
        drawHardDisk(p, false);
        p.setPen(QPen(QColor(200, 120, 20), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 1), QPointF(8, 5));
        p.drawLine(QPointF(6, 3), QPointF(8, 5));
        p.drawLine(QPointF(10, 3), QPointF(8, 5));
        break;
    case Glyph::Records:
        p.setPen(QPen(QColor(90, 90, 90), 1));
        // Painted back (i = 2) to front (i = 0) so nearer cards cover farther ones; each step
        // forward moves 0.08 s left and 0.09 s down and adds 25 per channel, from (205, 200, 170)
        // to (255, 250, 220).
        for (int i = 2; i >= 0; --i) {
            p.setBrush(QColor(255 - i * 25, 250 - i * 25, 220 - i * 25));
            p.drawRect(QRectF(s * (0.12 + i * 0.08), s * (0.3 - i * 0.09), s * 0.6, s * 0.55));
        }
        break;
    }
    return image;
}

QImage makerLogo()
{
    // Shield sides are mirrored cubic curves meeting at (32, 61), outlined 2.5 wide over a
    // vertical gradient.
    QImage image = blank(QSize(64, 64));
    QPainter p(&image);
    prepare(p);
    QPainterPath shield;
    shield.moveTo(32, 3);
    shield.lineTo(58, 11);
    shield.cubicTo(58, 38, 46, 52, 32, 61);
    shield.cubicTo(18, 52, 6, 38, 6, 11);
    shield.closeSubpath();
    QLinearGradient g(0, 0, 0, 64);
    g.setColorAt(0, QColor(40, 70, 140));
    g.setColorAt(1, QColor(10, 25, 70));
    p.setPen(QPen(QColor(200, 170, 60), 2.5));
    p.setBrush(g);
    p.drawPath(shield);
    // the H of the maker's name
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 200, 80));
    // Uprights 6 wide from y 16 to 46, joined by a crossbar at x 26 to 38, y 28 to 34.
    p.drawRect(QRectF(20, 16, 6, 30));
    p.drawRect(QRectF(38, 16, 6, 30));
    p.drawRect(QRectF(26, 28, 12, 6));
    return image;
}

QImage poweredByPicture()
{
    QImage image = blank(QSize(96, 64));
    QPainter p(&image);
    prepare(p);
    // a flame rising from a small bowl
    QPainterPath flame;
    // Four cubic curves start and end at the tip (48, 4); the fire gradient runs from the tip down
    // to y 52.
    flame.moveTo(48, 4);
    flame.cubicTo(62, 20, 70, 32, 62, 46);
    flame.cubicTo(58, 54, 38, 54, 34, 46);
    flame.cubicTo(28, 34, 38, 26, 40, 16);
    flame.cubicTo(44, 24, 46, 26, 48, 4);
    QLinearGradient fire(0, 4, 0, 52);
    fire.setColorAt(0, QColor(255, 230, 90));
    fire.setColorAt(0.6, QColor(250, 140, 30));
    fire.setColorAt(1, QColor(200, 50, 20));
    p.setPen(QPen(QColor(150, 40, 10), 1));
    p.setBrush(fire);
    p.drawPath(flame);
    // The bowl, painted last, overlaps the flame's lower end.
    p.setBrush(QColor(70, 70, 80));
    p.drawRoundedRect(QRectF(26, 50, 44, 9), 3, 3);
    return image;
}

} // namespace resources
