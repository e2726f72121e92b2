/*
 * Converts between the editor's plain records (tables, cells, lists, horizontal lines, pictures,
 * background) and Qt's text formats. Values Qt would not give back exactly are kept in properties
 * of the code's own. Each to... function clamps a copy through limits::bringIntoRange before
 * writing it. Each ...Of function reads the records back, preferring those properties and falling
 * back to Qt's own format values for content written elsewhere, such as HTML. Horizontal lines are
 * object characters laid out and drawn by HLineObject, which registerDocumentObjects installs on a
 * document's layout. Pictures are two resources per name: the decoded image that is shown and the
 * encoded bytes. The background and paragraph borders are stored as properties and painted by
 * paintBackground and paintParagraphBorders.
 */
#include "platform/richtext/model/DocumentModel.h"

#include "platform/richtext/model/DocumentLimits.h"
#include "platform/ui/HandlerGuard.h"

#include "platform/pictures/PictureLimits.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextObjectInterface>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <map>

namespace richtext {

namespace {

// Properties of our own where Qt has none, or where Qt's own would not tell the value back exactly.
constexpr int kCellBorderSidesProperty = 0x100000 + 20;
// Numbers from QTextFormat::UserProperty (0x100000) up, which Qt leaves to applications. Each one
// must differ from every other property stored on the same formats.
constexpr int kCellBorderWidthProperty = 0x100000 + 21;
constexpr int kCellBorderColorProperty = 0x100000 + 22;
constexpr int kCellWidthProperty = 0x100000 + 23;
constexpr int kCellVAlignProperty = 0x100000 + 24;
constexpr int kListStartProperty = 0x100000 + 30;
constexpr int kHLineWidthProperty = 0x100000 + 40;
constexpr int kHLineColorProperty = 0x100000 + 41;
constexpr int kBackgroundColorProperty = 0x100000 + 49;
constexpr int kBackgroundPictureProperty = 0x100000 + 50;
constexpr int kBackgroundPlacementProperty = 0x100000 + 51;
/// The resource under which a picture's encoded bytes are kept beside its image. A document keeps one resource per
/// name whatever its type: under the image's own name the bytes would take the image's place, and Qt would decode
/// them again at every layout.
QUrl encodedPictureName(const QString& name)
{
    // Prefixing keeps the two resources apart: "rvpicture:3" keeps its bytes under
    // "encoded-picture:rvpicture:3".
    return QUrl(QStringLiteral("encoded-picture:") + name);
}

Color colorOf(const QBrush& brush, Color none)
{
    // The caller chooses what an absent brush means: kNoColor for a background, black for a
    // border.
    return brush.style() == Qt::NoBrush ? none : fromQColor(brush.color());
}

} // namespace

// ---------------------------------------------------------------- tables

QTextTableFormat toTableFormat(const TableInfo& info)
{
    // The caller's record is left as it was, and only the clamped copy reaches Qt.
    TableInfo t = info;
    limits::bringIntoRange(t);
    QTextTableFormat format;
    // Positive Width is pixels and negative Width is percent (-50 gives 50%). For 0 no width is
    // set, so Qt sizes the table itself.
    if (t.Width > 0)
        format.setWidth(QTextLength(QTextLength::FixedLength, t.Width));
    else if (t.Width < 0)
        format.setWidth(QTextLength(QTextLength::PercentageLength, std::min(-t.Width, 100)));
    // 1 is right and 2 is centre. Any other value is left.
    format.setAlignment(t.Alignment == 1 ? Qt::AlignRight : t.Alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
    format.setBorder(t.BorderWidth);
    format.setBorderBrush(toQColor(t.BorderColor));
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setCellSpacing(t.CellSpacing);
    format.setCellPadding(t.CellPadding);
    format.setMargin(0);
    // Qt draws a cell's own border sides only when the borders collapse, which leaves no space between cells.
    format.setBorderCollapse(t.CellSpacing == 0);
    if (t.Background != kNoColor)
        format.setBackground(toQColor(t.Background));
    return format;
}

TableInfo tableInfoOf(const QTextTableFormat& format)
{
    TableInfo t;
    const QTextLength width = format.width();
    // A percentage comes back negative and at least 1, so 0.3% (rounding to 0) reads as -1 and is
    // not taken for automatic width.
    if (width.type() == QTextLength::FixedLength)
        t.Width = limits::rounded(width.rawValue());
    else if (width.type() == QTextLength::PercentageLength)
        t.Width = -std::max(1, limits::rounded(width.rawValue()));
    const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
    t.Alignment = align.testFlag(Qt::AlignRight) ? 1 : align.testFlag(Qt::AlignHCenter) ? 2 : 0;
    // Negative values from outside become 0. The upper bounds are applied when the record is
    // written again.
    t.BorderWidth = std::max(0, limits::rounded(format.border()));
    t.BorderColor = colorOf(format.borderBrush(), 0x000000);
    t.CellSpacing = std::max(0, limits::rounded(format.cellSpacing()));
    t.CellPadding = std::max(0, limits::rounded(format.cellPadding()));
    t.Background = colorOf(format.background(), kNoColor);
    return t;
}

QTextTableCellFormat toCellFormat(const CellInfo& info)
{
    CellInfo c = info;
    limits::bringIntoRange(c);
    QTextTableCellFormat format;
    const QBrush border(toQColor(c.BorderColor));
    // All four sides share one rule through member pointers to their setters. A side shows only
    // when its bit is set and the width is positive; otherwise its width is 0 and its style None.
    // The colour is set on every side either way.
    auto side = [&](BorderSide s, void (QTextTableCellFormat::*width)(qreal),
                    void (QTextTableCellFormat::*brush)(const QBrush&),
                    void (QTextTableCellFormat::*style)(QTextFrameFormat::BorderStyle)) {
        const bool shown = (c.BorderSides & s) != 0 && c.BorderWidth > 0;
        (format.*width)(shown ? c.BorderWidth : 0);
        (format.*brush)(border);
        (format.*style)(shown ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None);
    };
    side(bsLeft, &QTextTableCellFormat::setLeftBorder, &QTextTableCellFormat::setLeftBorderBrush,
         &QTextTableCellFormat::setLeftBorderStyle);
    side(bsTop, &QTextTableCellFormat::setTopBorder, &QTextTableCellFormat::setTopBorderBrush,
         &QTextTableCellFormat::setTopBorderStyle);
    side(bsRight, &QTextTableCellFormat::setRightBorder, &QTextTableCellFormat::setRightBorderBrush,
         &QTextTableCellFormat::setRightBorderStyle);
    side(bsBottom, &QTextTableCellFormat::setBottomBorder, &QTextTableCellFormat::setBottomBorderBrush,
         &QTextTableCellFormat::setBottomBorderStyle);
    // Sides, width and colour are stored as given, apart from what Qt shows. A cell with sides but
    // width 0 therefore reads back with its sides, which Qt's width 0 would lose.
    format.setProperty(kCellBorderSidesProperty, int(c.BorderSides));
    format.setProperty(kCellBorderWidthProperty, c.BorderWidth);
    format.setProperty(kCellBorderColorProperty, c.BorderColor);
    format.setPadding(c.Padding);
    // Without the property the width reads back as 0 in cellInfoOf and in applyColumnWidths,
    // meaning no set width.
    if (c.Width > 0)
        format.setProperty(kCellWidthProperty, c.Width);
    format.setProperty(kCellVAlignProperty, int(c.VAlign));
    // cvDefault is drawn as top in Qt, but the stored property keeps it apart from cvTop.
    format.setVerticalAlignment(c.VAlign == cvMiddle   ? QTextCharFormat::AlignMiddle
                                : c.VAlign == cvBottom ? QTextCharFormat::AlignBottom
                                                       : QTextCharFormat::AlignTop);
    if (c.Background != kNoColor)
        format.setBackground(toQColor(c.Background));
    return format;
}

CellInfo cellInfoOf(const QTextTableCellFormat& format, const TableInfo& table)
{
    CellInfo c;
    // The sides property marks a cell written by toCellFormat. Its absence marks a cell from
    // outside.
    if (format.hasProperty(kCellBorderSidesProperty)) {
        // Masking with bsAll drops bits that name no side.
        c.BorderSides = std::uint8_t(format.intProperty(kCellBorderSidesProperty) & bsAll);
        c.BorderWidth = format.intProperty(kCellBorderWidthProperty);
        c.BorderColor = static_cast<Color>(format.property(kCellBorderColorProperty).toUInt());
    } else {
        // A cell from outside shows the table's grid.
        c.BorderSides = table.BorderWidth > 0 ? bsAll : 0;
        c.BorderWidth = std::max(1, table.BorderWidth);
        c.BorderColor = table.BorderColor;
    }
    // Top padding stands for all four sides, the only padding toCellFormat sets. Without it the
    // cell takes the table's padding.
    c.Padding = format.hasProperty(QTextFormat::TableCellTopPadding) ? std::max(0, limits::rounded(format.topPadding()))
                                                                     : table.CellPadding;
    c.Width = std::max(0, format.intProperty(kCellWidthProperty));
    if (format.hasProperty(kCellVAlignProperty)) {
        // A stored number is clamped into 0..3 before it becomes VAlign.
        c.VAlign = std::uint8_t(std::clamp(format.intProperty(kCellVAlignProperty), 0, 3));
    } else {
        const auto v = format.verticalAlignment();
        // Any other Qt alignment, such as baseline, reads as cvDefault.
        c.VAlign = v == QTextCharFormat::AlignMiddle   ? cvMiddle
                   : v == QTextCharFormat::AlignBottom ? cvBottom
                   : v == QTextCharFormat::AlignTop    ? cvTop
                                                       : cvDefault;
    }
    c.Background = colorOf(format.background(), kNoColor);
    return c;
}

// Each column takes a fixed width from its first own cell (not spanned from another column and not
// spanning itself) with a positive stored width. Otherwise it takes a variable width.
void applyColumnWidths(QTextTable* table)
{
    QList<QTextLength> widths;
    bool any = false;
    for (int column = 0; column < table->columns(); ++column) {
        QTextLength width(QTextLength::VariableLength, 0);
        for (int row = 0; row < table->rows(); ++row) {
            const QTextTableCell cell = table->cellAt(row, column);
            // cellAt returns a spanning cell for every grid position it covers, so only the cell
            // that starts in this column, with span 1, counts.
            if (cell.column() != column || cell.columnSpan() != 1)
                continue;
            const int w = cell.format().intProperty(kCellWidthProperty);
            if (w > 0) {
                width = QTextLength(QTextLength::FixedLength, w);
                any = true;
                break;
            }
        }
        widths << width;
    }
    QTextTableFormat format = table->format();
    // With no widths and no constraints present, the format is left alone. With none now but some
    // present, they are cleared.
    if (!any && format.columnWidthConstraints().isEmpty())
        return;
    format.setColumnWidthConstraints(any ? widths : QList<QTextLength>());
    table->setFormat(format);
}

std::vector<std::pair<int, int>> selectedRanges(const QTextCursor& cursor)
{
    // A complex selection is a cell selection; selectedTableCells leaves row at -1 when the
    // selection is not one.
    if (cursor.hasComplexSelection()) {
        int row = -1, rows = 0, column = -1, columns = 0;
        cursor.selectedTableCells(&row, &rows, &column, &columns);
        if (QTextTable* table = cursor.currentTable(); table && row >= 0) {
            std::vector<std::pair<int, int>> ranges;
            for (int r = row; r < row + rows; ++r)
                for (int c = column; c < column + columns; ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    const std::pair<int, int> range(cell.firstPosition(), cell.lastPosition());
                    // A merged cell is returned for each grid position it covers, so a 2 x 2
                    // merged cell would give its range four times; it is kept once.
                    if (cell.isValid() && std::find(ranges.begin(), ranges.end(), range) == ranges.end())
                        ranges.push_back(range);
                }
            return ranges;
        }
    }
    // Otherwise one range, empty when the cursor has no selection.
    return {{cursor.selectionStart(), cursor.selectionEnd()}};
}

std::vector<QTextBlock> selectedBlocks(const QTextCursor& cursor)
{
    std::vector<QTextBlock> blocks;
    const QTextDocument* document = cursor.document();
    for (auto [from, to] : selectedRanges(cursor)) {
        const QTextBlock last = document->findBlock(to);
        for (QTextBlock b = document->findBlock(from); b.isValid(); b = b.next()) {
            blocks.push_back(b);
            if (b == last)
                break;
        }
    }
    // QTextBlock orders by position, so the blocks come in document order, each once.
    std::sort(blocks.begin(), blocks.end());
    blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
    return blocks;
}

bool startsTableCell(const QTextBlock& block)
{
    QTextCursor at(block);
    const QTextTable* table = at.currentTable();
    // True only for the first block of a cell, not for later paragraphs in it and not for text
    // outside tables.
    return table && table->cellAt(at).firstPosition() == block.position();
}

// ---------------------------------------------------------------- lists

namespace {

// A style's index here is the ListInfo Kind it stands for: toListFormat indexes by Kind, and
// listInfoOf reads the index back.
constexpr QTextListFormat::Style kListStyles[] = {
    QTextListFormat::ListDisc,       QTextListFormat::ListCircle,     QTextListFormat::ListSquare,
    QTextListFormat::ListDecimal,    QTextListFormat::ListLowerAlpha, QTextListFormat::ListUpperAlpha,
    QTextListFormat::ListLowerRoman, QTextListFormat::ListUpperRoman,
};

} // namespace

QTextListFormat toListFormat(const ListInfo& info)
{
    ListInfo list = info;
    limits::bringIntoRange(list);
    QTextListFormat format;
    // Kinds past lkUpperRoman are taken as lkUpperRoman, keeping the index within the array.
    format.setStyle(kListStyles[std::min<int>(list.Kind, lkUpperRoman)]);
    // Qt's list indent starts at 1 for the outermost level, so Level 0 writes 1 and listInfoOf
    // subtracts one.
    format.setIndent(list.Level + 1);
    format.setProperty(kListStartProperty, list.Start);
    return format;
}

ListInfo listInfoOf(const QTextListFormat& format)
{
    ListInfo list;
    const auto* found = std::find(std::begin(kListStyles), std::end(kListStyles), format.style());
    // A Qt style outside the array, such as one from HTML, reads as a bullet.
    list.Kind = found == std::end(kListStyles) ? std::uint8_t(lkBullet) : std::uint8_t(found - std::begin(kListStyles));
    list.Level = std::clamp(format.indent() - 1, 0, kMaxListLevel);
    if (format.hasProperty(kListStartProperty))
        list.Start = format.intProperty(kListStartProperty);
    return list;
}

void leaveList(const QTextBlock& block)
{
    QTextList* list = block.textList();
    if (!list)
        return;
    // After leaving the list, the block's indent is set to 0, so it does not keep an indentation
    // from its format.
    list->remove(block);
    QTextBlockFormat format = block.blockFormat();
    format.setIndent(0);
    QTextCursor(block).setBlockFormat(format);
}

// ---------------------------------------------------------------- horizontal lines

namespace {

/// Lays out and paints the character of a horizontal line: as wide as the text, as high as the line and a
/// little space above and below it.
class HLineObject : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;

    static constexpr qreal kGap = 4;

    // A function-try-block: no exception may leave this call back into Qt's layout, so it is
    // reported later and an empty size returned.
    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override
    try {
        const HLineInfo line = hlineInfoOf(format).value_or(HLineInfo());
        // The height is the line width (at least 1) plus the gap twice: a width of 2 gives 10.
        return {availableWidth(document, position), qreal(std::max(1, line.Width) + 2 * kGap)};
    } catch (...) {
        ui::reportCaught(ui::Report::Later);
        return {};
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int, const QTextFormat& format) override
    try {
        const HLineInfo line = hlineInfoOf(format).value_or(HLineInfo());
        const qreal height = std::max(1, line.Width);
        // The line is a filled rectangle centred vertically in the object's rectangle and as wide
        // as it.
        painter->fillRect(QRectF(rect.left(), rect.center().y() - height / 2, rect.width(), height),
                          toQColor(line.color));
    } catch (...) {
        ui::reportCaught(ui::Report::Later);
    }

private:
    static qreal availableWidth(QTextDocument* document, int position)
    {
        const QTextBlockFormat block = document->findBlock(position).blockFormat();
        // The paragraph's margins and first-line indent come off the frame's text width, and the
        // result is at least 8.
        const qreal margins = block.leftMargin() + block.rightMargin() + block.textIndent() + 1;
        return std::max<qreal>(8, textWidth(document, document->frameAt(position), position) - margins);
    }

    /// The width of the text of a frame at a position (in a table: of the cell there), from the formats alone.
    /// Asked in the middle of laying out, nothing here may lay out again: a cursor's position would, and so would
    /// the rectangle of a table, which a table not laid out yet does not even have.
    static qreal textWidth(QTextDocument* document, QTextFrame* frame, int position)
    {
        QTextFrame* parent = frame ? frame->parentFrame() : nullptr;
        // The root frame has no parent. Its width is the document's text width, else the page
        // width, else 600, less the document margin on both sides.
        if (!parent) {
            qreal width = document->textWidth();
            if (width <= 0)
                width = document->pageSize().width() > 0 ? document->pageSize().width() : 600;
            return width - 2 * document->documentMargin();
        }
        // The text around a frame is measured at the frame's own first position, one level out,
        // recursively up to the root.
        const qreal around = textWidth(document, parent, frame->firstPosition());
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            return around; // a frame of another kind (from HTML)
        const QTextTableFormat format = table->format();
        const QTextLength length = format.width();
        // A fixed width stands as given and a percentage is taken of the width around the table.
        // Any other kind takes the whole width around it.
        const qreal width = length.type() == QTextLength::FixedLength        ? length.rawValue()
                            : length.type() == QTextLength::PercentageLength ? around * length.rawValue() / 100
                                                                             : around;
        const QTextTableCell cell = table->cellAt(position);
        // Columns are taken as equal shares: a table 600 wide with 3 columns gives a cell spanning
        // 2 of them 400, less padding on both sides and 4.
        const qreal share = width * std::max(1, cell.columnSpan()) / std::max(1, table->columns());
        return share - 2 * format.cellPadding() - 4;
    }
};

} // namespace

QTextCharFormat toHLineFormat(const HLineInfo& info)
{
    HLineInfo line = info;
    limits::bringIntoRange(line);
    QTextCharFormat format;
    // The object type is what ties this character to the handler registerDocumentObjects installs.
    format.setObjectType(kHLineObjectType);
    format.setProperty(kHLineWidthProperty, line.Width);
    format.setProperty(kHLineColorProperty, line.color);
    return format;
}

std::optional<HLineInfo> hlineInfoOf(const QTextFormat& format)
{
    // Callers tell a horizontal line from any other character by a non-empty result.
    if (!format.isCharFormat() || format.toCharFormat().objectType() != kHLineObjectType)
        return std::nullopt;
    HLineInfo line;
    line.Width = format.intProperty(kHLineWidthProperty);
    line.color = static_cast<Color>(format.property(kHLineColorProperty).toUInt());
    return line;
}

void insertHLine(QTextCursor& cursor, const HLineInfo& line)
{
    insertHLine(cursor, line, cursor.blockFormat());
}

void insertHLine(QTextCursor& cursor, const HLineInfo& line, const QTextBlockFormat& following)
{
    cursor.beginEditBlock();
    // The selection's removal, the paragraphs and the line make one edit block, so one undo takes
    // them all back.
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    // A block's length counts its separator, so more than 1 means it holds text. The line then
    // starts a paragraph of its own.
    if (cursor.block().length() > 1)
        cursor.insertBlock(following);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), toHLineFormat(line));
    // The paragraph after the line takes `following`, so text typed next does not share the line's
    // paragraph.
    cursor.insertBlock(following);
    cursor.endEditBlock();
}

void registerDocumentObjects(QTextDocument* document)
{
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    // The handler is registered once per layout and belongs to it as the QObject parent. A
    // document given a new layout needs this call again.
    if (!layout->handlerForObject(kHLineObjectType))
        layout->registerHandler(kHLineObjectType, new HLineObject(layout));
}

// ---------------------------------------------------------------- pictures

PictureAlign pictureAlignOf(const QTextImageFormat& format)
{
    switch (format.verticalAlignment()) {
    case QTextCharFormat::AlignMiddle:
        return paMiddle;
    case QTextCharFormat::AlignTop:
        return paTop;
    case QTextCharFormat::AlignBottom:
        return paBottom;
    // Any other alignment, baseline and normal among them, reads as paBaseline.
    default:
        return paBaseline;
    }
}

void setPictureAlign(QTextImageFormat& format, PictureAlign align)
{
    static const QTextCharFormat::VerticalAlignment byAlign[] = {
        QTextCharFormat::AlignBaseline, QTextCharFormat::AlignMiddle, QTextCharFormat::AlignTop,
        QTextCharFormat::AlignBottom};
    // byAlign is indexed by PictureAlign in the order pictureAlignOf maps back. A value past
    // paBottom is taken as paBottom.
    format.setVerticalAlignment(byAlign[std::min<int>(align, paBottom)]);
}

bool pictureWithinLimits(QSize size)
{
    // Whether a picture may be decoded at all; pictureFits is the stricter test of whether it is
    // kept at its own size.
    return size.width() > 0 && size.height() > 0 && pictures::withinPictureLimits(size.width(), size.height());
}

bool pictureFits(QSize size)
{
    // The product is taken in 64 bits, since width times height can pass int.
    return size.width() > 0 && size.height() > 0 && size.width() <= kMaxPictureSide &&
           size.height() <= kMaxPictureSide && std::int64_t(size.width()) * size.height() <= kMaxPicturePixels;
}

QSize fittedPictureSize(QSize size)
{
    if (size.isEmpty() || pictureFits(size))
        return size;
    // The square root of the pixel ratio scales the area to the limit, and the side limits may ask
    // for less: a picture four times the pixel limit, sides within limit, gets factor 0.5, halving
    // each side.
    double factor = std::sqrt(double(kMaxPicturePixels) / (double(size.width()) * size.height()));
    factor = std::min({factor, double(kMaxPictureSide) / size.width(), double(kMaxPictureSide) / size.height()});
    QSize fitted(std::max(1, int(size.width() * factor)), std::max(1, int(size.height() * factor)));
    // Truncation and rounding can leave the size just past a limit, so each side loses a pixel
    // until it fits.
    while (!pictureFits(fitted))
        fitted = QSize(std::max(1, fitted.width() - 1), std::max(1, fitted.height() - 1));
    return fitted;
}

namespace {

/// Room for the largest picture a document keeps, in any of Qt's formats (up to 8 bytes a pixel).
constexpr int kAllocationLimitMb = int((kMaxPicturePixels * 8) >> 20) + 64;

QByteArray encode(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // A quality of -1 leaves the writer's default.
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

} // namespace

PictureData readPictureData(const QByteArray& encoded)
{
    PictureData result;
    QBuffer buffer;
    buffer.setData(encoded);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kAllocationLimitMb);
    // The format is taken before decoding, to choose how a scaled picture is encoded again.
    const QByteArray format = reader.format();
    // The size the header claims decides before anything is decoded: a picture that would take more than a
    // picture may have is not read at all, nor is one that tells no size.
    const QSize size = reader.size();
    if (!pictureWithinLimits(size))
        return {};
    if (!pictureFits(size)) {
        // The reader scales while decoding, to the fitted size.
        reader.setScaledSize(fittedPictureSize(size));
        result.scaled = true;
    }
    result.image = reader.read();
    if (result.image.isNull())
        return {};
    if (!pictureFits(result.image.size())) {
        // The size the header gave was not the picture's own.
        result.image =
            result.image.scaled(fittedPictureSize(result.image.size()), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        result.scaled = true;
    }
    // A scaled JPEG stays JPEG at quality 90 and any other format becomes PNG. A picture left
    // unscaled keeps the bytes it came with.
    if (result.scaled)
        result.encoded = format == "jpeg" ? encode(result.image, "JPEG", 90) : encode(result.image, "PNG");
    else
        result.encoded = encoded;
    return result;
}

PictureData pictureDataOf(const QImage& image)
{
    PictureData result;
    result.image = image;
    // A null image stays null, and its encoded bytes stay empty.
    if (!pictureFits(image.size()) && !image.isNull()) {
        result.image = image.scaled(fittedPictureSize(image.size()), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        result.scaled = true;
    }
    if (!result.image.isNull())
        result.encoded = encode(result.image, "PNG");
    return result;
}

QString addPicture(QTextDocument& document, const PictureData& picture)
{
    // Names are never reused within a document, so a name taken out by an undo is not given another picture.
    int index = document.property("richtext.pictures").toInt();
    QString name;
    do
        name = QStringLiteral("rvpicture:%1").arg(index++);
    while (document.resource(QTextDocument::ImageResource, QUrl(name)).isValid());
    document.setProperty("richtext.pictures", index);
    setPicture(document, name, picture);
    return name;
}

void setPicture(QTextDocument& document, const QString& name, const PictureData& picture)
{
    // In the form the screen draws, so that showing it again converts nothing.
    const QImage shown = picture.image.convertToFormat(
        picture.image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    document.addResource(QTextDocument::ImageResource, QUrl(name), shown);
    // Without bytes only the image is kept, and encodedPicture then gives an empty array.
    if (!picture.encoded.isEmpty())
        document.addResource(QTextDocument::UserResource, encodedPictureName(name), picture.encoded);
}

void renamePictures(QTextDocument& document, const std::function<std::optional<QString>(const QString&)>& rename)
{
    // rename is called once for each distinct name; a nullopt leaves every fragment with that name
    // as it is.
    std::map<QString, std::optional<QString>> names;
    QTextCursor edit(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            auto found = names.find(image.name());
            if (found == names.end())
                found = names.emplace(image.name(), rename(image.name())).first;
            if (!found->second)
                continue;
            image.setName(*found->second);
            // The cursor covers exactly the fragment, so setCharFormat gives it the image format
            // with the new name.
            edit.setPosition(fragment.position());
            edit.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            edit.setCharFormat(image);
        }
}

QByteArray encodedPicture(const QTextDocument& document, const QString& name)
{
    // Empty when the picture has no encoded bytes.
    return document.resource(QTextDocument::UserResource, encodedPictureName(name)).toByteArray();
}

QImage pictureImage(const QTextDocument& document, const QString& name)
{
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(name));
    // The resource may hold a QImage or a QPixmap, and an image is tried first.
    if (resource.canConvert<QImage>()) {
        QImage image = resource.value<QImage>();
        if (!image.isNull())
            return image;
    }
    if (resource.canConvert<QPixmap>())
        return resource.value<QPixmap>().toImage();
    return {};
}

// ---------------------------------------------------------------- background

BackgroundInfo backgroundOf(const QTextDocument& document)
{
    // The background lives in the root frame's format.
    const QTextFrameFormat format = document.rootFrame()->frameFormat();
    BackgroundInfo background;
    background.color = format.hasProperty(kBackgroundColorProperty)
                           ? static_cast<Color>(format.property(kBackgroundColorProperty).toUInt())
                           : kNoColor;
    background.picture = format.stringProperty(kBackgroundPictureProperty);
    // An absent placement reads as 0; a stored one is clamped into 0..2.
    background.Placement = std::uint8_t(std::clamp(format.intProperty(kBackgroundPlacementProperty), 0, 2));
    return background;
}

void setBackground(QTextDocument& document, const BackgroundInfo& background)
{
    QTextFrameFormat format = document.rootFrame()->frameFormat();
    // Painted by the editor (paintBackground), under the picture: a frame background of Qt's would cover it.
    if (background.color == kNoColor)
        format.clearProperty(kBackgroundColorProperty);
    else
        format.setProperty(kBackgroundColorProperty, background.color);
    // Without a picture, placement is cleared with it, so backgroundOf reads 0.
    if (background.picture.isEmpty()) {
        format.clearProperty(kBackgroundPictureProperty);
        format.clearProperty(kBackgroundPlacementProperty);
    } else {
        format.setProperty(kBackgroundPictureProperty, background.picture);
        format.setProperty(kBackgroundPlacementProperty, int(background.Placement));
    }
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    document.rootFrame()->setFrameFormat(format);
    cursor.endEditBlock();
}

void paintBackground(QPainter& painter, const QTextDocument& document, const QRectF& target)
{
    const BackgroundInfo background = backgroundOf(document);
    if (background.color != kNoColor)
        painter.fillRect(target, toQColor(background.color));
    if (background.picture.isEmpty())
        return;
    const QImage picture = pictureImage(document, background.picture);
    if (picture.isNull())
        return;
    // Tiled repeats the picture over the target and stretched scales it to the target. Any other
    // placement draws it at its own size, centred.
    switch (background.Placement) {
    case bpTiled:
        painter.drawTiledPixmap(target, QPixmap::fromImage(picture));
        break;
    case bpStretched:
        painter.drawImage(target, picture);
        break;
    default: {
        QRectF at(QPointF(), QSizeF(picture.size()));
        at.moveCenter(target.center());
        painter.drawImage(at, picture);
        break;
    }
    }
}

void paintParagraphBorders(QPainter& painter, const QTextDocument& document, const QRectF& area)
{
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    // The walk starts at the block under the area's top-left; a hit of -1 starts at the first
    // block.
    const int from = layout->hitTest(area.topLeft(), Qt::FuzzyHit);
    for (QTextBlock block = document.findBlock(std::max(0, from)); block.isValid(); block = block.next()) {
        const QRectF rect = layout->blockBoundingRect(block);
        // Blocks are in layout order, so the first block below the area ends the walk.
        if (rect.top() > area.bottom())
            break;
        const QTextBlockFormat format = block.blockFormat();
        // Only paragraphs with the border sides property get a border.
        if (!format.hasProperty(kParaBorderSidesProperty))
            continue;
        const ParaInfo p = paraInfoOf(format);
        const qreal w = std::max(1, p.Border.Width);
        // The area of the text's lines (the first line's indent aside), widened by the padding; the line lies
        // just outside it, in the paragraph's margins.
        const QTextLayout* lines = block.layout();
        if (!lines || lines->lineCount() == 0)
            continue;
        // Left comes from the paragraph's left margin, and right from the furthest end of any of
        // its lines.
        qreal left = rect.left() + format.leftMargin();
        qreal right = left;
        for (int i = 0; i < lines->lineCount(); ++i)
            right = std::max(right, rect.left() + lines->lineAt(i).x() + lines->lineAt(i).width());
        const QTextLine last = lines->lineAt(lines->lineCount() - 1);
        const qreal top = rect.top() + lines->lineAt(0).y();
        const qreal bottom = rect.top() + last.y() + last.height();
        // Half the pen width is added so the stroke's inner edge lies padding away from the text:
        // padding 4 and width 2 give 5.
        const qreal out = p.Border.Padding + w / 2;
        const QRectF text(QPointF(left - out, top - out), QPointF(right + out, bottom + out));
        // The pen is set per paragraph and restored, so the caller's painter state is kept.
        painter.save();
        painter.setPen(QPen(toQColor(p.Border.color), w));
        if (p.Border.Sides & bsLeft)
            painter.drawLine(text.topLeft(), text.bottomLeft());
        if (p.Border.Sides & bsTop)
            painter.drawLine(text.topLeft(), text.topRight());
        if (p.Border.Sides & bsRight)
            painter.drawLine(text.topRight(), text.bottomRight());
        if (p.Border.Sides & bsBottom)
            painter.drawLine(text.bottomLeft(), text.bottomRight());
        painter.restore();
    }
}

} // namespace richtext

#include "DocumentModel.moc"
