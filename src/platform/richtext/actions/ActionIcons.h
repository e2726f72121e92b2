#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

namespace richtext {

/// Draws a picture on a 16 x 16 grid: the painter is scaled to the size asked, antialiased, its pen set to the
/// text colour of the icon's mode (greyed when disabled) and no brush.
using IconDrawing = std::function<void(QPainter&)>;

/// The icon theme's picture of `themeName` when the theme has one, else the drawing. The theme is asked each time
/// the icon is painted, so a theme set up after the icon was made still shows. An empty name always draws.
QIcon themedIcon(const QString& themeName, IconDrawing drawing);

/// Small pieces the drawings are made of, all in the 16 x 16 grid.
namespace draw {

/// `count` lines of text, evenly spaced from the top of `box` to its bottom.
void textLines(QPainter& p, const QRectF& box, int count);
/// A table of rows x columns cells filling `box`.
void grid(QPainter& p, const QRectF& box, int rows, int columns);
/// The cell (row, column) of such a table filled with `color`.
void fillCell(QPainter& p, const QRectF& box, int rows, int columns, int row, int column, const QColor& color);
/// Letters fitted into `box`, in the pen's colour.
void letters(QPainter& p, const QRectF& box, const QString& text, bool bold = false);
/// A line from `from` to `to` with an arrow head at `to`.
void arrow(QPainter& p, QPointF from, QPointF to);
/// A cross over `box` in `color` (removal).
void cross(QPainter& p, const QRectF& box, const QColor& color);
/// A plus over `box` in `color` (addition).
void plus(QPainter& p, const QRectF& box, const QColor& color);

/// The pictures of the colour commands: a letter over a bar of `color` (text colour), letters on a field of
/// `color` (text background), lines of a paragraph on a field of `color` (paragraph background).
void textColor(QPainter& p, const QColor& color);
void textBackground(QPainter& p, const QColor& color);
void paragraphBackground(QPainter& p, const QColor& color);
/// The picture of the font commands: a large and a small letter, with the advanced dialog's further settings as
/// three dots under them.
void font(QPainter& p, bool advanced);

/// Colours the drawings share.
inline const QColor kAdd{0x2e, 0x7d, 0x32};
inline const QColor kRemove{0xc6, 0x28, 0x28};
inline const QColor kSelect{0x42, 0x85, 0xf4};

} // namespace draw

} // namespace richtext
