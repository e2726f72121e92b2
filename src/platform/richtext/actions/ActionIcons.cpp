/*
 * Builds icons that show the icon theme's picture when it has one and otherwise run a drawing
 * function on a 16 x 16 grid, and provides the small drawing pieces those functions combine.
 * themedIcon wraps a theme name and a drawing in an icon engine, and Qt calls its paint or pixmap
 * whenever the icon is shown. pixmap renders through paint onto a transparent image. paint scales
 * and sets up the painter before handing it to the drawing, so the draw helpers work in grid units
 * and restore any pen or font they change.
 */
#include "platform/richtext/actions/ActionIcons.h"

#include "platform/ui/HandlerGuard.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

namespace richtext {

namespace {

// Holds a theme name and a drawing, and copies both when Qt clones the icon.
class DrawnIconEngine : public QIconEngine
{
public:
    DrawnIconEngine(QString themeName, IconDrawing drawing)
        : m_themeName(std::move(themeName)), m_drawing(std::move(drawing))
    {}

    // The theme is checked on every paint, so a theme installed after construction takes over.
    // Exceptions are caught and reported later, so none leaves Qt's painting call.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    try {
        if (!m_themeName.isEmpty() && QIcon::hasThemeIcon(m_themeName)) {
            QIcon::fromTheme(m_themeName).paint(painter, rect, Qt::AlignCenter, mode, state);
            return;
        }
        // Only the Disabled mode uses the disabled colour group; Normal, Active and Selected all
        // take the Active group's WindowText.
        const QPalette palette = QApplication::palette();
        const QColor ink =
            palette.color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active, QPalette::WindowText);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The grid is centred in the largest square that fits. For a 40 x 24 rect at (0, 0), side
        // is 24: the painter moves right by 8 and scales by 1.5, so grid unit 16 lands on pixel
        // 24.
        const qreal side = std::min(rect.width(), rect.height());
        painter->translate(rect.x() + (rect.width() - side) / 2.0, rect.y() + (rect.height() - side) / 2.0);
        painter->scale(side / 16.0, side / 16.0);
        painter->setPen(QPen(ink, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        // Halving the opacity greys the picture further on top of the disabled colour.
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.5);
        m_drawing(*painter);
        // Restoring undoes the translation, scale, pen and opacity, so the caller's painter is
        // left as it was.
        painter->restore();
    } catch (...) {
        ui::reportCaught(ui::Report::Later);
    }

    // The transparent fill lets areas the drawing leaves untouched show through. A failure gives a
    // null pixmap.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    try {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    } catch (...) {
        ui::reportCaught(ui::Report::Later);
        return {};
    }

    // The drawing scales to any size, so these are common sizes rather than limits.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(16, 16), QSize(22, 22), QSize(24, 24), QSize(32, 32), QSize(48, 48)};
    }

    bool isNull() override { return false; }
    QIconEngine* clone() const override { return new DrawnIconEngine(m_themeName, m_drawing); }
    QString key() const override { return QStringLiteral("richtext-drawn"); }

private:
    QString m_themeName;
    IconDrawing m_drawing;
};

} // namespace

// QIcon takes ownership of the engine.
QIcon themedIcon(const QString& themeName, IconDrawing drawing)
{
    return QIcon(new DrawnIconEngine(themeName, std::move(drawing)));
}

namespace draw {

void textLines(QPainter& p, const QRectF& box, int count)
{
    // The first line sits at the top and the last at the bottom. For three lines over height 6,
    // step is 3, giving lines at top, top + 3 and top + 6. One line sits at the top, and zero
    // draws nothing.
    const qreal step = count > 1 ? box.height() / (count - 1) : 0;
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(box.left(), box.top() + i * step), QPointF(box.right(), box.top() + i * step));
}

void grid(QPainter& p, const QRectF& box, int rows, int columns)
{
    p.drawRect(box);
    // The outline comes from drawRect, so only inner lines are drawn. For 3 rows over height 9,
    // these are at top + 3 and top + 6.
    for (int r = 1; r < rows; ++r) {
        const qreal y = box.top() + box.height() * r / rows;
        p.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
    }
    for (int c = 1; c < columns; ++c) {
        const qreal x = box.left() + box.width() * c / columns;
        p.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
    }
}

void fillCell(QPainter& p, const QRectF& box, int rows, int columns, int row, int column, const QColor& color)
{
    // For cell (1, 2) of a 3 x 4 table on a 12 x 9 box, w is 3 and h is 3, so the filled rect
    // starts at left + 6, top + 3.
    const qreal w = box.width() / columns;
    const qreal h = box.height() / rows;
    p.fillRect(QRectF(box.left() + column * w, box.top() + row * h, w, h), color);
}

void letters(QPainter& p, const QRectF& box, const QString& text, bool bold)
{
    // The pixel size follows the box height, and is at least 1 so a tiny box still gives a usable
    // font.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(qMax(1, qRound(box.height())));
    font.setBold(bold);
    p.save();
    p.setFont(font);
    // Measured in a large rect so the natural width of the text is not clipped.
    const QRectF needed = p.boundingRect(QRectF(0, 0, 1000, 1000), Qt::AlignLeft | Qt::AlignTop, text);
    if (needed.width() > box.width() && needed.width() > 0) {
        // Narrower, not smaller: the letters keep the height of the box.
        p.translate(box.left(), 0);
        // Only x is scaled. For text 15 units wide in a box 10 wide, x shrinks by 2/3. Drawing
        // from x 0 after translating by box.left keeps the left edge on the box.
        p.scale(box.width() / needed.width(), 1.0);
        p.drawText(QRectF(0, box.top(), needed.width(), box.height()), Qt::AlignCenter, text);
    } else {
        p.drawText(box, Qt::AlignCenter, text);
    }
    p.restore();
}

void arrow(QPainter& p, QPointF from, QPointF to)
{
    // The head is built from `to` back toward `from`. setLength keeps the start at `to`, and
    // turning by 35 degrees either way gives two 3-unit strokes either side of the shaft.
    p.drawLine(from, to);
    const QLineF line(to, from);
    QLineF side = line;
    side.setLength(3.0);
    side.setAngle(line.angle() + 35);
    p.drawLine(side);
    side.setAngle(line.angle() - 35);
    p.drawLine(side);
}

void cross(QPainter& p, const QRectF& box, const QColor& color)
{
    p.save();
    // Wider than the 1.0 pen paint sets, so the mark stands out over other strokes.
    p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(box.topLeft(), box.bottomRight());
    p.drawLine(box.topRight(), box.bottomLeft());
    p.restore();
}

void plus(QPainter& p, const QRectF& box, const QColor& color)
{
    p.save();
    p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.bottom()));
    p.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
    p.restore();
}

void textColor(QPainter& p, const QColor& color)
{
    // The letter fills the upper part of the grid and the colour bar runs from y 12 to 15.5 under
    // it.
    letters(p, QRectF(2, 0.5, 12, 11), QStringLiteral("A"), true);
    p.fillRect(QRectF(1.5, 12, 13, 3.5), color);
}

void textBackground(QPainter& p, const QColor& color)
{
    p.fillRect(QRectF(0.5, 2.5, 15, 11), color);
    letters(p, QRectF(1.5, 3.5, 13, 9), QStringLiteral("ab"), true);
}

void font(QPainter& p, bool advanced)
{
    // The advanced picture uses shorter letters to leave row 14 free for the dots.
    letters(p, QRectF(0.5, 0.5, 10, advanced ? 11 : 14), QStringLiteral("A"), true);
    letters(p, QRectF(9, advanced ? 4.5 : 6, 6.5, advanced ? 7 : 9), QStringLiteral("a"));
    if (!advanced)
        return;
    p.save();
    // With round caps and width 1.8, each drawPoint gives a round dot in the pen's current colour.
    p.setPen(QPen(p.pen().color(), 1.8, Qt::SolidLine, Qt::RoundCap));
    for (const qreal x : {4.0, 8.0, 12.0})
        p.drawPoint(QPointF(x, 14));
    p.restore();
}

void paragraphBackground(QPainter& p, const QColor& color)
{
    // The field covers the whole grid, and the shorter last line reads as the end of a paragraph.
    p.fillRect(QRectF(0.5, 0.5, 15, 15), color);
    textLines(p, QRectF(3, 3.5, 10, 6), 3);
    p.drawLine(QPointF(3, 12.5), QPointF(9, 12.5));
}

} // namespace draw

} // namespace richtext
