#include "ActionsFixture.h"

#include "platform/richtext/actions/TableEditing.h"
#include "platform/richtext/model/DocumentLimits.h"

#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>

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

namespace {

QString htmlTable(int rows, int columns, const QString& first = QStringLiteral("x"))
{
    QString html = QStringLiteral("<table>");
    for (int r = 0; r < rows; ++r) {
        html += QLatin1String("<tr>");
        for (int c = 0; c < columns; ++c)
            html += QStringLiteral("<td>%1</td>").arg(r == 0 && c == 0 ? first : QStringLiteral("x"));
        html += QLatin1String("</tr>");
    }
    return html + QLatin1String("</table>");
}

} // namespace

TEST_F(TableLimitsTest, ContentIsMeasuredWhereItLandsNotAtTheCaret)
{
    QMimeData twoDeep;
    twoDeep.setHtml(htmlTable(1, 1, htmlTable(1, 1)));
    QMimeData twelve;
    twelve.setHtml(htmlTable(12, 12));
    QTemporaryDir folder;
    const QString twelveFile = folder.filePath(QStringLiteral("twelve.html"));
    {
        QFile file(twelveFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(htmlTable(12, 12).toUtf8());
    }

    // Dropped into the innermost of three tables, the caret after them all.
    editor.resize(600, 400);
    editor.show();
    nest(3);
    QApplication::processEvents();
    const QPoint inner = editor.cursorRect().center();
    const int innerPosition = editor.textCursor().position();
    ASSERT_EQ(editor.cursorForPosition(inner).position(), innerPosition);
    editor.moveCursor(QTextCursor::End);
    expectRefused([&] { drop(twoDeep, inner); }, "4 deep");

    // Over a cell selection, with a table in a cell between the cells selected: 62 x 64 cells one table deep weigh
    // 15,872, and 12 x 12 more 576.
    editor.Clear();
    QTextTable* table = insertTable(3, 3);
    ASSERT_TRUE(table);
    caretIn(table, 1, 0);
    insertTableOf(62, 64);
    ASSERT_EQ(editor.textCursor().currentTable()->columns(), 64);
    const struct
    {
        const char* what;
        std::function<void()> bring;
    } ways[] = {
        {"Paste", [&] { editor.pasteMimeData(&twelve); }},
        {"Insert File", [&] { actions.InsertFile(twelveFile); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        selectCells(table, 0, 1, 2, 1);
        expectRefused(way.bring, "16384 cells");
    }
    // Over the contents of the cell that holds the large table, it replaces it and goes in.
    QTextCursor contents = table->cellAt(1, 0).firstCursorPosition();
    contents.setPosition(table->cellAt(1, 0).lastPosition(), QTextCursor::KeepAnchor);
    editor.setTextCursor(contents);
    messages.clear();
    EXPECT_TRUE(editor.pasteMimeData(&twelve));
    EXPECT_TRUE(messages.errors().isEmpty());
    EXPECT_NO_THROW(DocumentFormat::read(editor.saveDocument()));
}

TEST_F(TableLimitsTest, TheSizeAfterSplitCellsIsCountedAsTheSplitMakesIt)
{
    // Spans in the range and beside it: the count is the table the split makes.
    const struct
    {
        int row, column, lastRow, lastColumn; ///< cells merged first
        int rows, columns;                    ///< of the split
    } cases[] = {
        {0, 0, 0, 0, 2, 3}, {0, 0, 1, 1, 3, 3}, {0, 1, 2, 1, 2, 2}, {1, 0, 1, 2, 4, 1}, {0, 0, 2, 0, 1, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows * 10 + c.columns);
        editor.Clear();
        QTextTable* table = insertTable(3, 4);
        ASSERT_TRUE(table);
        table->mergeCells(c.row, c.column, c.lastRow - c.row + 1, c.lastColumn - c.column + 1);
        selectCells(table, 0, 0, 2, 3);
        const tables::CellRange range = tables::cellRange(editor.textCursor());
        const QSize counted = tables::sizeAfterSplit(range, c.rows, c.columns);
        tables::splitCells(range, c.rows, c.columns);
        EXPECT_EQ(counted, QSize(table->columns(), table->rows()));
    }
}
