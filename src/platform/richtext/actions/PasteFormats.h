#pragma once

// The forms in which Paste Special inserts what the clipboard holds.

#include <memory>
#include <vector>

class QMimeData;

namespace richtext {

enum class PasteKind
{
    Formatted, ///< the text with its formatting
    PlainText, ///< the text alone, in the formatting at the caret
    Picture,
    Link ///< an address as a link
};

/// The kinds `data` can be pasted as, in this order: formatted, plain text, picture, link. A text that is
/// one address (http://, https://, ftp://, mailto:, www.) or a list of addresses may be pasted as a link.
std::vector<PasteKind> pasteKinds(const QMimeData& data);

/// Only what a paste of `kind` takes from `data`; nothing when `data` holds no such form.
std::unique_ptr<QMimeData> dataFor(const QMimeData& data, PasteKind kind);

} // namespace richtext
