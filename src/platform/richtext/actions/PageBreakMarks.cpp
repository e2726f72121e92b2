/*
 * Draws dashed lines over a text editor's viewport where printed pages begin, and recomputes those
 * positions after a pause in editing. Edits restart a single-shot timer, and when it fires, layOut
 * asks pageStarts for the start positions under the current page layout, then repaints. Scrolling
 * only repaints, because each line's height is found again from the editor's cursor rectangle at
 * paint time. Resize and move events on the viewport keep the overlay's geometry matched to it.
 */
#include "platform/richtext/actions/PageBreakMarks.h"

#include "platform/richtext/actions/DocumentPrinting.h"
#include "platform/ui/HandlerGuard.h"

#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

namespace richtext {

namespace {

/// How long the text must rest before the pages are laid out again.
constexpr int kRestMs = 400;

} // namespace

PageBreakMarks::PageBreakMarks(QTextEdit* editor, std::function<QPageLayout()> page)
    : QWidget(editor), m_editor(editor), m_viewport(editor->viewport()), m_page(std::move(page))
{
    setObjectName(QStringLiteral("pageBreakMarks"));
    // Mouse events pass through, so the overlay takes no clicks or selection away from the editor
    // beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(editor->viewport()->geometry());
    m_viewport->installEventFilter(this);
    m_pending.setSingleShot(true);
    m_pending.setInterval(kRestMs);
    connect(&m_pending, &QTimer::timeout, this, ui::guardedSlot(this, &PageBreakMarks::layOut));
    connect(editor->document(), &QTextDocument::contentsChanged, this, &PageBreakMarks::textChanged);
    auto repaint = [this] { update(); };
    connect(editor->verticalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(editor->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    show();
    raise();
    // The first layout runs when the timer first elapses, so the marks appear without any edit.
    m_pending.start();
}

void PageBreakMarks::textChanged()
{
    // Above kRelayoutLimit the timer is not restarted and the old marks are dropped instead. A
    // 500000-character document therefore shows no marks until its viewport is shown again.
    if (m_editor->document()->characterCount() <= kRelayoutLimit) {
        m_pending.start();
    } else if (!m_starts.empty()) {
        m_starts.clear();
        update();
    }
}

void PageBreakMarks::layOut()
{
    // Stopping the timer means a direct call cancels a pending layout instead of letting it run a
    // second time.
    m_pending.stop();
    m_starts = richtext::pageStarts(*m_editor->document(), m_page(), logicalDpiY());
    update();
}

bool PageBreakMarks::eventFilter(QObject* watched, QEvent* event)
try {
    if (watched == m_viewport && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        setGeometry(m_viewport->geometry());
    // Showing the viewport lays the pages out again, even for documents above the edit limit.
    if (watched == m_viewport && event->type() == QEvent::Show)
        m_pending.start();
    return QWidget::eventFilter(watched, event);
} catch (...) {
    ui::reportCaught(ui::Report::Later);
    return false;
}

void PageBreakMarks::paintEvent(QPaintEvent*)
try {
    if (m_starts.empty())
        return;
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DashLine));
    const int characters = m_editor->document()->characterCount();
    QTextCursor at(m_editor->document());
    for (int position : m_starts) {
        // The text may have changed since the pages were laid out; the marks follow at the next layout.
        if (position >= characters)
            break;
        at.setPosition(position);
        // The mark sits one pixel above the rectangle of the page's first character, in viewport
        // coordinates. Marks that fall outside the visible height are skipped.
        const int y = m_editor->cursorRect(at).top() - 1;
        if (y >= 0 && y < height())
            p.drawLine(0, y, width(), y);
    }
} catch (...) {
    ui::reportCaught(ui::Report::Later);
}

} // namespace richtext
