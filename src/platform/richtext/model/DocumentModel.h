#pragma once

#include "platform/richtext/model/RVStyle.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QPainter;
class QRectF;
class QTextBlock;
class QTextCursor;
class QTextDocument;
class QTextFormat;
class QTextImageFormat;
class QTextListFormat;
class QTextTableCellFormat;
class QTextTable;
class QTextTableFormat;

namespace richtext {

// What a document carries besides styled text: tables, lists, horizontal lines, picture alignment and a
// background. In an editor they live in its QTextDocument as Qt's own objects (QTextTable, QTextList) and
// formats carrying the properties below; the functions here turn one into the other, so that commands,
// the stored format and the painting all read and write them the same way. Lengths are in pixels.

// ---------------------------------------------------------------- tables

/// Vertical alignment of a cell's contents; cvDefault follows the table (top).
enum CellVAlign : std::uint8_t
{
    cvDefault = 0,
    cvTop = 1,
    cvMiddle = 2,
    cvBottom = 3,
};

/// One cell of a table: its border sides (BorderSide set) with their width and colour, its padding, its
/// width (0: automatic), the vertical alignment of its contents and its background.
struct CellInfo
{
    std::uint8_t BorderSides = bsAll;
    int BorderWidth = 1;
    Color BorderColor = 0x000000;
    int Padding = 2;
    int Width = 0;
    std::uint8_t VAlign = cvDefault;
    Color Background = kNoColor;

    bool operator==(const CellInfo&) const = default;
};

/// A table: its width (0 automatic, above 0 pixels, below 0 percent of the text width, e.g. -100), its
/// alignment (0 left, 1 right, 2 centre), its outer border, the spacing between its cells, the padding its
/// cells start with, and its background.
struct TableInfo
{
    int Width = 0;
    int Alignment = 0;
    int BorderWidth = 1;
    Color BorderColor = 0x000000;
    int CellSpacing = 0;
    int CellPadding = 2;
    Color Background = kNoColor;

    bool operator==(const TableInfo&) const = default;
};

/// The Qt format that shows a table and carries its properties, each brought into the range a document keeps
/// (as every format made below: what is shown is what is stored).
QTextTableFormat toTableFormat(const TableInfo& table);
/// The table properties of a Qt table format (one the editor made, or one pasted from outside).
TableInfo tableInfoOf(const QTextTableFormat& format);
/// The Qt format that shows a cell and carries its properties, in range.
QTextTableCellFormat toCellFormat(const CellInfo& cell);
/// The cell properties of a Qt cell format; what a cell from outside does not say comes from its table.
CellInfo cellInfoOf(const QTextTableCellFormat& format, const TableInfo& table);
/// Gives the columns of a table the widths of their cells (the first cell of each column that has one).
void applyColumnWidths(QTextTable* table);
/// Whether a paragraph is the first of a table cell: its own character format is the cell's format.
bool startsTableCell(const QTextBlock& block);

/// The stretches [first, second) of a document that a cursor selects: one for each selected cell of a cell
/// selection (row by row, a spanned cell once), else the selection itself (empty at the caret). What lies between
/// the cells of a cell selection is not selected.
std::vector<std::pair<int, int>> selectedRanges(const QTextCursor& cursor);
/// The paragraphs those stretches reach into, in document order, each once.
std::vector<QTextBlock> selectedBlocks(const QTextCursor& cursor);

// ---------------------------------------------------------------- lists

/// The marker of a list level: bullets of three shapes, or numbers in five ways.
enum ListKind : std::uint8_t
{
    lkBullet = 0,
    lkCircle = 1,
    lkSquare = 2,
    lkDecimal = 3,
    lkLowerAlpha = 4,
    lkUpperAlpha = 5,
    lkLowerRoman = 6,
    lkUpperRoman = 7,
};
constexpr int kMaxListLevel = 8;

/// A bulleted or numbered list: its marker, its level (0 to kMaxListLevel, each one indent deeper) and the
/// number its first item carries.
struct ListInfo
{
    std::uint8_t Kind = lkBullet;
    int Level = 0;
    int Start = 1;

    bool numbered() const { return Kind >= lkDecimal; }
    bool operator==(const ListInfo&) const = default;
};

/// The Qt format of a list, its level and first number in range.
QTextListFormat toListFormat(const ListInfo& list);
/// The list properties of a Qt list format.
ListInfo listInfoOf(const QTextListFormat& format);
/// Takes a paragraph out of its list, if it is in one; out of the list it stands where its style puts it.
void leaveList(const QTextBlock& block);

// ---------------------------------------------------------------- horizontal lines

/// A horizontal line across the text: its thickness and colour.
struct HLineInfo
{
    int Width = 1;
    Color color = 0x808080;

    bool operator==(const HLineInfo&) const = default;
};

/// The object type of the character that stands for a horizontal line.
constexpr int kHLineObjectType = 0x1000 + 1; // QTextFormat::UserObject + 1
/// The format of the character that stands for a horizontal line, its thickness in range.
QTextCharFormat toHLineFormat(const HLineInfo& line);
/// The line a character format stands for; nothing for any other format.
std::optional<HLineInfo> hlineInfoOf(const QTextFormat& format);
/// Inserts a horizontal line at the cursor, in a paragraph of its own.
void insertHLine(QTextCursor& cursor, const HLineInfo& line);
/// The same, the paragraphs it starts (the line's own, the one after it) in `following`.
void insertHLine(QTextCursor& cursor, const HLineInfo& line, const QTextBlockFormat& following);
/// Makes the document lay out and paint the objects above (once per document; further calls do nothing).
void registerDocumentObjects(QTextDocument* document);

// ---------------------------------------------------------------- pictures

/// Vertical alignment of a picture on its line.
enum PictureAlign : std::uint8_t
{
    paBaseline = 0,
    paMiddle = 1,
    paTop = 2,
    paBottom = 3,
};
PictureAlign pictureAlignOf(const QTextImageFormat& format);
void setPictureAlign(QTextImageFormat& format, PictureAlign align);

/// The largest picture a document keeps: writer and reader share it, an inserted picture beyond it is
/// scaled down.
constexpr std::int64_t kMaxPicturePixels = std::int64_t(1) << 25;
constexpr int kMaxPictureSide = 32768;
/// The picture files a file dialog offers for a text: its pattern, after the name of the kind.
constexpr const char* kPictureFiles = " (*.png *.jpg *.jpeg *.bmp *.gif)";
/// Whether a picture of this size may be decoded at all: within the limits on any picture the program reads. A
/// picture beyond them is refused, not scaled down.
bool pictureWithinLimits(QSize size);
/// Whether a picture of this size is within the limit of a document.
bool pictureFits(QSize size);
/// The size a picture is scaled down to so that it fits (the size itself when it fits).
QSize fittedPictureSize(QSize size);

/// A picture as a document holds it: shown as `image`, stored as `encoded` (the bytes it came in, a JPEG
/// stays the JPEG it was).
struct PictureData
{
    QImage image;
    QByteArray encoded;
    /// Made smaller to fit the limit.
    bool scaled = false;
};
/// Reads a picture from its encoded bytes for a document. Within the limit it keeps the bytes as they are;
/// beyond it, it reads the picture scaled down to fit and encodes that anew. A null image when the bytes
/// are no picture Qt reads, or when their header claims no size or one beyond pictureWithinLimits: such a
/// picture is refused before anything of it is decoded.
PictureData readPictureData(const QByteArray& encoded);
/// A picture made in memory (pasted), encoded for storing: scaled down to fit when beyond the limit.
PictureData pictureDataOf(const QImage& image);
/// Adds a picture to a document's resources under a new name and returns that name.
QString addPicture(QTextDocument& document, const PictureData& picture);
/// Puts a picture into a document's resources under a name.
void setPicture(QTextDocument& document, const QString& name, const PictureData& picture);
/// Gives each picture of a document the name that `rename` returns for its name, asked once for each name; a
/// picture for which it returns nothing keeps its name.
void renamePictures(QTextDocument& document, const std::function<std::optional<QString>(const QString&)>& rename);
/// The encoded bytes of a picture resource; empty when the document has only its image.
QByteArray encodedPicture(const QTextDocument& document, const QString& name);
/// The image of a picture resource; null when the document has none of that name.
QImage pictureImage(const QTextDocument& document, const QString& name);

// ---------------------------------------------------------------- background

enum BackgroundPlacement : std::uint8_t
{
    bpCentered = 0,
    bpTiled = 1,
    bpStretched = 2,
};

/// The document's background: a colour (kNoColor: the editor's own) and optionally a picture resource of the
/// document shown centred, tiled or stretched over it.
struct BackgroundInfo
{
    Color color = kNoColor;
    QString picture;
    std::uint8_t Placement = bpCentered;

    bool operator==(const BackgroundInfo&) const = default;
};

BackgroundInfo backgroundOf(const QTextDocument& document);
/// Sets the document's background as one editing step.
void setBackground(QTextDocument& document, const BackgroundInfo& background);
/// Paints the background over `target` (the editor's visible area, or a page): its colour, then its picture
/// as its placement says. Nothing for a document without a background.
void paintBackground(QPainter& painter, const QTextDocument& document, const QRectF& target);
/// Paints the borders of the paragraphs that cross `area` (document coordinates).
void paintParagraphBorders(QPainter& painter, const QTextDocument& document, const QRectF& area);

} // namespace richtext
