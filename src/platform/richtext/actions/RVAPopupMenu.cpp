/*
 * Builds an editor's context menu afresh on each request, from actions found by object name among
 * the children of m_actions. attach routes the editor's custom context-menu signal to fill and
 * then to popup. fill adds the common group, and adds the table group after a separator only while
 * the caret is in a table.
 */
#include "platform/richtext/actions/RVAPopupMenu.h"

#include "platform/richtext/actions/RVActionsResource.h"
#include "platform/richtext/editor/DBRichViewEdit.h"

#include <QAction>
#include <QTextCursor>

namespace richtext {

namespace {

// "-" separates groups.
const char* const kEverywhere[] = {"rvActionCut1",           "rvActionCopy1",        "rvActionPaste1",
                                   "-",                      "rvActionFonts1",       "rvActionFontEx1",
                                   "rvActionParagraph1",     "rvActionParaBorder1",  "rvActionParaList1",
                                   "-",                      "rvActionInsertHyperlink1"};
const char* const kInTable[] = {"rvActionTableInsertRowsAbove1", "rvActionTableInsertRowsBelow1",
                                "rvActionTableInsertColLeft1",   "rvActionTableInsertColRight1",
                                "-",                             "rvActionTableDeleteRows1",
                                "rvActionTableDeleteCols1",      "rvActionTableDeleteTable1",
                                "-",                             "rvActionTableMergeCells1",
                                "rvActionTableSplitCells1",      "-",
                                "rvActionTableProperties1"};

} // namespace

RVAPopupMenu::RVAPopupMenu(QWidget* parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("RVAPopupMenu1"));
}

void RVAPopupMenu::attach(DBRichViewEdit* editor)
{
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor, &QWidget::customContextMenuRequested, this, ui::guardedSlot([this, editor](const QPoint& at) {
        fill(editor);
        // For a scroll area, the signal gives at in viewport coordinates, so it is mapped to
        // global coordinates from the viewport.
        popup(editor->viewport()->mapToGlobal(at));
    }));
}

void RVAPopupMenu::fill(DBRichViewEdit* editor)
{
    // Clearing first stops a second request from adding every entry twice.
    clear();
    // Without an action source the menu stays empty.
    if (!m_actions)
        return;
    auto addGroup = [this](auto& names) {
        for (const char* name : names) {
            if (name[0] == '-') {
                addSeparator();
            } else if (auto* action = m_actions->findChild<QAction*>(QLatin1String(name))) {
                addAction(action);
            }
        }
    };
    addGroup(kEverywhere);
    // currentTable is null outside a table, so the table group is left out there.
    if (editor->textCursor().currentTable()) {
        addSeparator();
        addGroup(kInTable);
    }
}

} // namespace richtext
