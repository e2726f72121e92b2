/*
 * Creates the module's actions, binds them to one editor at a time, and keeps their enabled and
 * checked states and their captions in step with that editor and the chosen language. The
 * constructor runs each menu's create function, and add() registers every action in m_actions in
 * creation order. Localize() then captions each action by its object name from the language table.
 * setEditor() drops the previous editor's signal connections before wiring the new one, so only
 * the current editor drives updateActionStates() and updateChecks(). Formatting commands go
 * through fontConversion() and paraConversion(), which map each style number in the selection to a
 * changed copy found in or added to the editor's style table.
 */
#include "platform/richtext/actions/RVActionsResource.h"

#include "platform/richtext/actions/ActionIcons.h"
#include "platform/richtext/dialogs/EditorDialogs.h"
#include "platform/richtext/editor/DBRichViewEdit.h"
#include "platform/richtext/languages/Languages.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPainter>
#include <QPrinter>

namespace richtext {

RVActionsResource::RVActionsResource(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("rvActionsResource"));
    // Each menu's actions are made and wired in the file of that menu; the order here is the order of
    // actions().
    createFileActions();
    createEditActions();
    createFontActions();
    createParagraphActions();
    createFormatActions();
    createInsertActions();
    createTableActions();
    createViewActions();
    // Runs after every create call because it walks all of m_actions and dereferences m_caseMenu,
    // which one of those calls must already have set.
    Localize();
    // There is no editor yet, so editable is false: every action marked by editing() and every
    // table command starts disabled, and updateChecks() returns early.
    updateActionStates();
}

// The actions are children of this object through add() and go with it; the printer and the case
// menu are deleted here explicitly.
RVActionsResource::~RVActionsResource()
{
    delete m_printer;
    delete m_caseMenu;
}

// The object name is the key Localize() looks captions up by, and the append keeps actions() in
// creation order.
QAction* RVActionsResource::add(const char* name, bool checkable)
{
    auto* action = new QAction(this);
    action->setObjectName(QLatin1String(name));
    action->setCheckable(checkable);
    m_actions << action;
    return action;
}

void RVActionsResource::setIcons(std::initializer_list<std::pair<QAction*, const char*>> icons)
{
    // Pictures from the desktop's icon theme, asked when they are drawn; where the theme has none, the
    // initial of the command.
    for (auto [action, name] : icons) {
        // Takes the first letter of the last dash-separated part of the icon name, upper-cased:
        // "format-text-bold" gives "B". A name with no dash uses its own first letter.
        const QString initial = QString::fromLatin1(name).section(QLatin1Char('-'), -1).left(1).toUpper();
        action->setIcon(themedIcon(QLatin1String(name),
                                   [initial](QPainter& p) { draw::letters(p, QRectF(2, 1, 12, 14), initial, true); }));
    }
}

void RVActionsResource::setEditor(DBRichViewEdit* editor)
{
    // The previous editor's signals must stop driving these actions before another editor is
    // bound.
    for (const QMetaObject::Connection& c : m_editorConnections)
        disconnect(c);
    m_editorConnections.clear();
    // A page-breaks overlay made for the previous editor is deleted unless it already belongs to
    // the new one; the QPointer then reads null.
    if (m_pageBreaks && m_pageBreaks->parent() != editor)
        delete m_pageBreaks;
    // Remembers the grid toggle and removes the overlay from the old editor; the toggle itself
    // stays checked, and the overlay is rebuilt on the new editor below.
    const bool gridShown = rvActionTableGrid1->isChecked();
    showTableGrid(false);
    m_editor = editor;
    // Comes before the early return so that clearing the editor (null) disables every editing and
    // table command.
    updateActionStates();
    if (!editor)
        return;
    editor->Language = Language;
    showTableGrid(gridShown);
    // curParaStyleChanged is connected three times: to the checks, the enabled states and the view
    // settings.
    m_editorConnections << connect(editor, &DBRichViewEdit::curTextStyleChanged, this, &RVActionsResource::updateChecks)
                        << connect(editor, &DBRichViewEdit::curParaStyleChanged, this, &RVActionsResource::updateChecks)
                        << connect(editor, &QTextEdit::undoAvailable, rvActionUndo1, &QAction::setEnabled)
                        << connect(editor, &QTextEdit::redoAvailable, rvActionRedo1, &QAction::setEnabled)
                        << connect(editor, &QTextEdit::copyAvailable, rvActionCut1, &QAction::setEnabled)
                        << connect(editor, &QTextEdit::copyAvailable, rvActionCopy1, &QAction::setEnabled)
                        << connect(editor, &QTextEdit::cursorPositionChanged, this,
                                   ui::guardedSlot(this, &RVActionsResource::updateActionStates))
                        << connect(editor, &QTextEdit::selectionChanged, this,
                                   ui::guardedSlot(this, &RVActionsResource::updateActionStates))
                        << connect(editor, &DBRichViewEdit::curParaStyleChanged, this,
                                   &RVActionsResource::updateActionStates)
                        << connect(editor, &DBRichViewEdit::curParaStyleChanged, this,
                                   &RVActionsResource::applyViewSettings);
    // The signals only report changes, so the starting states are read from the editor directly.
    rvActionUndo1->setEnabled(editor->document()->isUndoAvailable());
    rvActionRedo1->setEnabled(editor->document()->isRedoAvailable());
    rvActionCut1->setEnabled(editor->textCursor().hasSelection());
    rvActionCopy1->setEnabled(editor->textCursor().hasSelection());
    updateChecks();
    applyViewSettings();
}

void RVActionsResource::updateActionStates()
{
    // A null editor and a read-only editor are treated alike: nothing that edits is enabled.
    const bool editable = m_editor && !m_editor->isReadOnly();
    for (QAction* a : std::as_const(m_editingActions))
        a->setEnabled(editable);
    updateTableActions(editable);
    updateEditStates(editable);
    updateFormatActions(editable);
    updateChecks();
}

void RVActionsResource::updateChecks()
{
    if (!m_editor)
        return;
    const FontInfo& t = m_editor->rvStyle()->textStyle(m_editor->currentTextStyleNo());
    rvActionFontBold1->setChecked(t.has(fsBold));
    rvActionFontItalic1->setChecked(t.has(fsItalic));
    rvActionFontUnderline1->setChecked(t.has(fsUnderline));
    rvActionFontStrikeout1->setChecked(t.has(fsStrikeOut));
    rvActionFontAllCaps1->setChecked(t.has(fsAllCaps));
    rvActionFontOverline1->setChecked(t.has(fsOverline));
    // Alignment values 0 to 3 select left, right, center and justify in that order, so 2 checks
    // rvActionAlignCenter; any other value leaves the alignment checks as they were.
    const int alignment = m_editor->rvStyle()->paraStyle(m_editor->currentParaStyleNo()).Alignment;
    QAction* const byAlignment[] = {rvActionAlignLeft1, rvActionAlignRight1, rvActionAlignCenter,
                                    rvActionAlignJustify1};
    if (alignment >= 0 && alignment <= 3)
        byAlignment[alignment]->setChecked(true);
    updateParagraphChecks();
}

void RVActionsResource::fontConversion(const std::function<void(FontInfo&)>& change)
{
    if (!m_editor)
        return;
    RVStyle* style = m_editor->rvStyle();
    // For each text style number in the selection, the mapping copies that style, applies the
    // change and returns the number of an equal style in the table, adding one when there is none.
    m_editor->applyTextStyleMapping([style, &change](int no) {
        FontInfo w = style->textStyle(no);
        change(w);
        return style->findOrAddTextStyle(w, no);
    });
}

void RVActionsResource::paraConversion(const std::function<void(ParaInfo&)>& change)
{
    if (!m_editor)
        return;
    RVStyle* style = m_editor->rvStyle();
    m_editor->applyParaStyleMapping([style, &change](int no) {
        ParaInfo w = style->paraStyle(no);
        change(w);
        return style->findOrAddParaStyle(w, no);
    });
}

QStringList RVActionsResource::languages()
{
    return languages::names();
}

QFontDatabase::WritingSystem RVActionsResource::LanguageWritingSystem() const
{
    return languages::table(Language).writingSystem;
}

QString RVActionsResource::Message(int number) const
{
    const auto& messages = languages::table(Language).messages;
    auto it = messages.find(number);
    // An unknown number gives an empty string, not an error.
    return it == messages.end() ? QString() : QString::fromUtf8(it->second);
}

QString RVActionsResource::Text(const QString& key) const
{
    return languages::text(Language, key);
}

void RVActionsResource::Localize()
{
    const auto& captions = languages::table(Language).actions;
    for (QAction* action : m_actions) {
        auto it = captions.find(action->objectName());
        // An action with no entry in the language table keeps whatever text it had.
        if (it == captions.end())
            continue;
        const QString hint = QString::fromUtf8(it->second.hint);
        action->setText(QString::fromUtf8(it->second.caption));
        // "Short|long": the short part is the tooltip, the long one the status bar's text.
        action->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
        action->setStatusTip(hint.section(QLatin1Char('|'), -1));
    }
    // Entries of the actions' own submenus take dialog texts by key.
    for (QAction* entry : m_caseMenu->actions())
        entry->setText(Text(entry->property("textKey").toString()));
    // The editor's own messages too.
    if (m_editor)
        m_editor->Language = Language;
}

DialogContext RVActionsResource::texts() const
{
    return {Language, ControlPanel.DialogFontName};
}

bool RVActionsResource::ExecuteChooseLanguage()
{
    const std::optional<QString> chosen = editorDialogs().chooseLanguage(texts(), languages(), Language);
    // A cancelled dialog, or a name the module does not carry, returns false and leaves the
    // language unchanged.
    if (!chosen || !languages().contains(*chosen))
        return false;
    Language = *chosen;
    Localize();
    return true;
}

} // namespace richtext
