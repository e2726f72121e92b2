#include "ActionsFixture.h"

#include "platform/richtext/model/DocumentLimits.h"

#include <QTextTable>

#include <functional>

using namespace richtext;

namespace {

/// The table commands over tables just within the limits of a stored text.
class TableLimitsTest : public ActionsFixture
{
protected:
    /// `levels` tables of one cell within each other, the caret in the innermost cell.
    void nest(int levels)
    {
        for (int level = 0; level < levels; ++level)
            ASSERT_TRUE(insertTable(1, 1));
    }

    /// The command refused with one message naming the limit; the text and its undo history as they were.
    void expectRefused(const std::function<void()>& command, const char* limit)
    {
        const QByteArray before = editor.saveDocument();
        newUndoSteps();
        messages.clear();
        const QSignalSpy changed(&editor, &DBRichViewEdit::changed);
        command();
        EXPECT_EQ(changed.count(), 0);
        ASSERT_EQ(messages.errors().size(), 1);
        EXPECT_TRUE(messages.errors()[0].contains(QLatin1String(limit))) << messages.errors()[0].toStdString();
        EXPECT_EQ(editor.saveDocument(), before);
        EXPECT_EQ(newUndoSteps(), 0);
    }

    void insertTableOf(int rows, int columns)
    {
        TableValues v;
        v.rows = rows;
        v.columns = columns;
        dialogs.insertTableScript.answers.push_back(v);
        actions.rvActionInsertTable1->trigger();
    }

    void split(int rows, int columns)
    {
        dialogs.splitCellsScript.answers.push_back(SplitValues{rows, columns});
        actions.rvActionTableSplitCells1->trigger();
    }
};

} // namespace

TEST_F(TableLimitsTest, InsertTableKeepsWithinTheCellsAndTheNestingAStoredTextHas)
{
    // The largest table the dialog offers has more cells than a text keeps.
    expectRefused([&] { insertTableOf(500, limits::kMaxTableColumns); }, "16384 cells");
    nest(limits::kMaxNesting);
    expectRefused([&] { insertTableOf(2, 2); }, "4 deep");
    // Where it fits, it goes in, and the text loads again.
    editor.moveCursor(QTextCursor::End);
    messages.clear();
    insertTableOf(2, limits::kMaxTableColumns);
    EXPECT_EQ(editor.textCursor().currentTable()->columns(), limits::kMaxTableColumns);
    EXPECT_TRUE(messages.errors().isEmpty());
    EXPECT_NO_THROW(DocumentFormat::read(editor.saveDocument()));
}

TEST_F(TableLimitsTest, RowsColumnsAndSplitCellsKeepWithinTheLimits)
{
    QTextTable* wide = insertTable(1, limits::kMaxTableColumns);
    ASSERT_TRUE(wide);
    for (const char* action : {"rvActionTableInsertColLeft1", "rvActionTableInsertColRight1"})
        expectRefused([&] { actions.findChild<QAction*>(QLatin1String(action))->trigger(); }, "64 columns");
    expectRefused([&] { split(1, 2); }, "64 columns");
    // Rows may still be added to it.
    actions.rvActionTableInsertRowsBelow1->trigger();
    EXPECT_EQ(wide->rows(), 2);

    // 31 x 33 cells two tables deep weigh 16,368 of the 16,384 a text keeps, with the two tables around them.
    editor.Clear();
    nest(2);
    QTextTable* full = insertTable(31, 33);
    ASSERT_TRUE(full);
    for (const char* action : {"rvActionTableInsertRowsAbove1", "rvActionTableInsertRowsBelow1",
                               "rvActionTableInsertColLeft1", "rvActionTableInsertColRight1"})
        expectRefused([&] { actions.findChild<QAction*>(QLatin1String(action))->trigger(); }, "16384 cells");
    expectRefused([&] { split(2, 1); }, "16384 cells");
    // Splitting a merged cell within its places adds no cell, and is done.
    selectCells(full, 0, 0, 0, 1);
    actions.rvActionTableMergeCells1->trigger();
    caretIn(full, 0, 0);
    messages.clear();
    split(1, 2);
    EXPECT_TRUE(messages.errors().isEmpty());
    EXPECT_EQ(full->cellAt(0, 0).columnSpan(), 1);
    EXPECT_NO_THROW(DocumentFormat::read(editor.saveDocument()));
}
