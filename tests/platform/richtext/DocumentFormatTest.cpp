/*
 * Checks that DocumentFormat writes a RichDocument to bytes and reads it back whole, merges it
 * into an editor's QTextDocument with insertMerged and captures it again, and refuses cut-short,
 * inconsistent or oversized input with a DocumentError naming the reason. Documents come from
 * builders such as sample() and everything(), or from byte streams written field by field in the
 * order the reader expects (version1Document, and storedWithoutLimits with Body callbacks). Those
 * streams use QDataStream at Qt_6_0, which writes big-endian by default. Other cases check that
 * out-of-range values are read and written clamped to the limits, that pictures keep their encoded
 * bytes, and how RVStyle::findOrAddTextStyle picks a style. keepAsSeed can save written documents
 * to a folder as fuzz seeds.
 */
#include "platform/richtext/format/DocumentFormat.h"
#include "platform/richtext/model/DocumentLimits.h"
#include "platform/richtext/format/DocumentText.h"
#include "support/TestPictures.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QTextTable>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace richtext;

namespace {

// Builds a text style from plain values; fields not set here keep FontInfo's defaults (BackColor,
// Jump, Standard), which sample() sets afterwards where it needs them.
FontInfo font(const char* name, const char* family, int size, std::uint8_t style, Color color)
{
    FontInfo f;
    f.StyleName = QLatin1String(name);
    f.FontName = QLatin1String(family);
    f.Size = size;
    f.Style = style;
    f.color = color;
    return f;
}

// The target is set only for a non-empty `target`, so a plain item keeps FontInfo-free default
// target that the round trips compare against.
DocumentItem text(int styleNo, const char* text, const char* target = "")
{
    DocumentItem item;
    item.styleNo = styleNo;
    item.text = QString::fromUtf8(text);
    if (*target)
        item.target = QString::fromUtf8(target);
    return item;
}

// Refers to the document's picture list by `index`; width and height are the shown size,
// independent of the picture's own pixels (30 x 20 shown for a 3 x 2 picture in sample()).
DocumentItem pictureItem(int index, int width, int height, PictureAlign align = paBaseline)
{
    DocumentItem item;
    item.kind = ItemKind::Picture;
    item.pictureIndex = index;
    item.width = width;
    item.height = height;
    item.align = align;
    return item;
}

/// A document using every kind of content the first version of the format kept.
RichDocument sample()
{
    RichDocument d;
    // Style 2 is used by no item, which lets the tests check that the writer drops styles the text
    // does not use.
    d.styles.TextStyles = {font("Normal", "Arial", 10, 0, kWindowText),
                           font("Loud", "Verdana", 14, fsBold | fsUnderline, 0x0000FF),
                           font("Unused", "Courier", 9, fsStrikeOut, 0x123456)};
    // Loud gets a background and Jump so the round trip compares more than the font fields.
    d.styles.TextStyles[1].BackColor = 0xFFFF00;
    d.styles.TextStyles[1].Jump = true;
    d.styles.TextStyles[2].Standard = false;
    ParaInfo centred;
    centred.StyleName = QStringLiteral("Centred");
    centred.Alignment = 2;
    centred.LeftIndent = 40;
    centred.Background = 0x00FF00;
    // Pushed after the paragraph style the document starts with, so it is style 1 and the first
    // paragraph's paraNo 1 refers to it.
    d.styles.ParaStyles.push_back(centred);
    d.properties = QStringList{QStringLiteral("Title=Notes"), QStringLiteral("Author=Ann")};
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(QColor(10, 20, 30));
    // One pixel differs from the fill, so the tests can tell the picture survived pixel for pixel,
    // not just in size.
    picture.setPixel(2, 1, qRgb(200, 100, 50));
    d.pictures.push_back(pictureDataOf(picture));
    DocumentParagraph first;
    first.paraNo = 1;
    first.items.push_back(text(0, "Plain and "));
    // The target keeps its percent escape, checking it comes back exactly as given.
    first.items.push_back(text(1, "a link", "https://example.org/a%20b"));
    first.items.push_back(pictureItem(0, 30, 20));
    // A paragraph with no items, which must still come back as its own empty paragraph.
    DocumentParagraph empty;
    DocumentParagraph last;
    // Non-ASCII characters, one of them beyond Latin-1, check that the text survives as UTF-16.
    last.items.push_back(text(0, "Ünïcödé ✓"));
    d.paragraphs = {first, empty, last};
    return d;
}

// isSameFormatting ignores the name and the Standard flag (see the RVStyle test below), so those
// two are compared separately.
void expectSameFont(const FontInfo& a, const FontInfo& b)
{
    EXPECT_TRUE(a.isSameFormatting(b));
    EXPECT_EQ(a.StyleName, b.StyleName);
    EXPECT_EQ(a.Standard, b.Standard);
}

/// With TAMBRIX_DOCUMENT_SEEDS set to a folder, keeps a document the tests write there: the fuzz target of the
/// reader starts from them.
void keepAsSeed(const char* name, const QByteArray& bytes)
{
    // Does nothing when the variable is unset or empty; a file that cannot be opened is skipped
    // without failing, so seeding never changes a test's result.
    const QString folder = qEnvironmentVariable("TAMBRIX_DOCUMENT_SEEDS");
    if (folder.isEmpty())
        return;
    QFile file(QDir(folder).filePath(QLatin1String(name)));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

/// Reading `bytes` fails with an error that gives `reason`.
void expectRefused(const char* what, const QByteArray& bytes, const char* reason)
{
    // A successful read is a failure; a DocumentError must contain `reason`. Exceptions of other
    // types are not caught here and reach the test.
    try {
        DocumentFormat::read(bytes);
        ADD_FAILURE() << what << " was read";
    } catch (const DocumentError& error) {
        EXPECT_TRUE(error.message().contains(QLatin1String(reason))) << what << ": " << error.message().toStdString();
    }
}

} // namespace

TEST(DocumentFormatTest, WhatIsWrittenIsReadBackWhole)
{
    const RichDocument d = sample();
    keepAsSeed("sample.rvdoc", DocumentFormat::write(d));
    // A full round trip through bytes; everything below compares `back` with the original `d`.
    const RichDocument back = DocumentFormat::read(DocumentFormat::write(d));

    // The style the text does not use is left out.
    ASSERT_EQ(back.styles.TextStyles.size(), 2u);
    // Indices 0 and 1 keep their numbers because only the trailing style 2 was dropped.
    for (size_t i = 0; i < 2; ++i)
        expectSameFont(back.styles.TextStyles[i], d.styles.TextStyles[i]);
    // Two paragraph styles: the one the document starts with, plus Centred.
    ASSERT_EQ(back.styles.ParaStyles.size(), 2u);
    EXPECT_TRUE(back.styles.ParaStyles[1].isSameFormatting(d.styles.ParaStyles[1]));
    EXPECT_EQ(back.styles.ParaStyles[1].StyleName, QStringLiteral("Centred"));
    EXPECT_EQ(back.properties, d.properties);
    ASSERT_EQ(back.pictures.size(), 1u);
    EXPECT_EQ(back.pictures[0].image.size(), QSize(3, 2));
    // The odd pixel checks the picture was decoded exactly from its stored bytes.
    EXPECT_EQ(back.pictures[0].image.pixel(2, 1), qRgb(200, 100, 50));
    ASSERT_EQ(back.paragraphs.size(), 3u);
    EXPECT_EQ(back.paragraphs[0].paraNo, 1);
    ASSERT_EQ(back.paragraphs[0].items.size(), 3u);
    EXPECT_EQ(back.paragraphs[0].items[1].text, QStringLiteral("a link"));
    EXPECT_EQ(back.paragraphs[0].items[1].styleNo, 1);
    EXPECT_EQ(back.paragraphs[0].items[1].target, QStringLiteral("https://example.org/a%20b"));
    EXPECT_TRUE(back.paragraphs[0].items[2].isPicture());
    EXPECT_EQ(back.paragraphs[0].items[2].width, 30);
    EXPECT_TRUE(back.paragraphs[1].items.empty());
    EXPECT_EQ(back.paragraphs[2].items[0].text, QStringLiteral("Ünïcödé ✓"));
}

TEST(DocumentFormatTest, ReadingIntoAnEditorMergesTheStylesAndKeepsTheContents)
{
    // The target table already holds the stored "Loud" formatting at another number, under another name.
    RVStyle table;
    FontInfo loud = sample().styles.TextStyles[1];
    loud.StyleName = QStringLiteral("Shouting");
    // The table starts with its own style 0; Other becomes 1 and the renamed Loud 2, so Loud must
    // be found by formatting, not by name or number.
    table.TextStyles.push_back(font("Other", "Times", 12, fsItalic, 0));
    table.TextStyles.push_back(loud);
    QTextDocument document;
    // Fills `document` from sample() and adds to `table` any style the content needs that it
    // lacks.
    DocumentFormat::insertMerged(sample(), document, table);

    // Normal and Loud found (0 and 2), Unused left out as the text does not use it; the centred paragraph style
    // appended.
    ASSERT_EQ(table.TextStyles.size(), 3u);
    ASSERT_EQ(table.ParaStyles.size(), 2u);
    EXPECT_TRUE(table.ParaStyles[1].isSameFormatting(sample().styles.ParaStyles[1]));
    EXPECT_FALSE(table.ParaStyles[1].Standard);

    // Reads the editor's document back into a RichDocument, numbering styles by `table`; no
    // properties are passed.
    const RichDocument captured = DocumentFormat::capture(document, table, {});
    ASSERT_EQ(captured.paragraphs.size(), 3u);
    EXPECT_EQ(captured.paragraphs[0].paraNo, 1);
    ASSERT_EQ(captured.paragraphs[0].items.size(), 3u);
    EXPECT_EQ(captured.paragraphs[0].items[0].styleNo, 0);
    // The link's style is now 2, the number of the matching style in the editor's table rather
    // than the stored 1.
    EXPECT_EQ(captured.paragraphs[0].items[1].styleNo, 2);
    EXPECT_EQ(captured.paragraphs[0].items[1].target, QStringLiteral("https://example.org/a%20b"));
    EXPECT_TRUE(captured.paragraphs[0].items[2].isPicture());
    ASSERT_EQ(captured.pictures.size(), 1u);
    EXPECT_EQ(QImage::fromData(captured.pictures[0].encoded).pixel(2, 1), qRgb(200, 100, 50));
    // The picture shows as U+FFFC and QTextDocument joins blocks with newlines, so the empty
    // middle paragraph gives two newlines in a row.
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Plain and a link\uFFFC\n\nÜnïcödé ✓"));
    // Stored with the styles the text uses, not the whole table.
    EXPECT_EQ(DocumentFormat::read(DocumentFormat::write(captured)).styles.TextStyles.size(), 2u);
}

TEST(DocumentFormatTest, WhatTheEditorsCanMakeIsReadBack)
{
    // Sizes beyond the size boxes' range and indents beyond the range of indents read back within them.
    RichDocument d = sample();
    // Three extra styles at indices 3, 4 and 5 with sizes 0, -3 and 5000.
    for (int size : {0, -3, 5000})
        d.styles.TextStyles.push_back(font("odd", "Arial", size, 0, 0));
    d.styles.ParaStyles[1].LeftIndent = 250000;
    DocumentParagraph odd;
    // Uses styles 2 to 5 while the sample's paragraphs use 0 and 1, so no style is dropped and the
    // indices stay as above.
    for (int no : {2, 3, 4, 5})
        odd.items.push_back(text(no, "odd"));
    d.paragraphs.push_back(odd);
    const RichDocument back = DocumentFormat::read(DocumentFormat::write(d));
    // Size 0 reads as kMinFontSize and 5000 as kMaxFontSize.
    EXPECT_EQ(back.styles.TextStyles[3].Size, limits::kMinFontSize);
    EXPECT_EQ(back.styles.TextStyles[5].Size, limits::kMaxFontSize);
    EXPECT_EQ(back.styles.ParaStyles[1].LeftIndent, limits::kMaxLength); // an indent within the range of indents
    // Shown within what a font can take.
    EXPECT_EQ(back.styles.charFormat(3).fontPointSize(), 1);
    // Size -3 is likewise shown at one point.
    EXPECT_EQ(back.styles.charFormat(4).fontPointSize(), 1);
}

TEST(DocumentFormatTest, EveryCutShortDocumentIsRefused)
{
    const QByteArray whole = DocumentFormat::write(sample());
    // Tries every prefix from the empty array to one byte short of the whole; each must raise
    // DocumentError, and a failing length is printed.
    for (int length = 0; length < whole.size(); ++length)
        EXPECT_THROW(DocumentFormat::read(whole.left(length)), DocumentError) << length;
}

TEST(DocumentFormatTest, InconsistentDocumentsAreRefusedWithTheirReason)
{
    const QByteArray whole = DocumentFormat::write(sample());
    // Overwrites `bytes.size()` bytes at `offset` in a copy of the whole, so the length stays the
    // same and only the patched field changes.
    auto patched = [&](int offset, QByteArray bytes) {
        QByteArray b = whole;
        b.replace(offset, bytes.size(), bytes);
        return b;
    };
    // The writer writes only the styles the text uses: the number of the last text's style is changed in the bytes,
    // where it comes just before the text (its length and its UTF-16 characters).
    QByteArray missingStyle = whole;
    {
        // The last text's UTF-16 characters, high byte first as QDataStream writes them by
        // default, are what is searched for in the bytes.
        const QString last = sample().paragraphs[2].items[0].text;
        QByteArray characters;
        for (const QChar c : last)
            characters += char(c.unicode() >> 8), characters += char(c.unicode() & 0xFF);
        // Stepping back 8 bytes passes the 4-byte string length and lands on the 4-byte style
        // number; writing 3 there names a style past the two written (0 and 1).
        const qsizetype at = missingStyle.indexOf(characters) - 8;
        missingStyle.replace(at, 4, QByteArray("\x00\x00\x00\x03", 4));
    }
    RichDocument missingPicture = sample();
    // The document has one picture, so index 1 names none.
    missingPicture.paragraphs[0].items[2].pictureIndex = 1;
    RichDocument badAlignment = sample();
    // An alignment value the reader must refuse for a paragraph style.
    badAlignment.styles.ParaStyles[1].Alignment = 9;

    // Offsets 8 and 10 follow the 8-byte signature: bytes 8-9 hold the quint16 version, patched to
    // 3, and bytes 10-13 the quint32 text-style count, patched to 0x7fffffff. The RTF text lacks
    // the signature altogether.
    const struct
    {
        const char* what;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"another format", QByteArray("{\\rtf1\\ansi plain}"), "not in a format"},
        {"a later version", patched(8, QByteArray("\x00\x03", 2)), "version 3"},
        {"an impossible style count", patched(10, QByteArray("\x7f\xff\xff\xff", 4)), "impossible"},
        {"a missing text style", missingStyle, "missing text style"},
        {"a missing picture", DocumentFormat::write(missingPicture), "picture item"},
        {"an alignment out of range", DocumentFormat::write(badAlignment), "paragraph style"},
    };
    // Each case must be refused with its reason, as expectRefused checks.
    for (const auto& c : cases)
        expectRefused(c.what, c.bytes, c.reason);
}

TEST(RVStyleTest, FindOrAddPrefersTheGivenStyleThenTheFirstEqualThenAppends)
{
    // A fresh RVStyle already holds style 0, which the bold copies start from.
    RVStyle table;
    FontInfo bold = table.TextStyles[0];
    bold.set(fsBold, true);
    bold.StyleName = QStringLiteral("First bold");
    // Two bold styles, equal in formatting but not in name, at 1 and 2.
    table.TextStyles.push_back(bold);
    bold.StyleName = QStringLiteral("Second bold");
    table.TextStyles.push_back(bold);

    FontInfo w = table.TextStyles[2];
    w.StyleName = QStringLiteral("any name");
    w.Standard = false;
    EXPECT_EQ(table.findOrAddTextStyle(w, 2), 2); // the style asked about, name and flag not compared
    EXPECT_EQ(table.findOrAddTextStyle(w, 0), 1); // else the first equal from 0 upward
    w.Size = 11;
    // With a size no style has, nothing matches and w is appended at 3, keeping its own name and
    // Standard flag.
    EXPECT_EQ(table.findOrAddTextStyle(w, 2), 3);
    ASSERT_EQ(table.TextStyles.size(), 4u);
    EXPECT_EQ(table.TextStyles[3].StyleName, QStringLiteral("any name"));
    EXPECT_FALSE(table.TextStyles[3].Standard);
    EXPECT_EQ(table.TextStyles[3].Size, 11);
}

namespace {

/// A document in the first version of the format, as the editors stored it before tables and lists: two text
/// styles, one paragraph style beyond the first, a PNG picture, a link.
QByteArray version1Document()
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_0);
    // The 8-byte signature, then version 1 and a count of two text styles.
    s.writeRawData("RVDOC\r\n\x1a", 8);
    s << quint16(1) << quint32(2);
    // Version 1 text styles end after the charset, Jump and Standard fields: no effects byte,
    // script or letter spacing, which the reader must supply (StyleEx reads as 0).
    s << QStringLiteral("Normal text") << QStringLiteral("Arial") << qint32(10) << quint8(0) << quint32(kWindowText)
      << quint32(kNoColor) << qint32(1) << false << true;
    s << QStringLiteral("Heading") << QStringLiteral("Arial") << qint32(14) << quint8(fsBold) << quint32(0x0000FF)
      << quint32(kNoColor) << qint32(1) << false << false;
    // Two paragraph styles of name, alignment, left indent, background and Standard only; line
    // spacing is absent and reads as 100.
    s << quint32(2) << QStringLiteral("Paragraph Style") << qint32(0) << qint32(0) << quint32(kNoColor) << true
      << QStringLiteral("Centered") << qint32(2) << qint32(40) << quint32(0xFFFF00) << true;
    s << quint32(1) << QStringLiteral("Author=Ann");
    QImage picture(5, 4, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // One picture, stored as its PNG bytes behind a length prefix.
    s << quint32(1) << png;
    s << quint32(2);
    // Two paragraphs. The first has paraNo 1 and three items, each a kind byte then its fields:
    // text in style 1, picture 0 shown 10 x 8, and text with a link. Version 1 paragraphs carry no
    // list index.
    s << qint32(1) << quint32(3) << quint8(0) << qint32(1) << QStringLiteral("Title") << QString() << quint8(1)
      << qint32(0) << qint32(10) << qint32(8) << quint8(0) << qint32(0) << QStringLiteral("here")
      << QStringLiteral("https://example.org");
    // The second paragraph: paraNo 0 with no items.
    s << qint32(0) << quint32(0);
    return bytes;
}

DocumentParagraph paragraph(int paraNo, std::vector<DocumentItem> items, int listIndex = -1)
{
    // A listIndex of -1 means the paragraph is in no list.
    DocumentParagraph p;
    p.paraNo = paraNo;
    p.listIndex = listIndex;
    p.items = std::move(items);
    return p;
}

/// Gives the cells not listed (left empty) their paragraph and the properties they take from the table, as an
/// editor lists them.
void completeCells(DocumentTable& t)
{
    // A row-major map of rows x columns slots, slot r * columns + k.
    std::vector<bool> taken(t.rows * t.columns);
    // Marks every slot each listed cell covers through its spans; in everything() the 2 x 2 merged
    // cell marks (0,0), (0,1), (1,0) and (1,1).
    for (const DocumentCell& c : t.cells)
        for (int r = c.row; r < c.row + c.rowSpan; ++r)
            for (int k = c.column; k < c.column + c.columnSpan; ++k)
                taken[r * t.columns + k] = true;
    for (int r = 0; r < t.rows; ++r)
        for (int k = 0; k < t.columns; ++k)
            if (!taken[r * t.columns + k]) {
                DocumentCell c;
                c.row = r;
                c.column = k;
                c.info = cellInfoOf(QTextTableCellFormat(), t.info);
                c.paragraphs = {paragraph(0, {})};
                t.cells.push_back(c);
            }
    // Sorted by row, then column; in everything() the outer table ends as (0,0), (0,2), (1,2),
    // (2,0), (2,1), (2,2), the order the cases below index.
    std::sort(t.cells.begin(), t.cells.end(), [](const DocumentCell& a, const DocumentCell& b) {
        return std::pair(a.row, a.column) < std::pair(b.row, b.column);
    });
}

/// A document with every property and kind of content the format keeps, as an editor holds it (so that taking
/// it into an editor and capturing it again gives the same document).
RichDocument everything()
{
    RichDocument d;
    FontInfo plain;
    plain.StyleName = QStringLiteral("Normal");
    FontInfo fancy = plain;
    fancy.StyleName = QStringLiteral("Fancy");
    fancy.set(fsOverline, true);
    fancy.set(fsAllCaps, true);
    fancy.Script = spSuperscript;
    fancy.CharSpacing = 2;
    FontInfo low = plain;
    low.Script = spSubscript;
    low.CharSpacing = -1;
    // All three are used by the first paragraph, so none is dropped and their numbers hold across
    // a write.
    d.styles.TextStyles = {plain, fancy, low};
    ParaInfo left;
    left.StyleName = QStringLiteral("Left");
    ParaInfo boxed = left;
    boxed.RightIndent = 30;
    boxed.FirstIndent = -12;
    boxed.LeftIndent = 24;
    boxed.SpaceBefore = 6;
    boxed.SpaceAfter = 9;
    boxed.LineSpacing = 150;
    // Sides, width, colour and padding, in the order storedWithoutLimits writes a border.
    boxed.Border = {bsLeft | bsTop | bsBottom, 2, 0x800000, 3};
    boxed.NoWrap = true;
    boxed.Tabs = {38, 95};
    ParaInfo broken = left;
    broken.PageBreakBefore = true;
    broken.Alignment = 3;
    // Replaces the starting paragraph styles; Left is 0, and paragraphs use 1 (boxed) and 2
    // (broken).
    d.styles.ParaStyles = {left, boxed, broken};
    d.properties = QStringList{QStringLiteral("Title=All")};
    QImage blue(6, 4, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    d.pictures.push_back(pictureDataOf(blue));
    QImage green(3, 3, QImage::Format_RGB32);
    green.fill(Qt::green);
    d.pictures.push_back(pictureDataOf(green));
    // Kind, level and start: list 0 holds "one" and "two", list 1 holds "sub".
    d.lists = {ListInfo{lkDecimal, 0, 3}, ListInfo{lkSquare, 1, 1}};
    // Colour, picture index and placement; index 1 is the green picture.
    d.background = DocumentBackground{0xFFF8E0, 1, bpTiled};

    auto table = std::make_shared<DocumentTable>();
    table->rows = 3;
    table->columns = 3;
    // Fields in the order tableOf writes them: width, alignment, border width, border colour, cell
    // spacing, cell padding, background. Width -90 shows as 90 percent in the editor.
    table->info = TableInfo{-90, 2, 2, 0x336699, 0, 4, 0xF0F0F0};
    DocumentCell merged; // two columns wide, two rows high
    merged.rowSpan = 2;
    merged.columnSpan = 2;
    merged.info = CellInfo{bsLeft | bsRight, 3, 0xFF0000, 6, 0, cvMiddle, 0xFFFF00};
    merged.paragraphs = {paragraph(0, {text(0, "merged")}), paragraph(1, {text(1, "second")})};
    DocumentCell side;
    side.column = 2;
    side.info = CellInfo{bsAll, 1, 0x000000, 2, 80, cvBottom, kNoColor};
    // A 1 x 2 table inside the side cell, its only listed cell at column 1, so completeCells adds
    // an empty cell at column 0.
    auto inner = std::make_shared<DocumentTable>();
    inner->rows = 1;
    inner->columns = 2;
    DocumentCell innerCell;
    innerCell.column = 1;
    innerCell.paragraphs = {paragraph(0, {text(2, "nested")})};
    inner->cells = {innerCell};
    completeCells(*inner);
    DocumentItem innerItem;
    innerItem.kind = ItemKind::Table;
    innerItem.table = inner;
    // The inner table sits alone in its own paragraph between two empty ones; a table beside other
    // items is refused ("shares" below).
    side.paragraphs = {paragraph(0, {}), paragraph(0, {innerItem}), paragraph(0, {})};
    DocumentCell corner;
    corner.row = 2;
    corner.column = 2;
    corner.info.VAlign = cvTop;
    // Picture 0 shown at 12 x 8, aligned to the middle.
    corner.paragraphs = {paragraph(0, {pictureItem(0, 12, 8, paMiddle)})};
    table->cells = {merged, side, corner};
    completeCells(*table);
    DocumentItem tableItem;
    tableItem.kind = ItemKind::Table;
    tableItem.table = table;

    DocumentItem line;
    line.kind = ItemKind::HLine;
    // Width 3 and a colour, the fields lineAndText writes for a line.
    line.hline = HLineInfo{3, 0x00AA00};
    // The indices matter below: 1 to 3 are list items, 4 is the line, 5 the table, 6 the pictures.
    d.paragraphs = {
        paragraph(1, {text(0, "Boxed "), text(1, "fancy"), text(2, "low", "https://example.org/x")}),
        paragraph(0, {text(0, "one")}, 0),
        paragraph(0, {text(0, "two")}, 0),
        paragraph(0, {text(0, "sub")}, 1),
        paragraph(0, {line}),
        paragraph(0, {tableItem}),
        paragraph(2, {pictureItem(0, 6, 4, paTop), pictureItem(0, 6, 4, paBottom), text(0, "end")}),
    };
    return d;
}

/// Writes the paragraphs of a stored document.
using Body = std::function<void(QDataStream&)>;

/// One paragraph of text in text style 0, an item of list `list` (-1: none), after a line `lineWidth` thick.
Body lineAndText(int lineWidth, const char* text, int list = -1)
{
    // Two paragraphs, each paraNo, list index, item count, then items as a kind byte and fields: a
    // line of `lineWidth` in no list, then text in style 0 with an empty target.
    return [=](QDataStream& s) {
        s << quint32(2) << qint32(0) << qint32(-1) << quint32(1) << quint8(ItemKind::HLine) << qint32(lineWidth)
          << quint32(0);
        s << qint32(0) << qint32(list) << quint32(1) << quint8(ItemKind::Text) << qint32(0) << QString::fromUtf8(text)
          << QString();
    };
}

/// One paragraph holding a table of rows x columns whose first cell, the only one listed, holds `cell`'s paragraphs.
Body tableOf(int rows, int columns, const Body& cell, const TableInfo& t = TableInfo(), const CellInfo& c = CellInfo())
{
    // A single paragraph with one table item: rows, columns and the TableInfo fields, then one
    // listed cell at (0,0) spanning 1 x 1 with its CellInfo; the other cells stay unlisted.
    return [=](QDataStream& s) {
        s << quint32(1) << qint32(0) << qint32(-1) << quint32(1) << quint8(ItemKind::Table);
        s << qint32(rows) << qint32(columns) << qint32(t.Width) << quint8(t.Alignment) << qint32(t.BorderWidth)
          << quint32(t.BorderColor) << qint32(t.CellSpacing) << qint32(t.CellPadding) << quint32(t.Background);
        s << quint32(1) << qint32(0) << qint32(0) << qint32(1) << qint32(1) << quint8(c.BorderSides)
          << qint32(c.BorderWidth) << quint32(c.BorderColor) << qint32(c.Padding) << qint32(c.Width) << quint8(c.VAlign)
          << quint32(c.Background);
        // The cell's paragraphs follow directly, beginning with the count `cell` writes.
        cell(s);
    };
}

/// `depth` tables within each other, each of one cell, the innermost holding a paragraph of text.
Body nested(int depth)
{
    // nested(2) is a 1 x 1 table whose cell holds a 1 x 1 table whose cell holds the line and
    // text: two tables deep.
    return depth == 0 ? lineAndText(1, "core") : tableOf(1, 1, nested(depth - 1));
}

/// A document of the current version as a writer that kept no limits stored it: one text style and one paragraph
/// style as given, a list of the kind given, then the paragraphs of `body`. For documents the writer refuses to
/// write, or writes otherwise.
QByteArray storedWithoutLimits(const Body& body, const FontInfo& f = FontInfo(), const ParaInfo& p = ParaInfo(),
                               const ListInfo& list = ListInfo())
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_0);
    s.writeRawData("RVDOC\r\n\x1a", 8);
    // Version 2, the current one.
    s << quint16(2);
    // Version 2 text styles add the effects byte, script and letter spacing after the fields
    // version 1 has.
    s << quint32(1) << f.StyleName << f.FontName << qint32(f.Size) << quint8(f.Style) << quint32(f.color)
      << quint32(f.BackColor) << qint32(f.Charset) << f.Jump << f.Standard << quint8(f.StyleEx) << quint8(f.Script)
      << qint32(f.CharSpacing);
    // Version 2 paragraph styles carry every field, then a byte that is 4 when tab stops follow
    // and 0 when none do.
    s << quint32(1) << p.StyleName << qint32(p.Alignment) << qint32(p.LeftIndent) << quint32(p.Background) << p.Standard
      << qint32(p.RightIndent) << qint32(p.FirstIndent) << qint32(p.SpaceBefore) << qint32(p.SpaceAfter)
      << qint32(p.LineSpacing) << quint8(p.Border.Sides) << qint32(p.Border.Width) << quint32(p.Border.color)
      << qint32(p.Border.Padding) << quint8(p.Tabs.empty() ? 0 : 4);
    if (!p.Tabs.empty()) {
        // A count, then each stop as a qint32.
        s << quint32(p.Tabs.size());
        for (int tab : p.Tabs)
            s << qint32(tab);
    }
    s << quint32(0) << quint32(0);                                                    // properties, pictures
    s << quint32(1) << quint8(list.Kind) << qint32(list.Level) << qint32(list.Start); // lists
    s << quint32(kNoColor) << qint32(-1) << quint8(bpCentered);                       // background
    // The paragraphs: their count and contents come from `body`.
    body(s);
    return bytes;
}

} // namespace

TEST(DocumentFormatTest, VersionOneDocumentsStillLoad)
{
    keepAsSeed("version1.rvdoc", version1Document());
    const RichDocument d = DocumentFormat::read(version1Document());
    ASSERT_EQ(d.styles.TextStyles.size(), 2u);
    EXPECT_TRUE(d.styles.TextStyles[1].has(fsBold));
    EXPECT_EQ(d.styles.TextStyles[1].StyleEx, 0);
    EXPECT_EQ(d.styles.ParaStyles[1].LeftIndent, 40);
    // Line spacing is absent in version 1 and reads as 100.
    EXPECT_EQ(d.styles.ParaStyles[1].LineSpacing, 100);
    EXPECT_EQ(d.properties, QStringList{QStringLiteral("Author=Ann")});
    // Version 1 has no lists or background, so both stay empty, the background with no picture.
    EXPECT_TRUE(d.lists.empty());
    EXPECT_EQ(d.background.pictureIndex, -1);

    RVStyle table;
    QTextDocument document;
    // A fresh table, so the stored styles are appended or matched there.
    DocumentFormat::insertMerged(d, document, table);
    // Two blocks joined by one newline: "Title", the picture as U+FFFC and "here", then the empty
    // second paragraph.
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Title\uFFFChere\n"));
    // Paragraph style 1 has alignment 2, shown centred.
    EXPECT_EQ(document.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // The picture is reached by the editor's resource name for picture 0 and keeps its 5 x 4 fill.
    EXPECT_EQ(pictureImage(document, QStringLiteral("rvpicture:0")).pixel(4, 3), qRgb(1, 2, 3));
    // Written again in the current version, it reads back the same.
    const RichDocument again =
        DocumentFormat::read(DocumentFormat::write(DocumentFormat::capture(document, table, d.properties)));
    // plainText leaves pictures out and ends each paragraph with a newline, hence two newlines for
    // the two paragraphs.
    EXPECT_EQ(DocumentFormat::plainText(again), QStringLiteral("Titlehere\n\n"));
}

TEST(DocumentFormatTest, EveryPropertyAndKindOfContentSurvivesAnEditor)
{
    const QByteArray stored = DocumentFormat::write(everything());
    keepAsSeed("everything.rvdoc", stored);
    const RichDocument read = DocumentFormat::read(stored);

    // Into an editor's document whose table already has the styles (so their numbers stay), and out again.
    RVStyle table = read.styles;
    QTextDocument document;
    DocumentFormat::insertMerged(read, document, table);
    // Three: every style was found in the copied table and none was added.
    ASSERT_EQ(table.TextStyles.size(), 3u);
    const RichDocument captured = DocumentFormat::capture(document, table, read.properties);
    // The captured document writes to exactly the stored bytes, compared as hex so a difference
    // prints readably.
    EXPECT_EQ(DocumentFormat::write(captured).toHex(), stored.toHex());
    // And what the editor shows of it.
    QTextCursor cursor(&document);
    cursor.setPosition(document.find(QStringLiteral("merged")).position());
    QTextTable* shown = cursor.currentTable();
    ASSERT_NE(shown, nullptr);
    // The cell at (1,1) lies inside the merged cell, whose row is 0.
    EXPECT_EQ(shown->cellAt(1, 1).row(), 0);
    EXPECT_EQ(shown->cellAt(0, 0).columnSpan(), 2);
    // The stored width -90 is shown as 90 percent.
    EXPECT_EQ(shown->format().width(), QTextLength(QTextLength::PercentageLength, 90));
    cursor.setPosition(document.find(QStringLiteral("nested")).position());
    // The nested text lies in a different table whose parent frame is the outer table.
    EXPECT_NE(cursor.currentTable(), shown);
    EXPECT_EQ(cursor.currentTable()->parentFrame(), shown);
    const QTextBlock two = document.find(QStringLiteral("two")).block();
    ASSERT_NE(two.textList(), nullptr);
    // List 0 holds the two paragraphs "one" and "two".
    EXPECT_EQ(two.textList()->count(), 2);
    EXPECT_EQ(two.textList()->format().style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(backgroundOf(document).Placement, bpTiled);
    // Each paragraph gives its text and a newline, a table paragraph only its cells' paragraphs in
    // cell order: after "second", the side cell's empty paragraph and the inner empty cell give
    // two newlines before "nested", then the side cell's last paragraph, three filled cells and
    // the corner give five before "end".
    EXPECT_EQ(DocumentFormat::plainText(read),
              QStringLiteral("Boxed fancylow\none\ntwo\nsub\n\nmerged\nsecond\n\n\nnested\n\n\n\n\n\nend\n"));
}

using testsupport::jpegOf;

TEST(DocumentFormatTest, PicturesKeepTheirOwnBytes)
{
    // A JPEG from the test support, whose exact bytes the document must keep.
    const QByteArray jpeg = jpegOf({64, 48}, 75);

    RichDocument d = everything();
    // Replaces the blue picture with the JPEG's own bytes.
    d.pictures[0] = readPictureData(jpeg);
    RVStyle table = d.styles;
    QTextDocument document;
    // Written, read and taken into an editor before capture, so the bytes pass through every
    // stage.
    DocumentFormat::insertMerged(DocumentFormat::read(DocumentFormat::write(d)), document, table);
    const RichDocument captured = DocumentFormat::capture(document, table, {});
    keepAsSeed("jpeg.rvdoc", DocumentFormat::write(captured));
    EXPECT_EQ(captured.pictures[0].encoded, jpeg); // written unchanged, however often it is saved
    EXPECT_TRUE(DocumentFormat::write(captured).contains(jpeg));
}

TEST(DocumentFormatTest, DamagedOrHostileDocumentsAreRefused)
{
    // Applies one change to a fresh everything() and writes it, so only the reader can refuse the
    // result.
    auto with = [](const std::function<void(RichDocument&)>& change) {
        RichDocument d = everything();
        change(d);
        return DocumentFormat::write(d);
    };
    // Paragraph 5 holds the outer table; after completeCells its cells are (0,0) merged, (0,2)
    // side, (1,2), (2,0), (2,1) and (2,2).
    auto outer = [](RichDocument& d) -> DocumentTable& { return *d.paragraphs[5].items[0].table; };
    // Tables beyond the limits, which the writer refuses to write.
    const Body tooLarge = tableOf(256, 1, tableOf(64, 64, lineAndText(1, "x")));
    // With three rows and columns: rowSpan 4 on the merged cell runs past the rows, columnSpan 2
    // on the side cell at column 2 past the columns, row 3 lies outside, and the side cell moved
    // to column 1 lands on the merged cell. List 2, background picture 2, list kind 8 and StyleEx
    // 4 name nothing that exists.
    const struct
    {
        const char* what;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"a span past the last row", with([&](RichDocument& d) { outer(d).cells[0].rowSpan = 4; }), "a table"},
        {"a span past the last column", with([&](RichDocument& d) { outer(d).cells[1].columnSpan = 2; }), "a table"},
        {"a cell outside the table", with([&](RichDocument& d) { outer(d).cells[2].row = 3; }), "a table"},
        {"overlapping cells", with([&](RichDocument& d) { outer(d).cells[1].column = 1; }), "overlap"},
        {"a huge table", storedWithoutLimits(tableOf(100000, 100000, lineAndText(1, "x"))), "a table"},
        {"too many columns", storedWithoutLimits(tableOf(1, 65, lineAndText(1, "x"))), "a table"},
        {"tables too large together", storedWithoutLimits(tooLarge), "too large"},
        {"a table beside text", with([&](RichDocument& d) { d.paragraphs[5].items.push_back(text(0, "x")); }),
         "shares"},
        {"tables nested too deep", storedWithoutLimits(nested(limits::kMaxNesting + 1)), "nested too deep"},
        {"a missing list", with([](RichDocument& d) { d.paragraphs[1].listIndex = 2; }), "a paragraph"},
        {"a missing background picture", with([](RichDocument& d) { d.background.pictureIndex = 2; }), "background"},
        {"an unknown list kind", with([](RichDocument& d) { d.lists[0].Kind = 8; }), "a list"},
        {"a style with an unknown effect", with([](RichDocument& d) { d.styles.TextStyles[1].StyleEx = 4; }),
         "a text style"},
        {"a picture that is none", with([](RichDocument& d) { d.pictures[1].encoded = "not a picture"; }), "picture"},
    };
    for (const auto& c : cases)
        expectRefused(c.what, c.bytes, c.reason);
    // Just within the limits, read.
    EXPECT_NO_THROW(DocumentFormat::read(storedWithoutLimits(nested(limits::kMaxNesting))));
    EXPECT_NO_THROW(
        DocumentFormat::read(storedWithoutLimits(tableOf(1, limits::kMaxTableColumns, lineAndText(1, "x")))));
    // Cut anywhere, the whole document is refused.
    const QByteArray whole = DocumentFormat::write(everything());
    // Only every seventh prefix, to keep the loop over the larger document short.
    for (int length = 0; length < whole.size(); length += 7)
        EXPECT_THROW(DocumentFormat::read(whole.left(length)), DocumentError) << length;
}

namespace {

/// A value of a read document that the tests below check.
using Value = std::function<int(const RichDocument&)>;

// Returns the table of the first paragraph whose single item holds one; without one it records a
// failure and returns a static empty table so the caller can go on.
const DocumentTable& firstTable(const RichDocument& d)
{
    for (const DocumentParagraph& p : d.paragraphs)
        if (p.items.size() == 1 && p.items[0].table)
            return *p.items[0].table;
    static const DocumentTable none;
    ADD_FAILURE() << "no table";
    return none;
}

/// The first line item in the first cell of the first table of a document.
const DocumentItem& firstLine(const RichDocument& d)
{
    // cells.at(0) throws std::out_of_range on a table with no cells, as the empty fallback has.
    for (const DocumentParagraph& p : firstTable(d).cells.at(0).paragraphs)
        for (const DocumentItem& item : p.items)
            if (item.kind == ItemKind::HLine)
                return item;
    static const DocumentItem none;
    ADD_FAILURE() << "no line";
    return none;
}

} // namespace

TEST(DocumentFormatTest, ValuesStoredOutOfTheirRangesAreReadIntoThem)
{
    // As this build stored them before every value was kept within its range: the reader refused such a text.
    FontInfo wide;
    wide.CharSpacing = 2000;
    ParaInfo para;
    para.LineSpacing = 2000;
    para.LeftIndent = 200000;
    para.RightIndent = 200000;
    para.FirstIndent = -200000;
    para.SpaceBefore = 200000;
    para.SpaceAfter = 200000;
    para.Border = {bsAll, 2000, 0x000000, 2000};
    // Both stops past the range read as kMaxLength and the case below expects two stops left, the
    // last at kMaxLength.
    para.Tabs = {50, 200000, 300000};
    // Fields in tableOf's order: width 200000, alignment 0, border 2000, colour, spacing 2000,
    // padding 2000, no background.
    const TableInfo table{200000, 0, 2000, 0x000000, 2000, 2000, kNoColor};
    const CellInfo cell{bsAll, 2000, 0x000000, 2000, 200000, cvDefault, kNoColor};
    // A 2 x 2 table with only its first cell listed, holding a 2000-wide line and text in list 0,
    // whose level is 20 and start 200000.
    const QByteArray stored = storedWithoutLimits(tableOf(2, 2, lineAndText(2000, "in range", 0), table, cell), wide,
                                                  para, ListInfo{lkDecimal, 20, 200000});
    keepAsSeed("out-of-range.rvdoc", stored);

    const RichDocument back = DocumentFormat::read(stored);
    const struct
    {
        const char* what;
        Value value;
        int expected;
    } cases[] = {
        {"letter spacing", [](auto& d) { return d.styles.TextStyles[0].CharSpacing; }, limits::kMaxLine},
        {"line spacing", [](auto& d) { return d.styles.ParaStyles[0].LineSpacing; }, limits::kMaxLineSpacing},
        {"left indent", [](auto& d) { return d.styles.ParaStyles[0].LeftIndent; }, limits::kMaxLength},
        {"right indent", [](auto& d) { return d.styles.ParaStyles[0].RightIndent; }, limits::kMaxLength},
        {"first-line indent", [](auto& d) { return d.styles.ParaStyles[0].FirstIndent; }, -limits::kMaxLength},
        {"space before", [](auto& d) { return d.styles.ParaStyles[0].SpaceBefore; }, limits::kMaxLength},
        {"space after", [](auto& d) { return d.styles.ParaStyles[0].SpaceAfter; }, limits::kMaxLength},
        {"paragraph border", [](auto& d) { return d.styles.ParaStyles[0].Border.Width; }, limits::kMaxLine},
        {"paragraph padding", [](auto& d) { return d.styles.ParaStyles[0].Border.Padding; }, limits::kMaxLine},
        {"tab stops", [](auto& d) { return int(d.styles.ParaStyles[0].Tabs.size()); }, 2},
        {"last tab stop", [](auto& d) { return d.styles.ParaStyles[0].Tabs.back(); }, limits::kMaxLength},
        {"table width", [](auto& d) { return firstTable(d).info.Width; }, limits::kMaxLength},
        {"table border", [](auto& d) { return firstTable(d).info.BorderWidth; }, limits::kMaxLine},
        {"cell spacing", [](auto& d) { return firstTable(d).info.CellSpacing; }, limits::kMaxLine},
        {"cell padding", [](auto& d) { return firstTable(d).info.CellPadding; }, limits::kMaxLine},
        {"cell border", [](auto& d) { return firstTable(d).cells[0].info.BorderWidth; }, limits::kMaxLine},
        {"padding of a cell", [](auto& d) { return firstTable(d).cells[0].info.Padding; }, limits::kMaxLine},
        {"cell width", [](auto& d) { return firstTable(d).cells[0].info.Width; }, limits::kMaxLength},
        {"line", [](auto& d) { return firstLine(d).hline.Width; }, limits::kMaxLine},
        {"list level", [](auto& d) { return d.lists[0].Level; }, kMaxListLevel},
        {"list start", [](auto& d) { return d.lists[0].Start; }, limits::kMaxLength},
    };
    // Each value must read exactly at the bound of its range.
    for (const auto& c : cases)
        EXPECT_EQ(c.value(back), c.expected) << c.what;

    // The text opens in an editor (whose table has its styles, so that their numbers stay) and is stored again as
    // it reads.
    RVStyle editorTable = back.styles;
    QTextDocument document;
    DocumentFormat::insertMerged(back, document, editorTable);
    EXPECT_TRUE(document.toPlainText().contains(QLatin1String("in range")));
    const RichDocument again =
        DocumentFormat::read(DocumentFormat::write(DocumentFormat::capture(document, editorTable, {})));
    // The same values after an editor and a second write: what was clamped stays clamped.
    for (const auto& c : cases)
        EXPECT_EQ(c.value(again), c.expected) << c.what << ", stored again";
}

TEST(DocumentFormatTest, TheWriterWritesNothingTheReaderRefuses)
{
    // Values beyond their ranges are written within them.
    const struct
    {
        const char* what;
        std::function<void(RichDocument&)> change;
        Value value;
        int expected;
    } values[] = {
        {"letter spacing", [](auto& d) { d.styles.TextStyles[1].CharSpacing = -2000; },
         [](auto& d) { return d.styles.TextStyles[1].CharSpacing; }, -limits::kMaxLine},
        {"line spacing", [](auto& d) { d.styles.ParaStyles[1].LineSpacing = 2000; },
         [](auto& d) { return d.styles.ParaStyles[1].LineSpacing; }, limits::kMaxLineSpacing},
        {"right indent", [](auto& d) { d.styles.ParaStyles[1].RightIndent = 200000; },
         [](auto& d) { return d.styles.ParaStyles[1].RightIndent; }, limits::kMaxLength},
        {"first-line indent", [](auto& d) { d.styles.ParaStyles[1].FirstIndent = -200000; },
         [](auto& d) { return d.styles.ParaStyles[1].FirstIndent; }, -limits::kMaxLength},
        {"border", [](auto& d) { d.styles.ParaStyles[1].Border.Width = 2000; },
         [](auto& d) { return d.styles.ParaStyles[1].Border.Width; }, limits::kMaxLine},
        {"table width", [](auto& d) { d.paragraphs[5].items[0].table->info.Width = 200000; },
         [](auto& d) { return firstTable(d).info.Width; }, limits::kMaxLength},
        {"cell spacing", [](auto& d) { d.paragraphs[5].items[0].table->info.CellSpacing = 2000; },
         [](auto& d) { return firstTable(d).info.CellSpacing; }, limits::kMaxLine},
        {"cell padding", [](auto& d) { d.paragraphs[5].items[0].table->cells[0].info.Padding = 2000; },
         [](auto& d) { return firstTable(d).cells[0].info.Padding; }, limits::kMaxLine},
        {"line", [](auto& d) { d.paragraphs[4].items[0].hline.Width = 2000; },
         [](auto& d) { return d.paragraphs[4].items[0].hline.Width; }, limits::kMaxLine},
        {"picture", [](auto& d) { d.paragraphs[6].items[0].width = 100000; },
         [](auto& d) { return d.paragraphs[6].items[0].width; }, kMaxPictureSide},
        {"list start", [](auto& d) { d.lists[0].Start = -200000; }, [](auto& d) { return d.lists[0].Start; },
         -limits::kMaxLength},
    };
    // Each change goes on a fresh everything(); a DocumentError from write or read becomes a
    // failure naming the case.
    for (const auto& c : values) {
        RichDocument d = everything();
        c.change(d);
        try {
            EXPECT_EQ(c.value(DocumentFormat::read(DocumentFormat::write(d))), c.expected) << c.what;
        } catch (const DocumentError& error) {
            ADD_FAILURE() << c.what << ": " << error.message().toStdString();
        }
    }

    // Tables beyond a limit are not written at all.
    auto tableParagraph = [](int rows, int columns, std::vector<DocumentParagraph> cell) {
        auto t = std::make_shared<DocumentTable>();
        t->rows = rows;
        t->columns = columns;
        DocumentCell first;
        first.paragraphs = std::move(cell);
        t->cells = {first};
        DocumentItem item;
        item.kind = ItemKind::Table;
        item.table = t;
        return paragraph(0, {item});
    };
    std::vector<DocumentParagraph> deep = {paragraph(0, {text(0, "core")})};
    // Wraps kMaxNesting + 1 times, one table deeper than the nesting that reads without error
    // above.
    for (int depth = 0; depth <= limits::kMaxNesting; ++depth)
        deep = {tableParagraph(1, 1, deep)};
    const struct
    {
        const char* what;
        std::vector<DocumentParagraph> paragraphs;
        const char* reason;
    } structures[] = {
        {"10,000 x 2", {tableParagraph(10000, 2, {paragraph(0, {})})}, "too large"},
        {"1 x 65", {tableParagraph(1, 65, {paragraph(0, {})})}, "65"},
        {"nested 5 deep", deep, "deep"},
    };
    // Each structure replaces sample()'s paragraphs; write must throw a DocumentError saying the
    // document cannot be stored. Writing anyway is a failure, and those bytes must then still be
    // refused as damaged.
    for (const auto& c : structures) {
        RichDocument d = sample();
        d.paragraphs = c.paragraphs;
        try {
            const QByteArray written = DocumentFormat::write(d);
            ADD_FAILURE() << c.what << " was written";
            expectRefused(c.what, written, "damaged");
        } catch (const DocumentError& error) {
            EXPECT_TRUE(error.message().contains(QLatin1String("cannot be stored"))) << error.message().toStdString();
        }
    }
}

TEST(DocumentFormatTest, APictureBeyondTheLimitStoredEarlierIsReadScaledDown)
{
    // 7296 x 5472, about 40 megapixels, as a camera takes them.
    const QByteArray jpeg = jpegOf({7296, 5472}, 50);
    RichDocument d = everything();
    // Only the encoded bytes, with a null image and the scaled flag off.
    d.pictures[0] = PictureData{QImage(), jpeg, false};
    const RichDocument back = DocumentFormat::read(DocumentFormat::write(d));
    // 6688 x 5016 is 11/12 of each side, keeping the 4:3 shape.
    EXPECT_EQ(back.pictures[0].image.size(), QSize(6688, 5016));
    EXPECT_TRUE(back.pictures[0].scaled);
}

TEST(DocumentFormatTest, ThePlainTextOfAStoredDocument)
{
    // Same plain text as plainText gives for the read version 1 document.
    EXPECT_EQ(storedDocumentText(version1Document()), QStringLiteral("Titlehere\n\n"));
    EXPECT_TRUE(
        storedDocumentText(DocumentFormat::write(everything())).startsWith(QLatin1String("Boxed fancylow\none\n")));
    // The signature and version 2 with nothing after, and empty bytes, both give an empty string
    // rather than an error.
    EXPECT_EQ(storedDocumentText(QByteArray("RVDOC\r\n\x1a\x00\x02", 10)), QString());
    EXPECT_EQ(storedDocumentText(QByteArray()), QString());
}

TEST(DocumentFormatTest, FuzzFindingsAreRefusedOrReadQuickly)
{
    // Each once took the reader or the editor's layout far too long, or worse.
    const QDir corpus(QStringLiteral(TAMBRIX_DOCUMENT_CORPUS));
    const QStringList files = corpus.entryList(QDir::Files);
    // An empty folder fails, so a corpus that is not there cannot pass unnoticed.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        try {
            const RichDocument d = DocumentFormat::read(bytes);
            RVStyle table;
            QTextDocument document;
            DocumentFormat::insertMerged(d, document, table);
            // Setting a width and asking for the size forces the layout, the step that once took
            // too long.
            document.setTextWidth(600);
            document.size();
        } catch (const DocumentError& error) {
            // A refusal must still carry a message.
            EXPECT_FALSE(error.message().isEmpty()) << name.toStdString();
        }
    }
}

TEST(DocumentFormatTest, AStoredDocumentKeepsTheStylesItsTextUsesAndNoOthers)
{
    // An editor's table that grew beyond what a document keeps, of which the text uses three text styles.
    RichDocument d;
    // A fresh RVStyle already holds style 0, so the style at index n (n ≥ 1) gets colour n.
    for (Color colour = 1; colour <= Color(limits::kMaxStyles) + 100; ++colour) {
        FontInfo style;
        style.color = colour;
        d.styles.TextStyles.push_back(style);
    }
    ParaInfo centred;
    centred.Alignment = 2;
    d.styles.ParaStyles.push_back(ParaInfo());
    d.styles.ParaStyles.push_back(centred);
    DocumentParagraph paragraph;
    paragraph.paraNo = 2;
    // Style 65000 twice and style 3 once; each item's text is its old number, which equals the
    // colour its style must keep after renumbering.
    for (int no : {65000, 3, 65000}) {
        DocumentItem item;
        item.styleNo = no;
        item.text = QString::number(no);
        paragraph.items.push_back(item);
    }
    d.paragraphs.push_back(paragraph);

    const RichDocument back = DocumentFormat::read(DocumentFormat::write(d));
    ASSERT_EQ(back.styles.TextStyles.size(), 3u); // style 0 always
    // Paragraph style 0 and the centred one; the unused default pushed at 1 is dropped.
    ASSERT_EQ(back.styles.ParaStyles.size(), 2u);
    const DocumentParagraph& stored = back.paragraphs.at(0);
    // paraNo now refers to the renumbered centred style.
    EXPECT_EQ(back.styles.paraStyle(stored.paraNo).Alignment, 2);
    ASSERT_EQ(stored.items.size(), 3u);
    // Each item's new style number must lead to the colour its old number had.
    for (const DocumentItem& item : stored.items)
        EXPECT_EQ(back.styles.textStyle(item.styleNo).color, Color(item.text.toInt())) << item.text.toStdString();
}
