#pragma once

#include "platform/richtext/dialogs/RichDialogs.h"

#include <QTextCursor>
#include <QTextTableFormat>

class QTextTable;
class QTextTableCell;

namespace richtext::tables {

/// The cells a cursor covers: the selected cell block, or the cell at the caret (with its spans).
struct CellRange
{
    QTextTable* table = nullptr;
    int row = 0;
    int column = 0;
    int rows = 1;
    int columns = 1;

    int count() const { return rows * columns; }
};
CellRange cellRange(const QTextCursor& cursor);

/// The table format of new tables: the values' width, alignment, border and spacing, solid borders, collapsed
/// borders when cells are not spaced (so that each cell's own borders show).
void applyValues(QTextTableFormat& format, const TableValues& values);
/// What the dialogs show of a table's format.
TableValues valuesOf(const QTextTableFormat& format);

/// The sides of a cell.
enum Side
{
    Left,
    Top,
    Right,
    Bottom
};

/// Whether a side of a cell shows a line: its own border, the table's grid, or the facing side of the cell beside
/// it.
bool sideShown(QTextTable* table, const QTextTableCell& cell, Side side);
/// Shows or hides a side of every cell of the range that lies on that side of the range. Hiding also hides the
/// facing side of the cells outside, so that the line goes.
void setOuterSide(const CellRange& range, Side side, bool shown);
/// Shows or hides every side of every cell of the range.
void setAllSides(const CellRange& range, bool shown);

/// Gives every cell of the range a vertical alignment; AlignNormal for the table's default.
void setVerticalAlignment(const CellRange& range, QTextCharFormat::VerticalAlignment alignment);

/// Splits the cell at (row, column) into rows x columns cells. A cell that spans fewer rows or columns than asked
/// gets new ones: rows and columns are inserted and the other cells of the table widened to cover them.
void splitCell(QTextTable* table, int row, int column, int rows, int columns);

/// Calls `visit` once for every cell of the range (a spanned cell once, at its first row and column).
void forEachCell(const CellRange& range, const std::function<void(QTextTableCell&)>& visit);

/// Selects cells rows [row, row + rows) x columns [column, column + columns) with the cursor.
void selectCells(QTextCursor& cursor, QTextTable* table, int row, int column, int rows, int columns);

} // namespace richtext::tables
