#pragma once

#include "platform/richtext/actions/RVActionsResource.h"
#include "platform/richtext/dialogs/RichDialogs.h"
#include "platform/richtext/editor/DBRichViewEdit.h"
#include "platform/richtext/format/DocumentFormat.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

/// An editor with the editing actions over it and scripted dialogs: commands are run through their actions.
class ActionsFixture : public ::testing::Test
{
protected:
    void SetUp() override { actions.setEditor(&editor); }

    /// A table of rows x columns whose cells hold "a", "b", ... row by row, inserted through its action, with the
    /// caret in its first cell; the document's undo history starts after it.
    QTextTable* insertTable(int rows, int columns, int border = 1)
    {
        richtext::TableValues v;
        v.rows = rows;
        v.columns = columns;
        v.table.BorderWidth = border;
        dialogs.insertTableScript.answers.push_back(v);
        actions.rvActionInsertTable1->trigger();
        QTextTable* table = editor.textCursor().currentTable();
        if (!table)
            return nullptr;
        char letter = 'a';
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                table->cellAt(r, c).firstCursorPosition().insertText(QString(QLatin1Char(letter++)));
        caretIn(table, 0, 0);
        editor.document()->clearUndoRedoStacks();
        m_undoSteps.clear();
        return table;
    }

    /// The first table at the top level of a document (the editor's by default), or none.
    static QTextTable* firstTable(QTextDocument* document)
    {
        for (QTextFrame* frame : document->rootFrame()->childFrames())
            if (auto* table = qobject_cast<QTextTable*>(frame))
                return table;
        return nullptr;
    }
    QTextTable* firstTable() const { return firstTable(editor.document()); }

    /// Undo steps the document gained since the last call (or since the table was inserted).
    int newUndoSteps()
    {
        const int steps = static_cast<int>(m_undoSteps.count());
        m_undoSteps.clear();
        return steps;
    }

    /// A fresh editor with a style table of its own, holding the editor's document as saved and read back.
    struct Reloaded
    {
        richtext::RVStyle style;
        richtext::DBRichViewEdit editor;
        QTextDocument& document() { return *editor.document(); }
        /// The text style of the character at `position`.
        const richtext::FontInfo& textStyleAt(int position)
        {
            QTextCursor c(editor.document());
            c.setPosition(position + 1);
            return style.textStyle(c.charFormat().property(richtext::kTextStyleProperty).toInt());
        }
        /// The paragraph style of the paragraph at `position`.
        const richtext::ParaInfo& paraStyleAt(int position)
        {
            return style.paraStyle(
                editor.document()->findBlock(position).blockFormat().property(richtext::kParaStyleProperty).toInt());
        }
    };
    std::unique_ptr<Reloaded> reload() const
    {
        auto reloaded = std::make_unique<Reloaded>();
        reloaded->editor.setRVStyle(&reloaded->style);
        reloaded->editor.loadDocument(editor.saveDocument());
        return reloaded;
    }

    /// What the editor stores, read back; a failure when the reader refuses it.
    richtext::RichDocument storedAndRead()
    {
        try {
            return richtext::DocumentFormat::read(editor.saveDocument());
        } catch (const richtext::DocumentError& error) {
            ADD_FAILURE() << "stored, then refused: " << error.message().toStdString();
            return richtext::RichDocument();
        }
    }

    /// Drops data onto the editor at a point of its viewport (near the start of its text unless told), as the mouse
    /// does.
    void drop(const QMimeData& data, QPoint at = QPoint(4, 4))
    {
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor.viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor.viewport(), &move);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor.viewport(), &dropped);
    }

    /// Selects the characters [from, to).
    void select(int from, int to)
    {
        QTextCursor c = editor.textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        editor.setTextCursor(c);
    }

    void caretIn(QTextTable* table, int row, int column)
    {
        editor.setTextCursor(table->cellAt(row, column).firstCursorPosition());
    }

    /// Selects the cells from (row, column) to (lastRow, lastColumn).
    void selectCells(QTextTable* table, int row, int column, int lastRow, int lastColumn)
    {
        QTextCursor c = table->cellAt(row, column).firstCursorPosition();
        c.setPosition(table->cellAt(lastRow, lastColumn).firstPosition(), QTextCursor::KeepAnchor);
        editor.setTextCursor(c);
    }

    richtext::RVActionsResource actions;
    richtext::DBRichViewEdit editor;
    richtext::ScriptedRichDialogs dialogs;
    richtext::ScopedRichDialogs scopedDialogs{&dialogs};
    ui::ScriptedDialogs messages;
    ui::ScopedDialogs scopedMessages{&messages};

private:
    QSignalSpy m_undoSteps{editor.document(), &QTextDocument::undoCommandAdded};
};

/// The cells of a table, row by row ("/" between rows, " " between cells): a cell's text (its paragraphs joined by
/// "+", "_" when empty) with {rows,columns} where it spans more than one place; "<" for a place covered from the
/// left, "^" from above.
inline QString tableLayout(QTextTable* table)
{
    if (!table)
        return QStringLiteral("(no table)");
    QStringList rows;
    for (int r = 0; r < table->rows(); ++r) {
        QStringList places;
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() != r) {
                places << QStringLiteral("^");
                continue;
            }
            if (cell.column() != c) {
                places << QStringLiteral("<");
                continue;
            }
            QStringList paragraphs;
            for (QTextBlock b = cell.firstCursorPosition().block(); b.isValid() && b.position() <= cell.lastPosition();
                 b = b.next())
                paragraphs << b.text();
            QString shown = paragraphs.join(QLatin1Char('+'));
            if (shown.isEmpty())
                shown = QStringLiteral("_");
            if (cell.rowSpan() > 1 || cell.columnSpan() > 1)
                shown += QStringLiteral("{%1,%2}").arg(cell.rowSpan()).arg(cell.columnSpan());
            places << shown;
        }
        rows << places.join(QLatin1Char(' '));
    }
    return rows.join(QStringLiteral(" / "));
}
