#include "platform/richtext/editor/RVRuler.h"

#include "platform/richtext/editor/DBRichViewEdit.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QTextDocument>

#include <cmath>

namespace richtext {

namespace {

constexpr int kMarkerHalfWidth = 5;

} // namespace

RVRuler::RVRuler(QWidget* parent) : QWidget(parent)
{
    setMinimumHeight(23);
    setMaximumHeight(23);
    setToolTip(QStringLiteral("Left Indent"));
}

QSize RVRuler::sizeHint() const
{
    return {400, 23};
}

void RVRuler::setEditor(DBRichViewEdit* editor)
{
    m_editor = editor;
    connect(editor, &DBRichViewEdit::curParaStyleChanged, this, &RVRuler::follow);
    follow();
}

double RVRuler::pixelsPerCm() const
{
    return logicalDpiX() / 2.54;
}

int RVRuler::textLeft() const
{
    if (!m_editor)
        return 0;
    const QPoint viewport = m_editor->viewport()->mapTo(window(), QPoint(0, 0));
    return viewport.x() - mapTo(window(), QPoint(0, 0)).x() + qRound(m_editor->document()->documentMargin());
}

int RVRuler::indentToX(int indent) const
{
    return textLeft() + indent;
}

int RVRuler::xToIndent(int x) const
{
    const double quarter = pixelsPerCm() / 4;
    const double steps = std::round((x - textLeft()) / quarter);
    return steps <= 0 ? 0 : qRound(steps * quarter);
}

void RVRuler::follow()
{
    if (!m_editor || m_dragging)
        return;
    m_indent = m_editor->rvStyle()->paraStyle(m_editor->currentParaStyleNo()).LeftIndent;
    update();
}

void RVRuler::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(palette().color(QPalette::WindowText));
    const double cm = pixelsPerCm();
    const int left = textLeft();
    QFont small = font();
    small.setPointSize(7);
    p.setFont(small);
    for (int quarter = 0; left + quarter * cm / 4 < width(); ++quarter) {
        const int x = left + qRound(quarter * cm / 4);
        if (quarter % 4 == 0) {
            if (quarter > 0)
                p.drawText(QRect(x - 10, 2, 20, 10), Qt::AlignCenter, QString::number(quarter / 4));
            p.drawLine(x, height() - 8, x, height() - 2);
        } else {
            p.drawLine(x, height() - (quarter % 2 ? 4 : 6), x, height() - 2);
        }
    }
    const int x = indentToX(m_indent);
    const QPolygon marker({QPoint(x - kMarkerHalfWidth, height() - 1), QPoint(x + kMarkerHalfWidth, height() - 1),
                           QPoint(x, height() - 1 - kMarkerHalfWidth - 2)});
    p.setBrush(palette().button());
    p.drawPolygon(marker);
}

void RVRuler::mousePressEvent(QMouseEvent* event)
{
    if (m_editor && !m_editor->isReadOnly() && event->button() == Qt::LeftButton &&
        std::abs(event->position().x() - indentToX(m_indent)) <= kMarkerHalfWidth + 2)
        m_dragging = true;
}

void RVRuler::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    m_indent = xToIndent(qRound(event->position().x()));
    update();
}

void RVRuler::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    const int indent = xToIndent(qRound(event->position().x()));
    RVStyle* style = m_editor->rvStyle();
    m_editor->applyParaStyleMapping([style, indent](int no) {
        ParaInfo w = style->paraStyle(no);
        w.LeftIndent = indent;
        return style->findOrAddParaStyle(w, no);
    });
    follow();
}

} // namespace richtext
