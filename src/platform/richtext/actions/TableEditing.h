#pragma once

#include "platform/richtext/model/DocumentModel.h"

#include <QSize>
#include <QTextCursor>

#include <functional>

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

/// Calls `visit` once for every cell of the range (a spanned cell once, at its first row and column).
void forEachCell(const CellRange& range, const std::function<void(QTextTableCell&)>& visit);
/// Selects cells rows [row, row + rows) x columns [column, column + columns) with the cursor.
void selectCells(QTextCursor& cursor, QTextTable* table, int row, int column, int rows, int columns);

/// The properties of a cell, and of its table.
TableInfo tableInfo(QTextTable* table);
CellInfo cellInfo(QTextTable* table, const QTextTableCell& cell);
/// Gives a cell new properties (its spans stay).
void setCellInfo(QTextTableCell& cell, const CellInfo& info);

/// Inserts a table at the cursor: its cells framed by lines of one pixel when the table has a border, padded as
/// the table says, their paragraphs in the formats given.
QTextTable* insertTable(QTextCursor& cursor, int rows, int columns, const TableInfo& table,
                        const QTextBlockFormat& paragraph, const QTextCharFormat& text);
/// Gives a table new properties; its cells take the new padding, and a border turned on or off their lines.
void setTableInfo(QTextTable* table, const TableInfo& info);

/// Whether a side of a cell shows a line: its own border or the facing side of a cell beside it.
bool sideShown(QTextTable* table, const QTextTableCell& cell, BorderSide side);
/// Shows or hides a side of every cell of the range that lies on that side of the range. Hiding also hides the
/// facing side of the cells outside, so that the line goes.
void setOuterSide(const CellRange& range, BorderSide side, bool shown);
/// Shows or hides every side of every cell of the range.
void setAllSides(const CellRange& range, bool shown);

/// Gives every cell of the range a vertical alignment of its contents.
void setVerticalAlignment(const CellRange& range, CellVAlign alignment);

/// Splits the cell at (row, column) into rows x columns cells. A cell that spans fewer rows or columns than asked
/// gets new ones: rows and columns are inserted and the other cells of the table widened to cover them.
void splitCell(QTextTable* table, int row, int column, int rows, int columns);
/// Splits every cell of the range so.
void splitCells(const CellRange& range, int rows, int columns);
/// The rows (height) and columns (width) the range's table would have after splitCells, counted from its cells' places
/// and spans: exact up to the limits on tables, and beyond them once past them. The table is not changed.
QSize sizeAfterSplit(const CellRange& range, int rows, int columns);

} // namespace richtext::tables
