#pragma once

// What Export writes of a text document in each format, apart from any editor and file.

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace richtext {

/// The number of "-" of a horizontal line in plain text.
constexpr int kPlainTextLineWidth = 72;
/// The blanks before a list item's marker in plain text, per level below the first.
constexpr int kPlainTextListIndent = 4;

/// The document as HTML: pictures inside as data (the bytes they came in), lines as <hr>.
QString htmlExport(const QTextDocument& document);

/// The document as Markdown: pictures inside as data, lines as thematic breaks, bold, italic, strike-out and
/// underline (Qt's "_") nested as the reader pairs them.
QString markdownExport(const QTextDocument& document);

/// The document as an OpenDocument text package: pictures as the files they came in, lines as paragraphs drawing
/// a bottom border of the line's thickness and colour. Throws std::runtime_error when the package cannot be made.
QByteArray openDocumentExport(const QTextDocument& document);

/// The document as plain text: lines as a row of kPlainTextLineWidth "-", list items after their bullet or number,
/// pictures left out.
QString plainTextExport(const QTextDocument& document);

} // namespace richtext
