#include "platform/richtext/actions/DocumentPrinting.h"

#include "platform/richtext/model/DocumentModel.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScreen>
#include <QTextDocument>

#include <algorithm>

namespace richtext {

int layoutResolution()
{
    // As Qt's text layout and fonts take it.
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return 96;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return qRound(screen->logicalDotsPerInchY());
    return 100;
}

std::unique_ptr<QTextDocument> paginated(const QTextDocument& document, const QPageLayout& layout, int resolution)
{
    std::unique_ptr<QTextDocument> pages(document.clone());
    registerDocumentObjects(pages.get());
    // The background picture decoded once for all pages: a PDF then holds it once, not once a page.
    const QString picture = backgroundOf(document).picture;
    if (!picture.isEmpty())
        pages->addResource(QTextDocument::ImageResource, QUrl(picture), pictureImage(document, picture));
    // The page's margins are the only margins: the text starts at the paint rectangle's edge.
    pages->setDocumentMargin(0);
    pages->setPageSize(layout.paintRectPixels(resolution).size());
    return pages;
}

void drawPage(QPainter& painter, QTextDocument& pages, int page, bool clip)
{
    const QSizeF size = pages.pageSize();
    const QRectF paper(QPointF(0, 0), size);
    const QRectF area = paper.translated(0, page * size.height());
    painter.save();
    // The background fills the page within its margins, whatever the text does.
    painter.setClipRect(paper);
    paintBackground(painter, pages, paper);
    painter.setClipping(clip);
    painter.translate(0, -area.top());
    QAbstractTextDocumentLayout::PaintContext context;
    // Qt's layout draws every paragraph that touches the clip rectangle: the first paragraph of the next page, which
    // starts right at this page's end, would be drawn below it, clipped away but kept in a PDF's text. Half a pixel
    // inside the page leaves the paragraphs of the pages around it out.
    context.clip = area.adjusted(0, 0.5, 0, -0.5);
    // Text in the window's text colour is printed black, whatever the screen's colours.
    context.palette.setColor(QPalette::Text, Qt::black);
    pages.documentLayout()->draw(&painter, context);
    // A bordered paragraph going on over the page's end is cut there, even where the text is not clipped.
    if (!clip)
        painter.setClipRect(QRectF(area.left() - size.width(), area.top(), 3 * size.width(), size.height()));
    paintParagraphBorders(painter, pages, area);
    painter.restore();
}

bool printPages(QPainter& painter, const QTextDocument& document, const QPageLayout& layout, bool clip,
                const std::function<bool()>& newPage)
{
    // Laid out as the editor lays it out, in pixels of the screen, and drawn scaled to the device: laid out for
    // the device, Qt would scale a paragraph's spacing and not its indents, nor anything of our own.
    const int resolution = layoutResolution();
    const std::unique_ptr<QTextDocument> pages = paginated(document, layout, resolution);
    // Both rectangles are rounded to whole pixels: the page is drawn within the device's one.
    const QSizeF size = pages->pageSize();
    const QSizeF target = layout.paintRectPixels(painter.device()->logicalDpiY()).size();
    const qreal scale = std::min(target.width() / size.width(), target.height() / size.height());
    painter.save();
    painter.scale(scale, scale);
    bool printed = true;
    const int count = pages->pageCount();
    for (int page = 0; page < count && printed; ++page) {
        if (page > 0)
            printed = newPage();
        if (printed)
            drawPage(painter, *pages, page, clip);
    }
    painter.restore();
    return printed;
}

bool printDocument(const QTextDocument& document, QPagedPaintDevice& device, bool clip)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    if (!printPages(painter, document, device.pageLayout(), clip, [&device] { return device.newPage(); }))
        return false;
    return painter.end();
}

std::vector<int> pageStarts(const QTextDocument& document, const QPageLayout& layout, int resolution)
{
    const std::unique_ptr<QTextDocument> pages = paginated(document, layout, resolution);
    const qreal height = pages->pageSize().height();
    std::vector<int> starts;
    const int count = pages->pageCount();
    for (int page = 1; page < count; ++page) {
        const int position = pages->documentLayout()->hitTest(QPointF(0, page * height + 1), Qt::FuzzyHit);
        if (position >= 0 && (starts.empty() || position > starts.back()))
            starts.push_back(position);
    }
    return starts;
}

} // namespace richtext
