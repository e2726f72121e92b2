#include "platform/richtext/actions/DocumentPrinting.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>

namespace richtext {

std::unique_ptr<QTextDocument> paginated(const QTextDocument& document, const QPageLayout& layout,
                                         QPaintDevice* device, int resolution)
{
    std::unique_ptr<QTextDocument> pages(document.clone());
    // The paint device first: lengths in the formats are scaled to its resolution when laid out.
    if (device)
        pages->documentLayout()->setPaintDevice(device);
    // The page's margins are the only margins: the text starts at the paint rectangle's edge.
    pages->setDocumentMargin(0);
    pages->setPageSize(layout.paintRectPixels(resolution).size());
    return pages;
}

void drawPage(QPainter& painter, QTextDocument& pages, int page, bool clip)
{
    const QSizeF size = pages.pageSize();
    const QRectF area(0, page * size.height(), size.width(), size.height());
    painter.save();
    if (clip)
        painter.setClipRect(QRectF(QPointF(0, 0), size));
    painter.translate(0, -area.top());
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = area;
    // Text in the window's text colour is printed black, whatever the screen's colours.
    context.palette.setColor(QPalette::Text, Qt::black);
    pages.documentLayout()->draw(&painter, context);
    painter.restore();
}

bool printDocument(const QTextDocument& document, QPagedPaintDevice& device, bool clip)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const std::unique_ptr<QTextDocument> pages =
        paginated(document, device.pageLayout(), &device, device.logicalDpiY());
    const int count = pages->pageCount();
    for (int page = 0; page < count; ++page) {
        if (page > 0 && !device.newPage())
            return false;
        drawPage(painter, *pages, page, clip);
    }
    return painter.end();
}

std::vector<int> pageStarts(const QTextDocument& document, const QPageLayout& layout, int resolution)
{
    const std::unique_ptr<QTextDocument> pages = paginated(document, layout, nullptr, resolution);
    const qreal height = pages->pageSize().height();
    std::vector<int> starts;
    const int count = pages->pageCount();
    for (int page = 1; page < count; ++page) {
        const int position =
            pages->documentLayout()->hitTest(QPointF(0, page * height + 1), Qt::FuzzyHit);
        if (position >= 0 && (starts.empty() || position > starts.back()))
            starts.push_back(position);
    }
    return starts;
}

} // namespace richtext
