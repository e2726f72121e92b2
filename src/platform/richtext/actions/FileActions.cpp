// The File menu's actions.

#include "platform/richtext/actions/RVActionsResource.h"

#include "platform/richtext/editor/DBRichViewEdit.h"

#include <QAction>
#include <QTextCursor>

namespace richtext {

void RVActionsResource::createFileActions()
{
    rvActionNew1 = add("rvActionNew1");
    setIcons({{rvActionNew1, "document-new"}});

    connect(rvActionNew1, &QAction::triggered, this, [this] {
        if (m_editor && !m_editor->isReadOnly()) {
            m_editor->selectAll();
            m_editor->textCursor().removeSelectedText();
        }
    });
}

} // namespace richtext
