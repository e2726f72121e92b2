// The Table menu's actions.

#include "platform/richtext/actions/RVActionsResource.h"

#include "platform/richtext/actions/ActionIcons.h"
#include "platform/richtext/actions/TableEditing.h"
#include "platform/richtext/actions/TableGridOverlay.h"
#include "platform/richtext/dialogs/RichDialogs.h"
#include "platform/richtext/editor/DBRichViewEdit.h"
#include "platform/richtext/editor/IncomingContent.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QActionGroup>
#include <QPainter>
#include <QTextTable>

#include <array>

namespace richtext {

namespace {

// The 3 x 3 table frame shared by the table icons, in icon coordinates.
const QRectF kTable(1.5, 2.5, 13, 11);

/// A 3 x 3 table with one row or column (or all, -1) coloured.
IconDrawing tableWith(int row, int column, const QColor& color)
{
    // A -1 row or column matches every row or column: tableWith(-1, 0, c) fills the three cells of
    // column 0, and tableWith(1, 1, c) fills only the centre. The grid is drawn after the fills so
    // its lines stay on top.
    return [row, column, color](QPainter& p) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                if ((row < 0 || r == row) && (column < 0 || c == column))
                    draw::fillCell(p, kTable, 3, 3, r, c, color);
        draw::grid(p, kTable, 3, 3);
    };
}

/// A cell whose contents (three short lines) sit at the top, middle or bottom; -1 for the default place.
IconDrawing cellContents(int place)
{
    return [place](QPainter& p) {
        p.drawRect(QRectF(2.5, 1.5, 11, 13));
        // Places 0, 1 and 2 put the lines at tops 3.5, 6.0 and 8.5. Any other place draws at the
        // top position, and only a negative place adds the question mark.
        const qreal top = place == 0 ? 3.5 : place == 1 ? 6.0 : place == 2 ? 8.5 : 3.5;
        draw::textLines(p, QRectF(4.5, top, 7, 4), 3);
        if (place < 0)
            draw::letters(p, QRectF(5, 9, 6, 5), QStringLiteral("?"));
    };
}

/// A square of dotted cell edges with the given sides drawn solid (left, top, right, bottom).
IconDrawing cellBorders(bool left, bool top, bool right, bool bottom)
{
    return [=](QPainter& p) {
        const QRectF box(2, 2, 12, 12);
        // The dotted pen is scoped by save/restore so that the solid sides start again from the
        // caller's pen colour.
        p.save();
        p.setPen(QPen(p.pen().color(), 1.0, Qt::DotLine));
        draw::grid(p, box, 2, 2);
        p.restore();
        p.save();
        // The square cap lets two solid sides meet fully at their shared corner.
        p.setPen(QPen(p.pen().color(), 2.0, Qt::SolidLine, Qt::SquareCap));
        if (left)
            p.drawLine(box.topLeft(), box.bottomLeft());
        if (top)
            p.drawLine(box.topLeft(), box.topRight());
        if (right)
            p.drawLine(box.topRight(), box.bottomRight());
        if (bottom)
            p.drawLine(box.bottomLeft(), box.bottomRight());
        p.restore();
    };
}

/// The cell border toggles and the side each shows.
std::array<std::pair<QAction*, BorderSide>, 4> borderActions(const RVActionsResource& r)
{
    // One list of the four border toggles and their sides, used both to connect them and to set
    // their checks, so the pairing is kept in one place.
    return {{{r.rvActionTableCellLeftBorder1, bsLeft},
             {r.rvActionTableCellTopBorder1, bsTop},
             {r.rvActionTableCellRightBorder1, bsRight},
             {r.rvActionTableCellBottomBorder1, bsBottom}}};
}

/// Runs an edit of the cells at the caret as one undo step; nothing outside a table or in a read-only editor.
void editCells(DBRichViewEdit* editor, const std::function<void(tables::CellRange&, QTextCursor&)>& edit)
{
    if (!editor || editor->isReadOnly())
        return;
    QTextCursor cursor = editor->textCursor();
    tables::CellRange range = tables::cellRange(cursor);
    if (!range.table)
        return;
    // The edit block makes the whole edit a single undo step, however many cell changes the
    // callback makes.
    cursor.beginEditBlock();
    edit(range, cursor);
    cursor.endEditBlock();
}

} // namespace

void RVActionsResource::createTableActions()
{
    rvActionInsertTable1 = add("rvActionInsertTable1");
    rvActionTableInsertColLeft1 = add("rvActionTableInsertColLeft1");
    rvActionTableInsertColRight1 = add("rvActionTableInsertColRight1");
    rvActionTableInsertRowsAbove1 = add("rvActionTableInsertRowsAbove1");
    rvActionTableInsertRowsBelow1 = add("rvActionTableInsertRowsBelow1");
    rvActionTableDeleteRows1 = add("rvActionTableDeleteRows1");
    rvActionTableDeleteCols1 = add("rvActionTableDeleteCols1");
    rvActionTableDeleteTable1 = add("rvActionTableDeleteTable1");
    rvActionTableSelectTable1 = add("rvActionTableSelectTable1");
    rvActionTableSelectCols1 = add("rvActionTableSelectCols1");
    rvActionTableSelectRows1 = add("rvActionTableSelectRows1");
    rvActionTableSelectCell1 = add("rvActionTableSelectCell1");
    // The vertical-alignment toggles, the four single-side border toggles and the grid toggle are
    // checkable; the other table commands are plain triggers.
    rvActionTableCellVAlignTop1 = add("rvActionTableCellVAlignTop1", true);
    rvActionTableCellVAlignMiddle1 = add("rvActionTableCellVAlignMiddle1", true);
    rvActionTableCellVAlignBottom1 = add("rvActionTableCellVAlignBottom1", true);
    rvActionTableCellVAlignDefault1 = add("rvActionTableCellVAlignDefault1", true);
    rvActionTableCellLeftBorder1 = add("rvActionTableCellLeftBorder1", true);
    rvActionTableCellTopBorder1 = add("rvActionTableCellTopBorder1", true);
    rvActionTableCellRightBorder1 = add("rvActionTableCellRightBorder1", true);
    rvActionTableCellBottomBorder1 = add("rvActionTableCellBottomBorder1", true);
    rvActionTableCellAllBorders1 = add("rvActionTableCellAllBorders1");
    rvActionTableCellNoBorders1 = add("rvActionTableCellNoBorders1");
    rvActionTableSplitCells1 = add("rvActionTableSplitCells1");
    rvActionTableMergeCells1 = add("rvActionTableMergeCells1");
    rvActionTableGrid1 = add("rvActionTableGrid1", true);
    rvActionTableProperties1 = add("rvActionTableProperties1");

    // The insert-table icon comes from the desktop theme when it has one; otherwise a table with
    // its top row highlighted is drawn.
    rvActionInsertTable1->setIcon(themedIcon(QStringLiteral("insert-table"), [](QPainter& p) {
        draw::fillCell(p, kTable, 3, 3, 0, 0, draw::kSelect);
        draw::fillCell(p, kTable, 3, 3, 0, 1, draw::kSelect);
        draw::fillCell(p, kTable, 3, 3, 0, 2, draw::kSelect);
        draw::grid(p, kTable, 3, 3);
    }));
    rvActionTableInsertColLeft1->setIcon(themedIcon({}, tableWith(-1, 0, draw::kAdd)));
    rvActionTableInsertColRight1->setIcon(themedIcon({}, tableWith(-1, 2, draw::kAdd)));
    rvActionTableInsertRowsAbove1->setIcon(themedIcon({}, tableWith(0, -1, draw::kAdd)));
    rvActionTableInsertRowsBelow1->setIcon(themedIcon({}, tableWith(2, -1, draw::kAdd)));
    rvActionTableDeleteRows1->setIcon(themedIcon({}, [](QPainter& p) {
        // The deletion icons draw the affected row or column lightened and put a cross over it.
        tableWith(1, -1, draw::kRemove.lighter(170))(p);
        draw::cross(p, QRectF(6, 5.5, 4, 4), draw::kRemove);
    }));
    rvActionTableDeleteCols1->setIcon(themedIcon({}, [](QPainter& p) {
        tableWith(-1, 1, draw::kRemove.lighter(170))(p);
        draw::cross(p, QRectF(6, 5.5, 4, 4), draw::kRemove);
    }));
    rvActionTableDeleteTable1->setIcon(themedIcon({}, [](QPainter& p) {
        draw::grid(p, kTable, 3, 3);
        draw::cross(p, QRectF(4, 4, 8, 8), draw::kRemove);
    }));
    rvActionTableSelectTable1->setIcon(themedIcon({}, tableWith(-1, -1, draw::kSelect)));
    rvActionTableSelectCols1->setIcon(themedIcon({}, tableWith(-1, 1, draw::kSelect)));
    rvActionTableSelectRows1->setIcon(themedIcon({}, tableWith(1, -1, draw::kSelect)));
    rvActionTableSelectCell1->setIcon(themedIcon({}, tableWith(1, 1, draw::kSelect)));
    rvActionTableCellVAlignTop1->setIcon(themedIcon({}, cellContents(0)));
    rvActionTableCellVAlignMiddle1->setIcon(themedIcon({}, cellContents(1)));
    rvActionTableCellVAlignBottom1->setIcon(themedIcon({}, cellContents(2)));
    rvActionTableCellVAlignDefault1->setIcon(themedIcon({}, cellContents(-1)));
    rvActionTableCellLeftBorder1->setIcon(themedIcon({}, cellBorders(true, false, false, false)));
    rvActionTableCellTopBorder1->setIcon(themedIcon({}, cellBorders(false, true, false, false)));
    rvActionTableCellRightBorder1->setIcon(themedIcon({}, cellBorders(false, false, true, false)));
    rvActionTableCellBottomBorder1->setIcon(themedIcon({}, cellBorders(false, false, false, true)));
    rvActionTableCellAllBorders1->setIcon(themedIcon({}, cellBorders(true, true, true, true)));
    rvActionTableCellNoBorders1->setIcon(themedIcon({}, cellBorders(false, false, false, false)));
    rvActionTableSplitCells1->setIcon(themedIcon({}, [](QPainter& p) {
        p.drawRect(QRectF(1.5, 3.5, 13, 9));
        p.save();
        p.setPen(QPen(draw::kSelect, 1.0, Qt::DashLine));
        p.drawLine(QPointF(8, 3.5), QPointF(8, 12.5));
        p.restore();
        draw::arrow(p, QPointF(6.5, 8), QPointF(3, 8));
        draw::arrow(p, QPointF(9.5, 8), QPointF(13, 8));
    }));
    rvActionTableMergeCells1->setIcon(themedIcon({}, [](QPainter& p) {
        p.drawRect(QRectF(1.5, 3.5, 13, 9));
        draw::arrow(p, QPointF(2.5, 8), QPointF(7, 8));
        draw::arrow(p, QPointF(13.5, 8), QPointF(9, 8));
    }));
    rvActionTableGrid1->setIcon(themedIcon({}, [](QPainter& p) {
        p.setPen(QPen(p.pen().color(), 1.0, Qt::DotLine));
        draw::grid(p, kTable, 3, 3);
    }));
    rvActionTableProperties1->setIcon(themedIcon({}, [](QPainter& p) {
        draw::grid(p, QRectF(1.5, 1.5, 10, 10), 2, 2);
        p.setBrush(p.pen().color());
        p.drawEllipse(QPointF(12, 12), 3, 3);
    }));

    // Connecting needs every action created first: borderActions() reads the four border actions,
    // for example.
    connectTableActions();
}

void RVActionsResource::connectTableActions()
{
    using namespace tables;
    // Every handler is followed by updateActionStates(), so enabled and checked states follow the
    // edit; after a merge, for example, the merge command disables itself.
    auto on = [this](QAction* action, auto&& handler) {
        connect(action, &QAction::triggered, this, ui::guardedSlot([this, handler](bool checked) {
            handler(checked);
            updateActionStates();
        }));
    };
    // The edit also gets the action's checked state, which for a toggle is its state after the
    // click.
    auto onCells = [this, on](QAction* action, std::function<void(CellRange&, QTextCursor&, bool)> edit) {
        on(action, [this, edit](bool checked) {
            editCells(m_editor, [&](CellRange& range, QTextCursor& cursor) { edit(range, cursor, checked); });
        });
    };

    on(rvActionInsertTable1, [this](bool) {
        if (!m_editor || m_editor->isReadOnly())
            return;
        // The dialog starts from default table values each time.
        const std::optional<TableValues> v = richDialogs().insertTable(TableValues(), Language);
        if (!v)
            return;
        QTextCursor cursor = m_editor->textCursor();
        // The limit is checked before the edit block opens, so a refused table leaves no undo
        // step.
        if (refusedBeyondLimit(limits::limitOfNewTable(cursor, v->rows, v->columns)))
            return;
        // The cells start in the paragraph and text style at the caret (a page break stays where it was set).
        const RVStyle* style = m_editor->rvStyle();
        cursor.beginEditBlock();
        QTextTable* table = tables::insertTable(cursor, v->rows, v->columns, v->table,
                                                style->blockFormat(m_editor->followingParaStyleNo()),
                                                style->charFormat(m_editor->currentTextStyleNo()));
        cursor.endEditBlock();
        // Puts the caret in the new table's first cell.
        m_editor->setTextCursor(table->cellAt(0, 0).firstCursorPosition());
    });

    // Inserting as many rows or columns as are selected, before or after them. Refused beyond the limits on tables
    // before the edit starts: an edit that changes nothing still marks the text changed.
    auto onGrowing = [this, on](QAction* action, bool rows, std::function<void(CellRange&)> edit) {
        on(action, [this, rows, edit](bool) {
            if (!m_editor || m_editor->isReadOnly())
                return;
            const QTextCursor cursor = m_editor->textCursor();
            const CellRange r = cellRange(cursor);
            if (!r.table || refusedBeyondLimit(limits::limitOfResize(cursor, r.table->rows() + (rows ? r.rows : 0),
                                                                     r.table->columns() + (rows ? 0 : r.columns))))
                return;
            editCells(m_editor, [&](CellRange& range, QTextCursor&) { edit(range); });
        });
    };
    // Left inserts at the first selected column; right inserts after the last one. With columns 1
    // and 2 selected (column 1, columns 2), two columns go in at index 3.
    onGrowing(rvActionTableInsertColLeft1, false, [](CellRange& r) { r.table->insertColumns(r.column, r.columns); });
    onGrowing(rvActionTableInsertColRight1, false,
              [](CellRange& r) { r.table->insertColumns(r.column + r.columns, r.columns); });
    onGrowing(rvActionTableInsertRowsAbove1, true, [](CellRange& r) { r.table->insertRows(r.row, r.rows); });
    onGrowing(rvActionTableInsertRowsBelow1, true, [](CellRange& r) { r.table->insertRows(r.row + r.rows, r.rows); });
    // Deleting every row or column of a table deletes the table.
    onCells(rvActionTableDeleteRows1, [](CellRange& r, QTextCursor&, bool) { r.table->removeRows(r.row, r.rows); });
    onCells(rvActionTableDeleteCols1,
            [](CellRange& r, QTextCursor&, bool) { r.table->removeColumns(r.column, r.columns); });
    onCells(rvActionTableDeleteTable1,
            [](CellRange& r, QTextCursor&, bool) { r.table->removeRows(0, r.table->rows()); });

    // Selecting does not edit, so it is not refused in a read-only editor and is not wrapped by
    // on(); the states refresh through the editor's selection and caret signals connected in
    // setEditor().
    auto select = [this](QAction* action, std::function<void(CellRange&)> widen) {
        connect(action, &QAction::triggered, this, ui::guardedSlot([this, widen] {
            if (!m_editor)
                return;
            QTextCursor cursor = m_editor->textCursor();
            CellRange range = cellRange(cursor);
            if (!range.table)
                return;
            widen(range);
            selectCells(cursor, range.table, range.row, range.column, range.rows, range.columns);
            m_editor->setTextCursor(cursor);
        }));
    };
    select(rvActionTableSelectTable1, [](CellRange& r) {
        r.row = r.column = 0;
        r.rows = r.table->rows();
        r.columns = r.table->columns();
    });
    // Keeps the selected columns and widens them to every row; selecting rows does the same across
    // every column.
    select(rvActionTableSelectCols1, [](CellRange& r) {
        r.row = 0;
        r.rows = r.table->rows();
    });
    select(rvActionTableSelectRows1, [](CellRange& r) {
        r.column = 0;
        r.columns = r.table->columns();
    });
    // Narrows the range to its first cell.
    select(rvActionTableSelectCell1, [](CellRange& r) {
        r.rows = 1;
        r.columns = 1;
    });

    // The group makes the four vertical-alignment toggles exclusive: checking one unchecks the
    // others.
    auto* vertical = new QActionGroup(this);
    const std::pair<QAction*, CellVAlign> alignments[] = {{rvActionTableCellVAlignTop1, cvTop},
                                                          {rvActionTableCellVAlignMiddle1, cvMiddle},
                                                          {rvActionTableCellVAlignBottom1, cvBottom},
                                                          {rvActionTableCellVAlignDefault1, cvDefault}};
    for (auto [action, alignment] : alignments) {
        vertical->addAction(action);
        onCells(action, [a = alignment](CellRange& r, QTextCursor&, bool) { setVerticalAlignment(r, a); });
    }

    // A border toggle sets or clears that outer side of the selected range according to its new
    // checked state.
    for (auto [action, side] : borderActions(*this))
        onCells(action, [s = side](CellRange& r, QTextCursor&, bool checked) { setOuterSide(r, s, checked); });
    onCells(rvActionTableCellAllBorders1, [](CellRange& r, QTextCursor&, bool) { setAllSides(r, true); });
    onCells(rvActionTableCellNoBorders1, [](CellRange& r, QTextCursor&, bool) { setAllSides(r, false); });

    on(rvActionTableMergeCells1, [this](bool) {
        editCells(m_editor, [this](CellRange& r, QTextCursor&) {
            // A single cell has nothing to merge with, so nothing is changed.
            if (r.count() < 2)
                return;
            r.table->mergeCells(r.row, r.column, r.rows, r.columns);
            // The caret in the merged cell, not over the cells that went.
            m_editor->setTextCursor(r.table->cellAt(r.row, r.column).firstCursorPosition());
        });
    });
    on(rvActionTableSplitCells1, [this](bool) {
        if (!m_editor || m_editor->isReadOnly())
            return;
        const CellRange range = cellRange(m_editor->textCursor());
        if (!range.table)
            return;
        const QTextTableCell cell = range.table->cellAt(range.row, range.column);
        // A merged cell opens the dialog with its own row and column spans; any other cell uses
        // the dialog's default values.
        const SplitValues initial = cell.rowSpan() > 1 || cell.columnSpan() > 1
                                        ? SplitValues{cell.rowSpan(), cell.columnSpan()}
                                        : SplitValues{};
        const std::optional<SplitValues> v = richDialogs().splitCells(initial, Language);
        if (!v)
            return;
        // The table's size after the split is checked against the limits before anything is
        // edited, with the height as rows and the width as columns.
        const QSize size = sizeAfterSplit(range, v->rows, v->columns);
        if (refusedBeyondLimit(limits::limitOfResize(m_editor->textCursor(), size.height(), size.width())))
            return;
        editCells(m_editor, [&](CellRange& r, QTextCursor&) { splitCells(r, v->rows, v->columns); });
    });
    on(rvActionTableProperties1, [this](bool) {
        if (!m_editor || m_editor->isReadOnly())
            return;
        QTextTable* table = m_editor->textCursor().currentTable();
        if (!table)
            return;
        TableValues initial;
        // The dialog starts from the current table's settings.
        initial.table = tables::tableInfo(table);
        const std::optional<TableValues> v = richDialogs().tableProperties(initial, Language);
        if (!v)
            return;
        editCells(m_editor, [&](CellRange& r, QTextCursor&) { setTableInfo(r.table, v->table); });
    });

    // Connected to toggled rather than triggered, so a setChecked() call from code also shows or
    // hides the grid.
    connect(rvActionTableGrid1, &QAction::toggled, this, &RVActionsResource::showTableGrid);
}

bool RVActionsResource::refusedBeyondLimit(limits::TableLimit limit)
{
    // Only a limit other than None refuses the command, and the message is shown in the current
    // language.
    if (limit == limits::TableLimit::None)
        return false;
    ui::dialogs().showError(tableLimitMessage(limit, Language));
    return true;
}

void RVActionsResource::showTableGrid(bool shown)
{
    // The previous overlay is always deleted first, so at most one exists; the line style is read
    // only when the overlay is made, so a changed setting shows at the next toggle.
    delete m_tableGrid;
    if (shown && m_editor)
        m_tableGrid = new TableGridOverlay(m_editor, ControlPanel.SolidTableGrid ? Qt::SolidLine : Qt::DotLine);
}

void RVActionsResource::updateTableActions(bool editable)
{
    using namespace tables;
    const QTextCursor cursor = m_editor ? m_editor->textCursor() : QTextCursor();
    // Without an editable editor the range stays empty, so every command that needs a table is
    // disabled.
    const CellRange range = editable ? cellRange(cursor) : CellRange();
    const bool inTable = range.table != nullptr;
    rvActionInsertTable1->setEnabled(editable);
    for (QAction* a : {rvActionTableInsertColLeft1,    rvActionTableInsertColRight1,   rvActionTableInsertRowsAbove1,
                       rvActionTableInsertRowsBelow1,  rvActionTableDeleteRows1,       rvActionTableDeleteCols1,
                       rvActionTableDeleteTable1,      rvActionTableSelectTable1,      rvActionTableSelectCols1,
                       rvActionTableSelectRows1,       rvActionTableSelectCell1,       rvActionTableCellVAlignTop1,
                       rvActionTableCellVAlignMiddle1, rvActionTableCellVAlignBottom1, rvActionTableCellVAlignDefault1,
                       rvActionTableCellLeftBorder1,   rvActionTableCellTopBorder1,    rvActionTableCellRightBorder1,
                       rvActionTableCellBottomBorder1, rvActionTableCellAllBorders1,   rvActionTableCellNoBorders1,
                       rvActionTableSplitCells1,       rvActionTableProperties1})
        a->setEnabled(inTable);
    // Merge needs more than one selected cell and a first cell whose span covers fewer cells than
    // the selection. A 2 x 2 selection of plain cells gives 1 * 1 < 4 and enables it; a cell
    // already merged 2 x 2 over that same selection gives 4 < 4 and disables it.
    rvActionTableMergeCells1->setEnabled(inTable && range.count() > 1 &&
                                         range.table->cellAt(range.row, range.column).rowSpan() *
                                                 range.table->cellAt(range.row, range.column).columnSpan() <
                                             range.count());
    if (!inTable)
        return;
    // The toggles show the first selected cell.
    const QTextTableCell cell = range.table->cellAt(range.row, range.column);
    // Each border toggle shows whether that side of the first selected cell is drawn.
    for (auto [action, side] : borderActions(*this))
        action->setChecked(sideShown(range.table, cell, side));
    QAction* const byAlignment[] = {rvActionTableCellVAlignDefault1, rvActionTableCellVAlignTop1,
                                    rvActionTableCellVAlignMiddle1, rvActionTableCellVAlignBottom1};
    // The array is indexed by the cell's VAlign value, clamped so that the index never goes past
    // cvBottom.
    byAlignment[std::min<int>(cellInfo(range.table, cell).VAlign, cvBottom)]->setChecked(true);
}

} // namespace richtext
