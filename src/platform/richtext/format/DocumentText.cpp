/*
 * Gives a stored document's plain text, reading structure only, or an empty string for empty or
 * unreadable bytes.
 */
#include "platform/richtext/format/DocumentText.h"

#include "platform/richtext/format/DocumentFormat.h"

namespace richtext {

QString storedDocumentText(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    try {
        return DocumentFormat::plainText(DocumentFormat::readStructure(bytes));
    } catch (const DocumentError&) {
        return {};
    }
}

} // namespace richtext
