// The Paragraph menu's actions.

#include "platform/richtext/actions/RVActionsResource.h"

#include "platform/richtext/actions/ActionIcons.h"
#include "platform/richtext/actions/ChangedValues.h"
#include "platform/richtext/dialogs/RichDialogs.h"
#include "platform/richtext/editor/DBRichViewEdit.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QActionGroup>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextList>

#include <array>

#include <algorithm>

namespace richtext {

namespace {

/// Gives `w` every property in which `after` differs from `before`, so that a dialog changes only what the user
/// changed in it, over paragraphs of several styles.
void takeChanges(ParaInfo& w, const ParaInfo& before, const ParaInfo& after)
{
    // A property keeps w's own value when the user left it alone. For example, a style with
    // LeftIndent 10 stays at 10 when the dialog was opened on a style with 30 and returned 30.
    takeChanged(w.Alignment, before.Alignment, after.Alignment);
    takeChanged(w.LeftIndent, before.LeftIndent, after.LeftIndent);
    takeChanged(w.RightIndent, before.RightIndent, after.RightIndent);
    takeChanged(w.FirstIndent, before.FirstIndent, after.FirstIndent);
    takeChanged(w.SpaceBefore, before.SpaceBefore, after.SpaceBefore);
    takeChanged(w.SpaceAfter, before.SpaceAfter, after.SpaceAfter);
    takeChanged(w.LineSpacing, before.LineSpacing, after.LineSpacing);
    takeChanged(w.Background, before.Background, after.Background);
    takeChanged(w.Border, before.Border, after.Border);
    takeChanged(w.NoWrap, before.NoWrap, after.NoWrap);
    takeChanged(w.PageBreakBefore, before.PageBreakBefore, after.PageBreakBefore);
}

// Pairs each line-spacing action with the LineSpacing percentage it writes and is checked for.
std::array<std::pair<QAction*, int>, 3> lineSpacings(const RVActionsResource& r)
{
    return {{{r.rvActionLineSpacing1001, 100}, {r.rvActionLineSpacing1501, 150}, {r.rvActionLineSpacing2001, 200}}};
}

/// The list a paragraph is in.
ListValues listOf(const QTextBlock& block)
{
    ListValues v;
    if (QTextList* list = block.textList()) {
        // Outside a list, v stays default-constructed.
        v.inList = true;
        v.list = listInfoOf(list->format());
    }
    return v;
}

/// The list that the selected paragraphs `blocks` become items of, in `list`: the list of the first of them when
/// all its items are selected (changed to `list`), else the list just before them when it is such a list already,
/// else a new one. Items of a list that are not selected stay as they are.
QTextList* listFor(const std::vector<QTextBlock>& blocks, const ListInfo& list)
{
    // blocks must not be empty, because front() is taken without a check.
    const QTextBlock first = blocks.front();
    if (QTextList* own = first.textList()) {
        bool whole = true;
        for (int i = 0; i < own->count() && whole; ++i)
            whole = std::binary_search(blocks.begin(), blocks.end(), own->item(i));
        if (whole) {
            // The format is reset only when it differs, so an unchanged list is left untouched.
            if (listInfoOf(own->format()) != list)
                own->setFormat(toListFormat(list));
            return own;
        }
    }
    // Joining a preceding list of the same settings makes a selection just after a bulleted list
    // continue that list rather than start a second one.
    if (QTextList* before = first.previous().textList(); before && listInfoOf(before->format()) == list)
        return before;
    // createList makes the first block the new list's first item; setList adds the rest.
    return QTextCursor(first).createList(toListFormat(list));
}

/// Puts the selected paragraphs into one list, or takes them out of theirs, as one editing step.
void setList(DBRichViewEdit* editor, const ListValues& v)
{
    const std::vector<QTextBlock> blocks = selectedBlocks(editor->textCursor());
    // Every leave and add falls inside one edit block, so a single undo reverts the whole change.
    QTextCursor cursor(editor->document());
    cursor.beginEditBlock();
    if (!v.inList) {
        for (const QTextBlock& b : blocks)
            leaveList(b);
    } else {
        QTextList* list = listFor(blocks, v.list);
        for (const QTextBlock& b : blocks) {
            // Blocks already in the target list are skipped, such as the whole-list case or the
            // first block of a new list. The others leave their old list before joining, because a
            // block belongs to at most one QTextList.
            if (b.textList() == list)
                continue;
            leaveList(b);
            list->add(b);
        }
    }
    cursor.endEditBlock();
}

} // namespace

void RVActionsResource::createParagraphActions()
{
    rvActionAlignLeft1 = add("rvActionAlignLeft1", true);
    rvActionAlignCenter = add("rvActionAlignCenter", true);
    rvActionAlignRight1 = add("rvActionAlignRight1", true);
    rvActionAlignJustify1 = add("rvActionAlignJustify1", true);
    rvActionIndentInc1 = add("rvActionIndentInc1");
    rvActionIndentDec1 = add("rvActionIndentDec1");
    rvActionParaColor1 = add("rvActionParaColor1");
    rvActionParagraph1 = add("rvActionParagraph1");
    rvActionParaBorder1 = add("rvActionParaBorder1");
    rvActionParaList1 = add("rvActionParaList1");
    rvActionParaBullets1 = add("rvActionParaBullets1", true);
    rvActionParaNumbering1 = add("rvActionParaNumbering1", true);
    rvActionWordWrap1 = add("rvActionWordWrap1", true);
    rvActionLineSpacing1001 = add("rvActionLineSpacing1001", true);
    rvActionLineSpacing1501 = add("rvActionLineSpacing1501", true);
    rvActionLineSpacing2001 = add("rvActionLineSpacing2001", true);
    createParagraphIcons();
    editing({rvActionAlignLeft1, rvActionAlignCenter, rvActionAlignRight1, rvActionAlignJustify1, rvActionIndentInc1,
             rvActionIndentDec1, rvActionParaColor1, rvActionParagraph1, rvActionParaBorder1, rvActionParaList1,
             rvActionParaBullets1, rvActionParaNumbering1, rvActionWordWrap1, rvActionLineSpacing1001,
             rvActionLineSpacing1501, rvActionLineSpacing2001});
    setIcons({
        {rvActionAlignLeft1, "format-justify-left"},
        {rvActionAlignCenter, "format-justify-center"},
        {rvActionAlignRight1, "format-justify-right"},
        {rvActionAlignJustify1, "format-justify-fill"},
        {rvActionIndentInc1, "format-indent-more"},
        {rvActionIndentDec1, "format-indent-less"},
    });
    connectParagraphActions();
    // QActionGroup is exclusive by default, so only one alignment can be checked at a time.
    m_alignment = new QActionGroup(this);
    for (QAction* a : {rvActionAlignLeft1, rvActionAlignCenter, rvActionAlignRight1, rvActionAlignJustify1})
        m_alignment->addAction(a);

    // Each number is the Alignment value its action writes. They are listed as left, right,
    // center, justify, which is not the order the actions were created in.
    const std::pair<QAction*, int> alignments[] = {
        {rvActionAlignLeft1, 0}, {rvActionAlignRight1, 1}, {rvActionAlignCenter, 2}, {rvActionAlignJustify1, 3}};
    for (auto [action, alignment] : alignments)
        connect(action, &QAction::triggered, this,
                ui::guardedSlot([this, a = alignment] { paraConversion([a](ParaInfo& w) { w.Alignment = a; }); }));
    connect(rvActionIndentInc1, &QAction::triggered, this,
            ui::guardedSlot([this] { paraConversion([](ParaInfo& w) { w.LeftIndent += 24; }); }));
    connect(rvActionIndentDec1, &QAction::triggered, this, ui::guardedSlot([this] {
                // Outdenting subtracts 24 but clamps at 0, so an indent of 10 becomes 0, not -14.
                paraConversion([](ParaInfo& w) { w.LeftIndent = std::max(0, w.LeftIndent - 24); });
            }));
    connect(rvActionParaColor1, &QAction::triggered, this, ui::guardedSlot([this] {
        if (!m_editor)
            return;
        // The dialog opens on the current paragraph's background. kNoColor starts it at white
        // instead.
        const ParaInfo& p = m_editor->rvStyle()->paraStyle(m_editor->currentParaStyleNo());
        const QColor initial = p.Background == kNoColor ? QColor(Qt::white) : toQColor(p.Background);
        // A cancelled dialog returns no value and changes nothing.
        if (const std::optional<QColor> c = ui::dialogs().chooseColor(initial))
            paraConversion([c](ParaInfo& w) { w.Background = fromQColor(*c); });
    }));
}

void RVActionsResource::connectParagraphActions()
{
    // Connects one dialog action; borders chooses the border dialog over the paragraph dialog. The
    // result is compared with before, so only the user's edits reach the selected styles.
    auto dialog = [this](QAction* action, bool borders) {
        connect(action, &QAction::triggered, this, ui::guardedSlot([this, borders] {
            // A missing or read-only editor opens no dialog.
            if (!m_editor || m_editor->isReadOnly())
                return;
            const ParaInfo before = m_editor->rvStyle()->paraStyle(m_editor->currentParaStyleNo());
            const std::optional<ParaInfo> after =
                borders ? richDialogs().paraBorder(before, Language) : richDialogs().paragraph(before, Language);
            if (after)
                paraConversion([&](ParaInfo& w) { takeChanges(w, before, *after); });
        }));
    };
    dialog(rvActionParagraph1, false);
    dialog(rvActionParaBorder1, true);

    connect(rvActionParaList1, &QAction::triggered, this, ui::guardedSlot([this] {
        if (!m_editor || m_editor->isReadOnly())
            return;
        const QTextCursor cursor = m_editor->textCursor();
        // The dialog starts from the list of the paragraph that holds the selection's start.
        const std::optional<ListValues> v =
            richDialogs().list(listOf(m_editor->document()->findBlock(cursor.selectionStart())), Language);
        if (v)
            setList(m_editor, *v);
        // The checks are refreshed even after a cancel, so the bullet and numbering actions stay
        // in step with the text.
        updateActionStates();
    }));
    auto toggleList = [this](QAction* action, bool numbered) {
        // on is the action's new checked state: checking puts the selection in a list, and
        // unchecking takes it out.
        connect(action, &QAction::triggered, this, ui::guardedSlot([this, numbered](bool on) {
            if (!m_editor || m_editor->isReadOnly())
                return;
            const QTextCursor cursor = m_editor->textCursor();
            ListValues v = listOf(m_editor->document()->findBlock(cursor.selectionStart()));
            // A list of the other kind becomes one of this kind at its level.
            v.inList = on;
            v.list.Kind = numbered ? lkDecimal : lkBullet;
            // Start is reset to 1, so a numbered list made from a bulleted one counts from 1.
            v.list.Start = 1;
            setList(m_editor, v);
            updateActionStates();
        }));
    };
    toggleList(rvActionParaBullets1, false);
    toggleList(rvActionParaNumbering1, true);

    connect(rvActionWordWrap1, &QAction::triggered, this,
            ui::guardedSlot([this](bool wrap) { paraConversion([wrap](ParaInfo& w) { w.NoWrap = !wrap; }); }));
    // The group is owned by this and makes the three spacings exclusive. It is not stored because
    // nothing reads it later.
    auto* spacing = new QActionGroup(this);
    for (auto [action, percent] : lineSpacings(*this)) {
        spacing->addAction(action);
        connect(action, &QAction::triggered, this,
                ui::guardedSlot([this, p = percent] { paraConversion([p](ParaInfo& w) { w.LineSpacing = p; }); }));
    }
}

void RVActionsResource::updateParagraphChecks()
{
    if (!m_editor)
        return;
    const ParaInfo& p = m_editor->rvStyle()->paraStyle(m_editor->currentParaStyleNo());
    // The wrap check shows the current paragraph style, the same style the dialogs open on.
    rvActionWordWrap1->setChecked(!p.NoWrap);
    for (auto [action, percent] : lineSpacings(*this))
        action->setChecked(p.LineSpacing == percent);
    // List state is read from the caret's block itself, because list membership belongs to the
    // QTextBlock and not to the paragraph style.
    const ListValues list = listOf(m_editor->textCursor().block());
    // At most one of bullets and numbering is checked, and neither is checked outside a list.
    rvActionParaBullets1->setChecked(list.inList && !list.list.numbered());
    rvActionParaNumbering1->setChecked(list.inList && list.list.numbered());
}

void RVActionsResource::createParagraphIcons()
{
    rvActionParaColor1->setIcon(
        themedIcon({}, [](QPainter& p) { draw::paragraphBackground(p, QColor(0xbb, 0xde, 0xfb)); }));
    rvActionParagraph1->setIcon(
        themedIcon({}, [](QPainter& p) { draw::letters(p, QRectF(2, 1, 12, 14), QString(QChar(0x00B6))); }));
    rvActionParaBorder1->setIcon(themedIcon({}, [](QPainter& p) {
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        draw::textLines(p, QRectF(4, 4.5, 8, 7), 3);
    }));
    // list(numbers) returns a painter that draws three rows at y 3.5, 8 and 12.5. Each row starts
    // with a digit from 1 to 3 or a filled dot, followed by a line to x 15.
    auto list = [](bool numbers) {
        return [numbers](QPainter& p) {
            for (int i = 0; i < 3; ++i) {
                const qreal y = 3.5 + i * 4.5;
                if (numbers) {
                    draw::letters(p, QRectF(0.5, y - 2.5, 4, 5), QString::number(i + 1));
                } else {
                    // Saving and restoring keeps the fill brush from leaking into the row's line
                    // and into later drawing.
                    p.save();
                    p.setBrush(p.pen().color());
                    p.drawEllipse(QPointF(2.5, y), 1.2, 1.2);
                    p.restore();
                }
                p.drawLine(QPointF(6, y), QPointF(15, y));
            }
        };
    };
    rvActionParaBullets1->setIcon(themedIcon(QStringLiteral("format-list-unordered"), list(false)));
    rvActionParaNumbering1->setIcon(themedIcon(QStringLiteral("format-list-ordered"), list(true)));
    // The list dialog's icon reuses the bullet drawing inside a frame.
    rvActionParaList1->setIcon(themedIcon({}, [list](QPainter& p) {
        list(false)(p);
        p.drawRect(QRectF(0.5, 0.5, 15, 15));
    }));
    rvActionWordWrap1->setIcon(themedIcon(QStringLiteral("format-text-wrap"), [](QPainter& p) {
        p.drawLine(QPointF(1, 3.5), QPointF(15, 3.5));
        // The second line runs right to 13, turns down in a half circle to y 13.5, then runs back
        // left and ends in an arrowhead.
        QPainterPath back(QPointF(1, 8.5));
        back.lineTo(13, 8.5);
        back.arcTo(QRectF(10, 8.5, 5, 5), 90, -180);
        back.lineTo(8, 13.5);
        p.drawPath(back);
        draw::arrow(p, QPointF(9, 13.5), QPointF(6, 13.5));
    }));
    // spacing(gap, number) draws lines from y 2.5 while y stays at or below 14. A gap of 3 gives
    // four lines, 4.5 gives three and 6 gives two, each beside its label.
    auto spacing = [](qreal gap, const char* number) {
        return [gap, number](QPainter& p) {
            for (qreal y = 2.5; y <= 14; y += gap)
                p.drawLine(QPointF(1, y), QPointF(9, y));
            draw::letters(p, QRectF(9.5, 4, 6.5, 8), QLatin1String(number));
        };
    };
    rvActionLineSpacing1001->setIcon(themedIcon({}, spacing(3, "1")));
    rvActionLineSpacing1501->setIcon(themedIcon({}, spacing(4.5, "1.5")));
    rvActionLineSpacing2001->setIcon(themedIcon({}, spacing(6, "2")));
}

} // namespace richtext
