#pragma once

#include "platform/richtext/model/RVStyle.h"

#include <QByteArray>
#include <QImage>
#include <QStringList>

#include <stdexcept>
#include <vector>

class QTextDocument;

namespace richtext {

/// A stored document that cannot be read: not of this format, of a later version, cut short or inconsistent.
class DocumentError : public std::runtime_error
{
public:
    explicit DocumentError(const QString& message);
    QString message() const;
};

/// One item of a paragraph: a run of text in one text style (a link when it has a target), or a picture.
struct DocumentItem
{
    bool isPicture = false;
    int styleNo = 0;
    QString text;
    QString target;
    int pictureIndex = -1;
    int width = 0;
    int height = 0;
};

struct DocumentParagraph
{
    int paraNo = 0;
    std::vector<DocumentItem> items;
};

/// A whole document as it is stored: its own style tables, document properties, pictures and paragraphs.
struct RichDocument
{
    RVStyle styles;
    QStringList properties;
    std::vector<QImage> pictures;
    std::vector<DocumentParagraph> paragraphs;
};

/// The document format: a versioned, self-contained serialisation that keeps the style tables (the editor's
/// whole tables, used or not), the pictures and the document properties inside each document.
class DocumentFormat
{
public:
    /// The current version written.
    static constexpr quint16 kVersion = 1;

    /// The stored form of a document.
    static QByteArray write(const RichDocument& document);
    /// Reads a stored document; throws DocumentError for anything not readable, never reading past its
    /// bytes or trusting a stated count.
    static RichDocument read(const QByteArray& bytes);

    /// What a text document holds, with the styles of `table` (copied whole) and the properties.
    static RichDocument capture(const QTextDocument& document, const RVStyle& table, const QStringList& properties);
    /// Replaces the contents of `target` with `document`, merging its style tables into `table`: each
    /// style takes the number of an equal style of `table`, or is appended to it.
    static void insertMerged(const RichDocument& document, QTextDocument& target, RVStyle& table);
};

} // namespace richtext
