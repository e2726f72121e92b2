#pragma once

// Printing a text document on pages, apart from any editor.

#include <QPageLayout>

#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPaintDevice;
class QTextDocument;

namespace richtext {

/// A copy of `document` laid out on pages of `layout`'s paint rectangle (the page within its margins) at
/// `resolution` dots per inch, for `device` (the screen when null); each page as high as that rectangle.
/// Hard page breaks start new pages.
std::unique_ptr<QTextDocument> paginated(const QTextDocument& document, const QPageLayout& layout,
                                         QPaintDevice* device, int resolution);

/// Draws page `page` (from 0) of a paginated copy with the painter's origin at the page's paint rectangle,
/// clipped to that rectangle when `clip` is set.
void drawPage(QPainter& painter, QTextDocument& pages, int page, bool clip);

/// Prints `document` on `device` (a printer, a PDF writer) page by page within the device's page layout
/// margins, clipped to them when `clip` is set. False when the device cannot be painted on.
bool printDocument(const QTextDocument& document, QPagedPaintDevice& device, bool clip);

/// The document positions at which the pages after the first begin when `document` is printed with
/// `layout`, for a paint device of `resolution` dots per inch.
std::vector<int> pageStarts(const QTextDocument& document, const QPageLayout& layout, int resolution);

} // namespace richtext
