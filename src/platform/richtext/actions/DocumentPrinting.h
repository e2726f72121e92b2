#pragma once

// Printing a text document on pages, apart from any editor.

#include <QPageLayout>

#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

namespace richtext {

/// The resolution, in dots per inch, at which Qt lays out a document that has no paint device, and turns
/// its fonts' points into pixels: the screen's.
int layoutResolution();

/// A copy of `document` laid out on pages of `layout`'s paint rectangle (the page within its margins) in
/// pixels of `resolution` dots per inch, as an editor lays it out; each page as high as that rectangle. Hard
/// page breaks start new pages.
std::unique_ptr<QTextDocument> paginated(const QTextDocument& document, const QPageLayout& layout, int resolution);

/// Draws page `page` (from 0) of a paginated copy with the painter's origin at the page's paint rectangle, in
/// the copy's pixels: the document's background over that rectangle, the text, the paragraphs' borders. The
/// text and the borders are clipped to the rectangle when `clip` is set (the borders to its top and bottom
/// always), the background always.
void drawPage(QPainter& painter, QTextDocument& pages, int page, bool clip);

/// Prints `document` with `painter` on pages of `layout`, the painter's origin at the first page's paint
/// rectangle (the page within its margins): laid out at layoutResolution() and drawn scaled to the painter's
/// device, so that the pages show what an editor shows. `newPage` moves on to the next page and says whether
/// it could. Clipped to the margins when `clip` is set. False when a page could not be started.
bool printPages(QPainter& painter, const QTextDocument& document, const QPageLayout& layout, bool clip,
                const std::function<bool()>& newPage);

/// Prints `document` on `device` (a printer, a PDF writer) page by page within the device's page layout
/// margins, clipped to them when `clip` is set. False when the device cannot be painted on.
bool printDocument(const QTextDocument& document, QPagedPaintDevice& device, bool clip);

/// The document positions at which the pages after the first begin when `document` is printed with
/// `layout`, laid out in pixels of `resolution` dots per inch (printing takes layoutResolution()).
std::vector<int> pageStarts(const QTextDocument& document, const QPageLayout& layout, int resolution);

} // namespace richtext
