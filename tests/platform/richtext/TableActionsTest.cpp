/*
 * Tests the table commands of the rich-text editor's action set, each driven as a user would: a
 * test builds a table, puts the caret in a cell or selects a block of cells, queues answers for
 * the scripted dialogs, triggers a QAction, and checks the live document, a copy reloaded from
 * storage, and the undo history. Expected table shapes are layout strings in which "/" separates
 * rows, "_" is an empty cell, "{r,c}" gives a cell's row and column spans, and "<" and "^" mark
 * places covered by a span from the left or from above. Every test uses the editor, actions,
 * dialogs and messages of ActionsFixture.
 */
#include "ActionsFixture.h"

#include "platform/richtext/actions/TableEditing.h"
#include "platform/richtext/model/DocumentModel.h"

#include <QFontInfo>
#include <QTest>
#include <QTextFragment>
#include <QTextTable>

#include <tuple>

using namespace richtext;

namespace {

// Adds nothing to ActionsFixture; TEST_F needs a fixture name of its own, and insertTable,
// caretIn, selectCells, reload, newUndoSteps and tableLayout all come from the base.
class TableActionsTest : public ActionsFixture
{
};

/// Where a command starts: the caret in a cell, or a block of selected cells.
struct Start
{
    // Top-left cell of the selection, or the cell that holds the caret when no block is given.
    int row;
    int column;
    // -1 means no cell block: the loop below checks lastRow < 0 to choose caretIn over
    // selectCells.
    int lastRow = -1;
    // Read only when lastRow is set.
    int lastColumn = -1;
};

// One row of the structure test: the command, where it starts, an optional split-dialog answer,
// and the layout it must produce.
struct StructureCase
{
    // Matched against the QAction's objectName by findChild, so it must be spelled exactly.
    const char* action;
    Start start;
    // Queued for the split dialog only when present; commands that ask nothing leave it empty.
    std::optional<SplitValues> split;
    // Expected layout in the same notation as tableLayout; "(no table)" when the command leaves no
    // table.
    const char* after;
};

} // namespace

// For example, splitting b at (0,1) into one row of two parts adds a column: b gets a blank
// neighbour, and e in the same column spans two columns ("e{1,2} <"), so the other rows keep their
// places.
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
    // Each case starts from a cleared editor, so the result of one command never carries into the
    // next.
    for (const StructureCase& c : cases) {
        // The same action name appears in several cases, so the trace adds the expected layout to
        // tell failures apart.
        SCOPED_TRACE(std::string(c.action) + " -> " + c.after);
        editor.Clear();
        // A 2 x 3 table whose cells read "a b c / d e f".
        QTextTable* table = insertTable(2, 3);
        ASSERT_TRUE(table);
        if (c.start.lastRow < 0)
            caretIn(table, c.start.row, c.start.column);
        else
            selectCells(table, c.start.row, c.start.column, c.start.lastRow, c.start.lastColumn);
        // The answer has to be queued before the trigger, because the split dialog takes its reply
        // from the script while the command runs.
        if (c.split)
            dialogs.splitCellsScript.answers.push_back(c.split);
        // findChild returns null for an unknown name, which the next assertion catches.
        QAction* action = actions.findChild<QAction*>(QLatin1String(c.action));
        ASSERT_TRUE(action);
        // A disabled QAction ignores trigger(), so this guards against a case that silently does
        // nothing.
        ASSERT_TRUE(action->isEnabled());
        action->trigger();

        EXPECT_EQ(tableLayout(firstTable()), QLatin1String(c.after));
        // The same layout after a save and reload shows the change is kept in storage as well as
        // on screen.
        EXPECT_EQ(tableLayout(firstTable(&reload()->document())), QLatin1String(c.after));
        // newUndoSteps counts the steps added since its last call; exactly one means the whole
        // change undoes at once.
        EXPECT_EQ(newUndoSteps(), 1);
        // New cells are framed like the others.
        if (QTextTable* now = firstTable()) {
            // Checks every cell, not only those the command added, since new cells must take the
            // full frame of the others.
            for (int r = 0; r < now->rows(); ++r)
                for (int col = 0; col < now->columns(); ++col)
                    EXPECT_EQ(tables::cellInfo(now, now->cellAt(r, col)).BorderSides, bsAll) << r << "," << col;
        }
        editor.undo();
        EXPECT_EQ(tableLayout(firstTable()), QStringLiteral("a b c / d e f"));
        // Passes only if the table that insertTable built leaves nothing on the undo stack, so the
        // command's step is the only one.
        EXPECT_FALSE(editor.document()->isUndoAvailable());
    }
}

// Splitting a merged cell first fills the places the merge covered, then divides them into the
// requested parts.
TEST_F(TableActionsTest, SplittingAMergedCellGivesItsPlacesBackAndParts)
{
    QTextTable* table = insertTable(2, 4);
    selectCells(table, 0, 0, 1, 3);
    actions.rvActionTableMergeCells1->trigger();
    // The eight cells merged into one cell spanning 2 rows by 4 columns.
    ASSERT_EQ(tableLayout(table), QStringLiteral("a b c d+e f g h{2,4} < < < / ^ ^ ^ ^"));

    // Four columns in two parts of two, the two rows apart.
    dialogs.splitCellsScript.answers.push_back(SplitValues{2, 2});
    actions.rvActionTableSplitCells1->trigger();
    ASSERT_EQ(dialogs.splitCellsScript.asked.size(), 1u);
    // The dialog opens with the merged cell's own spans, rows then columns.
    EXPECT_EQ(dialogs.splitCellsScript.asked[0], (SplitValues{2, 4})); // asked with the cell's spans
    EXPECT_EQ(tableLayout(table), QStringLiteral("a b c d+e f g h{1,2} < _{1,2} < / _{1,2} < _{1,2} <"));

    // Cancel changes nothing.
    actions.rvActionTableSplitCells1->trigger();
    EXPECT_EQ(tableLayout(table), QStringLiteral("a b c d+e f g h{1,2} < _{1,2} < / _{1,2} < _{1,2} <"));
}

// Uses a 3 x 3 table whose cells read "a" to "i", with the caret at (1,2), the cell "f".
TEST_F(TableActionsTest, SelectCommandsSelectTheCellsAroundTheCaret)
{
    QTextTable* table = insertTable(3, 3);
    struct Case
    {
        QAction* action;
        int row, rows, column, columns;
    };
    // Each case gives the first row, row count, first column and column count the command must
    // select.
    const Case cases[] = {
        {actions.rvActionTableSelectTable1, 0, 3, 0, 3},
        {actions.rvActionTableSelectRows1, 1, 1, 0, 3},
        {actions.rvActionTableSelectCols1, 0, 3, 2, 1},
    };
    for (const Case& c : cases) {
        // The caret goes back each time, because the previous command left a selection behind.
        caretIn(table, 1, 2);
        c.action->trigger();
        // Starting at -1 and 0 makes a call that reports no cell selection show up as a mismatch.
        int row = -1, rows = 0, column = -1, columns = 0;
        editor.textCursor().selectedTableCells(&row, &rows, &column, &columns);
        // Comparing vectors prints all four numbers together when any of them differs.
        EXPECT_EQ(std::vector<int>({row, rows, column, columns}),
                  std::vector<int>({c.row, c.rows, c.column, c.columns}))
            << c.action->objectName().toStdString();
    }
    caretIn(table, 1, 2);
    actions.rvActionTableSelectCell1->trigger();
    // A single cell is selected as its text rather than as a cell block, so the selected text is
    // the cell's content.
    EXPECT_EQ(editor.textCursor().selectedText(), QStringLiteral("f"));
    // Selecting is not an edit and must add no undo step.
    EXPECT_EQ(newUndoSteps(), 0);
}

TEST_F(TableActionsTest, CellBordersFollowTheCommandsAndShowInTheirToggles)
{
    QTextTable* table = insertTable(2, 2);
    // tables::sideShown answers whether a line is drawn on a given side of a cell.
    auto shown = [&](int row, int column, BorderSide side) {
        return tables::sideShown(table, table->cellAt(row, column), side);
    };
    // A table inserted with a border starts with every cell line shown and its toggle checked.
    ASSERT_TRUE(shown(0, 0, bsRight)); // the lines of a table with a border
    ASSERT_TRUE(actions.rvActionTableCellRightBorder1->isChecked());

    caretIn(table, 0, 0);
    // Turning off (0,0)'s right side also hides (0,1)'s left, as they share one line, while the
    // row below keeps its line.
    actions.rvActionTableCellRightBorder1->trigger(); // off: the line between a and b goes
    EXPECT_FALSE(shown(0, 0, bsRight));
    EXPECT_FALSE(shown(0, 1, bsLeft));
    EXPECT_TRUE(shown(1, 0, bsRight));
    EXPECT_FALSE(actions.rvActionTableCellRightBorder1->isChecked());
    EXPECT_EQ(newUndoSteps(), 1);

    selectCells(table, 0, 0, 1, 1);
    // Applies to the whole 2 x 2 block, so all sixteen sides must be hidden afterwards.
    actions.rvActionTableCellNoBorders1->trigger();
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            for (BorderSide side : {bsLeft, bsTop, bsRight, bsBottom})
                EXPECT_FALSE(shown(r, c, side)) << r << c << side;

    caretIn(table, 1, 1);
    // With the caret in a single cell, the toggle turns the side on for that cell only.
    actions.rvActionTableCellTopBorder1->trigger(); // on
    EXPECT_TRUE(shown(1, 1, bsTop));
    // The line shared with the cell above counts as shown for (0,1) too, although (0,1)'s own
    // sides were cleared.
    EXPECT_TRUE(shown(0, 1, bsBottom));
    EXPECT_FALSE(shown(1, 1, bsLeft));
    // Only the top side is stored for (1,1), and it is drawn solid in the Qt cell format.
    EXPECT_EQ(tables::cellInfo(table, table->cellAt(1, 1)).BorderSides, bsTop);
    EXPECT_EQ(table->cellAt(1, 1).format().toTableCellFormat().topBorderStyle(), QTextFrameFormat::BorderStyle_Solid);

    selectCells(table, 0, 0, 1, 0);
    // Selects column 0, both rows.
    actions.rvActionTableCellAllBorders1->trigger();
    for (int r = 0; r < 2; ++r)
        for (BorderSide side : {bsLeft, bsTop, bsRight, bsBottom})
            EXPECT_TRUE(shown(r, 0, side)) << r << side;

    // As stored: each cell's sides.
    std::unique_ptr<Reloaded> stored = reload();
    QTextTable* read = firstTable(&stored->document());
    ASSERT_TRUE(read);
    // (0,1) stays at 0 since it was cleared and never set again; (1,1) keeps only the top side.
    const int expected[2][2] = {{bsAll, 0}, {bsAll, bsTop}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(tables::cellInfo(read, read->cellAt(r, c)).BorderSides, expected[r][c]) << r << c;
}

TEST_F(TableActionsTest, VerticalAlignmentOfTheSelectedCells)
{
    QTextTable* table = insertTable(2, 2);
    selectCells(table, 0, 0, 0, 1);
    actions.rvActionTableCellVAlignBottom1->trigger();
    // VAlign read from the cell's stored info, not from the Qt format.
    auto vertical = [&](int row, int column) { return tables::cellInfo(table, table->cellAt(row, column)).VAlign; };
    EXPECT_EQ(vertical(0, 0), cvBottom);
    EXPECT_EQ(vertical(0, 1), cvBottom);
    // A cell outside the selection keeps the default.
    EXPECT_EQ(vertical(1, 0), cvDefault);
    // cvBottom is also carried to the Qt cell format's vertical alignment.
    EXPECT_EQ(table->cellAt(0, 0).format().verticalAlignment(), QTextCharFormat::AlignBottom);
    EXPECT_TRUE(actions.rvActionTableCellVAlignBottom1->isChecked());

    // The checked alignment follows the caret from cell to cell.
    caretIn(table, 1, 0);
    EXPECT_TRUE(actions.rvActionTableCellVAlignDefault1->isChecked());
    caretIn(table, 0, 1);
    EXPECT_TRUE(actions.rvActionTableCellVAlignBottom1->isChecked());
    actions.rvActionTableCellVAlignDefault1->trigger();
    EXPECT_EQ(vertical(0, 1), cvDefault);

    std::unique_ptr<Reloaded> stored = reload();
    QTextTable* read = firstTable(&stored->document());
    ASSERT_TRUE(read);
    EXPECT_EQ(tables::cellInfo(read, read->cellAt(0, 0)).VAlign, cvBottom);
    EXPECT_EQ(tables::cellInfo(read, read->cellAt(0, 1)).VAlign, cvDefault);
}

// Covers both dialogs: Insert Table creates from its answer, and Table Properties is opened with
// the current values and applies its answer.
TEST_F(TableActionsTest, InsertAndPropertiesDialogsShapeTheTable)
{
    TableValues inserted;
    inserted.rows = 3;
    inserted.columns = 4;
    inserted.table.Width = 400;
    inserted.table.BorderWidth = 0;
    // Queued before the trigger, as the dialog reads its reply from the script when it opens.
    dialogs.insertTableScript.answers.push_back(inserted);
    editor.insertPlainText(QStringLiteral("before"));
    // Resets the undo count so the typed text is not counted with the table insert.
    newUndoSteps();
    actions.rvActionInsertTable1->trigger();
    QTextTable* table = editor.textCursor().currentTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows(), 3);
    EXPECT_EQ(table->columns(), 4);
    EXPECT_EQ(tables::tableInfo(table), inserted.table);
    // A table with border width 0 is created with no lines on its cells.
    EXPECT_EQ(tables::cellInfo(table, table->cellAt(2, 3)).BorderSides, 0); // no border: no cell lines
    EXPECT_EQ(newUndoSteps(), 1);
    // After inserting, the caret lands in the first row of the new table.
    EXPECT_EQ(table->cellAt(editor.textCursor()).row(), 0);

    TableValues properties;
    // A negative width is a percentage: -80 becomes a width of 80 percent in the Qt format.
    properties.table.Width = -80;
    properties.table.Alignment = 2;
    properties.table.BorderWidth = 3;
    properties.table.BorderColor = 0xFF0000;
    properties.table.CellPadding = 5;
    properties.table.CellSpacing = 4;
    properties.table.Background = 0xFFFF00;
    dialogs.tablePropertiesScript.answers.push_back(properties);
    actions.rvActionTableProperties1->trigger();
    ASSERT_EQ(dialogs.tablePropertiesScript.asked.size(), 1u);
    // The dialog opens with the table's values as inserted.
    EXPECT_EQ(dialogs.tablePropertiesScript.asked[0].table, inserted.table);
    EXPECT_EQ(tables::tableInfo(table), properties.table);
    EXPECT_EQ(table->format().width(), QTextLength(QTextLength::PercentageLength, 80));
    // Table properties leave the row count unchanged.
    EXPECT_EQ(table->rows(), 3);
    // The cells take the padding, and lines with the border.
    const CellInfo cell = tables::cellInfo(table, table->cellAt(1, 1));
    EXPECT_EQ(cell.Padding, 5);
    EXPECT_EQ(cell.BorderSides, bsAll);
    EXPECT_EQ(cell.BorderColor, 0xFF0000u);
    // All the property changes undo as one step.
    EXPECT_EQ(newUndoSteps(), 1);

    std::unique_ptr<Reloaded> stored = reload();
    QTextTable* read = firstTable(&stored->document());
    ASSERT_TRUE(read);
    EXPECT_EQ(tables::tableInfo(read), properties.table);
    // Any cell read back matches the cell checked live, padding and border included.
    EXPECT_EQ(tables::cellInfo(read, read->cellAt(2, 3)), cell);

    // Cancel leaves the table as it is.
    actions.rvActionTableProperties1->trigger();
    EXPECT_EQ(tables::tableInfo(table), properties.table);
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
    // Checks every in-table command at once and names the command and place on failure.
    auto enabled = [&](bool expected, const char* where) {
        for (QAction* a : inTable)
            EXPECT_EQ(a->isEnabled(), expected) << a->objectName().toStdString() << " " << where;
    };
    editor.insertPlainText(QStringLiteral("text"));
    enabled(false, "outside");
    // Insert Table stays available outside a table.
    EXPECT_TRUE(actions.rvActionInsertTable1->isEnabled());

    QTextTable* table = insertTable(2, 2);
    enabled(true, "in a cell");
    // Merging needs more than one cell selected; the caret alone in a cell is not enough.
    EXPECT_FALSE(actions.rvActionTableMergeCells1->isEnabled());
    selectCells(table, 0, 0, 0, 1);
    EXPECT_TRUE(actions.rvActionTableMergeCells1->isEnabled());
    actions.rvActionTableMergeCells1->trigger();
    // After the merge the caret stands in one cell, so merging is disabled again.
    EXPECT_FALSE(actions.rvActionTableMergeCells1->isEnabled());
    // The caret stands in the merged cell.
    EXPECT_FALSE(editor.textCursor().hasSelection());
    EXPECT_EQ(table->cellAt(editor.textCursor()).columnSpan(), 2);

    QTextCursor after = editor.textCursor();
    // End lies past the table, in the paragraph after it, where table commands turn off.
    after.movePosition(QTextCursor::End);
    editor.setTextCursor(after);
    enabled(false, "after the table");

    caretIn(table, 1, 1);
    editor.setReadOnly(true);
    // Moving the caret after turning read-only makes the commands' states update for the new mode.
    editor.setTextCursor(table->cellAt(1, 0).firstCursorPosition());
    enabled(false, "read-only");
    EXPECT_FALSE(actions.rvActionInsertTable1->isEnabled());
    // A disabled action ignores the trigger, so the table is still there, merged first row and
    // all.
    actions.rvActionTableDeleteTable1->trigger();
    EXPECT_EQ(tableLayout(table), QStringLiteral("a b{1,2} < / c d"));
}

TEST_F(TableActionsTest, TheGridOfBorderlessTablesIsAViewOnly)
{
    // A borderless table, the case that needs the grid to be visible.
    QTextTable* table = insertTable(2, 2, 0);
    // The saved bytes before the grid is shown, to prove the grid never touches the document.
    const QByteArray before = editor.saveDocument();
    actions.rvActionTableGrid1->setChecked(true);
    QWidget* grid = editor.findChild<QWidget*>(QStringLiteral("tableGrid"));
    ASSERT_TRUE(grid);
    // The grid overlay covers exactly the viewport.
    EXPECT_EQ(grid->geometry(), editor.viewport()->geometry());
    // Mouse events pass through the overlay to the editor beneath it.
    EXPECT_TRUE(grid->testAttribute(Qt::WA_TransparentForMouseEvents));
    editor.resize(400, 300);
    // The editor must be shown and sized for grab() to paint anything.
    editor.show();
    QImage shot = editor.grab().toImage();
    EXPECT_EQ(editor.saveDocument(), before);
    actions.rvActionTableGrid1->setChecked(false);
    // Unchecking removes the overlay widget, not only hides it.
    EXPECT_FALSE(editor.findChild<QWidget*>(QStringLiteral("tableGrid")));
    QImage plain = editor.grab().toImage();
    // The two images differ only because of the grid's dotted lines.
    EXPECT_NE(shot, plain); // the dotted lines
    Q_UNUSED(table);
}

namespace {

/// A text command over selected cells and the change it makes to their text's style.
struct CellTextCase
{
    const char* name;
    // Pointer to the member of RVActionsResource that selects the cells, either a column or a row.
    QAction* RVActionsResource::*select;
    QAction* RVActionsResource::*action;
    // Queues the dialog answers the command needs; empty for commands that ask nothing.
    std::function<void(ui::ScriptedDialogs&, ScriptedRichDialogs&)> answer;
    // Changes a copy of the plain style into the style the selected cells must end with.
    std::function<void(FontInfo&)> expected;
};

} // namespace

TEST_F(TableActionsTest, TextCommandsOverSelectedColumnsOrRowsChangeExactlyTheSelectedCells)
{
    auto cols = &RVActionsResource::rvActionTableSelectCols1;
    auto rows = &RVActionsResource::rvActionTableSelectRows1;
    const CellTextCase cases[] = {
        {"bold", cols, &RVActionsResource::rvActionFontBold1, {}, [](FontInfo& w) { w.set(fsBold, true); }},
        {"italic", rows, &RVActionsResource::rvActionFontItalic1, {}, [](FontInfo& w) { w.set(fsItalic, true); }},
        {"underline",
         cols,
         &RVActionsResource::rvActionFontUnderline1,
         {},
         [](FontInfo& w) { w.set(fsUnderline, true); }},
        {"strike-out",
         rows,
         &RVActionsResource::rvActionFontStrikeout1,
         {},
         [](FontInfo& w) { w.set(fsStrikeOut, true); }},
        {"all caps", cols, &RVActionsResource::rvActionFontAllCaps1, {}, [](FontInfo& w) { w.set(fsAllCaps, true); }},
        {"grow", rows, &RVActionsResource::rvActionFontGrowOnePoint1, {}, [](FontInfo& w) { w.Size = 11; }},
        {"text colour", cols, &RVActionsResource::rvActionFontColor1,
         [](ui::ScriptedDialogs& m, ScriptedRichDialogs&) { m.answerColor(QColor(Qt::red)); },
         [](FontInfo& w) { w.color = 0xFF0000; }},
        {"font dialog", rows, &RVActionsResource::rvActionFonts1,
         [](ui::ScriptedDialogs& m, ScriptedRichDialogs&) { m.answerFont(QFont(QStringLiteral("DejaVu Serif"), 14)); },
         [](FontInfo& w) {
             w.FontName = QStringLiteral("DejaVu Serif");
             w.Size = 14;
         }},
        {"superscript", cols, &RVActionsResource::rvActionFontEx1,
         [](ui::ScriptedDialogs&, ScriptedRichDialogs& d) {
             FontInfo answer;
             answer.Script = spSuperscript;
             d.advancedFontScript.answers.push_back(answer);
         },
         [](FontInfo& w) { w.Script = spSuperscript; }},
        {"fill colour of the text", rows, &RVActionsResource::rvActionFillColor1,
         [](ui::ScriptedDialogs&, ScriptedRichDialogs& d) {
             FillColorValues answer;
             answer.target = FillTarget::Text;
             answer.color = QColor(Qt::yellow);
             d.fillColorScript.answers.push_back(answer);
         },
         [](FontInfo& w) { w.BackColor = 0xFFFF00; }},
    };
    // Style 0 is the text style of cells nobody changed.
    const FontInfo plain = editor.rvStyle()->textStyle(0);
    for (const CellTextCase& c : cases) {
        SCOPED_TRACE(c.name);
        editor.Clear();
        QTextTable* table = insertTable(3, 3);
        ASSERT_NE(table, nullptr);
        // The centre cell: column 1 holds "b e h" and row 1 holds "d e f".
        caretIn(table, 1, 1);
        (actions.*c.select)->trigger();
        if (c.answer)
            c.answer(messages, dialogs);
        (actions.*c.action)->trigger();
        // The command changes all selected cells in one undo step.
        EXPECT_EQ(newUndoSteps(), 1);

        FontInfo changed = plain;
        c.expected(changed);
        std::unique_ptr<Reloaded> stored = reload();
        QTextTable* storedTable = firstTable(&stored->document());
        ASSERT_NE(storedTable, nullptr);
        QString changedCells;
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col) {
                // The style is read from the reloaded document, so it must have been kept in
                // storage.
                const FontInfo& style = stored->textStyleAt(storedTable->cellAt(r, col).firstPosition());
                // A cell is either changed in full or left plain; any other style fails the check.
                if (style.isSameFormatting(changed))
                    changedCells += table->cellAt(r, col).firstCursorPosition().block().text();
                else
                    EXPECT_TRUE(style.isSameFormatting(plain)) << r << "," << col;
            }
        // Column 1 selected yields "beh", row 1 yields "def", in row then column order.
        EXPECT_EQ(changedCells, c.select == cols ? QStringLiteral("beh") : QStringLiteral("def"));
    }
}

TEST_F(TableActionsTest, ParagraphListAndCaseCommandsOverSelectedCellsChangeOnlyThem)
{
    QTextTable* table = insertTable(3, 3);
    caretIn(table, 0, 1);
    actions.rvActionTableSelectCols1->trigger();
    // Each of the three commands applies to the column selection that the previous ones leave in
    // place.
    actions.rvActionAlignCenter->trigger();
    actions.rvActionParaBullets1->trigger();
    actions.rvActionCharCase1->trigger(); // to capitals
    // One undo step per command.
    EXPECT_EQ(newUndoSteps(), 3);

    std::unique_ptr<Reloaded> stored = reload();
    QTextTable* storedTable = firstTable(&stored->document());
    ASSERT_NE(storedTable, nullptr);
    // Only the selected column turns to capitals.
    EXPECT_EQ(tableLayout(storedTable), QStringLiteral("a B c / d E f / g H i"));
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col) {
            SCOPED_TRACE(testing::Message() << r << "," << col);
            const QTextBlock block = storedTable->cellAt(r, col).firstCursorPosition().block();
            // Centred cells read back with Alignment 2; the others keep 0.
            EXPECT_EQ(stored->paraStyleAt(block.position()).Alignment, col == 1 ? 2 : 0);
            // Only the selected column's paragraphs are in a bulleted list.
            EXPECT_EQ(block.textList() != nullptr, col == 1);
        }
}

TEST_F(TableActionsTest, TextTypedAfterATableIsShownInTheStyleItIsStoredIn)
{
    // The font of the last run of a document, as shown and as its style gives it.
    const auto lastRun = [](QTextDocument& document, const RVStyle& style) {
        // The loop keeps the last fragment, the run the typed text ends in.
        const QTextBlock last = document.lastBlock();
        QTextFragment run;
        for (auto it = last.begin(); !it.atEnd(); ++it)
            run = it.fragment();
        const QTextCharFormat shown = run.charFormat();
        // The first font is what Qt shows; the second is built from the style index stored in the
        // run's format, so the two agree only if the shown format matches its stored style.
        return std::make_pair(QFontInfo(shown.font()),
                              QFontInfo(style.charFormat(shown.property(kTextStyleProperty).toInt()).font()));
    };
    // Typed into the paragraph Qt makes after a table inserted, and into that paragraph read back from storage.
    insertTable(1, 2);
    // End places the caret in the paragraph Qt adds after the table.
    editor.moveCursor(QTextCursor::End);
    QTest::keyClicks(&editor, QStringLiteral("after"));
    ASSERT_EQ(editor.document()->lastBlock().text(), QStringLiteral("after"));
    auto [shown, stored] = lastRun(*editor.document(), *editor.rvStyle());
    EXPECT_EQ(shown.family(), stored.family());
    EXPECT_EQ(shown.pointSize(), stored.pointSize());

    // Five backspaces remove "after" and leave the paragraph after the table empty.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&editor, Qt::Key_Backspace);
    ASSERT_EQ(editor.document()->lastBlock().text(), QString());
    // Typing again into the reloaded copy checks the empty paragraph as read back from storage.
    std::unique_ptr<Reloaded> read = reload();
    read->editor.moveCursor(QTextCursor::End);
    QTest::keyClicks(&read->editor, QStringLiteral("again"));
    // std::tie reuses the two QFontInfo variables bound above.
    std::tie(shown, stored) = lastRun(read->document(), read->style);
    EXPECT_EQ(shown.family(), stored.family());
    EXPECT_EQ(shown.pointSize(), stored.pointSize());
}
