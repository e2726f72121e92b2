#pragma once

#include <QByteArray>
#include <QString>

namespace richtext {

/// The plain text of a stored document (the column's bytes), each paragraph followed by a line break, table
/// cells' paragraphs included; pictures are not decoded. Empty for bytes that are no readable document.
QString storedDocumentText(const QByteArray& bytes);

} // namespace richtext
