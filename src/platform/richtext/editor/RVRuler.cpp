/*
 * Draws a ruler above a rich-text editor and lets the user drag the current paragraph's
 * first-line, left and right indents and its tab stops. follow copies the current paragraph style
 * into m_left, m_first, m_right and m_tabs, which are used as pixel offsets from the text's left
 * edge. A press picks a part with partAt, moves change those copies and repaint, and the release
 * writes them into the paragraph styles through applyToParagraphs. Centimetres convert to pixels
 * through the ruler's logical DPI.
 */
#include "platform/richtext/editor/RVRuler.h"

#include "platform/richtext/editor/DBRichViewEdit.h"
#include "platform/richtext/languages/Languages.h"
#include "platform/ui/HandlerGuard.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QPrinterInfo>
#include <QTextDocument>
#include <QTextOption>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace richtext {

namespace {

// Half the width of an indent triangle; partAt's hit test allows one pixel more on each side.
constexpr int kHalfMarker = 4;
/// How far below or above the ruler a tab stop must be dragged to go.
constexpr int kDragOffDistance = 12;

/// The width of the default printer's paper in centimetres, A4's where there is no printer; asked once.
double defaultPaperWidth()
{
    // Computed on the first call only; a printer added or changed later is not seen.
    static const double width = [] {
        const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
        const QPageSize paper = printer.isNull() ? QPageSize(QPageSize::A4) : printer.defaultPageSize();
        // A4 is 210 mm wide, giving 21.0 cm.
        return paper.size(QPageSize::Millimeter).width() / 10.0;
    }();
    return width;
}

} // namespace

RVRuler::RVRuler(QWidget* parent) : QWidget(parent)
{
    setMinimumHeight(23);
    setMaximumHeight(23);
    setMouseTracking(true);
    // Texts come in English (US) until setTexts gives others.
    m_texts = [](const QString& key) { return languages::text(QStringLiteral("English (US)"), key); };
}

QSize RVRuler::sizeHint() const
{
    return {400, 23};
}

void RVRuler::setEditor(DBRichViewEdit* editor)
{
    m_editor = editor;
    connect(editor, &DBRichViewEdit::curParaStyleChanged, this, &RVRuler::follow);
    // A document loaded anew keeps the tab distance too.
    connect(editor, &DBRichViewEdit::curParaStyleChanged, this, &RVRuler::setDefaultTabDistance);
    // Both run once now so the ruler and tab distance match the editor before its first signal.
    setDefaultTabDistance();
    follow();
}

void RVRuler::setTexts(std::function<QString(const QString&)> texts)
{
    m_texts = std::move(texts);
}

void RVRuler::setDefaultTabDistance()
{
    if (!m_editor)
        return;
    QTextDocument* document = m_editor->document();
    QTextOption option = document->defaultTextOption();
    // E.g. at 96 dpi a centimetre is about 37.8 pixels, so the tab width in centimetres is
    // multiplied by that.
    const double distance = DefaultTabWidth * pixelsPerCm();
    // Set only when it differs by more than 0.01 pixel, so the repeated calls from each style
    // change leave the document alone when nothing changed.
    if (std::abs(option.tabStopDistance() - distance) > 0.01) {
        option.setTabStopDistance(distance);
        document->setDefaultTextOption(option);
    }
}

double RVRuler::pageWidth() const
{
    // Without the default printer's paper, a fixed 21 cm (A4) width.
    return UseDefaultPrinterWidth ? defaultPaperWidth() : 21.0;
}

double RVRuler::pixelsPerCm() const
{
    // 96 dpi gives 96 / 2.54 ≈ 37.8 pixels per centimetre.
    return logicalDpiX() / 2.54;
}

int RVRuler::textWidth() const
{
    // E.g. a 21 cm page with 2.5 cm margins each side at 96 dpi: 16 × 37.8 ≈ 605 pixels.
    return qRound((pageWidth() - LeftMargin - RightMargin) * pixelsPerCm());
}

int RVRuler::textLeft() const
{
    // Without an editor, the left margin is measured from the ruler's own left edge.
    if (!m_editor)
        return qRound(LeftMargin * pixelsPerCm());
    // Both widgets are mapped to the window so the ruler lines up with the text wherever they sit:
    // the viewport's offset from the ruler plus the document margin.
    const QPoint viewport = m_editor->viewport()->mapTo(window(), QPoint(0, 0));
    return viewport.x() - mapTo(window(), QPoint(0, 0)).x() + qRound(m_editor->document()->documentMargin());
}

int RVRuler::lengthToX(int length) const
{
    return textLeft() + length;
}

int RVRuler::snapped(int length) const
{
    const double quarter = pixelsPerCm() / 4;
    // Rounds to the nearest quarter centimetre: at 37.8 px/cm a quarter is 9.45, so 100 gives
    // round(10.58) = 11 quarters, 103.95, then 104.
    return qRound(std::round(length / quarter) * quarter);
}

int RVRuler::xToLength(int x) const
{
    return snapped(x - textLeft());
}

void RVRuler::follow()
{
    // Skipped while dragging so the dragged values are not pulled back to the stored style.
    if (!m_editor || m_dragging != Part::None)
        return;
    const ParaInfo& p = m_editor->rvStyle()->paraStyle(m_editor->currentParaStyleNo());
    m_left = p.LeftIndent;
    m_first = p.FirstIndent;
    m_right = p.RightIndent;
    m_tabs = p.Tabs;
    update();
}

RVRuler::Part RVRuler::partAt(const QPoint& point, int* tab) const
{
    auto near = [&point](int x) { return std::abs(point.x() - x) <= kHalfMarker + 1; };
    // The first-line marker lives in the top half and the others in the bottom half, so markers at
    // the same x are told apart by height.
    const bool top = point.y() < height() / 2;
    if (top && near(firstIndentX()))
        return Part::FirstIndent;
    if (!top && near(leftIndentX()))
        return Part::LeftIndent;
    if (!top && near(rightIndentX()))
        return Part::RightIndent;
    // Tabs are tested last, so an indent marker at the same place wins; tab x is measured from the
    // left indent.
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        if (!top && near(lengthToX(m_left + m_tabs[i]))) {
            if (tab)
                *tab = static_cast<int>(i);
            return Part::Tab;
        }
    }
    return Part::None;
}

bool RVRuler::event(QEvent* event)
try {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Each part has its own hint. Away from any part, the margin hints apply left and right of
        // the text width, else the general hint.
        static const std::pair<Part, const char*> keys[] = {{Part::FirstIndent, "ruler.firstIndent"},
                                                            {Part::LeftIndent, "ruler.leftIndent"},
                                                            {Part::RightIndent, "ruler.rightIndent"},
                                                            {Part::Tab, "ruler.tab"}};
        QString key = QStringLiteral("ruler.hint");
        const Part part = partAt(help->pos());
        for (auto [p, k] : keys)
            if (p == part)
                key = QLatin1String(k);
        if (part == Part::None && help->pos().x() < textLeft())
            key = QStringLiteral("ruler.leftMargin");
        else if (part == Part::None && help->pos().x() > textLeft() + textWidth())
            key = QStringLiteral("ruler.rightMargin");
        QToolTip::showText(help->globalPos(), m_texts(key), this);
        return true;
    }
    return QWidget::event(event);
} catch (...) {
    ui::reportCaught(ui::Report::Now);
    // Returning true after a caught error keeps the event from reaching QWidget.
    return true;
}

void RVRuler::paintEvent(QPaintEvent*)
try {
    QPainter p(this);
    const double cm = pixelsPerCm();
    const int left = textLeft();
    const int right = left + textWidth();
    // The page edges lie one margin beyond the text edges on each side.
    const int pageLeft = left - qRound(LeftMargin * cm);
    const int pageRight = right + qRound(RightMargin * cm);
    // Outside the page dark, the margins shaded, the text's width white.
    p.fillRect(rect(), palette().window().color().darker(115));
    p.fillRect(QRect(pageLeft, 2, pageRight - pageLeft, height() - 4), palette().window());
    p.fillRect(QRect(left, 2, right - left, height() - 4), palette().base());
    p.setPen(palette().color(QPalette::WindowText));
    QFont small = font();
    small.setPointSize(7);
    p.setFont(small);
    // Quarter-centimetre ticks, numbered every centimetre from the left margin, both ways.
    const int first = static_cast<int>(std::floor((pageLeft - left) / (cm / 4)));
    const int last = static_cast<int>(std::ceil((pageRight - left) / (cm / 4)));
    for (int quarter = first; quarter <= last; ++quarter) {
        const int x = left + qRound(quarter * cm / 4);
        // Every fourth quarter is a whole centimetre and gets a number in place of a tick, counted
        // outward both ways by abs; 0 at the text edge stays blank. Odd quarters get 2-pixel
        // ticks, half centimetres 4.
        if (quarter % 4 == 0) {
            if (quarter != 0)
                p.drawText(QRect(x - 10, 5, 20, 12), Qt::AlignCenter, QString::number(std::abs(quarter / 4)));
        } else {
            const int tick = quarter % 2 ? 2 : 4;
            p.drawLine(x, height() / 2 - tick / 2, x, height() / 2 + tick / 2);
        }
    }
    // Default tab stops after the paragraph's own.
    const int tabWidth = qRound(DefaultTabWidth * cm);
    const int afterTabs = m_tabs.empty() ? 0 : m_tabs.back();
    // Default stops start at the first multiple of the tab width past the last own stop: last stop
    // 100 and width 47 give (2 + 1) × 47 = 141.
    for (int t = (afterTabs / std::max(1, tabWidth) + 1) * tabWidth; lengthToX(m_left + t) < right; t += tabWidth)
        p.drawLine(lengthToX(m_left + t), height() - 3, lengthToX(m_left + t), height() - 1);
    // Tab stops: an L at each.
    p.setPen(QPen(palette().color(QPalette::WindowText), 2));
    for (int tab : m_tabs) {
        const int x = lengthToX(m_left + tab);
        p.drawLine(x, height() - 9, x, height() - 3);
        p.drawLine(x, height() - 3, x + 5, height() - 3);
    }
    p.setPen(palette().color(QPalette::WindowText));
    p.setBrush(palette().button());
    auto triangle = [&p](int x, int tipY, int baseY) {
        p.drawPolygon(QPolygon({QPoint(x - kHalfMarker, baseY), QPoint(x + kHalfMarker, baseY), QPoint(x, tipY)}));
    };
    // The first-line marker points down from the top row; the left and right markers point up from
    // the bottom row.
    triangle(firstIndentX(), topRowY() + 5, topRowY() - 2);
    triangle(leftIndentX(), bottomRowY() - 5, bottomRowY() + 2);
    triangle(rightIndentX(), bottomRowY() - 5, bottomRowY() + 2);
} catch (...) {
    ui::reportCaught(ui::Report::Later);
}

void RVRuler::mousePressEvent(QMouseEvent* event)
try {
    // A read-only editor or another button starts no drag.
    if (!m_editor || m_editor->isReadOnly() || event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    int tab = -1;
    m_dragging = partAt(at, &tab);
    m_dragTab = tab;
    m_dragOff = false;
    // A press on no marker, inside the text width, sets a new tab stop there.
    if (m_dragging == Part::None && at.x() > textLeft() && at.x() < textLeft() + textWidth()) {
        // A click on the ruler sets a tab stop there, which the mouse then carries.
        const int length = xToLength(at.x()) - m_left;
        // A position at or left of the left indent, or one already taken, sets nothing and leaves
        // the press dragging nothing.
        if (length > 0 && std::find(m_tabs.begin(), m_tabs.end(), length) == m_tabs.end()) {
            m_tabs.insert(std::upper_bound(m_tabs.begin(), m_tabs.end(), length), length);
            m_dragging = Part::Tab;
            // upper_bound kept the list sorted; the new stop's index is looked up again after the
            // insert.
            m_dragTab = static_cast<int>(std::find(m_tabs.begin(), m_tabs.end(), length) - m_tabs.begin());
            update();
        }
    }
} catch (...) {
    ui::reportCaught(ui::Report::Now);
}

void RVRuler::mouseMoveEvent(QMouseEvent* event)
try {
    if (m_dragging == Part::None)
        return;
    const QPoint at = event->position().toPoint();
    const int length = xToLength(at.x());
    switch (m_dragging) {
    case Part::FirstIndent:
        // The first line's own place is dragged, never left of the text edge, and is stored
        // relative to the left indent.
        m_first = std::max(length, 0) - m_left;
        break;
    case Part::LeftIndent: {
        // The first line keeps its place; the other lines follow the marker.
        const int firstLine = m_left + m_first;
        // Clamped so the left indent stays at least one pixel left of where the right indent
        // begins.
        m_left = std::clamp(length, 0, textWidth() - m_right - 1);
        m_first = firstLine - m_left;
        break;
    }
    case Part::RightIndent:
        // Measured from the right margin, in steps of its own.
        m_right = std::clamp(snapped(textLeft() + textWidth() - at.x()), 0, textWidth() - m_left - 1);
        break;
    case Part::Tab:
        // Dragging more than 12 pixels above or below the ruler marks the stop for removal; coming
        // back in cancels that.
        m_dragOff = at.y() < -kDragOffDistance || at.y() > height() + kDragOffDistance;
        // Clamped to 1..textWidth, so a stop never sits at or left of the left indent.
        m_tabs[static_cast<size_t>(m_dragTab)] = std::clamp(length - m_left, 1, textWidth());
        break;
    case Part::None:
        break;
    }
    update();
} catch (...) {
    ui::reportCaught(ui::Report::Now);
}

void RVRuler::mouseReleaseEvent(QMouseEvent* event)
try {
    if (m_dragging == Part::None)
        return;
    // The release point counts as a last move, so a press and release without motion still lands
    // on the snapped position.
    mouseMoveEvent(event);
    const Part part = m_dragging;
    m_dragging = Part::None;
    if (part == Part::Tab) {
        if (m_dragOff)
            m_tabs.erase(m_tabs.begin() + m_dragTab);
        // The dragged stop may have passed others or landed on one: sorting and dropping
        // duplicates restores an ordered list of distinct stops.
        std::sort(m_tabs.begin(), m_tabs.end());
        m_tabs.erase(std::unique(m_tabs.begin(), m_tabs.end()), m_tabs.end());
    }
    // Copied so the values applied stay fixed even if a style-change signal reaches follow during
    // the mapping.
    const int left = m_left;
    const int first = m_first;
    const int right = m_right;
    const std::vector<int> tabs = m_tabs;
    applyToParagraphs([&](ParaInfo& w) {
        switch (part) {
        case Part::FirstIndent:
            // The first line keeps its absolute place in every paragraph, whatever that
            // paragraph's left indent: dragged to 60 with a left indent of 20 gives 40.
            w.FirstIndent = left + first - w.LeftIndent;
            break;
        case Part::LeftIndent:
            // A left-indent drag sets both, since the move kept the first line's absolute place.
            w.LeftIndent = left;
            w.FirstIndent = first;
            break;
        case Part::RightIndent:
            w.RightIndent = right;
            break;
        case Part::Tab:
            w.Tabs = tabs;
            break;
        case Part::None:
            break;
        }
    });
    // Reloads the markers from the current paragraph's resulting style, now that no drag holds
    // them.
    follow();
} catch (...) {
    ui::reportCaught(ui::Report::Now);
}

void RVRuler::applyToParagraphs(const std::function<void(ParaInfo&)>& change)
{
    RVStyle* style = m_editor->rvStyle();
    // Each style number the editor passes in maps to a copy of that style with the change applied,
    // found in the style table or added to it.
    m_editor->applyParaStyleMapping([style, &change](int no) {
        ParaInfo w = style->paraStyle(no);
        change(w);
        return style->findOrAddParaStyle(w, no);
    });
}

} // namespace richtext
