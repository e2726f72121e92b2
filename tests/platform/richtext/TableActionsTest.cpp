#include "ActionsFixture.h"

#include "platform/richtext/actions/TableEditing.h"

#include <QTextTable>

using namespace richtext;

namespace {

class TableActionsTest : public ActionsFixture
{
};

/// Where a command starts: the caret in a cell, or a block of selected cells.
struct Start
{
    int row;
    int column;
    int lastRow = -1;
    int lastColumn = -1;
};

struct StructureCase
{
    const char* action;
    Start start;
    std::optional<SplitValues> split;
    const char* after;
};

} // namespace

TEST_F(TableActionsTest, EachStructureCommandChangesTheTableAsOneUndoStep)
{
    // On a table of two rows "a b c" and "d e f".
    const StructureCase cases[] = {
        {"rvActionTableInsertColLeft1", {0, 1}, {}, "a _ b c / d _ e f"},
        {"rvActionTableInsertColRight1", {1, 1}, {}, "a b _ c / d e _ f"},
        {"rvActionTableInsertColLeft1", {0, 0, 1, 1}, {}, "_ _ a b c / _ _ d e f"},
        {"rvActionTableInsertRowsAbove1", {1, 2}, {}, "a b c / _ _ _ / d e f"},
        {"rvActionTableInsertRowsBelow1", {0, 0}, {}, "a b c / _ _ _ / d e f"},
        {"rvActionTableDeleteRows1", {0, 2}, {}, "d e f"},
        {"rvActionTableDeleteCols1", {1, 1}, {}, "a c / d f"},
        {"rvActionTableDeleteCols1", {0, 0, 0, 2}, {}, "(no table)"},
        {"rvActionTableDeleteTable1", {1, 1}, {}, "(no table)"},
        {"rvActionTableMergeCells1", {0, 0, 1, 1}, {}, "a b+d e{2,2} < c / ^ ^ f"},
        {"rvActionTableSplitCells1", {0, 1}, SplitValues{1, 2}, "a b _ c / d e{1,2} < f"},
        {"rvActionTableSplitCells1", {0, 0}, SplitValues{2, 2}, "a _ b{2,1} c{2,1} / _ _ ^ ^ / d{1,2} < e f"},
        {"rvActionTableSplitCells1", {1, 2}, SplitValues{3, 1}, "a b c / d{3,1} e{3,1} f / ^ ^ _ / ^ ^ _"},
    };
    for (const StructureCase& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " -> " + c.after);
        editor.Clear();
        QTextTable* table = insertTable(2, 3);
        ASSERT_TRUE(table);
        if (c.start.lastRow < 0)
            caretIn(table, c.start.row, c.start.column);
        else
            selectCells(table, c.start.row, c.start.column, c.start.lastRow, c.start.lastColumn);
        if (c.split)
            dialogs.splitCellsScript.answers.push_back(c.split);
        QAction* action = actions.findChild<QAction*>(QLatin1String(c.action));
        ASSERT_TRUE(action);
        ASSERT_TRUE(action->isEnabled());
        action->trigger();

        EXPECT_EQ(tableLayout(firstTable()), QLatin1String(c.after));
        EXPECT_EQ(newUndoSteps(), 1);
        editor.undo();
        EXPECT_EQ(tableLayout(firstTable()), QStringLiteral("a b c / d e f"));
        EXPECT_FALSE(editor.document()->isUndoAvailable());
    }
}

TEST_F(TableActionsTest, SplittingAMergedCellGivesItsPlacesBackAndParts)
{
    QTextTable* table = insertTable(2, 4);
    selectCells(table, 0, 0, 1, 3);
    actions.rvActionTableMergeCells1->trigger();
    ASSERT_EQ(tableLayout(table), QStringLiteral("a b c d+e f g h{2,4} < < < / ^ ^ ^ ^"));

    // Four columns in two parts of two, the two rows apart.
    dialogs.splitCellsScript.answers.push_back(SplitValues{2, 2});
    actions.rvActionTableSplitCells1->trigger();
    ASSERT_EQ(dialogs.splitCellsScript.asked.size(), 1u);
    EXPECT_EQ(dialogs.splitCellsScript.asked[0], (SplitValues{2, 4})); // asked with the cell's spans
    EXPECT_EQ(tableLayout(table), QStringLiteral("a b c d+e f g h{1,2} < _{1,2} < / _{1,2} < _{1,2} <"));

    // Cancel changes nothing.
    actions.rvActionTableSplitCells1->trigger();
    EXPECT_EQ(tableLayout(table), QStringLiteral("a b c d+e f g h{1,2} < _{1,2} < / _{1,2} < _{1,2} <"));
}

TEST_F(TableActionsTest, SelectCommandsSelectTheCellsAroundTheCaret)
{
    QTextTable* table = insertTable(3, 3);
    struct Case
    {
        QAction* action;
        int row, rows, column, columns;
    };
    const Case cases[] = {
        {actions.rvActionTableSelectTable1, 0, 3, 0, 3},
        {actions.rvActionTableSelectRows1, 1, 1, 0, 3},
        {actions.rvActionTableSelectCols1, 0, 3, 2, 1},
    };
    for (const Case& c : cases) {
        caretIn(table, 1, 2);
        c.action->trigger();
        int row = -1, rows = 0, column = -1, columns = 0;
        editor.textCursor().selectedTableCells(&row, &rows, &column, &columns);
        EXPECT_EQ(std::vector<int>({row, rows, column, columns}),
                  std::vector<int>({c.row, c.rows, c.column, c.columns}))
            << c.action->objectName().toStdString();
    }
    caretIn(table, 1, 2);
    actions.rvActionTableSelectCell1->trigger();
    EXPECT_EQ(editor.textCursor().selectedText(), QStringLiteral("f"));
    EXPECT_EQ(newUndoSteps(), 0);
}

TEST_F(TableActionsTest, CellBordersFollowTheCommandsAndShowInTheirToggles)
{
    using tables::Side;
    QTextTable* table = insertTable(2, 2);
    auto shown = [&](int row, int column, Side side) {
        return tables::sideShown(table, table->cellAt(row, column), side);
    };
    ASSERT_TRUE(shown(0, 0, tables::Right)); // the grid of a table with a border
    ASSERT_TRUE(actions.rvActionTableCellRightBorder1->isChecked());

    caretIn(table, 0, 0);
    actions.rvActionTableCellRightBorder1->trigger(); // off: the line between a and b goes
    EXPECT_FALSE(shown(0, 0, tables::Right));
    EXPECT_FALSE(shown(0, 1, tables::Left));
    EXPECT_TRUE(shown(1, 0, tables::Right));
    EXPECT_FALSE(actions.rvActionTableCellRightBorder1->isChecked());
    EXPECT_EQ(newUndoSteps(), 1);

    selectCells(table, 0, 0, 1, 1);
    actions.rvActionTableCellNoBorders1->trigger();
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            for (Side side : {tables::Left, tables::Top, tables::Right, tables::Bottom})
                EXPECT_FALSE(shown(r, c, side)) << r << c << side;

    caretIn(table, 1, 1);
    actions.rvActionTableCellTopBorder1->trigger(); // on
    EXPECT_TRUE(shown(1, 1, tables::Top));
    EXPECT_TRUE(shown(0, 1, tables::Bottom));
    EXPECT_FALSE(shown(1, 1, tables::Left));
    const QTextTableCellFormat f = table->cellAt(1, 1).format().toTableCellFormat();
    EXPECT_EQ(f.topBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
    EXPECT_EQ(f.topBorder(), 1.0);

    selectCells(table, 0, 0, 1, 0);
    actions.rvActionTableCellAllBorders1->trigger();
    for (int r = 0; r < 2; ++r)
        for (Side side : {tables::Left, tables::Top, tables::Right, tables::Bottom})
            EXPECT_TRUE(shown(r, 0, side)) << r << side;
}

TEST_F(TableActionsTest, VerticalAlignmentOfTheSelectedCells)
{
    QTextTable* table = insertTable(2, 2);
    selectCells(table, 0, 0, 0, 1);
    actions.rvActionTableCellVAlignBottom1->trigger();
    EXPECT_EQ(table->cellAt(0, 0).format().verticalAlignment(), QTextCharFormat::AlignBottom);
    EXPECT_EQ(table->cellAt(0, 1).format().verticalAlignment(), QTextCharFormat::AlignBottom);
    EXPECT_EQ(table->cellAt(1, 0).format().verticalAlignment(), QTextCharFormat::AlignNormal);
    EXPECT_TRUE(actions.rvActionTableCellVAlignBottom1->isChecked());

    caretIn(table, 1, 0);
    EXPECT_TRUE(actions.rvActionTableCellVAlignDefault1->isChecked());
    caretIn(table, 0, 1);
    EXPECT_TRUE(actions.rvActionTableCellVAlignBottom1->isChecked());
    actions.rvActionTableCellVAlignDefault1->trigger();
    EXPECT_FALSE(table->cellAt(0, 1).format().hasProperty(QTextFormat::TextVerticalAlignment));
}

TEST_F(TableActionsTest, InsertAndPropertiesDialogsShapeTheTable)
{
    TableValues inserted;
    inserted.rows = 3;
    inserted.columns = 4;
    inserted.width = 400;
    inserted.widthInPercent = false;
    inserted.border = 0;
    dialogs.insertTableScript.answers.push_back(inserted);
    editor.insertPlainText(QStringLiteral("before"));
    newUndoSteps();
    actions.rvActionInsertTable1->trigger();
    QTextTable* table = editor.textCursor().currentTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows(), 3);
    EXPECT_EQ(table->columns(), 4);
    EXPECT_EQ(table->format().width(), QTextLength(QTextLength::FixedLength, 400));
    EXPECT_EQ(table->format().border(), 0);
    EXPECT_EQ(newUndoSteps(), 1);
    EXPECT_EQ(table->cellAt(editor.textCursor()).row(), 0);

    TableValues properties = tables::valuesOf(table->format());
    EXPECT_EQ(properties.width, 400);
    properties.width = 80;
    properties.widthInPercent = true;
    properties.alignment = 2;
    properties.border = 3;
    properties.borderColor = Qt::red;
    properties.cellPadding = 5;
    properties.cellSpacing = 4;
    properties.background = QColor(Qt::yellow);
    dialogs.tablePropertiesScript.answers.push_back(properties);
    actions.rvActionTableProperties1->trigger();
    const QTextTableFormat f = table->format();
    EXPECT_EQ(f.width(), QTextLength(QTextLength::PercentageLength, 80));
    EXPECT_EQ(f.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(f.border(), 3);
    EXPECT_EQ(f.borderBrush().color(), QColor(Qt::red));
    EXPECT_EQ(f.cellPadding(), 5);
    EXPECT_EQ(f.cellSpacing(), 4);
    EXPECT_FALSE(f.borderCollapse());
    EXPECT_EQ(f.background().color(), QColor(Qt::yellow));
    EXPECT_EQ(table->rows(), 3);
    EXPECT_EQ(tables::valuesOf(f), properties);
    EXPECT_EQ(newUndoSteps(), 1);

    // Cancel leaves the table as it is.
    actions.rvActionTableProperties1->trigger();
    EXPECT_EQ(tables::valuesOf(table->format()), properties);
    EXPECT_EQ(newUndoSteps(), 0);
}

TEST_F(TableActionsTest, TableCommandsActOnlyInsideATableOfAnEditableText)
{
    const QList<QAction*> inTable = {actions.rvActionTableInsertColLeft1,     actions.rvActionTableInsertColRight1,
                                     actions.rvActionTableInsertRowsAbove1,   actions.rvActionTableInsertRowsBelow1,
                                     actions.rvActionTableDeleteRows1,        actions.rvActionTableDeleteCols1,
                                     actions.rvActionTableDeleteTable1,       actions.rvActionTableSelectTable1,
                                     actions.rvActionTableSelectCols1,        actions.rvActionTableSelectRows1,
                                     actions.rvActionTableSelectCell1,        actions.rvActionTableCellVAlignTop1,
                                     actions.rvActionTableCellVAlignMiddle1,  actions.rvActionTableCellVAlignBottom1,
                                     actions.rvActionTableCellVAlignDefault1, actions.rvActionTableCellLeftBorder1,
                                     actions.rvActionTableCellTopBorder1,     actions.rvActionTableCellRightBorder1,
                                     actions.rvActionTableCellBottomBorder1,  actions.rvActionTableCellAllBorders1,
                                     actions.rvActionTableCellNoBorders1,     actions.rvActionTableSplitCells1,
                                     actions.rvActionTableProperties1};
    auto enabled = [&](bool expected, const char* where) {
        for (QAction* a : inTable)
            EXPECT_EQ(a->isEnabled(), expected) << a->objectName().toStdString() << " " << where;
    };
    editor.insertPlainText(QStringLiteral("text"));
    enabled(false, "outside");
    EXPECT_TRUE(actions.rvActionInsertTable1->isEnabled());

    QTextTable* table = insertTable(2, 2);
    enabled(true, "in a cell");
    EXPECT_FALSE(actions.rvActionTableMergeCells1->isEnabled());
    selectCells(table, 0, 0, 0, 1);
    EXPECT_TRUE(actions.rvActionTableMergeCells1->isEnabled());
    actions.rvActionTableMergeCells1->trigger();
    EXPECT_FALSE(actions.rvActionTableMergeCells1->isEnabled());

    QTextCursor after = editor.textCursor();
    after.movePosition(QTextCursor::End);
    editor.setTextCursor(after);
    enabled(false, "after the table");

    caretIn(table, 1, 1);
    editor.setReadOnly(true);
    editor.setTextCursor(table->cellAt(1, 0).firstCursorPosition());
    enabled(false, "read-only");
    EXPECT_FALSE(actions.rvActionInsertTable1->isEnabled());
    actions.rvActionTableDeleteTable1->trigger();
    EXPECT_EQ(tableLayout(table), QStringLiteral("a b{1,2} < / c d"));
}

TEST_F(TableActionsTest, TheGridOfBorderlessTablesIsAViewOnly)
{
    QTextTable* table = insertTable(2, 2, 0);
    const QByteArray before = editor.saveDocument();
    actions.rvActionTableGrid1->setChecked(true);
    QWidget* grid = editor.findChild<QWidget*>(QStringLiteral("tableGrid"));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->geometry(), editor.viewport()->geometry());
    EXPECT_TRUE(grid->testAttribute(Qt::WA_TransparentForMouseEvents));
    editor.resize(400, 300);
    editor.show();
    QImage shot = editor.grab().toImage();
    EXPECT_EQ(editor.saveDocument(), before);
    actions.rvActionTableGrid1->setChecked(false);
    EXPECT_FALSE(editor.findChild<QWidget*>(QStringLiteral("tableGrid")));
    QImage plain = editor.grab().toImage();
    EXPECT_NE(shot, plain); // the dotted lines
    Q_UNUSED(table);
}
