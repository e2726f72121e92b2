#pragma once

#include <QMenu>
#include <QPointer>

namespace richtext {

class DBRichViewEdit;
class RVActionsResource;

/// The editor's context menu over the actions of an actions module: the clipboard commands, the font,
/// paragraph and link commands, and inside a table the table commands. Entries whose action the module
/// does not have are left out.
class RVAPopupMenu : public QMenu
{
    Q_OBJECT
public:
    explicit RVAPopupMenu(QWidget* parent = nullptr);

    void setActionsResource(RVActionsResource* actions) { m_actions = actions; }
    /// Makes the menu this editor's context menu.
    void attach(DBRichViewEdit* editor);
    /// Fills the menu for the caret of `editor` (the table commands only inside a table).
    void fill(DBRichViewEdit* editor);

private:
    QPointer<RVActionsResource> m_actions;
};

} // namespace richtext
