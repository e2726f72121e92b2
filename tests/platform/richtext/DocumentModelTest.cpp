/*
 * Checks that the style model's text, paragraph, table, cell, list, line and background records
 * survive a round trip through Qt text formats, and that pictures are fitted to a size limit.
 * Style cases change one thing on a copy of style 0. The test then expects the model to see the
 * change, to add the style to the table once only, and to read the same record back from the Qt
 * format it produced. Tables, lists, lines and backgrounds are built straight into a QTextDocument
 * and read back from the Qt objects that hold them.
 */
#include "platform/richtext/model/DocumentModel.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <gtest/gtest.h>

#include <functional>

using namespace richtext;

namespace {

// A named edit to a copy of the default text style; the name is streamed into each failing
// expectation so the report says which property broke.
struct FontCase
{
    const char* what;
    std::function<void(FontInfo&)> change;
};

// The paragraph counterpart of FontCase: a label and an edit applied to a copy of paragraph style
// 0.
struct ParaCase
{
    const char* what;
    std::function<void(ParaInfo&)> change;
};

// Each lambda moves at least one property away from the default, so the first expectation of the
// test, that the copy is no longer the same formatting, proves that this property takes part in
// the comparison.
const FontCase kFontCases[] = {
    {"overline", [](FontInfo& f) { f.set(fsOverline, true); }},
    {"all caps", [](FontInfo& f) { f.set(fsAllCaps, true); }},
    {"subscript", [](FontInfo& f) { f.Script = spSubscript; }},
    {"superscript", [](FontInfo& f) { f.Script = spSuperscript; }},
    {"letter spacing", [](FontInfo& f) { f.CharSpacing = 3; }},
    {"narrow spacing", [](FontInfo& f) { f.CharSpacing = -1; }},
    {"bold and back colour", [](FontInfo& f) { f.set(fsBold, true), f.BackColor = 0x00FFFF; }},
};

// The two border cases set four fields at once; the second also changes indents and spacing, so a
// border is checked alongside other properties and not only on its own.
const ParaCase kParaCases[] = {
    {"right indent", [](ParaInfo& p) { p.RightIndent = 30; }},
    {"first-line indent", [](ParaInfo& p) { p.FirstIndent = 25; }},
    {"hanging indent", [](ParaInfo& p) { p.LeftIndent = 40, p.FirstIndent = -20; }},
    {"space before", [](ParaInfo& p) { p.SpaceBefore = 12; }},
    {"space after", [](ParaInfo& p) { p.SpaceAfter = 8; }},
    {"line spacing", [](ParaInfo& p) { p.LineSpacing = 150; }},
    {"border",
     [](ParaInfo& p) {
         p.Border = {bsLeft | bsBottom, 2, 0xFF0000, 4};
     }},
    {"border and indents",
     [](ParaInfo& p) {
         p.Border = {bsAll, 3, 0x00FF00, 1}, p.LeftIndent = 20, p.SpaceBefore = 5;
     }},
    {"no wrap", [](ParaInfo& p) { p.NoWrap = true; }},
    {"page break before", [](ParaInfo& p) { p.PageBreakBefore = true; }},
    {"tab stops", [](ParaInfo& p) { p.Tabs = {48, 120}; }},
};

} // namespace

// A fresh RVStyle per case matters: the new style can only land at index 1, right after the
// default 0, if nothing was added before it.
TEST(DocumentModelTest, EveryTextStylePropertyIsComparedAndShownAndReadBackFromQt)
{
    for (const FontCase& c : kFontCases) {
        RVStyle table;
        FontInfo w = table.TextStyles[0];
        c.change(w);
        EXPECT_FALSE(w.isSameFormatting(table.TextStyles[0])) << c.what;
        // A new combination is appended once, then found.
        EXPECT_EQ(table.findOrAddTextStyle(w, 0), 1) << c.what;
        EXPECT_EQ(table.findOrAddTextStyle(w, 0), 1) << c.what;
        // What the editor shows tells the same style back (text pasted from another editor of ours).
        QTextDocument document;
        QTextCursor cursor(&document);
        cursor.insertText(QStringLiteral("x"), toCharFormat(w));
        // Moving left over the inserted "x" while keeping the anchor selects it, so charFormat
        // gives that character's format rather than whatever the cursor would use for its next
        // insertion.
        cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor);
        EXPECT_TRUE(fontInfoOf(cursor.charFormat()).isSameFormatting(w)) << c.what;
    }
}

// Mirrors the text style test for paragraphs, applying the block format of the newly added style 1
// to the document's only block.
TEST(DocumentModelTest, EveryParagraphStylePropertyIsComparedAndShownAndReadBackFromQt)
{
    for (const ParaCase& c : kParaCases) {
        RVStyle table;
        ParaInfo w = table.ParaStyles[0];
        c.change(w);
        EXPECT_FALSE(w.isSameFormatting(table.ParaStyles[0])) << c.what;
        EXPECT_EQ(table.findOrAddParaStyle(w, 0), 1) << c.what;
        EXPECT_EQ(table.findOrAddParaStyle(w, 0), 1) << c.what;
        QTextDocument document;
        QTextCursor cursor(&document);
        cursor.setBlockFormat(table.blockFormat(1));
        EXPECT_TRUE(paraInfoOf(cursor.blockFormat()).isSameFormatting(w)) << c.what;
        // Besides the properties, the block format has to carry the style number itself under
        // kParaStyleProperty, here 1.
        EXPECT_EQ(cursor.blockFormat().intProperty(kParaStyleProperty), 1) << c.what;
    }
}

TEST(DocumentModelTest, TablesListsLinesAndBackgroundLiveInTheQtDocument)
{
    QTextDocument document;
    // Done before anything is inserted, so that the line inserted below can be handled by this
    // document.
    registerDocumentObjects(&document);
    QTextCursor cursor(&document);

    TableInfo t;
    t.Width = -80;
    t.Alignment = 2;
    t.BorderWidth = 2;
    t.BorderColor = 0x112233;
    t.CellPadding = 5;
    t.Background = 0xEEEEEE;
    QTextTable* table = cursor.insertTable(2, 3, toTableFormat(t));
    CellInfo c;
    c.BorderSides = bsLeft | bsTop;
    c.BorderWidth = 3;
    c.BorderColor = 0xFF0000;
    c.Padding = 7;
    c.Width = 120;
    c.VAlign = cvBottom;
    c.Background = 0x00FF00;
    // The cell format goes on row 1, column 2, which is left outside the merge below, so its
    // read-back is not disturbed by it.
    table->cellAt(1, 2).setFormat(toCellFormat(c));
    // The cell Width of 120 is expected to come back as a fixed column-width constraint of 120 on
    // column 2 of the table format.
    applyColumnWidths(table);
    // Merging rows 0 and 1 of column 0 happens after formatting, so cellAt(1, 0) reaches the
    // merged cell and reports a row span of 2.
    table->mergeCells(0, 0, 2, 1);

    EXPECT_EQ(tableInfoOf(table->format()), t);
    // cellInfoOf is given the table record too, so the cell is read relative to its table.
    EXPECT_EQ(cellInfoOf(table->cellAt(1, 2).format().toTableCellFormat(), t), c);
    EXPECT_EQ(table->format().columnWidthConstraints().at(2), QTextLength(QTextLength::FixedLength, 120));
    EXPECT_EQ(table->cellAt(1, 0).rowSpan(), 2);

    cursor.movePosition(QTextCursor::End);
    const ListInfo numbered{lkUpperRoman, 2, 5};
    QTextList* list = cursor.insertList(toListFormat(numbered));
    EXPECT_EQ(listInfoOf(list->format()), numbered);

    const HLineInfo line{4, 0x0000FF};
    insertHLine(cursor, line);
    // The line block sits just before the last block, so insertHLine is expected to leave a block
    // after the line.
    const QTextBlock lineBlock = document.lastBlock().previous();
    const auto found = hlineInfoOf(lineBlock.begin().fragment().charFormat());
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, line);
    // The first block holds no line, so its format must not be taken for one.
    EXPECT_FALSE(hlineInfoOf(document.begin().charFormat()).has_value());
    // Laid out as wide as the text, and as high as the line with a gap around it.
    document.setTextWidth(500);
    const QSizeF size = document.documentLayout()->blockBoundingRect(lineBlock).size();
    EXPECT_GT(size.width(), 400);
    EXPECT_GE(size.height(), 4);

    const BackgroundInfo background{0xFFFFE0, addPicture(document, pictureDataOf(QImage(4, 4, QImage::Format_RGB32))),
                                    bpTiled};
    setBackground(document, background);
    EXPECT_EQ(backgroundOf(document), background);
    // An empty BackgroundInfo clears the background, and reading it back gives the default record.
    setBackground(document, {});
    EXPECT_EQ(backgroundOf(document), BackgroundInfo());
}

// The cases imply an area limit of 8192×4096 pixels, 33554432, and a side limit of 32768.
// 7296×5472 is over the area limit and fits as 6688×5016, keeping the 4:3 shape; 40000×10 is cut
// by the side limit to 32768×8.
TEST(DocumentModelTest, PicturesBeyondTheLimitAreFittedWithTheirShape)
{
    const struct
    {
        QSize size;
        QSize fitted;
    } cases[] = {
        {{8192, 4096}, {8192, 4096}}, // exactly the limit
        {{7296, 5472}, {6688, 5016}}, // a 40 megapixel camera picture
        {{6000, 6000}, {5792, 5792}},
        {{40000, 10}, {32768, 8}}, // a side beyond the limit
        {{1, 1}, {1, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fittedPictureSize(c.size), c.fitted) << c.size.width() << "x" << c.size.height();
        EXPECT_TRUE(pictureFits(c.fitted));
        // A size counts as fitting exactly when fitting leaves it as it is.
        EXPECT_EQ(pictureFits(c.size), c.size == c.fitted);
    }
}

TEST(DocumentModelTest, ALineInACellIsLaidOutBeforeItsTableEverWas)
{
    // As a stored document is built: the table and the line in its cell first, laid out once at the end (the line
    // asked the table for its laid-out width then, which it did not have yet).
    QTextDocument document;
    registerDocumentObjects(&document);
    document.setTextWidth(600);
    QTextCursor cursor(&document);
    // The edit block holds off layout, so the nested tables and the line are first laid out at
    // endEditBlock, as the comment above describes.
    cursor.beginEditBlock();
    TableInfo t;
    t.Width = -50;
    t.CellPadding = 3;
    QTextTable* outer = cursor.insertTable(1, 2, toTableFormat(t));
    QTextCursor inCell = outer->cellAt(0, 1).firstCursorPosition();
    // A table nested in the second cell of the outer one, so the line sits two tables deep.
    QTextTable* inner = inCell.insertTable(1, 1, toTableFormat(TableInfo()));
    QTextCursor deepest = inner->cellAt(0, 0).firstCursorPosition();
    insertHLine(deepest, HLineInfo{2, 0x000000});
    cursor.endEditBlock();

    const QTextBlock line = document.findBlock(inner->cellAt(0, 0).firstPosition());
    ASSERT_TRUE(hlineInfoOf(line.begin().fragment().charFormat()).has_value());
    // As wide as its cell's share of the tables around it: half of the text's width, half of that, less paddings.
    const qreal width = document.documentLayout()->blockBoundingRect(line).width();
    // 600 wide text, an outer table of half that (300) and two columns give about 150, less
    // paddings, hence the window of 100 to 160.
    EXPECT_GT(width, 100);
    EXPECT_LT(width, 160);
}
