#include "platform/richtext/actions/TableEditing.h"

#include <QTextTable>

#include <set>

namespace richtext::tables {

namespace {

constexpr QTextFormat::Property kWidth[] = {QTextFormat::TableCellLeftBorder, QTextFormat::TableCellTopBorder,
                                            QTextFormat::TableCellRightBorder, QTextFormat::TableCellBottomBorder};
constexpr QTextFormat::Property kStyle[] = {QTextFormat::TableCellLeftBorderStyle, QTextFormat::TableCellTopBorderStyle,
                                            QTextFormat::TableCellRightBorderStyle,
                                            QTextFormat::TableCellBottomBorderStyle};
constexpr QTextFormat::Property kBrush[] = {QTextFormat::TableCellLeftBorderBrush, QTextFormat::TableCellTopBorderBrush,
                                            QTextFormat::TableCellRightBorderBrush,
                                            QTextFormat::TableCellBottomBorderBrush};

Side opposite(Side side)
{
    return static_cast<Side>((side + 2) % 4);
}

/// Whether the table draws a one-pixel grid where cells give no border of their own.
bool drawsGrid(const QTextTableFormat& format)
{
    return format.borderCollapse() && format.border() >= 1;
}

/// The width a cell gives one of its sides: its own border when it has one, else the table's grid.
qreal ownWidth(QTextTable* table, const QTextTableCell& cell, Side side)
{
    if (!cell.isValid())
        return 0;
    const QTextTableCellFormat f = cell.format().toTableCellFormat();
    if (f.hasProperty(kStyle[side]))
        return f.intProperty(kStyle[side]) == QTextFrameFormat::BorderStyle_None ? 0 : f.doubleProperty(kWidth[side]);
    return drawsGrid(table->format()) ? 1 : 0;
}

/// The cells beside a side of a cell (more than one where spans differ).
std::vector<QTextTableCell> neighbours(QTextTable* table, const QTextTableCell& cell, Side side)
{
    std::vector<QTextTableCell> result;
    auto add = [&](int row, int column) {
        if (row < 0 || column < 0 || row >= table->rows() || column >= table->columns())
            return;
        const QTextTableCell n = table->cellAt(row, column);
        for (const QTextTableCell& known : result)
            if (known == n)
                return;
        result.push_back(n);
    };
    switch (side) {
    case Left:
    case Right: {
        const int column = side == Left ? cell.column() - 1 : cell.column() + cell.columnSpan();
        for (int r = cell.row(); r < cell.row() + cell.rowSpan(); ++r)
            add(r, column);
        break;
    }
    case Top:
    case Bottom: {
        const int row = side == Top ? cell.row() - 1 : cell.row() + cell.rowSpan();
        for (int c = cell.column(); c < cell.column() + cell.columnSpan(); ++c)
            add(row, c);
        break;
    }
    }
    return result;
}

void setSide(QTextTableCell& cell, Side side, qreal width, const QBrush& brush)
{
    QTextTableCellFormat f = cell.format().toTableCellFormat();
    f.setProperty(kStyle[side], width > 0 ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None);
    f.setProperty(kWidth[side], width);
    if (width > 0)
        f.setProperty(kBrush[side], brush);
    else
        f.clearProperty(kBrush[side]);
    cell.setFormat(f);
}

/// Cell borders show only where borders collapse: a table with spaced cells gives that up for them.
void collapseBorders(QTextTable* table)
{
    QTextTableFormat f = table->format();
    if (f.borderCollapse())
        return;
    f.setBorderCollapse(true);
    f.setCellSpacing(0);
    table->setFormat(f);
}

qreal shownWidth(QTextTable* table)
{
    return std::max<qreal>(1, table->format().border());
}

QBrush shownBrush(QTextTable* table)
{
    const QBrush brush = table->format().borderBrush();
    return brush.style() == Qt::NoBrush ? QBrush(Qt::black) : brush;
}

/// Sizes of `total` split into `parts` nearly equal parts, the larger first.
std::vector<int> shares(int total, int parts)
{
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
        range.table = nullptr;
        return range;
    }
    range.row = cell.row();
    range.column = cell.column();
    range.rows = cell.rowSpan();
    range.columns = cell.columnSpan();
    return range;
}

void applyValues(QTextTableFormat& format, const TableValues& values)
{
    if (values.width <= 0)
        format.setWidth(QTextLength());
    else if (values.widthInPercent)
        format.setWidth(QTextLength(QTextLength::PercentageLength, std::min(values.width, 100)));
    else
        format.setWidth(QTextLength(QTextLength::FixedLength, values.width));
    static constexpr Qt::Alignment kAlignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    format.setAlignment(kAlignments[std::clamp(values.alignment, 0, 2)]);
    format.setBorder(values.border);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(values.borderColor.isValid() ? QBrush(values.borderColor) : QBrush(Qt::black));
    format.setCellSpacing(values.cellSpacing);
    format.setCellPadding(values.cellPadding);
    format.setBorderCollapse(values.cellSpacing == 0);
    if (values.background.isValid())
        format.setBackground(values.background);
    else
        format.clearBackground();
}

TableValues valuesOf(const QTextTableFormat& format)
{
    TableValues v;
    const QTextLength width = format.width();
    v.width = width.type() == QTextLength::VariableLength ? 0 : qRound(width.rawValue());
    v.widthInPercent = width.type() != QTextLength::FixedLength;
    const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    v.alignment = alignment.testFlag(Qt::AlignRight) ? 1 : alignment.testFlag(Qt::AlignHCenter) ? 2 : 0;
    v.border = qRound(format.border());
    v.borderColor = format.borderBrush().style() == Qt::NoBrush ? QColor(Qt::black) : format.borderBrush().color();
    v.cellSpacing = qRound(format.cellSpacing());
    v.cellPadding = qRound(format.cellPadding());
    v.background = format.background().style() == Qt::NoBrush ? QColor() : format.background().color();
    return v;
}

bool sideShown(QTextTable* table, const QTextTableCell& cell, Side side)
{
    if (!table->format().borderCollapse())
        return table->format().border() > 0;
    if (ownWidth(table, cell, side) > 0)
        return true;
    for (const QTextTableCell& n : neighbours(table, cell, side))
        if (ownWidth(table, n, opposite(side)) > 0)
            return true;
    return false;
}

void forEachCell(const CellRange& range, const std::function<void(QTextTableCell&)>& visit)
{
    std::set<int> seen;
    for (int r = range.row; r < range.row + range.rows; ++r)
        for (int c = range.column; c < range.column + range.columns; ++c) {
            QTextTableCell cell = range.table->cellAt(r, c);
            if (cell.isValid() && seen.insert(cell.firstPosition()).second)
                visit(cell);
        }
}

void setOuterSide(const CellRange& range, Side side, bool shown)
{
    collapseBorders(range.table);
    QTextTable* table = range.table;
    const qreal width = shown ? shownWidth(table) : 0;
    const QBrush brush = shownBrush(table);
    forEachCell(range, [&](QTextTableCell& cell) {
        const bool outer = side == Left    ? cell.column() == range.column
                           : side == Right ? cell.column() + cell.columnSpan() >= range.column + range.columns
                           : side == Top   ? cell.row() == range.row
                                           : cell.row() + cell.rowSpan() >= range.row + range.rows;
        if (!outer)
            return;
        setSide(cell, side, width, brush);
        if (!shown)
            for (QTextTableCell n : neighbours(table, cell, side))
                setSide(n, opposite(side), 0, brush);
    });
}

void setAllSides(const CellRange& range, bool shown)
{
    for (Side side : {Left, Top, Right, Bottom})
        setOuterSide(range, side, shown);
    collapseBorders(range.table);
    const qreal width = shown ? shownWidth(range.table) : 0;
    const QBrush brush = shownBrush(range.table);
    forEachCell(range, [&](QTextTableCell& cell) {
        for (Side side : {Left, Top, Right, Bottom})
            setSide(cell, side, width, brush);
    });
}

void setVerticalAlignment(const CellRange& range, QTextCharFormat::VerticalAlignment alignment)
{
    forEachCell(range, [alignment](QTextTableCell& cell) {
        QTextCharFormat f = cell.format();
        if (alignment == QTextCharFormat::AlignNormal)
            f.clearProperty(QTextFormat::TextVerticalAlignment);
        else
            f.setVerticalAlignment(alignment);
        cell.setFormat(f);
    });
}

void splitCell(QTextTable* table, int row, int column, int rows, int columns)
{
    QTextTableCell cell = table->cellAt(row, column);
    if (!cell.isValid() || rows < 1 || columns < 1)
        return;
    row = cell.row();
    column = cell.column();
    int rowSpan = cell.rowSpan();
    int columnSpan = cell.columnSpan();

    if (columns > columnSpan) {
        // New columns right of the cell; in every other row the cell left of them is widened over them.
        const int added = columns - columnSpan;
        const int at = column + columnSpan;
        table->insertColumns(at, added);
        for (int r = 0; r < table->rows();) {
            const QTextTableCell left = table->cellAt(r, at - 1);
            if (r >= row && r < row + rowSpan) {
                r = row + rowSpan;
                continue;
            }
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
        for (int c = 0; c < table->columns();) {
            const QTextTableCell above = table->cellAt(at - 1, c);
            if (c >= column && c < column + columnSpan) {
                c = column + columnSpan;
                continue;
            }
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

void selectCells(QTextCursor& cursor, QTextTable* table, int row, int column, int rows, int columns)
{
    const QTextTableCell first = table->cellAt(row, column);
    const QTextTableCell last = table->cellAt(row + rows - 1, column + columns - 1);
    if (first == last) {
        // One cell: its text.
        cursor.setPosition(first.firstPosition());
        cursor.setPosition(first.lastPosition(), QTextCursor::KeepAnchor);
        return;
    }
    cursor.setPosition(first.firstPosition());
    cursor.setPosition(last.firstPosition(), QTextCursor::KeepAnchor);
}

} // namespace richtext::tables
