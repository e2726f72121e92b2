/*
 * Marks the link under the mouse with an extra selection in the hover colour, leaving the document
 * unchanged. An event filter on the editor's viewport turns each mouse move into hoverAt and Leave
 * into an empty mark. hoverAt reads the anchor target at the point, and linkRange widens the
 * cursor position to the run of fragments linking there within its paragraph. mark replaces the
 * editor's extra selections only when that range changes.
 */
#include "platform/richtext/editor/LinkHover.h"

#include "platform/richtext/editor/DBRichViewEdit.h"
#include "platform/ui/HandlerGuard.h"

#include <QMouseEvent>
#include <QTextBlock>
#include <QTextDocument>

namespace richtext {

namespace {

/// The run of text around `position` that links to `target`, within its paragraph.
std::pair<int, int> linkRange(const QTextDocument& document, int position, const QString& target)
{
    const QTextBlock block = document.findBlock(position);
    int from = -1;
    int to = -1;
    // Adjacent fragments with the same target join into one run. A fragment that is not that link
    // ends the run: the scan stops if the position lies before it, else starts over. E.g. runs 5–9
    // and 20–24 with position 22: the first run is dropped at the gap and 20–24 found.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const bool link = fragment.charFormat().isAnchor() && fragment.charFormat().anchorHref() == target;
        const int start = fragment.position();
        const int end = start + fragment.length();
        if (link && from < 0)
            from = start;
        if (link)
            to = end;
        if (!link && from >= 0) {
            if (position < start)
                break;
            from = to = -1;
        }
    }
    // (0, 0) stands for no link, since mark treats a range whose first is not below its second as
    // empty.
    return from >= 0 && position >= from && position <= to ? std::make_pair(from, to) : std::make_pair(0, 0);
}

} // namespace

LinkHover::LinkHover(DBRichViewEdit* editor) : QObject(editor), m_editor(editor), m_widget(editor)
{
    // Tracking makes the viewport send moves with no button held, so hovering alone updates the
    // mark.
    editor->viewport()->setMouseTracking(true);
    editor->viewport()->installEventFilter(this);
}

void LinkHover::hoverAt(const QPoint& point)
{
    const QString target = m_editor->anchorAt(point);
    // With no hover colour in the style table, any mark is cleared instead.
    if (target.isEmpty() || m_editor->rvStyle()->HoverColor == kNoColor) {
        mark({0, 0});
        return;
    }
    const int position = m_editor->cursorForPosition(point).position();
    mark(linkRange(*m_editor->document(), position, target));
}

void LinkHover::mark(std::pair<int, int> range)
{
    // Skipping an unchanged range keeps every small mouse move from resetting the editor's extra
    // selections.
    if (range == m_range)
        return;
    m_range = range;
    QList<QTextEdit::ExtraSelection> marks;
    if (range.first < range.second) {
        QTextEdit::ExtraSelection link;
        link.cursor = QTextCursor(m_editor->document());
        link.cursor.setPosition(range.first);
        link.cursor.setPosition(range.second, QTextCursor::KeepAnchor);
        link.format.setForeground(toQColor(m_editor->rvStyle()->HoverColor));
        marks << link;
    }
    m_editor->setExtraSelections(marks);
}

bool LinkHover::eventFilter(QObject* watched, QEvent* event)
try {
    // While the editor is destroyed it is no text editor any more: nothing to mark.
    if (!qobject_cast<QTextEdit*>(m_widget))
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::MouseMove)
        hoverAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    else if (event->type() == QEvent::Leave)
        mark({0, 0});
    return QObject::eventFilter(watched, event);
} catch (...) {
    ui::reportCaught(ui::Report::Later);
    return false;
}

} // namespace richtext
