#include "ScrollText.h"

#include <QPainter>
#include <QTimerEvent>

namespace {
const int kStepMilliseconds = 40;
}

ScrollText::ScrollText(QWidget* parent) : QWidget(parent) {}

void ScrollText::setText(const QString& text)
{
    m_text = text;
    m_offset = height();
    update();
}

int ScrollText::textHeight() const
{
    return fontMetrics()
        .boundingRect(QRect(0, 0, width(), 100000), Qt::AlignHCenter | Qt::TextWordWrap, m_text)
        .height();
}

void ScrollText::step()
{
    --m_offset;
    if (m_offset < -textHeight())
        m_offset = height();
    update();
}

void ScrollText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRect(0, m_offset, width(), textHeight()), Qt::AlignHCenter | Qt::TextWordWrap, m_text);
}

void ScrollText::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Scrolling costs nothing while the page is hidden.
    m_timer.start(kStepMilliseconds, this);
}

void ScrollText::hideEvent(QHideEvent* event)
{
    m_timer.stop();
    QWidget::hideEvent(event);
}

void ScrollText::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId())
        step();
    else
        QWidget::timerEvent(event);
}
