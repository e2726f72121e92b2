/*
 * Draws a word-wrapped, centred text that moves up one pixel on every tick of a 40 ms timer, about
 * 25 pixels per second. The timer runs only between showEvent and hideEvent. Each tick calls step,
 * which lowers the offset and wraps it back to the bottom once the whole text has left the top.
 * paintEvent draws the text at the current offset.
 */
#include "ScrollText.h"

#include "platform/ui/HandlerGuard.h"

#include <QPainter>
#include <QTimerEvent>

namespace {
const int kStepMilliseconds = 40;
}

ScrollText::ScrollText(QWidget* parent) : QWidget(parent) {}

void ScrollText::setText(const QString& text)
{
    m_text = text;
    // The text starts just below the visible area and scrolls into view.
    m_offset = height();
    update();
}

int ScrollText::textHeight() const
{
    // The measuring rectangle is 100000 pixels tall, so the wrapped text is measured in full
    // rather than clipped to the widget.
    return fontMetrics()
        .boundingRect(QRect(0, 0, width(), 100000), Qt::AlignHCenter | Qt::TextWordWrap, m_text)
        .height();
}

void ScrollText::step()
{
    --m_offset;
    // Example: with height 557 and text height 300, the offset runs 557, 556, and so on down to
    // -301. Then it jumps back to 557.
    if (m_offset < -textHeight())
        m_offset = height();
    update();
}

void ScrollText::paintEvent(QPaintEvent*)
try {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRect(0, m_offset, width(), textHeight()), Qt::AlignHCenter | Qt::TextWordWrap, m_text);
} catch (...) {
    ui::reportCaught(ui::Report::Later);
}

void ScrollText::showEvent(QShowEvent* event)
try {
    QWidget::showEvent(event);
    // Scrolling costs nothing while the page is hidden.
    m_timer.start(kStepMilliseconds, this);
} catch (...) {
    ui::reportCaught(ui::Report::Later);
}

void ScrollText::hideEvent(QHideEvent* event)
try {
    m_timer.stop();
    QWidget::hideEvent(event);
} catch (...) {
    ui::reportCaught(ui::Report::Later);
}

void ScrollText::timerEvent(QTimerEvent* event)
try {
    if (event->timerId() == m_timer.timerId())
        step();
    else
        QWidget::timerEvent(event);
} catch (...) {
    ui::reportCaught(ui::Report::Later);
}
