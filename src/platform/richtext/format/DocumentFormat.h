#pragma once

#include "platform/richtext/model/DocumentLimits.h"
#include "platform/richtext/model/DocumentModel.h"
#include "platform/richtext/model/RVStyle.h"

#include <QByteArray>
#include <QImage>
#include <QStringList>

#include <memory>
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

struct DocumentTable;

/// What an item of a paragraph is.
enum class ItemKind : quint8
{
    Text = 0,
    Picture = 1,
    HLine = 2,
    Table = 3,
};

/// One item of a paragraph: a run of text in one text style (a link when it has a target), a picture, a
/// horizontal line, or a table (alone in its paragraph).
struct DocumentItem
{
    ItemKind kind = ItemKind::Text;
    int styleNo = 0;
    QString text;
    QString target;
    int pictureIndex = -1;
    int width = 0;
    int height = 0;
    quint8 align = paBaseline; ///< PictureAlign of a picture
    HLineInfo hline;
    std::shared_ptr<DocumentTable> table;

    bool isPicture() const { return kind == ItemKind::Picture; }
};

struct DocumentParagraph
{
    int paraNo = 0;
    /// The list the paragraph is an item of (an index into RichDocument::lists), or -1.
    int listIndex = -1;
    std::vector<DocumentItem> items;
};

/// One cell of a table, at its row and column, spanning rows and columns to the right and below.
struct DocumentCell
{
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    CellInfo info;
    std::vector<DocumentParagraph> paragraphs;
};

/// A table: its size, properties and the cells that hold something (a cell not listed is empty and plain).
struct DocumentTable
{
    int rows = 1;
    int columns = 1;
    TableInfo info;
    std::vector<DocumentCell> cells;
};

/// The background of a document: a colour and a picture of the document's pictures (or -1) with its
/// placement.
struct DocumentBackground
{
    Color color = kNoColor;
    int pictureIndex = -1;
    quint8 placement = bpCentered;
};

/// A whole document as it is stored: its own style tables, document properties, pictures, lists,
/// background and paragraphs.
struct RichDocument
{
    RVStyle styles;
    QStringList properties;
    std::vector<PictureData> pictures;
    std::vector<ListInfo> lists;
    DocumentBackground background;
    std::vector<DocumentParagraph> paragraphs;
};

/// The document format: a versioned, self-contained serialisation that keeps the style tables (the styles the text
/// uses, numbered anew in their order), the pictures and the document properties inside each document.
class DocumentFormat
{
public:
    /// The current version written; every earlier one is read too.
    static constexpr quint16 kVersion = 2;
    /// The MIME type of a document of this format on the clipboard or in a drag: what Copy and Cut put there.
    static constexpr const char* kMimeType = "application/x-rvdocument";

    /// The stored form of a document, every value within the ranges of DocumentLimits, with the styles its text uses
    /// and no others. Throws DocumentError for tables or styles beyond its limits, which the reader would refuse.
    static QByteArray write(const RichDocument& document);
    /// Reads a stored document; throws DocumentError for anything not readable, never reading past its
    /// bytes or trusting a stated count, and for tables beyond the limits of DocumentLimits. A value outside its
    /// range is brought into it.
    static RichDocument read(const QByteArray& bytes);
    /// The same, with the pictures left undecoded (their images null): for reading the structure and text.
    static RichDocument readStructure(const QByteArray& bytes);

    /// What a text document holds, with the styles of `table` (copied whole) and the properties.
    static RichDocument capture(const QTextDocument& document, const RVStyle& table, const QStringList& properties);
    /// The numbers in `table` of the styles the document's text uses, merged into it: each takes the number of an
    /// equal style of `table` (its own number first), or is appended to it. -1 for a style the text does not use.
    struct MergedStyles
    {
        std::vector<int> text;
        std::vector<int> para;
    };
    static MergedStyles mergeStyles(const RichDocument& document, RVStyle& table);
    /// Replaces the contents of `target` with `document`, merging the styles its text uses into `table` (see
    /// mergeStyles). One editing step, laid out once at its end.
    static void insertMerged(const RichDocument& document, QTextDocument& target, RVStyle& table);
    /// What the document's tables take of the limits on tables, as if it lay at the top level of another.
    static limits::TableLoad tableLoad(const RichDocument& document);
    /// The document's text: its paragraphs (those of table cells too) each followed by a line break.
    static QString plainText(const RichDocument& document);
};

} // namespace richtext
