#pragma once

// Formatted content that comes into an editor from outside (a paste, a drop, an opened or inserted HTML or Markdown
// file) is read into a document of its own first: so that it can be refused whole before the editor changes, and so
// that its pictures and lists come in as they were meant.

#include "platform/richtext/model/DocumentLimits.h"

#include <QString>
#include <QStringList>

#include <memory>

class QMimeData;
class QTextDocument;

namespace richtext {

/// The formatted content of clipboard data, in Qt's order of preference: Markdown when it is the data's first form,
/// Qt's own rich text, HTML. Nothing when the data holds none of them. Lists keep the number their first item
/// carries in HTML (`<ol start>`), and every list takes the properties of the editor's lists.
std::unique_ptr<QTextDocument> readFormattedContent(const QMimeData& data);

/// Gives the pictures of `incoming` to `target`. A picture is read from where its name points: a file (a relative
/// name from `folder`; none without a folder) or data in the name itself; it keeps its bytes and goes into the
/// target's resources under a name of its own there, shown at the size its name gave or at its own. A picture the
/// target holds already (copied within the editor) stays. Pictures that cannot be read are taken out of
/// `incoming`; their names are returned, once each.
QStringList takePicturesInto(QTextDocument& incoming, QTextDocument& target, const QString& folder);

/// The message refusing what would take a document beyond a limit on its tables, in a language.
QString tableLimitMessage(limits::TableLimit limit, const QString& language);
/// The message naming pictures that could not be read, in a language.
QString unreadablePicturesMessage(const QStringList& names, const QString& language);

} // namespace richtext
