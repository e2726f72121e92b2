#include "platform/richtext/format/DocumentFormat.h"

#include "platform/richtext/model/DocumentLimits.h"

#include <QBuffer>
#include <QDataStream>
#include <QImageReader>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <map>

namespace richtext {

DocumentError::DocumentError(const QString& message) : std::runtime_error(message.toStdString()) {}

QString DocumentError::message() const
{
    return QString::fromStdString(what());
}

// Layout (QDataStream, Qt 6.0 encoding, big-endian):
//   magic "RVDOC\r\n\x1a", version u16
//   text styles: u32 n, each name, font, size i32, style u8, colour u32, back colour u32, charset i32, jump,
//       standard; from version 2 also style-ex u8, script u8, letter spacing i32
//   paragraph styles: u32 n, each name, alignment i32, left indent i32, background u32, standard; from
//       version 2 also right, first-line indents, space before, after, line spacing (i32 each), border
//       (sides u8, width i32, colour u32, padding i32), flags u8 (1 no wrap, 2 page break before, 4 tab stops
//       follow: u32 n, each i32 from the left indent, ascending)
//   document properties: u32 n, strings
//   pictures: u32 n, each its encoded bytes (version 1: PNG; from version 2 the bytes it came in)
//   version 2: lists (u32 n, each kind u8, level i32, start i32); background (colour u32, picture i32,
//       placement u8)
//   paragraphs: u32 n, each paragraph style i32, (version 2: list i32), u32 items, each kind u8 then
//       text:    style i32, text, target
//       picture: picture i32, width i32, height i32, (version 2: alignment u8)
//       line:    width i32, colour u32                                           (version 2)
//       table:   rows i32, columns i32, width i32, alignment u8, border i32, border colour u32,
//                spacing i32, padding i32, background u32, u32 cells, each row, column, row span,
//                column span (i32), sides u8, border i32, border colour u32, padding i32, width i32,
//                vertical alignment u8, background u32, then its paragraphs as above  (version 2)

namespace {

const char kMagic[8] = {'R', 'V', 'D', 'O', 'C', '\r', '\n', '\x1a'};
constexpr quint32 kMaxStyles = limits::kMaxStyles;

[[noreturn]] void damaged(const QString& what)
{
    throw DocumentError(QStringLiteral("The stored document is damaged: %1.").arg(what));
}

/// Reads with QDataStream, turning every short or failed read into a DocumentError.
class Reader
{
public:
    Reader(const QByteArray& bytes, bool decodePictures)
        : m_bytes(bytes), m_stream(m_bytes), m_decodePictures(decodePictures)
    {
        m_stream.setVersion(QDataStream::Qt_6_0);
    }

    template <typename T> T get(const char* what)
    {
        T value{};
        m_stream >> value;
        if (m_stream.status() != QDataStream::Ok)
            damaged(QStringLiteral("it ends inside %1").arg(QLatin1String(what)));
        return value;
    }

    /// A number that must lie within [low, high].
    qint32 within(const char* what, qint32 low, qint32 high)
    {
        const auto value = get<qint32>(what);
        if (value < low || value > high)
            damaged(QStringLiteral("%1 has impossible values").arg(QLatin1String(what)));
        return value;
    }

    quint8 byteWithin(const char* what, quint8 high)
    {
        const auto value = get<quint8>(what);
        if (value > high)
            damaged(QStringLiteral("%1 has impossible values").arg(QLatin1String(what)));
        return value;
    }

    /// A count of elements of at least one byte each: never more than the bytes left.
    quint32 count(const char* what, quint32 limit)
    {
        quint32 n = get<quint32>(what);
        const auto left = static_cast<quint64>(m_stream.device()->bytesAvailable());
        if (n > limit || n > left)
            damaged(QStringLiteral("its count of %1 is impossible").arg(QLatin1String(what)));
        return n;
    }

    quint64 left() const { return static_cast<quint64>(m_stream.device()->bytesAvailable()); }
    bool decodePictures() const { return m_decodePictures; }
    QDataStream& stream() { return m_stream; }

    quint16 version = 0;
    qint32 textStyles = 0;
    qint32 paraStyles = 0;
    qint32 pictures = 0;
    qint32 lists = 0;
    limits::TableLoad tables;

private:
    QByteArray m_bytes;
    QDataStream m_stream;
    bool m_decodePictures;
};

// ---------------------------------------------------------------- writing

// Every value is written within the range the reader keeps it in.

void writeFont(QDataStream& s, const FontInfo& style)
{
    FontInfo f = style;
    limits::bringIntoRange(f);
    s << f.StyleName << f.FontName << qint32(f.Size) << quint8(f.Style) << quint32(f.color) << quint32(f.BackColor)
      << qint32(f.Charset) << f.Jump << f.Standard << quint8(f.StyleEx) << quint8(f.Script) << qint32(f.CharSpacing);
}

void writePara(QDataStream& s, const ParaInfo& style)
{
    ParaInfo p = style;
    limits::bringIntoRange(p);
    s << p.StyleName << qint32(p.Alignment) << qint32(p.LeftIndent) << quint32(p.Background) << p.Standard
      << qint32(p.RightIndent) << qint32(p.FirstIndent) << qint32(p.SpaceBefore) << qint32(p.SpaceAfter)
      << qint32(p.LineSpacing) << quint8(p.Border.Sides) << qint32(p.Border.Width) << quint32(p.Border.color)
      << qint32(p.Border.Padding)
      << quint8((p.NoWrap ? 1 : 0) | (p.PageBreakBefore ? 2 : 0) | (p.Tabs.empty() ? 0 : 4));
    if (!p.Tabs.empty()) {
        s << quint32(p.Tabs.size());
        for (int tab : p.Tabs)
            s << qint32(tab);
    }
}

/// The styles a document's text uses, each with the number it is written under: the used styles of each table in
/// their order, style 0 always (an empty paragraph takes it).
struct Renumbering
{
    std::vector<int> text; ///< by the table's number: the number written, or -1 for a style not used
    std::vector<int> para;
    int textCount = 0;
    int paraCount = 0;

    Renumbering(const RichDocument& document)
        : text(document.styles.TextStyles.size(), -1), para(document.styles.ParaStyles.size(), -1)
    {
        use(text, 0);
        use(para, 0);
        visit(document.paragraphs);
        for (int& no : text)
            if (no >= 0)
                no = textCount++;
        for (int& no : para)
            if (no >= 0)
                no = paraCount++;
    }

    /// The number a style is written under; style 0 for a number outside its table.
    static int of(const std::vector<int>& numbers, int no)
    {
        return no >= 0 && no < int(numbers.size()) && numbers[no] >= 0 ? numbers[no] : 0;
    }

private:
    static void use(std::vector<int>& numbers, int no)
    {
        if (no >= 0 && no < int(numbers.size()))
            numbers[no] = 0;
    }

    void visit(const std::vector<DocumentParagraph>& paragraphs)
    {
        for (const DocumentParagraph& paragraph : paragraphs) {
            use(para, paragraph.paraNo);
            for (const DocumentItem& item : paragraph.items) {
                if (item.kind == ItemKind::Text)
                    use(text, item.styleNo);
                else if (item.kind == ItemKind::Table && item.table)
                    for (const DocumentCell& cell : item.table->cells)
                        visit(cell.paragraphs);
            }
        }
    }
};

void writeParagraphs(QDataStream& s, const std::vector<DocumentParagraph>& paragraphs, const Renumbering& numbers);

void writeTable(QDataStream& s, const DocumentTable& t, const Renumbering& numbers)
{
    TableInfo info = t.info;
    limits::bringIntoRange(info);
    s << qint32(t.rows) << qint32(t.columns) << qint32(info.Width) << quint8(info.Alignment) << qint32(info.BorderWidth)
      << quint32(info.BorderColor) << qint32(info.CellSpacing) << qint32(info.CellPadding) << quint32(info.Background)
      << quint32(t.cells.size());
    for (const DocumentCell& c : t.cells) {
        CellInfo cell = c.info;
        limits::bringIntoRange(cell);
        s << qint32(c.row) << qint32(c.column) << qint32(c.rowSpan) << qint32(c.columnSpan) << quint8(cell.BorderSides)
          << qint32(cell.BorderWidth) << quint32(cell.BorderColor) << qint32(cell.Padding) << qint32(cell.Width)
          << quint8(cell.VAlign) << quint32(cell.Background);
        writeParagraphs(s, c.paragraphs, numbers);
    }
}

void writeParagraphs(QDataStream& s, const std::vector<DocumentParagraph>& given, const Renumbering& numbers)
{
    // Every document and every cell holds a paragraph, if only an empty one.
    static const std::vector<DocumentParagraph> empty(1);
    const std::vector<DocumentParagraph>& paragraphs = given.empty() ? empty : given;
    s << quint32(paragraphs.size());
    for (const DocumentParagraph& paragraph : paragraphs) {
        s << qint32(Renumbering::of(numbers.para, paragraph.paraNo)) << qint32(paragraph.listIndex)
          << quint32(paragraph.items.size());
        for (const DocumentItem& item : paragraph.items) {
            s << quint8(item.kind);
            switch (item.kind) {
            case ItemKind::Text:
                s << qint32(Renumbering::of(numbers.text, item.styleNo)) << item.text << item.target;
                break;
            case ItemKind::Picture:
                s << qint32(item.pictureIndex) << qint32(limits::pictureSideInRange(item.width))
                  << qint32(limits::pictureSideInRange(item.height)) << quint8(item.align);
                break;
            case ItemKind::HLine: {
                HLineInfo line = item.hline;
                limits::bringIntoRange(line);
                s << qint32(line.Width) << quint32(line.color);
                break;
            }
            case ItemKind::Table:
                writeTable(s, item.table ? *item.table : DocumentTable(), numbers);
                break;
            }
        }
    }
}

// ---------------------------------------------------------------- reading

FontInfo readFont(Reader& r)
{
    const char* what = "a text style";
    FontInfo f;
    f.StyleName = r.get<QString>(what);
    f.FontName = r.get<QString>(what);
    f.Size = r.get<qint32>(what);
    f.Style = r.byteWithin(what, fsBold | fsItalic | fsUnderline | fsStrikeOut);
    f.color = r.get<quint32>(what);
    f.BackColor = r.get<quint32>(what);
    f.Charset = r.get<qint32>(what);
    f.Jump = r.get<bool>(what);
    f.Standard = r.get<bool>(what);
    if (r.version >= 2) {
        f.StyleEx = r.byteWithin(what, fsOverline | fsAllCaps);
        f.Script = r.byteWithin(what, spSuperscript);
        f.CharSpacing = r.get<qint32>(what);
    }
    // Values out of their ranges (stored before they were kept to them) are brought into them.
    limits::bringIntoRange(f);
    return f;
}

ParaInfo readPara(Reader& r)
{
    const char* what = "a paragraph style";
    ParaInfo p;
    p.StyleName = r.get<QString>(what);
    p.Alignment = r.within(what, 0, 3);
    p.LeftIndent = r.get<qint32>(what);
    p.Background = r.get<quint32>(what);
    p.Standard = r.get<bool>(what);
    if (r.version >= 2) {
        p.RightIndent = r.get<qint32>(what);
        p.FirstIndent = r.get<qint32>(what);
        p.SpaceBefore = r.get<qint32>(what);
        p.SpaceAfter = r.get<qint32>(what);
        p.LineSpacing = r.get<qint32>(what);
        p.Border.Sides = r.byteWithin(what, bsAll);
        p.Border.Width = r.get<qint32>(what);
        p.Border.color = r.get<quint32>(what);
        p.Border.Padding = r.get<qint32>(what);
        const quint8 flags = r.byteWithin(what, 7);
        p.NoWrap = flags & 1;
        p.PageBreakBefore = flags & 2;
        if (flags & 4) {
            const quint32 tabs = r.count("the tab stops of a paragraph style", limits::kMaxTabs);
            for (quint32 i = 0; i < tabs; ++i) {
                const int tab = r.get<qint32>(what);
                if (!p.Tabs.empty() && tab <= p.Tabs.back())
                    damaged(QStringLiteral("the tab stops of a paragraph style are out of order"));
                p.Tabs.push_back(tab);
            }
        }
    }
    limits::bringIntoRange(p);
    return p;
}

/// Reads picture `index` (counted from 0) of a document.
PictureData readPicture(const QByteArray& data, bool decode, quint32 index)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid())
        damaged(QStringLiteral("a picture has no readable size"));
    // Checked before anything is decoded, and without decoding: a document is readable or not whichever reads it.
    if (!pictureWithinLimits(size))
        damaged(QStringLiteral("picture %1 claims %2 x %3 pixels, more than a picture may have")
                    .arg(index + 1)
                    .arg(size.width())
                    .arg(size.height()));
    if (!decode)
        return PictureData{QImage(), data, false};
    // A picture beyond the limit (stored before there was one) is shown scaled down, never refused.
    PictureData picture = readPictureData(data);
    if (picture.image.isNull())
        damaged(QStringLiteral("a picture cannot be read"));
    return picture;
}

std::vector<DocumentParagraph> readParagraphs(Reader& r, int depth);

std::shared_ptr<DocumentTable> readTable(Reader& r, int depth)
{
    const char* what = "a table";
    if (depth >= limits::kMaxNesting)
        damaged(QStringLiteral("its tables are nested too deep"));
    auto t = std::make_shared<DocumentTable>();
    t->rows = r.within(what, 1, int(limits::kMaxTableCells));
    t->columns = r.within(what, 1, limits::kMaxTableColumns);
    // One budget for the whole document.
    r.tables.add(t->rows, t->columns, depth);
    if (r.tables.exceeded() != limits::TableLimit::None)
        damaged(QStringLiteral("its tables are too large"));
    t->info.Width = r.get<qint32>(what);
    t->info.Alignment = r.byteWithin(what, 2);
    t->info.BorderWidth = r.get<qint32>(what);
    t->info.BorderColor = r.get<quint32>(what);
    t->info.CellSpacing = r.get<qint32>(what);
    t->info.CellPadding = r.get<qint32>(what);
    t->info.Background = r.get<quint32>(what);
    limits::bringIntoRange(t->info);
    std::vector<bool> taken(std::size_t(t->rows) * t->columns);
    for (quint32 i = 0, n = r.count("table cells", quint32(taken.size())); i < n; ++i) {
        DocumentCell c;
        c.row = r.within(what, 0, t->rows - 1);
        c.column = r.within(what, 0, t->columns - 1);
        c.rowSpan = r.within(what, 1, t->rows - c.row);
        c.columnSpan = r.within(what, 1, t->columns - c.column);
        for (int row = c.row; row < c.row + c.rowSpan; ++row)
            for (int column = c.column; column < c.column + c.columnSpan; ++column) {
                if (taken[std::size_t(row) * t->columns + column])
                    damaged(QStringLiteral("table cells overlap"));
                taken[std::size_t(row) * t->columns + column] = true;
            }
        c.info.BorderSides = r.byteWithin(what, bsAll);
        c.info.BorderWidth = r.get<qint32>(what);
        c.info.BorderColor = r.get<quint32>(what);
        c.info.Padding = r.get<qint32>(what);
        c.info.Width = r.get<qint32>(what);
        c.info.VAlign = r.byteWithin(what, cvBottom);
        c.info.Background = r.get<quint32>(what);
        limits::bringIntoRange(c.info);
        c.paragraphs = readParagraphs(r, depth + 1);
        t->cells.push_back(std::move(c));
    }
    return t;
}

DocumentItem readItem(Reader& r, int depth)
{
    DocumentItem item;
    const auto kind = r.get<quint8>("a paragraph item");
    if (kind > (r.version >= 2 ? quint8(ItemKind::Table) : quint8(ItemKind::Picture)))
        damaged(QStringLiteral("an item is of an unknown kind"));
    item.kind = ItemKind(kind);
    switch (item.kind) {
    case ItemKind::Text:
        item.styleNo = r.get<qint32>("a text item");
        item.text = r.get<QString>("a text item");
        item.target = r.get<QString>("a text item");
        if (item.styleNo < 0 || item.styleNo >= r.textStyles)
            damaged(QStringLiteral("a text item names a missing text style"));
        break;
    case ItemKind::Picture:
        item.pictureIndex = r.get<qint32>("a picture item");
        item.width = r.get<qint32>("a picture item");
        item.height = r.get<qint32>("a picture item");
        if (r.version >= 2)
            item.align = r.byteWithin("a picture item", paBottom);
        if (item.pictureIndex < 0 || item.pictureIndex >= r.pictures)
            damaged(QStringLiteral("a picture item is inconsistent"));
        item.width = limits::pictureSideInRange(item.width);
        item.height = limits::pictureSideInRange(item.height);
        break;
    case ItemKind::HLine:
        item.hline.Width = r.get<qint32>("a line");
        item.hline.color = r.get<quint32>("a line");
        limits::bringIntoRange(item.hline);
        break;
    case ItemKind::Table:
        item.table = readTable(r, depth);
        break;
    }
    return item;
}

std::vector<DocumentParagraph> readParagraphs(Reader& r, int depth)
{
    std::vector<DocumentParagraph> paragraphs;
    for (quint32 i = 0, n = r.count("paragraphs", UINT32_MAX); i < n; ++i) {
        DocumentParagraph paragraph;
        paragraph.paraNo = r.get<qint32>("a paragraph");
        if (paragraph.paraNo < 0 || paragraph.paraNo >= r.paraStyles)
            damaged(QStringLiteral("a paragraph names a missing paragraph style"));
        if (r.version >= 2)
            paragraph.listIndex = r.within("a paragraph", -1, r.lists - 1);
        for (quint32 j = 0, m = r.count("paragraph items", UINT32_MAX); j < m; ++j) {
            DocumentItem item = readItem(r, depth);
            if (item.kind == ItemKind::Table && m != 1)
                damaged(QStringLiteral("a table shares its paragraph"));
            paragraph.items.push_back(std::move(item));
        }
        paragraphs.push_back(std::move(paragraph));
    }
    if (paragraphs.empty())
        damaged(QStringLiteral("it holds no paragraph"));
    return paragraphs;
}

RichDocument readDocument(const QByteArray& bytes, bool decodePictures)
{
    if (bytes.size() < static_cast<int>(sizeof kMagic) + 2 || !bytes.startsWith(QByteArray(kMagic, sizeof kMagic)))
        throw DocumentError(QStringLiteral("The stored document is not in a format this editor reads."));
    Reader r(bytes, decodePictures);
    r.stream().skipRawData(sizeof kMagic);
    r.version = r.get<quint16>("its header");
    if (r.version == 0 || r.version > DocumentFormat::kVersion)
        throw DocumentError(
            QStringLiteral("The stored document has version %1, which this editor does not read.").arg(r.version));
    RichDocument document;
    document.styles.TextStyles.clear();
    document.styles.ParaStyles.clear();
    for (quint32 i = 0, n = r.count("text styles", kMaxStyles); i < n; ++i)
        document.styles.TextStyles.push_back(readFont(r));
    for (quint32 i = 0, n = r.count("paragraph styles", kMaxStyles); i < n; ++i)
        document.styles.ParaStyles.push_back(readPara(r));
    if (document.styles.TextStyles.empty() || document.styles.ParaStyles.empty())
        damaged(QStringLiteral("its style tables are empty"));
    for (quint32 i = 0, n = r.count("document properties", UINT32_MAX); i < n; ++i)
        document.properties << r.get<QString>("the document properties");
    for (quint32 i = 0, n = r.count("pictures", UINT32_MAX); i < n; ++i)
        document.pictures.push_back(readPicture(r.get<QByteArray>("a picture"), r.decodePictures(), i));
    r.textStyles = static_cast<qint32>(document.styles.TextStyles.size());
    r.paraStyles = static_cast<qint32>(document.styles.ParaStyles.size());
    r.pictures = static_cast<qint32>(document.pictures.size());
    if (r.version >= 2) {
        for (quint32 i = 0, n = r.count("lists", UINT32_MAX); i < n; ++i) {
            ListInfo list;
            list.Kind = r.byteWithin("a list", lkUpperRoman);
            list.Level = r.get<qint32>("a list");
            list.Start = r.get<qint32>("a list");
            limits::bringIntoRange(list);
            document.lists.push_back(list);
        }
        r.lists = static_cast<qint32>(document.lists.size());
        document.background.color = r.get<quint32>("the background");
        document.background.pictureIndex = r.within("the background", -1, r.pictures - 1);
        document.background.placement = r.byteWithin("the background", bpStretched);
    }
    document.paragraphs = readParagraphs(r, 0);
    return document;
}

// ---------------------------------------------------------------- capturing an editor's document

class Capture
{
public:
    Capture(const QTextDocument& document, RichDocument& result) : m_document(document), m_result(result) {}

    /// The paragraphs of a frame's contents, in order; a table in it is a paragraph of its own.
    std::vector<DocumentParagraph> frame(QTextFrame::iterator it)
    {
        std::vector<DocumentParagraph> paragraphs;
        for (; !it.atEnd(); ++it) {
            if (QTextFrame* child = it.currentFrame()) {
                if (auto* table = qobject_cast<QTextTable*>(child)) {
                    DocumentParagraph paragraph;
                    DocumentItem item;
                    item.kind = ItemKind::Table;
                    item.table = this->table(table);
                    paragraph.items.push_back(std::move(item));
                    paragraphs.push_back(std::move(paragraph));
                } else {
                    // A frame of another kind (from pasted HTML) holds paragraphs: they are kept, the frame is not.
                    std::vector<DocumentParagraph> inner = frame(child->begin());
                    std::move(inner.begin(), inner.end(), std::back_inserter(paragraphs));
                }
                continue;
            }
            paragraphs.push_back(block(it.currentBlock()));
        }
        return paragraphs;
    }

private:
    std::shared_ptr<DocumentTable> table(QTextTable* table)
    {
        auto result = std::make_shared<DocumentTable>();
        result->rows = table->rows();
        result->columns = table->columns();
        result->info = tableInfoOf(table->format());
        for (int row = 0; row < table->rows(); ++row)
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCell cell = table->cellAt(row, column);
                if (cell.row() != row || cell.column() != column)
                    continue; // covered by a spanning cell
                DocumentCell c;
                c.row = row;
                c.column = column;
                c.rowSpan = cell.rowSpan();
                c.columnSpan = cell.columnSpan();
                c.info = cellInfoOf(cell.format().toTableCellFormat(), result->info);
                c.paragraphs = frame(cell.begin());
                result->cells.push_back(std::move(c));
            }
        return result;
    }

    DocumentParagraph block(const QTextBlock& block)
    {
        DocumentParagraph paragraph;
        paragraph.paraNo = block.blockFormat().intProperty(kParaStyleProperty);
        if (QTextList* list = block.textList()) {
            auto found = m_lists.find(list);
            if (found == m_lists.end()) {
                found = m_lists.emplace(list, int(m_result.lists.size())).first;
                m_result.lists.push_back(listInfoOf(list->format()));
            }
            paragraph.listIndex = found->second;
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                const QTextImageFormat image = format.toImageFormat();
                const int index = picture(image.name());
                // A picture whose data the document never had (a pasted reference) has nothing to keep.
                if (index < 0)
                    continue;
                // One item per picture character: a fragment may hold the same picture several times.
                for (int k = 0; k < fragment.length(); ++k) {
                    DocumentItem item;
                    item.kind = ItemKind::Picture;
                    item.pictureIndex = index;
                    item.width = std::clamp(qRound(image.width()), 0, kMaxPictureSide);
                    item.height = std::clamp(qRound(image.height()), 0, kMaxPictureSide);
                    item.align = pictureAlignOf(image);
                    paragraph.items.push_back(item);
                }
                continue;
            }
            if (const std::optional<HLineInfo> line = hlineInfoOf(format)) {
                for (int k = 0; k < fragment.length(); ++k) {
                    DocumentItem item;
                    item.kind = ItemKind::HLine;
                    item.hline = *line;
                    paragraph.items.push_back(item);
                }
                continue;
            }
            DocumentItem item;
            item.styleNo = format.intProperty(kTextStyleProperty);
            item.text = fragment.text();
            if (format.isAnchor())
                item.target = format.anchorHref();
            paragraph.items.push_back(std::move(item));
        }
        return paragraph;
    }

public:
    /// The index of a picture resource in the result, added on first use; -1 when the document has none.
    int picture(const QString& name)
    {
        auto found = m_pictures.find(name);
        if (found != m_pictures.end())
            return found->second;
        PictureData data;
        data.encoded = encodedPicture(m_document, name);
        if (data.encoded.isEmpty()) {
            const QImage image = pictureImage(m_document, name);
            if (image.isNull())
                return -1;
            data = pictureDataOf(image);
        }
        const int index = int(m_result.pictures.size());
        m_result.pictures.push_back(std::move(data));
        m_pictures.emplace(name, index);
        return index;
    }

private:
    const QTextDocument& m_document;
    RichDocument& m_result;
    std::map<QString, int> m_pictures;
    std::map<const QTextList*, int> m_lists;
};

// ---------------------------------------------------------------- building an editor's document

class Builder
{
public:
    Builder(const RichDocument& document, const RVStyle& table, std::vector<int> textNumbers,
            std::vector<int> paraNumbers)
        : m_document(document), m_lists(document.lists.size(), nullptr)
    {
        // Made once per style the text uses, not once per paragraph and run.
        for (int no : textNumbers)
            m_charFormats.push_back(no >= 0 ? table.charFormat(no) : QTextCharFormat());
        for (int no : paraNumbers)
            m_blockFormats.push_back(no >= 0 ? table.blockFormat(no) : QTextBlockFormat());
    }

    /// Fills the paragraphs in from the cursor on; the cursor's block is empty and is the first one used, the first
    /// of a table cell when `cellStart` is set.
    void paragraphs(QTextCursor& cursor, const std::vector<DocumentParagraph>& paragraphs, bool cellStart = false)
    {
        bool fresh = true;
        for (const DocumentParagraph& paragraph : paragraphs) {
            if (paragraph.items.size() == 1 && paragraph.items[0].kind == ItemKind::Table) {
                cellStart = false;
                // Qt keeps a paragraph before and after every table: the one before is the paragraph the
                // cursor is in, the one after takes the next paragraph.
                QTextTable* made = table(cursor, *paragraph.items[0].table);
                cursor = made->lastCursorPosition();
                cursor.movePosition(QTextCursor::NextBlock);
                fresh = true;
                continue;
            }
            const QTextBlockFormat& blockFormat = m_blockFormats[paragraph.paraNo];
            if (fresh)
                cursor.setBlockFormat(blockFormat);
            else
                cursor.insertBlock(blockFormat);
            fresh = false;
            if (paragraph.listIndex >= 0) {
                QTextList*& list = m_lists[paragraph.listIndex];
                if (list)
                    list->add(cursor.block());
                else
                    list = cursor.createList(toListFormat(m_document.lists[paragraph.listIndex]));
            }
            for (const DocumentItem& item : paragraph.items)
                this->item(cursor, item);
            // The paragraph's own format, in which Qt draws a list item's number, is that of its first text; the
            // paragraph before it has no say. The first paragraph of a cell has the cell's format as its own, set
            // after.
            const auto text = std::find_if(paragraph.items.begin(), paragraph.items.end(),
                                           [](const DocumentItem& item) { return item.kind == ItemKind::Text; });
            if (paragraph.items.empty())
                cursor.setBlockCharFormat(m_charFormats[0]);
            else if (text != paragraph.items.end() && !cellStart)
                cursor.setBlockCharFormat(m_charFormats[text->styleNo]);
            cellStart = false;
        }
    }

private:
    void item(QTextCursor& cursor, const DocumentItem& item)
    {
        switch (item.kind) {
        case ItemKind::Picture: {
            QTextImageFormat image;
            image.setName(pictureName(item.pictureIndex));
            image.setWidth(item.width);
            image.setHeight(item.height);
            setPictureAlign(image, PictureAlign(item.align));
            cursor.insertImage(image);
            break;
        }
        case ItemKind::HLine:
            cursor.insertText(QString(QChar::ObjectReplacementCharacter), toHLineFormat(item.hline));
            break;
        case ItemKind::Table:
            // Stored only alone in a paragraph; a reader refuses anything else.
            break;
        case ItemKind::Text: {
            QTextCharFormat format = m_charFormats[item.styleNo];
            if (!item.target.isEmpty()) {
                format.setAnchor(true);
                format.setAnchorHref(item.target);
            }
            cursor.insertText(item.text, format);
            break;
        }
        }
    }

    QTextTable* table(QTextCursor& cursor, const DocumentTable& t)
    {
        QTextTable* table = cursor.insertTable(t.rows, t.columns, toTableFormat(t.info));
        // Spans first, while every cell is still empty.
        for (const DocumentCell& c : t.cells)
            if (c.rowSpan > 1 || c.columnSpan > 1)
                table->mergeCells(c.row, c.column, c.rowSpan, c.columnSpan);
        const TableInfo plain = t.info;
        for (int row = 0; row < t.rows; ++row)
            for (int column = 0; column < t.columns; ++column) {
                QTextTableCell cell = table->cellAt(row, column);
                if (cell.row() == row && cell.column() == column)
                    cell.setFormat(toCellFormat(cellInfoOf(QTextTableCellFormat(), plain)));
            }
        for (const DocumentCell& c : t.cells) {
            QTextCursor inCell = table->cellAt(c.row, c.column).firstCursorPosition();
            paragraphs(inCell, c.paragraphs, true);
            // After the contents: a table at the start of the cell would take over a format set before.
            table->cellAt(c.row, c.column).setFormat(toCellFormat(c.info));
        }
        applyColumnWidths(table);
        return table;
    }

public:
    static QString pictureName(int index) { return QStringLiteral("rvpicture:%1").arg(index); }

private:
    const RichDocument& m_document;
    std::vector<QTextCharFormat> m_charFormats;
    std::vector<QTextBlockFormat> m_blockFormats;
    std::vector<QTextList*> m_lists;
};

/// Adds the tables of paragraphs lying `depth` tables deep to a load.
void addTables(limits::TableLoad& load, const std::vector<DocumentParagraph>& paragraphs, int depth)
{
    for (const DocumentParagraph& paragraph : paragraphs)
        for (const DocumentItem& item : paragraph.items)
            if (item.kind == ItemKind::Table && item.table) {
                load.add(item.table->rows, item.table->columns, depth);
                for (const DocumentCell& cell : item.table->cells)
                    addTables(load, cell.paragraphs, depth + 1);
            }
}

void appendText(const std::vector<DocumentParagraph>& paragraphs, QString& text)
{
    for (const DocumentParagraph& paragraph : paragraphs) {
        for (const DocumentItem& item : paragraph.items) {
            if (item.kind == ItemKind::Text)
                text += item.text;
            else if (item.kind == ItemKind::Table && item.table)
                for (const DocumentCell& cell : item.table->cells)
                    appendText(cell.paragraphs, text);
        }
        if (paragraph.items.size() != 1 || paragraph.items[0].kind != ItemKind::Table)
            text += QLatin1Char('\n');
    }
}

} // namespace

limits::TableLoad DocumentFormat::tableLoad(const RichDocument& document)
{
    limits::TableLoad tables;
    addTables(tables, document.paragraphs, 0);
    return tables;
}

QByteArray DocumentFormat::write(const RichDocument& document)
{
    // Tables beyond a limit would be refused by the reader: they are not written.
    switch (tableLoad(document).exceeded()) {
    case limits::TableLimit::None:
        break;
    case limits::TableLimit::Columns:
        throw DocumentError(QStringLiteral("The document cannot be stored: a table has more than %1 columns.")
                                .arg(limits::kMaxTableColumns));
    case limits::TableLimit::Nesting:
        throw DocumentError(QStringLiteral("The document cannot be stored: its tables lie more than %1 deep "
                                           "within each other.")
                                .arg(limits::kMaxNesting));
    case limits::TableLimit::Cells:
        throw DocumentError(QStringLiteral("The document cannot be stored: its tables are too large."));
    }
    // The styles the text uses, and no others: what an editor's table gathered over time is not the document's.
    const Renumbering numbers(document);
    if (numbers.textCount > limits::kMaxStyles || numbers.paraCount > limits::kMaxStyles)
        throw DocumentError(
            QStringLiteral("The document cannot be stored: it uses more than %1 styles.").arg(limits::kMaxStyles));
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_0);
    s.writeRawData(kMagic, sizeof kMagic);
    s << kVersion;
    s << quint32(numbers.textCount);
    for (std::size_t i = 0; i < numbers.text.size(); ++i)
        if (numbers.text[i] >= 0)
            writeFont(s, document.styles.TextStyles[i]);
    s << quint32(numbers.paraCount);
    for (std::size_t i = 0; i < numbers.para.size(); ++i)
        if (numbers.para[i] >= 0)
            writePara(s, document.styles.ParaStyles[i]);
    s << quint32(document.properties.size());
    for (const QString& property : document.properties)
        s << property;
    s << quint32(document.pictures.size());
    for (const PictureData& picture : document.pictures)
        s << (picture.encoded.isEmpty() ? pictureDataOf(picture.image).encoded : picture.encoded);
    s << quint32(document.lists.size());
    for (const ListInfo& list : document.lists)
        s << quint8(list.Kind) << qint32(list.Level) << qint32(list.Start);
    s << quint32(document.background.color) << qint32(document.background.pictureIndex)
      << quint8(document.background.placement);
    writeParagraphs(s, document.paragraphs, numbers);
    return bytes;
}

RichDocument DocumentFormat::read(const QByteArray& bytes)
{
    return readDocument(bytes, true);
}

RichDocument DocumentFormat::readStructure(const QByteArray& bytes)
{
    return readDocument(bytes, false);
}

RichDocument DocumentFormat::capture(const QTextDocument& document, const RVStyle& table, const QStringList& properties)
{
    RichDocument result;
    result.styles = table;
    result.properties = properties;
    Capture capture(document, result);
    result.paragraphs = capture.frame(document.rootFrame()->begin());
    const BackgroundInfo background = backgroundOf(document);
    result.background.color = background.color;
    result.background.placement = background.Placement;
    if (!background.picture.isEmpty())
        result.background.pictureIndex = capture.picture(background.picture);
    // Style numbers out of the table's range (text from outside not yet given a style) are stored as style 0.
    const auto clampStyles = [&table](auto& self, std::vector<DocumentParagraph>& paragraphs) -> void {
        for (DocumentParagraph& paragraph : paragraphs) {
            if (paragraph.paraNo < 0 || paragraph.paraNo >= int(table.ParaStyles.size()))
                paragraph.paraNo = 0;
            for (DocumentItem& item : paragraph.items) {
                if (item.styleNo < 0 || item.styleNo >= int(table.TextStyles.size()))
                    item.styleNo = 0;
                if (item.table)
                    for (DocumentCell& cell : item.table->cells)
                        self(self, cell.paragraphs);
            }
        }
    };
    clampStyles(clampStyles, result.paragraphs);
    return result;
}

DocumentFormat::MergedStyles DocumentFormat::mergeStyles(const RichDocument& document, RVStyle& table)
{
    const Renumbering used(document);
    MergedStyles merged{std::vector<int>(used.text.size(), -1), std::vector<int>(used.para.size(), -1)};
    for (std::size_t i = 0; i < used.text.size(); ++i)
        if (used.text[i] >= 0)
            merged.text[i] = table.findOrAddTextStyle(document.styles.TextStyles[i], int(i));
    for (std::size_t i = 0; i < used.para.size(); ++i)
        if (used.para[i] >= 0)
            merged.para[i] = table.findOrAddParaStyle(document.styles.ParaStyles[i], int(i));
    return merged;
}

void DocumentFormat::insertMerged(const RichDocument& document, QTextDocument& target, RVStyle& table)
{
    MergedStyles merged = mergeStyles(document, table);
    target.clear();
    registerDocumentObjects(&target);
    for (int i = 0; i < static_cast<int>(document.pictures.size()); ++i)
        setPicture(target, Builder::pictureName(i), document.pictures[i]);
    QTextCursor cursor(&target);
    // One edit block: the document is laid out once, at its end, not after every paragraph.
    cursor.beginEditBlock();
    Builder builder(document, table, std::move(merged.text), std::move(merged.para));
    builder.paragraphs(cursor, document.paragraphs);
    cursor.endEditBlock();
    BackgroundInfo background;
    background.color = document.background.color;
    background.Placement = document.background.placement;
    if (document.background.pictureIndex >= 0)
        background.picture = Builder::pictureName(document.background.pictureIndex);
    if (!(background == BackgroundInfo()))
        setBackground(target, background);
}

QString DocumentFormat::plainText(const RichDocument& document)
{
    QString text;
    appendText(document.paragraphs, text);
    return text;
}

} // namespace richtext
