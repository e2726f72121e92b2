// The Edit menu's actions.

#include "platform/richtext/actions/RVActionsResource.h"

#include "platform/richtext/editor/DBRichViewEdit.h"

#include <QAction>

namespace richtext {

void RVActionsResource::createEditActions()
{
    rvActionUndo1 = add("rvActionUndo1");
    rvActionRedo1 = add("rvActionRedo1");
    rvActionCut1 = add("rvActionCut1");
    rvActionCopy1 = add("rvActionCopy1");
    rvActionPaste1 = add("rvActionPaste1");
    rvActionSelectAll1 = add("rvActionSelectAll1");
    setIcons({
        {rvActionUndo1, "edit-undo"},
        {rvActionRedo1, "edit-redo"},
        {rvActionCut1, "edit-cut"},
        {rvActionCopy1, "edit-copy"},
        {rvActionPaste1, "edit-paste"},
        {rvActionSelectAll1, "edit-select-all"},
    });

    connect(rvActionUndo1, &QAction::triggered, this, [this] { m_editor ? m_editor->undo() : void(); });
    connect(rvActionRedo1, &QAction::triggered, this, [this] { m_editor ? m_editor->redo() : void(); });
    connect(rvActionCut1, &QAction::triggered, this, [this] { m_editor ? m_editor->cut() : void(); });
    connect(rvActionCopy1, &QAction::triggered, this, [this] { m_editor ? m_editor->copy() : void(); });
    connect(rvActionPaste1, &QAction::triggered, this, [this] { m_editor ? m_editor->paste() : void(); });
    connect(rvActionSelectAll1, &QAction::triggered, this, [this] { m_editor ? m_editor->selectAll() : void(); });
}

} // namespace richtext
