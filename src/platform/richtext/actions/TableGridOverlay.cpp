/*
 * Draws rectangles around the cells of tables whose border width is zero or less. It is a child of
 * the editor laid over the editor's viewport, and mouse events pass through it. The edges of rows
 * and columns are estimated from the laid-out blocks of each cell widened by padding, so the cells
 * of one row share its top. The overlay repaints on content, layout and scroll changes, and
 * follows the viewport's size and place through an event filter. Exceptions in its handlers are
 * caught and reported later.
 */
#include "platform/richtext/actions/TableGridOverlay.h"

#include "platform/ui/HandlerGuard.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>

#include <map>

namespace richtext {

namespace {

/// The borderless tables of a frame and of the frames inside it.
void borderlessTables(QTextFrame* frame, std::vector<QTextTable*>& found)
{
    // The recursion enters every child frame, tables included, so tables nested in cells are found
    // too.
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child); table && table->format().border() <= 0)
            found.push_back(table);
        borderlessTables(child, found);
    }
}

/// The edges of the rows (tops and the last bottom) or columns (lefts and the last right) of a table, taken from
/// the laid-out text of its cells widened by their padding.
struct TableLines
{
    std::map<int, qreal> start; // row or column -> its top or left
    std::map<int, qreal> end;   // row or column -> its bottom or right
};

void measure(QTextTable* table, QAbstractTextDocumentLayout* layout, TableLines& rows, TableLines& columns)
{
    const qreal tablePadding = table->format().cellPadding();
    for (int r = 0; r < table->rows(); ++r)
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // Only the top-left place of a spanned cell is measured; its other places return the
            // same cell.
            if (cell.row() != r || cell.column() != c)
                continue;
            QRectF text;
            for (auto it = cell.begin(); !it.atEnd(); ++it)
                if (it.currentBlock().isValid())
                    text = text.united(layout->blockBoundingRect(it.currentBlock()));
            // A cell with no laid-out text adds no edge, so its row and column edges come from
            // other cells, if any.
            if (text.isNull())
                continue;
            const QTextTableCellFormat f = cell.format().toTableCellFormat();
            auto padding = [&](QTextFormat::Property p) {
                // A cell's own padding wins; otherwise the table's cell padding is used.
                return f.hasProperty(p) ? f.doubleProperty(p) : tablePadding;
            };
            const qreal top = text.top() - padding(QTextFormat::TableCellTopPadding);
            const qreal bottom = text.bottom() + padding(QTextFormat::TableCellBottomPadding);
            const qreal left = text.left() - padding(QTextFormat::TableCellLeftPadding);
            const qreal right = text.right() + padding(QTextFormat::TableCellRightPadding);
            auto keepMin = [](std::map<int, qreal>& m, int k, qreal v) {
                auto [it, added] = m.emplace(k, v);
                if (!added)
                    it->second = std::min(it->second, v);
            };
            auto keepMax = [](std::map<int, qreal>& m, int k, qreal v) {
                auto [it, added] = m.emplace(k, v);
                if (!added)
                    it->second = std::max(it->second, v);
            };
            // A row's top is the least padded text top among cells starting in it. Its bottom is
            // the greatest bottom among cells ending in it. A cell spanning rows 0–1 sets
            // rows.end[1], not rows.end[0].
            keepMin(rows.start, r, top);
            keepMax(rows.end, r + cell.rowSpan() - 1, bottom);
            keepMin(columns.start, c, left);
            keepMax(columns.end, c + cell.columnSpan() - 1, right);
        }
}

} // namespace

TableGridOverlay::TableGridOverlay(QTextEdit* editor, Qt::PenStyle style)
    : QWidget(editor), m_editor(editor), m_viewport(editor->viewport()), m_style(style)
{
    setObjectName(QStringLiteral("tableGrid"));
    // Mouse events pass through, and the overlay is raised above the viewport, so clicks still
    // reach the text.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(editor->viewport()->geometry());
    editor->viewport()->installEventFilter(this);
    auto repaint = [this] { update(); };
    connect(editor->document(), &QTextDocument::contentsChanged, this, repaint);
    connect(editor->document()->documentLayout(), &QAbstractTextDocumentLayout::update, this, repaint);
    connect(editor->verticalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(editor->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    show();
    raise();
}

bool TableGridOverlay::eventFilter(QObject* watched, QEvent* event)
try {
    // The base filter's answer is returned, so the viewport still receives every event.
    if (watched == m_viewport && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        setGeometry(m_viewport->geometry());
    return QWidget::eventFilter(watched, event);
} catch (...) {
    ui::reportCaught(ui::Report::Later);
    return false;
}

void TableGridOverlay::paintEvent(QPaintEvent*)
try {
    std::vector<QTextTable*> tables;
    borderlessTables(m_editor->document()->rootFrame(), tables);
    if (tables.empty())
        return;
    QPainter p(this);
    // Layout rectangles are in document coordinates; shifting by the scroll values maps them onto
    // the viewport.
    p.translate(-m_editor->horizontalScrollBar()->value(), -m_editor->verticalScrollBar()->value());
    // The pen is one pixel wide, in the palette's Mid colour, with the style given to the
    // constructor.
    p.setPen(QPen(palette().color(QPalette::Mid), 1, m_style));
    QAbstractTextDocumentLayout* layout = m_editor->document()->documentLayout();
    for (QTextTable* table : tables) {
        TableLines rows, columns;
        measure(table, layout, rows, columns);
        for (int r = 0; r < table->rows(); ++r)
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                const int lastRow = r + cell.rowSpan() - 1;
                const int lastColumn = c + cell.columnSpan() - 1;
                // Places inside a span are skipped, as are cells with an unmeasured edge, for
                // example in a row whose cells are all empty.
                if (cell.row() != r || cell.column() != c || !rows.start.count(r) || !rows.end.count(lastRow) ||
                    !columns.start.count(c) || !columns.end.count(lastColumn))
                    continue;
                p.drawRect(QRectF(QPointF(columns.start[c], rows.start[r]),
                                  QPointF(columns.end[lastColumn], rows.end[lastRow])));
            }
    }
} catch (...) {
    ui::reportCaught(ui::Report::Later);
}

} // namespace richtext
