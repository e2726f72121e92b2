#pragma once

// Formatted content that comes into an editor from outside (a paste, a drop, an opened or inserted HTML or Markdown
// file) is read into a document of its own first: so that it can be refused whole before the editor changes, and so
// that its pictures and lists come in as they were meant.

#include "platform/richtext/format/DocumentFormat.h"
#include "platform/richtext/model/DocumentLimits.h"

#include <QString>
#include <QStringList>

#include <QTextDocumentFragment>

#include <memory>
#include <optional>
#include <vector>

class QMimeData;
class QTextDocument;

namespace richtext {

/// Formatted content of clipboard data, read ahead of going in.
struct FormattedContent
{
    QTextDocumentFragment fragment;
    /// What its tables take of the limits, as if they lay at the top level of a document.
    limits::TableLoad tables;
    /// Content in the stored format (copied in an editor), in place of the fragment: whole, with its styles and
    /// pictures, read within the format's limits.
    std::shared_ptr<const RichDocument> document;
    /// The styles that show the fragment's text and paragraphs, each once (none for a document, and none where they
    /// were not counted, being fewer than the room given).
    std::vector<FontInfo> textStyles;
    std::vector<ParaInfo> paraStyles;
    /// Whether its styles were counted into textStyles and paraStyles.
    bool stylesCounted = false;
};

/// The formatted content of clipboard data: a document in the stored format (DocumentFormat::kMimeType) when the
/// data holds one that can be read, else in Qt's order of preference: Markdown when it is the data's first form,
/// Qt's own rich text, HTML. Nothing when the data holds none of them. The first number of an HTML list
/// (`<ol start>`) is carried for adoptLists. Its styles are counted unless HTML without tables has fewer tags than
/// `styleRoom`: each style needs a tag of its own. `refusal`, when given, takes the reader's message when the data
/// holds a document of the stored format that cannot be read.
std::optional<FormattedContent> readFormattedContent(const QMimeData& data, qint64 styleRoom = 0,
                                                     QString* refusal = nullptr);

/// The whole of `content` as a fragment to insert into `target`, its pictures given to `target` under names of their
/// own there.
QTextDocumentFragment fragmentFor(QTextDocument& content, QTextDocument& target);

/// Gives the lists of the paragraphs of the characters [from, to) the properties of the editor's lists, with the
/// first number their HTML gave.
void adoptLists(QTextDocument& document, int from, int to);

/// Reads the pictures of the characters [from, to) of a document into its resources. A picture is read from where
/// its name points: a file (a relative name from `folder`; none without a folder) or data in the name itself; it
/// keeps its bytes, takes a name of the document's own and is shown at the size its format gives or at its own.
/// Pictures that cannot be read are taken out; their names are returned, once each.
QStringList takePictures(QTextDocument& document, int from, int to, const QString& folder);

/// Whether clipboard data holds a picture: an image made in memory, or the encoded bytes of a picture type
/// (image/...), as another program offers one.
bool holdsPicture(const QMimeData& data);
/// The picture clipboard data holds: read from the encoded bytes of its first picture type that has any, as
/// readPictureData reads them (refused before anything is decoded when their header claims too large a size),
/// else the image made in memory (refused beyond pictureWithinLimits alike). A null image when it holds none or
/// it is refused; `name` is then what names it in a message: its type.
PictureData pictureIn(const QMimeData& data, QString& name);
/// Gives `target` the picture of `data` as it came: the encoded bytes of its first picture type that has any,
/// undecoded, else the image made in memory.
void copyPicture(const QMimeData& data, QMimeData& target);

/// The message refusing what would take a document beyond a limit on its tables, in a language.
QString tableLimitMessage(limits::TableLimit limit, const QString& language);
/// The message naming pictures that could not be read, in a language.
QString unreadablePicturesMessage(const QStringList& names, const QString& language);

} // namespace richtext
