#pragma once

// What Copy, Cut and a drag put on the clipboard of a selection of an editor: the selection whole in the stored format,
// for a paste into any editor (another text, after this one was closed or changed), and HTML and plain text for
// other programs.

#include <memory>

class QMimeData;
class QTextCursor;

namespace richtext {

class RVStyle;

/// The selection of `selection` (a cell selection: its cells) in a document whose styles are those of `table`:
///  - DocumentFormat::kMimeType, the selection as a document of the stored format, with its pictures' bytes, lines,
///    styles, lists and tables; not offered when the stored format does not take the selection;
///  - HTML, pictures inside as data (the bytes they came in) and lines as <hr>, as Export writes it;
///  - plain text, lines as a row of "-", as Export writes it.
std::unique_ptr<QMimeData> copiedContent(const QTextCursor& selection, const RVStyle& table);

} // namespace richtext
