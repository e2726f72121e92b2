#include "platform/richtext/format/DocumentFormat.h"
#include "platform/richtext/format/DocumentText.h"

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

DocumentItem text(int styleNo, const char* text, const char* target = "")
{
    DocumentItem item;
    item.styleNo = styleNo;
    item.text = QString::fromUtf8(text);
    if (*target)
        item.target = QString::fromUtf8(target);
    return item;
}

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
    d.styles.TextStyles = {font("Normal", "Arial", 10, 0, kWindowText),
                           font("Loud", "Verdana", 14, fsBold | fsUnderline, 0x0000FF),
                           font("Unused", "Courier", 9, fsStrikeOut, 0x123456)};
    d.styles.TextStyles[1].BackColor = 0xFFFF00;
    d.styles.TextStyles[1].Jump = true;
    d.styles.TextStyles[2].Standard = false;
    ParaInfo centred;
    centred.StyleName = QStringLiteral("Centred");
    centred.Alignment = 2;
    centred.LeftIndent = 40;
    centred.Background = 0x00FF00;
    d.styles.ParaStyles.push_back(centred);
    d.properties = QStringList{QStringLiteral("Title=Notes"), QStringLiteral("Author=Ann")};
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(QColor(10, 20, 30));
    picture.setPixel(2, 1, qRgb(200, 100, 50));
    d.pictures.push_back(pictureDataOf(picture));
    DocumentParagraph first;
    first.paraNo = 1;
    first.items.push_back(text(0, "Plain and "));
    first.items.push_back(text(1, "a link", "https://example.org/a%20b"));
    first.items.push_back(pictureItem(0, 30, 20));
    DocumentParagraph empty;
    DocumentParagraph last;
    last.items.push_back(text(0, "Ünïcödé ✓"));
    d.paragraphs = {first, empty, last};
    return d;
}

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
    const RichDocument back = DocumentFormat::read(DocumentFormat::write(d));

    ASSERT_EQ(back.styles.TextStyles.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        expectSameFont(back.styles.TextStyles[i], d.styles.TextStyles[i]);
    ASSERT_EQ(back.styles.ParaStyles.size(), 2u);
    EXPECT_TRUE(back.styles.ParaStyles[1].isSameFormatting(d.styles.ParaStyles[1]));
    EXPECT_EQ(back.styles.ParaStyles[1].StyleName, QStringLiteral("Centred"));
    EXPECT_EQ(back.properties, d.properties);
    ASSERT_EQ(back.pictures.size(), 1u);
    EXPECT_EQ(back.pictures[0].image.size(), QSize(3, 2));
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
    table.TextStyles.push_back(font("Other", "Times", 12, fsItalic, 0));
    table.TextStyles.push_back(loud);
    QTextDocument document;
    DocumentFormat::insertMerged(sample(), document, table);

    // Normal and Loud found (0 and 2), Unused appended; the centred paragraph style appended.
    ASSERT_EQ(table.TextStyles.size(), 4u);
    EXPECT_TRUE(table.TextStyles[3].isSameFormatting(sample().styles.TextStyles[2]));
    EXPECT_FALSE(table.TextStyles[3].Standard);
    ASSERT_EQ(table.ParaStyles.size(), 2u);

    const RichDocument captured = DocumentFormat::capture(document, table, {});
    ASSERT_EQ(captured.paragraphs.size(), 3u);
    EXPECT_EQ(captured.paragraphs[0].paraNo, 1);
    ASSERT_EQ(captured.paragraphs[0].items.size(), 3u);
    EXPECT_EQ(captured.paragraphs[0].items[0].styleNo, 0);
    EXPECT_EQ(captured.paragraphs[0].items[1].styleNo, 2);
    EXPECT_EQ(captured.paragraphs[0].items[1].target, QStringLiteral("https://example.org/a%20b"));
    EXPECT_TRUE(captured.paragraphs[0].items[2].isPicture());
    ASSERT_EQ(captured.pictures.size(), 1u);
    EXPECT_EQ(QImage::fromData(captured.pictures[0].encoded).pixel(2, 1), qRgb(200, 100, 50));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Plain and a link\uFFFC\n\nÜnïcödé ✓"));
    // The table is stored whole, used or not.
    EXPECT_EQ(captured.styles.TextStyles.size(), 4u);
}

TEST(DocumentFormatTest, WhatTheEditorsCanMakeIsReadBack)
{
    // The bars enforce no range on sizes and the actions none on indents: such styles still read back.
    RichDocument d = sample();
    for (int size : {0, -3, 5000})
        d.styles.TextStyles.push_back(font("odd", "Arial", size, 0, 0));
    d.styles.ParaStyles[1].LeftIndent = 250000;
    const RichDocument back = DocumentFormat::read(DocumentFormat::write(d));
    EXPECT_EQ(back.styles.TextStyles[3].Size, 0);
    EXPECT_EQ(back.styles.TextStyles[5].Size, 5000);
    EXPECT_EQ(back.styles.ParaStyles[1].LeftIndent, 250000);
    // Shown within what a font can take.
    EXPECT_EQ(back.styles.charFormat(3).fontPointSize(), 1);
    EXPECT_EQ(back.styles.charFormat(4).fontPointSize(), 1);
}

TEST(DocumentFormatTest, EveryCutShortDocumentIsRefused)
{
    const QByteArray whole = DocumentFormat::write(sample());
    for (int length = 0; length < whole.size(); ++length)
        EXPECT_THROW(DocumentFormat::read(whole.left(length)), DocumentError) << length;
}

TEST(DocumentFormatTest, InconsistentDocumentsAreRefusedWithTheirReason)
{
    const QByteArray whole = DocumentFormat::write(sample());
    auto patched = [&](int offset, QByteArray bytes) {
        QByteArray b = whole;
        b.replace(offset, bytes.size(), bytes);
        return b;
    };
    RichDocument missingStyle = sample();
    missingStyle.paragraphs[2].items[0].styleNo = 3;
    RichDocument missingPicture = sample();
    missingPicture.paragraphs[0].items[2].pictureIndex = 1;
    RichDocument badAlignment = sample();
    badAlignment.styles.ParaStyles[1].Alignment = 9;

    const struct
    {
        const char* what;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"another format", QByteArray("{\\rtf1\\ansi plain}"), "not in a format"},
        {"a later version", patched(8, QByteArray("\x00\x03", 2)), "version 3"},
        {"an impossible style count", patched(10, QByteArray("\x7f\xff\xff\xff", 4)), "impossible"},
        {"a missing text style", DocumentFormat::write(missingStyle), "missing text style"},
        {"a missing picture", DocumentFormat::write(missingPicture), "picture item"},
        {"an alignment out of range", DocumentFormat::write(badAlignment), "paragraph style"},
    };
    for (const auto& c : cases)
        expectRefused(c.what, c.bytes, c.reason);
}

TEST(RVStyleTest, FindOrAddPrefersTheGivenStyleThenTheFirstEqualThenAppends)
{
    RVStyle table;
    FontInfo bold = table.TextStyles[0];
    bold.set(fsBold, true);
    bold.StyleName = QStringLiteral("First bold");
    table.TextStyles.push_back(bold);
    bold.StyleName = QStringLiteral("Second bold");
    table.TextStyles.push_back(bold);

    FontInfo w = table.TextStyles[2];
    w.StyleName = QStringLiteral("any name");
    w.Standard = false;
    EXPECT_EQ(table.findOrAddTextStyle(w, 2), 2); // the style asked about, name and flag not compared
    EXPECT_EQ(table.findOrAddTextStyle(w, 0), 1); // else the first equal from 0 upward
    w.Size = 11;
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
    s.writeRawData("RVDOC\r\n\x1a", 8);
    s << quint16(1) << quint32(2);
    s << QStringLiteral("Normal text") << QStringLiteral("Arial") << qint32(10) << quint8(0) << quint32(kWindowText)
      << quint32(kNoColor) << qint32(1) << false << true;
    s << QStringLiteral("Heading") << QStringLiteral("Arial") << qint32(14) << quint8(fsBold) << quint32(0x0000FF)
      << quint32(kNoColor) << qint32(1) << false << false;
    s << quint32(2) << QStringLiteral("Paragraph Style") << qint32(0) << qint32(0) << quint32(kNoColor) << true
      << QStringLiteral("Centered") << qint32(2) << qint32(40) << quint32(0xFFFF00) << true;
    s << quint32(1) << QStringLiteral("Author=Ann");
    QImage picture(5, 4, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    s << quint32(1) << png;
    s << quint32(2);
    s << qint32(1) << quint32(3) << quint8(0) << qint32(1) << QStringLiteral("Title") << QString() << quint8(1)
      << qint32(0) << qint32(10) << qint32(8) << quint8(0) << qint32(0) << QStringLiteral("here")
      << QStringLiteral("https://example.org");
    s << qint32(0) << quint32(0);
    return bytes;
}

DocumentParagraph paragraph(int paraNo, std::vector<DocumentItem> items, int listIndex = -1)
{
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
    std::vector<bool> taken(t.rows * t.columns);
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
    boxed.Border = {bsLeft | bsTop | bsBottom, 2, 0x800000, 3};
    boxed.NoWrap = true;
    boxed.Tabs = {38, 95};
    ParaInfo broken = left;
    broken.PageBreakBefore = true;
    broken.Alignment = 3;
    d.styles.ParaStyles = {left, boxed, broken};
    d.properties = QStringList{QStringLiteral("Title=All")};
    QImage blue(6, 4, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    d.pictures.push_back(pictureDataOf(blue));
    QImage green(3, 3, QImage::Format_RGB32);
    green.fill(Qt::green);
    d.pictures.push_back(pictureDataOf(green));
    d.lists = {ListInfo{lkDecimal, 0, 3}, ListInfo{lkSquare, 1, 1}};
    d.background = DocumentBackground{0xFFF8E0, 1, bpTiled};

    auto table = std::make_shared<DocumentTable>();
    table->rows = 3;
    table->columns = 3;
    table->info = TableInfo{-90, 2, 2, 0x336699, 0, 4, 0xF0F0F0};
    DocumentCell merged; // two columns wide, two rows high
    merged.rowSpan = 2;
    merged.columnSpan = 2;
    merged.info = CellInfo{bsLeft | bsRight, 3, 0xFF0000, 6, 0, cvMiddle, 0xFFFF00};
    merged.paragraphs = {paragraph(0, {text(0, "merged")}), paragraph(1, {text(1, "second")})};
    DocumentCell side;
    side.column = 2;
    side.info = CellInfo{bsAll, 1, 0x000000, 2, 80, cvBottom, kNoColor};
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
    side.paragraphs = {paragraph(0, {}), paragraph(0, {innerItem}), paragraph(0, {})};
    DocumentCell corner;
    corner.row = 2;
    corner.column = 2;
    corner.info.VAlign = cvTop;
    corner.paragraphs = {paragraph(0, {pictureItem(0, 12, 8, paMiddle)})};
    table->cells = {merged, side, corner};
    completeCells(*table);
    DocumentItem tableItem;
    tableItem.kind = ItemKind::Table;
    tableItem.table = table;

    DocumentItem line;
    line.kind = ItemKind::HLine;
    line.hline = HLineInfo{3, 0x00AA00};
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

} // namespace

TEST(DocumentFormatTest, VersionOneDocumentsStillLoad)
{
    keepAsSeed("version1.rvdoc", version1Document());
    const RichDocument d = DocumentFormat::read(version1Document());
    ASSERT_EQ(d.styles.TextStyles.size(), 2u);
    EXPECT_TRUE(d.styles.TextStyles[1].has(fsBold));
    EXPECT_EQ(d.styles.TextStyles[1].StyleEx, 0);
    EXPECT_EQ(d.styles.ParaStyles[1].LeftIndent, 40);
    EXPECT_EQ(d.styles.ParaStyles[1].LineSpacing, 100);
    EXPECT_EQ(d.properties, QStringList{QStringLiteral("Author=Ann")});
    EXPECT_TRUE(d.lists.empty());
    EXPECT_EQ(d.background.pictureIndex, -1);

    RVStyle table;
    QTextDocument document;
    DocumentFormat::insertMerged(d, document, table);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Title\uFFFChere\n"));
    EXPECT_EQ(document.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(pictureImage(document, QStringLiteral("rvpicture:0")).pixel(4, 3), qRgb(1, 2, 3));
    // Written again in the current version, it reads back the same.
    const RichDocument again =
        DocumentFormat::read(DocumentFormat::write(DocumentFormat::capture(document, table, d.properties)));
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
    ASSERT_EQ(table.TextStyles.size(), 3u);
    const RichDocument captured = DocumentFormat::capture(document, table, read.properties);
    EXPECT_EQ(DocumentFormat::write(captured).toHex(), stored.toHex());
    // And what the editor shows of it.
    QTextCursor cursor(&document);
    cursor.setPosition(document.find(QStringLiteral("merged")).position());
    QTextTable* shown = cursor.currentTable();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->cellAt(1, 1).row(), 0);
    EXPECT_EQ(shown->cellAt(0, 0).columnSpan(), 2);
    EXPECT_EQ(shown->format().width(), QTextLength(QTextLength::PercentageLength, 90));
    cursor.setPosition(document.find(QStringLiteral("nested")).position());
    EXPECT_NE(cursor.currentTable(), shown);
    EXPECT_EQ(cursor.currentTable()->parentFrame(), shown);
    const QTextBlock two = document.find(QStringLiteral("two")).block();
    ASSERT_NE(two.textList(), nullptr);
    EXPECT_EQ(two.textList()->count(), 2);
    EXPECT_EQ(two.textList()->format().style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(backgroundOf(document).Placement, bpTiled);
    EXPECT_EQ(DocumentFormat::plainText(read),
              QStringLiteral("Boxed fancylow\none\ntwo\nsub\n\nmerged\nsecond\n\n\nnested\n\n\n\n\n\nend\n"));
}

/// A JPEG of one colour.
QByteArray jpegOf(QSize size, int quality)
{
    QImage photo(size, QImage::Format_RGB32);
    photo.fill(qRgb(200, 120, 40));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPEG", quality);
    return jpeg;
}

TEST(DocumentFormatTest, PicturesKeepTheirOwnBytes)
{
    const QByteArray jpeg = jpegOf({64, 48}, 75);

    RichDocument d = everything();
    d.pictures[0] = readPictureData(jpeg);
    RVStyle table = d.styles;
    QTextDocument document;
    DocumentFormat::insertMerged(DocumentFormat::read(DocumentFormat::write(d)), document, table);
    const RichDocument captured = DocumentFormat::capture(document, table, {});
    keepAsSeed("jpeg.rvdoc", DocumentFormat::write(captured));
    EXPECT_EQ(captured.pictures[0].encoded, jpeg); // written unchanged, however often it is saved
    EXPECT_TRUE(DocumentFormat::write(captured).contains(jpeg));
}

TEST(DocumentFormatTest, DamagedOrHostileDocumentsAreRefused)
{
    auto with = [](const std::function<void(RichDocument&)>& change) {
        RichDocument d = everything();
        change(d);
        return DocumentFormat::write(d);
    };
    auto outer = [](RichDocument& d) -> DocumentTable& { return *d.paragraphs[5].items[0].table; };
    QByteArray deep;
    {
        RichDocument d = everything();
        std::vector<DocumentParagraph> body = {paragraph(0, {text(0, "core")})};
        for (int depth = 0; depth <= DocumentFormat::kMaxNesting; ++depth) {
            auto t = std::make_shared<DocumentTable>();
            DocumentCell cell;
            cell.paragraphs = body;
            t->cells = {cell};
            DocumentItem item;
            item.kind = ItemKind::Table;
            item.table = t;
            body = {paragraph(0, {item})};
        }
        d.paragraphs = body;
        deep = DocumentFormat::write(d);
    }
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
        {"a huge table", with([&](RichDocument& d) { outer(d).rows = 100000, outer(d).columns = 100000; }), "a table"},
        {"too many columns", with([&](RichDocument& d) { outer(d).columns = 65; }), "a table"},
        {"tables too large together", with([&](RichDocument& d) {
             auto& inner = *outer(d).cells[1].paragraphs[1].items[0].table;
             inner.rows = 256, inner.columns = 64, outer(d).rows = 256;
         }),
         "too large"},
        {"a table beside text", with([&](RichDocument& d) { d.paragraphs[5].items.push_back(text(0, "x")); }),
         "shares"},
        {"tables nested too deep", deep, "nested too deep"},
        {"a missing list", with([](RichDocument& d) { d.paragraphs[1].listIndex = 2; }), "a paragraph"},
        {"a missing background picture", with([](RichDocument& d) { d.background.pictureIndex = 2; }), "background"},
        {"an unknown list kind", with([](RichDocument& d) { d.lists[0].Kind = 8; }), "a list"},
        {"a style with an unknown effect", with([](RichDocument& d) { d.styles.TextStyles[1].StyleEx = 4; }),
         "a text style"},
        {"an impossible line spacing", with([](RichDocument& d) { d.styles.ParaStyles[1].LineSpacing = 0; }),
         "a paragraph style"},
        {"a picture that is none", with([](RichDocument& d) { d.pictures[1].encoded = "not a picture"; }), "picture"},
    };
    for (const auto& c : cases)
        expectRefused(c.what, c.bytes, c.reason);
    // Cut anywhere, the whole document is refused.
    const QByteArray whole = DocumentFormat::write(everything());
    for (int length = 0; length < whole.size(); length += 7)
        EXPECT_THROW(DocumentFormat::read(whole.left(length)), DocumentError) << length;
}

TEST(DocumentFormatTest, APictureBeyondTheLimitStoredEarlierIsReadScaledDown)
{
    // 7296 x 5472, about 40 megapixels, as a camera takes them.
    const QByteArray jpeg = jpegOf({7296, 5472}, 50);
    RichDocument d = everything();
    d.pictures[0] = PictureData{QImage(), jpeg, false};
    const RichDocument back = DocumentFormat::read(DocumentFormat::write(d));
    EXPECT_EQ(back.pictures[0].image.size(), QSize(6688, 5016));
    EXPECT_TRUE(back.pictures[0].scaled);
}

TEST(DocumentFormatTest, ThePlainTextOfAStoredDocument)
{
    EXPECT_EQ(storedDocumentText(version1Document()), QStringLiteral("Titlehere\n\n"));
    EXPECT_TRUE(
        storedDocumentText(DocumentFormat::write(everything())).startsWith(QLatin1String("Boxed fancylow\none\n")));
    EXPECT_EQ(storedDocumentText(QByteArray("RVDOC\r\n\x1a\x00\x02", 10)), QString());
    EXPECT_EQ(storedDocumentText(QByteArray()), QString());
}

TEST(DocumentFormatTest, FuzzFindingsAreRefusedOrReadQuickly)
{
    // Each once took the reader or the editor's layout far too long, or worse.
    const QDir corpus(QStringLiteral(TAMBRIX_DOCUMENT_CORPUS));
    const QStringList files = corpus.entryList(QDir::Files);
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
            document.setTextWidth(600);
            document.size();
        } catch (const DocumentError& error) {
            EXPECT_FALSE(error.message().isEmpty()) << name.toStdString();
        }
    }
}
