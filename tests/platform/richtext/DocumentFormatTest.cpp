#include "platform/richtext/format/DocumentFormat.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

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

/// A document using every kind of content the format keeps.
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
    d.pictures.push_back(picture);
    DocumentParagraph first;
    first.paraNo = 1;
    first.items.push_back({false, 0, QStringLiteral("Plain and "), QString(), -1, 0, 0});
    first.items.push_back({false, 1, QStringLiteral("a link"), QStringLiteral("https://example.org/a%20b"), -1, 0, 0});
    first.items.push_back({true, 0, QString(), QString(), 0, 30, 20});
    DocumentParagraph empty;
    DocumentParagraph last;
    last.items.push_back({false, 0, QStringLiteral("Ünïcödé ✓"), QString(), -1, 0, 0});
    d.paragraphs = {first, empty, last};
    return d;
}

void expectSameFont(const FontInfo& a, const FontInfo& b)
{
    EXPECT_TRUE(a.isSameFormatting(b));
    EXPECT_EQ(a.StyleName, b.StyleName);
    EXPECT_EQ(a.Standard, b.Standard);
}

} // namespace

TEST(DocumentFormatTest, WhatIsWrittenIsReadBackWhole)
{
    const RichDocument d = sample();
    const RichDocument back = DocumentFormat::read(DocumentFormat::write(d));

    ASSERT_EQ(back.styles.TextStyles.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        expectSameFont(back.styles.TextStyles[i], d.styles.TextStyles[i]);
    ASSERT_EQ(back.styles.ParaStyles.size(), 2u);
    EXPECT_TRUE(back.styles.ParaStyles[1].isSameFormatting(d.styles.ParaStyles[1]));
    EXPECT_EQ(back.styles.ParaStyles[1].StyleName, QStringLiteral("Centred"));
    EXPECT_EQ(back.properties, d.properties);
    ASSERT_EQ(back.pictures.size(), 1u);
    EXPECT_EQ(back.pictures[0].size(), QSize(3, 2));
    EXPECT_EQ(back.pictures[0].pixel(2, 1), qRgb(200, 100, 50));
    ASSERT_EQ(back.paragraphs.size(), 3u);
    EXPECT_EQ(back.paragraphs[0].paraNo, 1);
    ASSERT_EQ(back.paragraphs[0].items.size(), 3u);
    EXPECT_EQ(back.paragraphs[0].items[1].text, QStringLiteral("a link"));
    EXPECT_EQ(back.paragraphs[0].items[1].styleNo, 1);
    EXPECT_EQ(back.paragraphs[0].items[1].target, QStringLiteral("https://example.org/a%20b"));
    EXPECT_TRUE(back.paragraphs[0].items[2].isPicture);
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
    EXPECT_TRUE(captured.paragraphs[0].items[2].isPicture);
    ASSERT_EQ(captured.pictures.size(), 1u);
    EXPECT_EQ(captured.pictures[0].pixel(2, 1), qRgb(200, 100, 50));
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
        {"a later version", patched(8, QByteArray("\x00\x02", 2)), "version 2"},
        {"an impossible style count", patched(10, QByteArray("\x7f\xff\xff\xff", 4)), "impossible"},
        {"a missing text style", DocumentFormat::write(missingStyle), "missing text style"},
        {"a missing picture", DocumentFormat::write(missingPicture), "picture item"},
        {"an alignment out of range", DocumentFormat::write(badAlignment), "paragraph style"},
    };
    for (const auto& c : cases) {
        try {
            DocumentFormat::read(c.bytes);
            ADD_FAILURE() << c.what << " was read";
        } catch (const DocumentError& error) {
            EXPECT_TRUE(error.message().contains(QLatin1String(c.reason)))
                << c.what << ": " << error.message().toStdString();
        }
    }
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
