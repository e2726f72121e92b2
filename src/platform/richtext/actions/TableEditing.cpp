/*
 * Edits Qt rich-text tables: it finds the cells a cursor covers, reads and writes table and cell
 * properties through TableInfo and CellInfo, shows or hides the sides of cells, sets vertical
 * alignment and splits cells into grids. Each cell stores its own border sides. A line between two
 * cells counts as shown when either cell draws it, so hiding a line clears it on both. Splitting
 * inserts rows and columns, widens the other cells over them, then merges the cell back into the
 * parts asked; sizeAfterSplit replays that growth on numbers alone. Functions taking a CellRange
 * dereference its table, so it must not be null.
 */
#include "platform/richtext/actions/TableEditing.h"

#include "platform/richtext/model/DocumentLimits.h"

#include <QTextDocument>
#include <QTextTable>

#include <climits>
#include <set>

namespace richtext::tables {

namespace {

BorderSide opposite(BorderSide side)
{
    // Any value other than left, right or top, bsBottom included, maps to bsTop.
    switch (side) {
    case bsLeft:
        return bsRight;
    case bsRight:
        return bsLeft;
    case bsTop:
        return bsBottom;
    default:
        return bsTop;
    }
}

bool ownSide(const CellInfo& c, BorderSide side)
{
    // A side listed in the mask draws nothing while the width is zero, so both must hold.
    return (c.BorderSides & side) != 0 && c.BorderWidth > 0;
}

/// The cells beside a side of a cell (more than one where spans differ).
std::vector<QTextTableCell> neighbours(QTextTable* table, const QTextTableCell& cell, BorderSide side)
{
    std::vector<QTextTableCell> result;
    // Places outside the grid are skipped, and duplicates are dropped: a neighbour spanning rows
    // 1–2 beside a cell spanning the same rows is found at both places but kept once.
    auto add = [&](int row, int column) {
        if (row < 0 || column < 0 || row >= table->rows() || column >= table->columns())
            return;
        const QTextTableCell n = table->cellAt(row, column);
        if (std::find(result.begin(), result.end(), n) == result.end())
            result.push_back(n);
    };
    if (side == bsLeft || side == bsRight) {
        // Left looks at the column before the cell; right looks at the first column past its span.
        const int column = side == bsLeft ? cell.column() - 1 : cell.column() + cell.columnSpan();
        for (int r = cell.row(); r < cell.row() + cell.rowSpan(); ++r)
            add(r, column);
    } else {
        const int row = side == bsTop ? cell.row() - 1 : cell.row() + cell.rowSpan();
        for (int c = cell.column(); c < cell.column() + cell.columnSpan(); ++c)
            add(row, c);
    }
    return result;
}

/// Shows or hides one side of a cell; a cell that showed no line yet takes the table's colour.
void setSide(QTextTable* table, QTextTableCell& cell, BorderSide side, bool shown)
{
    CellInfo c = cellInfo(table, cell);
    // A cell that drew no line may have width 0, so showing a side gives it width 1 and the
    // table's colour. A cell already drawing a line keeps its own width and colour.
    if (shown && (c.BorderSides == 0 || c.BorderWidth <= 0)) {
        const TableInfo t = tableInfo(table);
        c.BorderWidth = 1;
        c.BorderColor = t.BorderColor;
    }
    c.BorderSides = shown ? (c.BorderSides | side) : (c.BorderSides & ~side);
    setCellInfo(cell, c);
}

/// Qt draws the cells' own lines only where borders collapse, which a table with spaced cells gives up.
void collapseBorders(QTextTable* table)
{
    TableInfo t = tableInfo(table);
    // Zero spacing means the borders already collapse, and the format is left untouched.
    if (t.CellSpacing == 0)
        return;
    t.CellSpacing = 0;
    QTextTableFormat format = toTableFormat(t);
    table->setFormat(format);
    // Column widths are applied again on top of the format just set.
    applyColumnWidths(table);
}

/// Sizes of `total` split into `parts` nearly equal parts, the larger first.
std::vector<int> shares(int total, int parts)
{
    // parts must be positive. For example, shares(5, 3) starts as {1,1,1}; 5 % 3 = 2, so the first
    // two grow, giving {2,2,1}.
    std::vector<int> result(static_cast<std::size_t>(parts), total / parts);
    for (int i = 0; i < total % parts; ++i)
        ++result[static_cast<std::size_t>(i)];
    return result;
}

} // namespace

CellRange cellRange(const QTextCursor& cursor)
{
    CellRange range;
    range.table = cursor.currentTable();
    if (!range.table)
        return range;
    int row = -1, rows = 0, column = -1, columns = 0;
    // With no cell selection the row stays -1, and the cell at the caret is used instead.
    cursor.selectedTableCells(&row, &rows, &column, &columns);
    if (row >= 0 && rows > 0 && columns > 0) {
        range.row = row;
        range.rows = rows;
        range.column = column;
        range.columns = columns;
        return range;
    }
    const QTextTableCell cell = range.table->cellAt(cursor);
    if (!cell.isValid()) {
        // The cursor is in a table but not in a valid cell, so a null table signals "no range", as
        // it does outside any table.
        range.table = nullptr;
        return range;
    }
    range.row = cell.row();
    range.column = cell.column();
    range.rows = cell.rowSpan();
    range.columns = cell.columnSpan();
    return range;
}

void forEachCell(const CellRange& range, const std::function<void(QTextTableCell&)>& visit)
{
    // cellAt returns the same spanned cell at each place it covers; its first position identifies
    // it, so it is visited once, at the first place the row-major scan reaches.
    std::set<int> seen;
    for (int r = range.row; r < range.row + range.rows; ++r)
        for (int c = range.column; c < range.column + range.columns; ++c) {
            QTextTableCell cell = range.table->cellAt(r, c);
            if (cell.isValid() && seen.insert(cell.firstPosition()).second)
                visit(cell);
        }
}

void selectCells(QTextCursor& cursor, QTextTable* table, int row, int column, int rows, int columns)
{
    const QTextTableCell first = table->cellAt(row, column);
    const QTextTableCell last = table->cellAt(row + rows - 1, column + columns - 1);
    // A cursor inside one cell selects text, not the cell, so it spans the cell's text from first
    // to last position.
    if (first == last) {
        // One cell: its text.
        cursor.setPosition(first.firstPosition());
        cursor.setPosition(first.lastPosition(), QTextCursor::KeepAnchor);
        return;
    }
    cursor.setPosition(first.firstPosition());
    // From the first cell's start to the last cell's start, the selection crosses cells, and Qt
    // reads it as the rectangle of cells between them.
    cursor.setPosition(last.firstPosition(), QTextCursor::KeepAnchor);
}

TableInfo tableInfo(QTextTable* table)
{
    return tableInfoOf(table->format());
}

CellInfo cellInfo(QTextTable* table, const QTextTableCell& cell)
{
    // The table's properties go in with the cell format, so cellInfoOf can fill in what the cell
    // itself does not set.
    return cellInfoOf(cell.format().toTableCellFormat(), tableInfo(table));
}

void setCellInfo(QTextTableCell& cell, const CellInfo& info)
{
    cell.setFormat(toCellFormat(info));
}

QTextTable* insertTable(QTextCursor& cursor, int rows, int columns, const TableInfo& info,
                        const QTextBlockFormat& paragraph, const QTextCharFormat& text)
{
    // At least one row and one column are created, even for zero or negative counts.
    QTextTable* table = cursor.insertTable(std::max(1, rows), std::max(1, columns), toTableFormat(info));
    CellInfo cell;
    // Width is 1 even in a borderless table, so a side shown later already has a line width.
    cell.BorderSides = info.BorderWidth > 0 ? bsAll : 0;
    cell.BorderWidth = 1;
    cell.BorderColor = info.BorderColor;
    cell.Padding = info.CellPadding;
    for (int r = 0; r < table->rows(); ++r)
        for (int c = 0; c < table->columns(); ++c) {
            // In a new table each grid place is its own cell. The paragraph and text formats go on
            // each cell's first block.
            QTextTableCell place = table->cellAt(r, c);
            setCellInfo(place, cell);
            QTextCursor inside = place.firstCursorPosition();
            inside.setBlockFormat(paragraph);
            inside.setBlockCharFormat(text);
        }
    return table;
}

void setTableInfo(QTextTable* table, const TableInfo& info)
{
    // Read before the format is replaced: the cells are read against the old table defaults, and
    // the old border is compared below.
    const TableInfo before = tableInfo(table);
    table->setFormat(toTableFormat(info));
    applyColumnWidths(table);
    const bool framed = info.BorderWidth > 0;
    // Cell sides are rewritten only when the border turns on or off or its colour changes. A
    // padding-only change keeps sides set by hand on single cells.
    const bool lines = framed != (before.BorderWidth > 0) || info.BorderColor != before.BorderColor;
    forEachCell({table, 0, 0, table->rows(), table->columns()}, [&](QTextTableCell& cell) {
        CellInfo c = cellInfoOf(cell.format().toTableCellFormat(), before);
        c.Padding = info.CellPadding;
        if (lines) {
            c.BorderSides = framed ? bsAll : 0;
            c.BorderWidth = std::max(1, c.BorderWidth);
            c.BorderColor = info.BorderColor;
        }
        setCellInfo(cell, c);
    });
}

bool sideShown(QTextTable* table, const QTextTableCell& cell, BorderSide side)
{
    // A side counts as shown if the cell draws it, or if any neighbour across that side draws its
    // facing side.
    if (ownSide(cellInfo(table, cell), side))
        return true;
    for (const QTextTableCell& n : neighbours(table, cell, side))
        if (ownSide(cellInfo(table, n), opposite(side)))
            return true;
    return false;
}

void setOuterSide(const CellRange& range, BorderSide side, bool shown)
{
    QTextTable* table = range.table;
    // Cell lines are drawn only with collapsed borders, so the table is collapsed before any side
    // changes.
    collapseBorders(table);
    forEachCell(range, [&](QTextTableCell& cell) {
        // Right and bottom use >= because a spanned cell can reach past the range's last column or
        // row.
        const bool outer = side == bsLeft    ? cell.column() == range.column
                           : side == bsRight ? cell.column() + cell.columnSpan() >= range.column + range.columns
                           : side == bsTop   ? cell.row() == range.row
                                             : cell.row() + cell.rowSpan() >= range.row + range.rows;
        if (!outer)
            return;
        setSide(table, cell, side, shown);
        // Showing touches only the cell. Hiding also clears the neighbours' facing sides, since
        // sideShown would still find the line there.
        if (!shown)
            for (QTextTableCell n : neighbours(table, cell, side))
                setSide(table, n, opposite(side), false);
    });
}

void setAllSides(const CellRange& range, bool shown)
{
    // Outer sides go first, which collapses borders and, when hiding, clears the cells outside.
    // The loop below then sets every inner side.
    for (BorderSide side : {bsLeft, bsTop, bsRight, bsBottom})
        setOuterSide(range, side, shown);
    forEachCell(range, [&](QTextTableCell& cell) {
        for (BorderSide side : {bsLeft, bsTop, bsRight, bsBottom})
            setSide(range.table, cell, side, shown);
    });
}

void setVerticalAlignment(const CellRange& range, CellVAlign alignment)
{
    forEachCell(range, [&](QTextTableCell& cell) {
        CellInfo c = cellInfo(range.table, cell);
        c.VAlign = alignment;
        setCellInfo(cell, c);
    });
}

void splitCell(QTextTable* table, int row, int column, int rows, int columns)
{
    QTextTableCell cell = table->cellAt(row, column);
    if (!cell.isValid() || rows < 1 || columns < 1)
        return;
    // The caller's place may lie inside a span, so the cell's top-left and spans are used from
    // here on.
    row = cell.row();
    column = cell.column();
    int rowSpan = cell.rowSpan();
    int columnSpan = cell.columnSpan();

    if (columns > columnSpan) {
        // New columns right of the cell; in every other row the cell left of them is widened over them.
        const int added = columns - columnSpan;
        const int at = column + columnSpan;
        table->insertColumns(at, added);
        // The cell's own rows are skipped. Each step advances by the left cell's row span, so a
        // cell covering several rows is widened once. A cell that already reaches to at + added is
        // left as it is.
        for (int r = 0; r < table->rows();) {
            if (r >= row && r < row + rowSpan) {
                r = row + rowSpan;
                continue;
            }
            const QTextTableCell left = table->cellAt(r, at - 1);
            if (left.column() + left.columnSpan() < at + added)
                table->mergeCells(left.row(), left.column(), left.rowSpan(), at + added - left.column());
            r = left.row() + left.rowSpan();
        }
        columnSpan = columns;
    }
    if (rows > rowSpan) {
        const int added = rows - rowSpan;
        const int at = row + rowSpan;
        table->insertRows(at, added);
        // The same as for columns: cells above the new rows are stretched down over them, except
        // in the cell's own columns.
        for (int c = 0; c < table->columns();) {
            if (c >= column && c < column + columnSpan) {
                c = column + columnSpan;
                continue;
            }
            const QTextTableCell above = table->cellAt(at - 1, c);
            if (above.row() + above.rowSpan() < at + added)
                table->mergeCells(above.row(), above.column(), at + added - above.row(), above.columnSpan());
            c = above.column() + above.columnSpan();
        }
        rowSpan = rows;
    }
    // The cell covers rowSpan x columnSpan grid places: single cells first, then merged into the parts asked.
    table->mergeCells(row, column, rowSpan, columnSpan);
    if (rowSpan > 1 || columnSpan > 1)
        table->splitCell(row, column, 1, 1);
    int r = row;
    // Here rowSpan ≥ rows and columnSpan ≥ columns, so no share is zero.
    for (int height : shares(rowSpan, rows)) {
        int c = column;
        for (int width : shares(columnSpan, columns)) {
            if (height > 1 || width > 1)
                table->mergeCells(r, c, height, width);
            c += width;
        }
        r += height;
    }
}

void splitCells(const CellRange& range, int rows, int columns)
{
    // Each cell found again through a cursor inside it: splitting one moves the others.
    std::vector<QTextCursor> inside;
    // Cursors are taken before any split. After the splits, each cursor locates its cell's current
    // row and column.
    forEachCell(range, [&](QTextTableCell& c) { inside.push_back(c.firstCursorPosition()); });
    // The last cell found is split first, which is the order placesAdded counts in. A cursor no
    // longer in a valid cell is skipped.
    for (auto it = inside.rbegin(); it != inside.rend(); ++it) {
        const QTextTableCell c = range.table->cellAt(*it);
        if (c.isValid())
            splitCell(range.table, c.row(), c.column(), rows, columns);
    }
}

namespace {

/// How many places one side of a table (its columns, or its rows) gains when the cells of a range are split into
/// `parts` along it, in the order splitCells splits them. `cells` holds each cell's first place and span on that side.
/// Splitting a cell of span w < parts inserts parts - w places after it, which widen every other cell over the place
/// before them and move those after. Counted until the side has more than `most` places.
qint64 placesAdded(std::vector<std::pair<qint64, qint64>> cells, int parts, qint64 places, qint64 most)
{
    qint64 added = 0;
    // cells is a copy, so shifting and widening spans here does not touch the caller's list. The
    // count stops once the side passes most.
    for (std::size_t i = cells.size(); i-- > 0 && places + added <= most;) {
        const auto [first, span] = cells[i];
        if (span >= parts)
            continue;
        const qint64 inserted = parts - span;
        const qint64 at = first + span;
        // Example: a two-column table with cells (0,1) and (1,1), split into 2. The last cell
        // inserts 1 at place 2 and itself becomes (1,2). The first then inserts 1 at place 1,
        // shifting that cell to (2,2). That adds 2, giving 4 columns.
        for (auto& [otherFirst, otherSpan] : cells) {
            if (otherFirst >= at)
                otherFirst += inserted;
            else if (otherFirst + otherSpan >= at)
                otherSpan += inserted;
        }
        added += inserted;
    }
    return added;
}

} // namespace

QSize sizeAfterSplit(const CellRange& range, int rows, int columns)
{
    // Counted on the cells' places and spans alone: the table is not copied or changed.
    std::vector<std::pair<qint64, qint64>> byColumn, byRow;
    forEachCell(range, [&](QTextTableCell& c) {
        byColumn.emplace_back(c.column(), c.columnSpan());
        byRow.emplace_back(c.row(), c.rowSpan());
    });
    const qint64 mostColumns = limits::kMaxTableColumns;
    const qint64 width = range.table->columns() + placesAdded(byColumn, columns, range.table->columns(), mostColumns);
    // The row limit follows from the cell limit and the width: at most kMaxTableCells / width
    // rows, and never less than 1. A width of at least 1 is used so the division is safe.
    const qint64 mostRows = std::max<qint64>(limits::kMaxTableCells / std::max<qint64>(width, 1), 1);
    const qint64 height = range.table->rows() + placesAdded(byRow, rows, range.table->rows(), mostRows);
    // Counts past the limits can exceed int, so they are clamped.
    return {int(std::min<qint64>(width, INT_MAX)), int(std::min<qint64>(height, INT_MAX))};
}

} // namespace richtext::tables
