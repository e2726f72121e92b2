// The Edit menu's actions.

#include "platform/richtext/actions/RVActionsResource.h"

#include "platform/richtext/actions/ActionIcons.h"
#include "platform/richtext/dialogs/EditorDialogs.h"
#include "platform/richtext/editor/DBRichViewEdit.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>

namespace richtext {

// Creates the Edit menu's actions by name through add, gives them icons, builds the case submenu
// and connects each action's triggered signal through ui::guardedSlot. The undo, clipboard and
// select-all lambdas check m_editor and do nothing when no editor is attached.
void RVActionsResource::createEditActions()
{
    rvActionUndo1 = add("rvActionUndo1");
    rvActionRedo1 = add("rvActionRedo1");
    rvActionCut1 = add("rvActionCut1");
    rvActionCopy1 = add("rvActionCopy1");
    rvActionPaste1 = add("rvActionPaste1");
    rvActionPasteSpecial1 = add("rvActionPasteSpecial1");
    rvActionSelectAll1 = add("rvActionSelectAll1");
    rvActionFind1 = add("rvActionFind1");
    rvActionFindNext1 = add("rvActionFindNext1");
    rvActionReplace1 = add("rvActionReplace1");
    rvActionCharCase1 = add("rvActionCharCase1");
    rvActionInsertPageBreak1 = add("rvActionInsertPageBreak1");
    rvActionRemovePageBreak1 = add("rvActionRemovePageBreak1");
    // Only themed icon names here; the case and page-break actions are left out of this list and
    // get drawn icons below.
    setIcons({
        {rvActionUndo1, "edit-undo"},
        {rvActionRedo1, "edit-redo"},
        {rvActionCut1, "edit-cut"},
        {rvActionCopy1, "edit-copy"},
        {rvActionPaste1, "edit-paste"},
        {rvActionPasteSpecial1, "edit-paste"},
        {rvActionSelectAll1, "edit-select-all"},
        {rvActionFind1, "edit-find"},
        {rvActionFindNext1, "edit-find"},
        {rvActionReplace1, "edit-find-replace"},
    });
    rvActionCharCase1->setIcon(
        themedIcon({}, [](QPainter& p) { draw::letters(p, QRectF(0.5, 2, 15, 12), QStringLiteral("Aa")); }));
    // Makes the page-break drawing: the bottom of one page and the top of the next, with a dashed
    // line at y 8 between them. With remove set, a cross is drawn over it.
    auto pageBreak = [](bool remove) {
        return [remove](QPainter& p) {
            p.drawPolyline(QPolygonF({{3, 6}, {3, 1.5}, {13, 1.5}, {13, 6}}));
            p.drawPolyline(QPolygonF({{3, 10}, {3, 14.5}, {13, 14.5}, {13, 10}}));
            // Save and restore keep the dashed selection pen to the one line, so the cross is
            // drawn with the painter's own pen state.
            p.save();
            p.setPen(QPen(draw::kSelect, 1.2, Qt::DashLine));
            p.drawLine(QPointF(0.5, 8), QPointF(15.5, 8));
            p.restore();
            if (remove)
                draw::cross(p, QRectF(5, 4, 6, 8), draw::kRemove);
        };
    };
    rvActionInsertPageBreak1->setIcon(themedIcon({}, pageBreak(false)));
    rvActionRemovePageBreak1->setIcon(themedIcon({}, pageBreak(true)));

    // The case command offers its four cases as a submenu; triggered alone it repeats the last one chosen.
    m_caseMenu = new QMenu;
    // The order here is the submenu's order. Each item is created with no text and its text key
    // kept as the "textKey" property.
    const std::pair<const char*, CharCase> cases[] = {{"case.upper", CharCase::Upper},
                                                      {"case.lower", CharCase::Lower},
                                                      {"case.title", CharCase::Title},
                                                      {"case.toggle", CharCase::Toggle}};
    for (auto [key, mode] : cases) {
        QAction* one = m_caseMenu->addAction(QString());
        one->setProperty("textKey", QLatin1String(key));
        // The mode is captured by a named copy because a structured binding cannot be captured by
        // name before C++20. A choice is stored in m_lastCase before it is applied, so a later
        // plain trigger repeats it.
        connect(one, &QAction::triggered, this, ui::guardedSlot([this, mode = mode] {
            m_lastCase = mode;
            changeCase(mode);
        }));
    }
    rvActionCharCase1->setMenu(m_caseMenu);

    connect(rvActionUndo1, &QAction::triggered, this,
            ui::guardedSlot([this] { m_editor ? m_editor->undo() : void(); }));
    connect(rvActionRedo1, &QAction::triggered, this,
            ui::guardedSlot([this] { m_editor ? m_editor->redo() : void(); }));
    connect(rvActionCut1, &QAction::triggered, this, ui::guardedSlot([this] { m_editor ? m_editor->cut() : void(); }));
    connect(rvActionCopy1, &QAction::triggered, this,
            ui::guardedSlot([this] { m_editor ? m_editor->copy() : void(); }));
    connect(rvActionPaste1, &QAction::triggered, this,
            ui::guardedSlot([this] { m_editor ? m_editor->paste() : void(); }));
    connect(rvActionSelectAll1, &QAction::triggered, this,
            ui::guardedSlot([this] { m_editor ? m_editor->selectAll() : void(); }));
    // The clipboard's kinds are read first. With none, a message says so instead of showing an
    // empty choice.
    connect(rvActionPasteSpecial1, &QAction::triggered, this, ui::guardedSlot([this] {
        const QMimeData* clipboard = QApplication::clipboard()->mimeData();
        const std::vector<PasteKind> kinds = clipboard ? pasteKinds(*clipboard) : std::vector<PasteKind>();
        if (!m_editor || m_editor->isReadOnly())
            return;
        const DialogContext context = texts();
        if (kinds.empty()) {
            ui::dialogs().showMessage(context.text("pasteSpecial.empty"));
            return;
        }
        QStringList forms;
        // names is indexed by the PasteKind value, so its order must follow PasteKind's. forms
        // gets one entry per kind, in the order of kinds.
        for (PasteKind kind : kinds) {
            static const char* const names[] = {"pasteSpecial.formatted", "pasteSpecial.plain", "pasteSpecial.picture",
                                                "pasteSpecial.link"};
            forms << context.text(names[static_cast<int>(kind)]);
        }
        // The chosen index points into forms, whose order is that of kinds. For example, kinds
        // {Plain, Link} with choice 1 pastes as Link.
        if (const std::optional<int> chosen = editorDialogs().choosePaste(context, forms))
            pasteAs(kinds.at(static_cast<size_t>(*chosen)));
    }));
    // Find is offered in a read-only editor; Replace below is not.
    connect(rvActionFind1, &QAction::triggered, this, ui::guardedSlot([this] {
        if (m_editor)
            editorDialogs().showSearch(texts(), false, startingSearch(), LastReplacement, searchCommands());
    }));
    // With no earlier search text there is nothing to repeat, so the Find dialog opens instead.
    connect(rvActionFindNext1, &QAction::triggered, this, ui::guardedSlot([this] {
        if (LastFind.text.isEmpty())
            rvActionFind1->trigger();
        else
            findNext(LastFind);
    }));
    connect(rvActionReplace1, &QAction::triggered, this, ui::guardedSlot([this] {
        if (m_editor && !m_editor->isReadOnly())
            editorDialogs().showSearch(texts(), true, startingSearch(), LastReplacement, searchCommands());
    }));
    // Triggering the action itself rather than a submenu item applies the last case chosen, held
    // in m_lastCase.
    connect(rvActionCharCase1, &QAction::triggered, this, ui::guardedSlot([this] { changeCase(m_lastCase); }));
    connect(rvActionInsertPageBreak1, &QAction::triggered, this, ui::guardedSlot([this] {
        if (!m_editor || m_editor->isReadOnly())
            return;
        // The break goes before the paragraph at the caret; in the middle of a paragraph, that is split first.
        QTextCursor caret = m_editor->textCursor();
        // One edit block, so the split and the page-break flag undo as a single step.
        caret.beginEditBlock();
        // insertBlock would take the place of a selection. Clearing it keeps the selected text and
        // splits at the caret.
        caret.clearSelection();
        // For a caret 5 characters into a paragraph starting at 100, position 105 is greater than
        // 100, so the paragraph is split there. The editor's cursor then moves into the new
        // paragraph before paraConversion runs. At a paragraph's start nothing is split.
        if (caret.position() > caret.block().position()) {
            caret.insertBlock(caret.blockFormat(), caret.charFormat());
            m_editor->setTextCursor(caret);
        }
        paraConversion([](ParaInfo& w) { w.PageBreakBefore = true; });
        caret.endEditBlock();
    }));
    connect(rvActionRemovePageBreak1, &QAction::triggered, this,
            ui::guardedSlot([this] { paraConversion([](ParaInfo& w) { w.PageBreakBefore = false; }); }));
}

// Enables the commands that change the document; New and Open belong to the File menu but also
// replace its content.
void RVActionsResource::updateEditStates(bool editable)
{
    for (QAction* a : {rvActionPasteSpecial1, rvActionReplace1, rvActionCharCase1, rvActionInsertPageBreak1,
                       rvActionOpen1, rvActionNew1})
        a->setEnabled(editable);
    // When editable is true, m_editor is used without a null check, so it must be set. When false,
    // the && stops before it. Removing a break is offered only when the current paragraph's style
    // has PageBreakBefore.
    rvActionRemovePageBreak1->setEnabled(
        editable && m_editor->rvStyle()->paraStyle(m_editor->currentParaStyleNo()).PageBreakBefore);
}

// ---------------------------------------------------------------- find and replace

FindOptions RVActionsResource::startingSearch() const
{
    // Match case, whole words and direction come from LastFind; only the text may come from the
    // selection.
    FindOptions start = LastFind;
    // selectedText marks paragraph breaks as QChar::ParagraphSeparator, which is what the test
    // below looks for.
    const QString selected = m_editor ? m_editor->textCursor().selectedText() : QString();
    // A selection within one paragraph is what the user looks for next.
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
        start.text = selected;
    return start;
}

// The three functions capture this. They call back into this object and are valid only while it
// lives.
SearchCommands RVActionsResource::searchCommands()
{
    SearchCommands commands;
    commands.findNext = [this](const FindOptions& o) { return findNext(o); };
    commands.replace = [this](const FindOptions& o, const QString& r) { return replaceNext(o, r); };
    commands.replaceAll = [this](const FindOptions& o, const QString& r) { return replaceAll(o, r); };
    return commands;
}

// LastFind is stored before any check, so Find Next repeats even a request that found nothing.
bool RVActionsResource::findNext(const FindOptions& options)
{
    LastFind = options;
    if (!m_editor || options.text.isEmpty())
        return false;
    const QTextCursor found = findMatch(*m_editor->document(), m_editor->textCursor(), options);
    if (found.isNull()) {
        ui::dialogs().showMessage(texts().text("find.notFound").arg(options.text));
        return false;
    }
    // The match becomes the editor's selection, and the view scrolls to it.
    m_editor->setTextCursor(found);
    m_editor->ensureCursorVisible();
    return true;
}

// Replaces the selection only when it is exactly a match, then moves on to the next one. A first
// Replace with no match selected therefore only finds.
bool RVActionsResource::replaceNext(const FindOptions& options, const QString& replacement)
{
    LastReplacement = replacement;
    if (!m_editor || m_editor->isReadOnly())
        return false;
    QTextCursor selection = m_editor->textCursor();
    if (isMatch(selection, options)) {
        selection.beginEditBlock();
        replaceSelection(selection, replacement);
        selection.endEditBlock();
        // The editor's cursor now sits after the inserted text. findNext searches from there, so
        // the replacement is not found again.
        m_editor->setTextCursor(selection);
    }
    return findNext(options);
}

// The count message is shown even when nothing was replaced.
int RVActionsResource::replaceAll(const FindOptions& options, const QString& replacement)
{
    LastFind = options;
    LastReplacement = replacement;
    if (!m_editor || m_editor->isReadOnly() || options.text.isEmpty())
        return 0;
    const int count = replaceAllMatches(*m_editor->document(), options, replacement);
    ui::dialogs().showMessage(texts().text("replace.done").arg(count));
    return count;
}

// ---------------------------------------------------------------- case and paste special

void RVActionsResource::changeCase(CharCase mode)
{
    if (!m_editor || m_editor->isReadOnly())
        return;
    QTextCursor cursor = m_editor->textCursor();
    // With no selection the word at the caret is changed. Between words nothing is selected, and
    // nothing changes.
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    if (!cursor.hasSelection())
        return;
    changeCaseOfSelection(cursor, mode);
    // The editor shows the changed text selected, as changeCaseOfSelection leaves the cursor.
    m_editor->setTextCursor(cursor);
}

void RVActionsResource::pasteAs(PasteKind kind)
{
    const QMimeData* clipboard = QApplication::clipboard()->mimeData();
    if (!m_editor || m_editor->isReadOnly() || !clipboard)
        return;
    // dataFor builds the chosen form of the clipboard's data. A null result pastes nothing.
    if (const std::unique_ptr<QMimeData> data = dataFor(*clipboard, kind))
        m_editor->pasteMimeData(data.get());
}

} // namespace richtext
