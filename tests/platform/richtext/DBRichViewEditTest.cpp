/*
 * Tests DBRichViewEdit: style conversions driven by its OnStyleConversion and
 * OnParaStyleConversion callbacks, saving and loading with style tables merged, pasting HTML,
 * pictures, long runs, painting, loading only when shown, and how Enter treats paragraph styles,
 * page breaks and lists. Each test gets an EditorTest editor over its own RVStyle table, holding
 * "aaBBcc" with a bold style 1 in the middle and an empty undo stack. The tests read results back
 * either through styleNumbers, which captures the document into paragraphs of styled items, or by
 * saving and reading the stored document, so they check what the writer sees as well as what Qt
 * shows.
 */
#include "platform/richtext/editor/DBRichViewEdit.h"
#include "platform/richtext/format/DocumentFormat.h"

#include "platform/ui/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "support/TestPictures.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTextTable>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QPainter>
#include <QPixmap>
#include <QTextFragment>
#include <QTest>
#include <QTextList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace richtext;

namespace {

/// The text style numbers of the characters of the document's first block.
std::vector<int> styleNumbers(const DBRichViewEdit& editor)
{
    std::vector<int> result;
    // Capture turns the Qt document into paragraphs of items, each item carrying one text style
    // number; the loop pushes that number once per UTF-16 unit of the item's text, for every
    // captured paragraph, with nothing for paragraph breaks. For "aaBBcc" this gives {0, 0, 1, 1,
    // 0, 0}.
    const RichDocument captured = DocumentFormat::capture(*editor.document(), *editor.rvStyle(), {});
    for (const DocumentParagraph& p : captured.paragraphs)
        for (const DocumentItem& item : p.items)
            for (int i = 0; i < item.text.size(); ++i)
                result.push_back(item.styleNo);
    return result;
}

// Fixture: a table whose text style 1 is a bold copy of style 0, and an editor over it holding
// "aaBBcc", whose characters 2 and 3 are in style 1.
class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The default table holds one text style (the damaged-document test expects two after this
        // push), so the bold copy gets number 1.
        FontInfo bold = table.TextStyles[0];
        bold.set(fsBold, true);
        table.TextStyles.push_back(bold); // style 1
        // The table is set before any text goes in, so the numbers in charFormat(0) and
        // charFormat(1) are numbers of this table.
        editor.setRVStyle(&table);
        // "aaBBcc": two characters of style 1 in the middle.
        QTextCursor c = editor.textCursor();
        c.insertText(QStringLiteral("aa"), table.charFormat(0));
        c.insertText(QStringLiteral("BB"), table.charFormat(1));
        c.insertText(QStringLiteral("cc"), table.charFormat(0));
        // The set-up insertions are made impossible to undo, so tests that check isUndoAvailable
        // see only their own steps.
        editor.document()->clearUndoRedoStacks();
    }

    // The anchor goes to from and the position to to; equal values leave a bare caret with no
    // selection.
    void select(int from, int to)
    {
        QTextCursor c = editor.textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        editor.setTextCursor(c);
    }

    RVStyle table;
    DBRichViewEdit editor;
};

} // namespace

TEST_F(EditorTest, AConversionAsksOncePerStyleOfTheSelectionAndIsOneEditingStep)
{
    std::vector<int> asked;
    // Callback for code 42: style 0 becomes 5 and style 1 becomes 6. The table is grown to seven
    // styles below so that 5 and 6 exist.
    editor.OnStyleConversion = [&](DBRichViewEdit*, int styleNo, int code, bool toText, int& result) {
        EXPECT_EQ(code, 42);
        EXPECT_TRUE(toText);
        asked.push_back(styleNo);
        result = styleNo == 0 ? 5 : 6;
    };
    table.TextStyles.resize(7, table.TextStyles[0]);
    // Positions 1 to 5 cover "aBBc", in styles 0, 1, 1 and 0. Each distinct style is asked about
    // once, in order of first appearance, giving {0, 1}; the characters then read {0, 5, 6, 6, 5,
    // 0}, and a single undo restores them all.
    select(1, 5); // "aBBc"
    editor.ApplyStyleConversion(42);

    EXPECT_EQ(asked, (std::vector<int>{0, 1}));
    EXPECT_EQ(styleNumbers(editor), (std::vector<int>{0, 5, 6, 6, 5, 0}));
    editor.undo();
    EXPECT_EQ(styleNumbers(editor), (std::vector<int>{0, 0, 1, 1, 0, 0}));
}

TEST_F(EditorTest, WithoutSelectionOnlyTheCaretStyleChanges)
{
    // A caret between the two bold characters: no selection, and the caret style is 1.
    select(3, 3);
    ASSERT_EQ(editor.currentTextStyleNo(), 1);
    QSignalSpy styleChanges(&editor, &DBRichViewEdit::curTextStyleChanged);
    editor.OnStyleConversion = [](DBRichViewEdit*, int, int, bool, int& result) { result = 0; };
    editor.ApplyStyleConversion(1);

    EXPECT_EQ(editor.currentTextStyleNo(), 0);
    EXPECT_GE(styleChanges.count(), 1);
    // The document itself is unchanged. Typing "x" next takes the caret's new style 0, so style 0
    // appears between the two 1s: {0, 0, 1, 0, 1, 0, 0}.
    EXPECT_EQ(styleNumbers(editor), (std::vector<int>{0, 0, 1, 1, 0, 0}));
    editor.insertPlainText(QStringLiteral("x"));
    EXPECT_EQ(styleNumbers(editor), (std::vector<int>{0, 0, 1, 0, 1, 0, 0}));
}

TEST_F(EditorTest, AParagraphConversionCoversEverySelectedParagraph)
{
    QTextCursor c = editor.textCursor();
    c.movePosition(QTextCursor::End);
    c.insertBlock(table.blockFormat(0));
    c.insertText(QStringLiteral("second"));
    c.insertBlock(table.blockFormat(0));
    c.insertText(QStringLiteral("third"));
    // Positions 0 to 5 are "aaBBcc", 6 is the paragraph break and "second" starts at 7. Selecting
    // 2 to 9 therefore touches two paragraphs, both in style 0, so the callback is asked only
    // once.
    select(2, 9); // from the first paragraph into the second
    int calls = 0;
    editor.OnParaStyleConversion = [&](DBRichViewEdit*, int styleNo, int, bool toText, int& result) {
        EXPECT_FALSE(toText);
        ++calls;
        ParaInfo w = table.paraStyle(styleNo);
        w.Alignment = 2;
        // The centred copy of style 0 is found or added. The checks below show it becomes number 1
        // and that Alignment 2 is drawn as AlignHCenter; the third paragraph, outside the
        // selection, keeps style 0.
        result = table.findOrAddParaStyle(w, styleNo);
    };
    editor.ApplyParaStyleConversion(1);

    EXPECT_EQ(calls, 1);
    const RichDocument captured = DocumentFormat::capture(*editor.document(), table, {});
    EXPECT_EQ(captured.paragraphs[0].paraNo, 1);
    EXPECT_EQ(captured.paragraphs[1].paraNo, 1);
    EXPECT_EQ(captured.paragraphs[2].paraNo, 0);
    EXPECT_EQ(editor.document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST_F(EditorTest, ADamagedDocumentLeavesTheEditorAndItsTableAsTheyWere)
{
    QByteArray stored = editor.saveDocument();
    // Dropping the last three bytes makes the stored document unreadable. loadDocument must throw
    // before anything is changed: the text stays, and no style is merged into the table.
    stored.chop(3);
    EXPECT_THROW(editor.loadDocument(stored), DocumentError);
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("aaBBcc"));
    EXPECT_EQ(table.TextStyles.size(), 2u);
}

TEST_F(EditorTest, ADocumentLoadedIntoAnotherEditorMergesIntoItsTable)
{
    editor.DocProperties = QStringList{QStringLiteral("Kept=yes")};
    const QByteArray stored = editor.saveDocument();
    // The other table already holds an italic style at number 1. Loading must map the stored plain
    // style onto 0 and append bold as number 2, so the characters read {0, 0, 2, 2, 0, 0}.
    RVStyle other;
    FontInfo italic = other.TextStyles[0];
    italic.set(fsItalic, true);
    other.TextStyles.push_back(italic);
    DBRichViewEdit second;
    second.setRVStyle(&other);
    second.loadDocument(stored);

    EXPECT_EQ(second.toPlainText(), QStringLiteral("aaBBcc"));
    ASSERT_EQ(other.TextStyles.size(), 3u); // bold appended after the italic it already had
    EXPECT_EQ(styleNumbers(second), (std::vector<int>{0, 0, 2, 2, 0, 0}));
    EXPECT_EQ(second.DocProperties, QStringList{QStringLiteral("Kept=yes")});
}

TEST_F(EditorTest, PastedFormattedTextGetsStylesOfTheTable)
{
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<b>x</b>y"));
    // Qt's clipboard takes ownership of the mime data. The caret at 6 is the end of "aaBBcc", so
    // the pasted "x" and "y" are characters 6 and 7.
    QApplication::clipboard()->setMimeData(data);
    select(6, 6);
    editor.paste();
    const std::vector<int> numbers = styleNumbers(editor);
    ASSERT_EQ(numbers.size(), 8u);
    EXPECT_TRUE(table.textStyle(numbers[6]).has(fsBold));
    EXPECT_FALSE(table.textStyle(numbers[7]).has(fsBold));
}

TEST_F(EditorTest, APastedTableIsOneStepAndSurvivesSaveAndReload)
{
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<p><b>Head</b></p><table border=\"1\"><tr><td>a</td><td>b</td></tr>"
                                 "<tr><td>c</td><td><i>d</i></td></tr></table><hr><p>after</p>"));
    QApplication::clipboard()->setMimeData(data);
    select(6, 6);
    // The paste holds a bold paragraph, a 2 x 2 table with an italic cell, an hr and a paragraph;
    // undo must remove all of it in one step, and redo must restore the same text.
    editor.paste();
    // One step: undone whole, no plain-looking leftovers of style 0.
    const QString pastedText = editor.toPlainText();
    editor.undo();
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("aaBBcc"));
    EXPECT_FALSE(editor.document()->isUndoAvailable());
    editor.redo();
    EXPECT_EQ(editor.toPlainText(), pastedText);

    // The reload goes into an editor over an empty table of its own, so every style has to come
    // from the stored document.
    DBRichViewEdit second;
    RVStyle other;
    second.setRVStyle(&other);
    second.loadDocument(editor.saveDocument());
    QTextCursor cursor(second.document());
    // find selects the whole word "d", and position() is the end of that selection, inside the
    // last cell; charFormat there is the format of the character before it, "d", which must be
    // italic.
    cursor.setPosition(second.document()->find(QStringLiteral("d"), 0, QTextDocument::FindWholeWords).position());
    QTextTable* table = cursor.currentTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);
    const char* texts[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) {
        // Cells are read row by row: for i = 3, row 3 / 2 = 1 and column 3 % 2 = 1 give "d".
        const QTextTableCell cell = table->cellAt(i / 2, i % 2);
        QTextCursor inCell = cell.firstCursorPosition();
        inCell.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        EXPECT_EQ(inCell.selectedText(), QLatin1String(texts[i]));
    }
    EXPECT_TRUE(other.textStyle(cursor.charFormat().intProperty(kTextStyleProperty)).has(fsItalic));
    EXPECT_EQ(table->format().border(), 1);
    // The line came in as a line of ours; what is shown is what was stored.
    const RichDocument reloaded = DocumentFormat::capture(*second.document(), other, {});
    // this->table is the fixture's style table; inside this test, table names the pasted
    // QTextTable.
    const RichDocument pasted = DocumentFormat::capture(*editor.document(), this->table, {});
    EXPECT_EQ(DocumentFormat::plainText(reloaded), DocumentFormat::plainText(pasted));
    bool line = false;
    for (const DocumentParagraph& p : reloaded.paragraphs)
        for (const DocumentItem& item : p.items)
            line = line || item.kind == ItemKind::HLine;
    EXPECT_TRUE(line);
}

TEST_F(EditorTest, AConversionThatChangesNothingLeavesNothingToUndo)
{
    // The size box asks again when it is left after Enter: the second time finds the same style.
    int calls = 0;
    // Each call asks for size 12. On the first Apply the two selected styles gain new size-12
    // numbers; on the later Applies the same numbers are found again, so nothing changes. Three
    // Applies over two styles give six calls.
    editor.OnStyleConversion = [&](DBRichViewEdit*, int styleNo, int, bool, int& result) {
        ++calls;
        FontInfo w = table.textStyle(styleNo);
        w.Size = 12;
        result = table.findOrAddTextStyle(w, styleNo);
    };
    select(1, 5);
    for (int i = 0; i < 3; ++i)
        editor.ApplyStyleConversion(6);
    EXPECT_EQ(calls, 6);
    // A paragraph conversion that returns the style it was given changes nothing either. So one
    // undo brings back the original numbers, and after it no step is left.
    editor.OnParaStyleConversion = [](DBRichViewEdit*, int styleNo, int, bool, int& result) { result = styleNo; };
    editor.ApplyParaStyleConversion(1);
    editor.undo();
    EXPECT_EQ(styleNumbers(editor), (std::vector<int>{0, 0, 1, 1, 0, 0}));
    EXPECT_FALSE(editor.document()->isUndoAvailable());
}

TEST_F(EditorTest, APictureFileKeepsItsBytesAndOneBeyondTheLimitIsScaledDownWithAMessage)
{
    // ScriptedDialogs collects the messages the editor shows, so the test can count them instead
    // of showing them.
    ui::ScriptedDialogs dialogs;
    ui::ScopedDialogs scoped(&dialogs);
    QTemporaryDir folder;
    auto jpegFile = [&](const char* name, QSize size) {
        QImage photo(size, QImage::Format_RGB32);
        photo.fill(qRgb(30, 160, 90));
        const QString path = folder.filePath(QLatin1String(name));
        EXPECT_TRUE(photo.save(path, "JPEG", 60));
        return path;
    };
    const QString small = jpegFile("small.jpg", {40, 30});
    // 7296 x 5472 is 39,923,712 pixels. The message and the stored picture below both give 6688 x
    // 5016, which keeps the same 4:3 ratio.
    const QString huge = jpegFile("huge.jpg", {7296, 5472}); // 40 megapixels

    select(6, 6);
    ASSERT_TRUE(editor.insertPictureFile(small));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    ASSERT_TRUE(editor.insertPictureFile(huge));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains(QLatin1String("scaled down to 6688 x 5016")));
    // A file that does not exist is refused with false; it is not inserted.
    EXPECT_FALSE(editor.insertPictureFile(folder.filePath(QStringLiteral("missing.jpg"))));

    const QByteArray stored = editor.saveDocument();
    DBRichViewEdit second;
    // Pictures are stored in the order they were inserted. The small file's bytes come back
    // unchanged, while the scaled one is stored in its new size.
    second.loadDocument(stored);
    const RichDocument back = DocumentFormat::capture(*second.document(), *second.rvStyle(), {});
    ASSERT_EQ(back.pictures.size(), 2u);
    QFile file(small);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.pictures[0].encoded, file.readAll());
    QBuffer scaled;
    scaled.setData(back.pictures[1].encoded);
    scaled.open(QIODevice::ReadOnly);
    EXPECT_EQ(QImageReader(&scaled).size(), QSize(6688, 5016));
}

TEST_F(EditorTest, APictureIsKeptDecodedAsQtDrawsItAndItsBytesApart)
{
    // Qt draws a picture from the resource under its name, turning it into a pixmap at every layout and paint (a
    // caret's blink): kept there are the decoded pixels, in a form a pixmap takes as it is, and the bytes the
    // picture came in are kept apart for the writer.
    auto encoded = [](const QImage& image, const char* format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    };
    QImage grey(40, 30, QImage::Format_Grayscale8);
    grey.fill(90);
    QImage translucent(40, 30, QImage::Format_ARGB32);
    translucent.fill(qRgba(200, 30, 30, 100));
    // A JPEG, a grey JPEG and a translucent PNG, so the kept pixels cover several source formats.
    // Each must still come back as its original bytes.
    const QByteArray files[] = {testsupport::jpegOf({40, 30}), encoded(grey, "JPEG"), encoded(translucent, "PNG")};
    QTemporaryDir folder;
    select(6, 6);
    for (const QByteArray& file : files)
        ASSERT_TRUE(editor.insertPictureFile(testsupport::writeFile(folder, QStringLiteral("picture"), file)));
    DBRichViewEdit reloaded;
    reloaded.loadDocument(editor.saveDocument());

    // Both the editor that inserted the pictures and one that read them from the stored document
    // must keep the same two forms of each picture.
    for (const DBRichViewEdit* shown : {&editor, &reloaded}) {
        QStringList names;
        for (QTextBlock block = shown->document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat())
                    names << it.fragment().charFormat().toImageFormat().name();
        ASSERT_EQ(names.size(), 3);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const QVariant kept = shown->document()->resource(QTextDocument::ImageResource, QUrl(names[i]));
            ASSERT_EQ(kept.typeId(), QMetaType::QImage);
            const QImage image = kept.value<QImage>();
            EXPECT_EQ(image.size(), QSize(40, 30));
            // The QImage-to-QPixmap conversion shares the image's pixel buffer, so the pointers
            // match; a pixel format that needed converting would give different bits.
            EXPECT_EQ(qvariant_cast<QPixmap>(kept).toImage().constBits(), image.constBits()); // drawn without a copy
            EXPECT_EQ(encodedPicture(*shown->document(), names[i]), files[i]);
        }
    }
}

TEST_F(EditorTest, ARunOfAMegabyteWithoutSpacesLoadsAndWraps)
{
    RichDocument d;
    DocumentParagraph p;
    DocumentItem run;
    // 1 << 20 is 1,048,576 characters with no space, in one item of one paragraph.
    run.text = QString(1 << 20, QLatin1Char('x'));
    p.items.push_back(run);
    d.paragraphs.push_back(p);
    editor.resize(600, 400);
    editor.loadDocument(DocumentFormat::write(d));
    // Loading picks the wrap mode from the content: a run this long wraps anywhere, and once laid
    // out at a width of 600 it makes more than 100 lines.
    EXPECT_EQ(editor.wordWrapMode(), QTextOption::WrapAnywhere);
    const QTextBlock block = editor.document()->firstBlock();
    editor.show();
    QApplication::processEvents();
    EXPECT_GT(block.layout()->lineCount(), 100);

    d.paragraphs[0].items[0].text = QStringLiteral("short words again");
    editor.loadDocument(DocumentFormat::write(d));
    // A later load of short words sets word-boundary wrapping again, so the mode is chosen again
    // on every load.
    EXPECT_EQ(editor.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

TEST_F(EditorTest, LinesBordersAndTheBackgroundArePainted)
{
    ParaInfo boxed = table.ParaStyles[0];
    boxed.Border = {bsAll, 2, 0xFF0000, 4};
    table.ParaStyles.push_back(boxed);
    QTextCursor c = editor.textCursor();
    c.movePosition(QTextCursor::End);
    c.insertBlock(table.blockFormat(1));
    c.insertText(QStringLiteral("boxed"), table.charFormat(0));
    c.insertBlock(table.blockFormat(0));
    insertHLine(c, HLineInfo{3, 0x0000FF});
    setBackground(*editor.document(), BackgroundInfo{0x00FF00, QString(), bpCentered});
    editor.resize(400, 300);
    editor.show();
    // The caret sits by the line, so the line is laid out while its size is being asked for.
    editor.setTextCursor(c); // the caret by the line: laid out while the line's size is asked

    const QImage shot = editor.viewport()->grab().toImage();
    int red = 0, blue = 0, green = 0;
    // Only pixels that exactly match the border, line and background colours are counted. The
    // limits are lower bounds, because the viewport is smaller than 400 x 300 and the text covers
    // part of the background.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            red += p == qRgb(255, 0, 0);
            blue += p == qRgb(0, 0, 255);
            green += p == qRgb(0, 255, 0);
        }
    EXPECT_GT(red, 40);          // the border around "boxed"
    EXPECT_GT(blue, 3 * 300);    // a line 3 pixels high across the text
    EXPECT_GT(green, 300 * 200); // the background
}

TEST_F(EditorTest, AHiddenEditorReadsARowsDocumentOnlyWhenShown)
{
    const QByteArray stored = editor.saveDocument();
    DBRichViewEdit hidden;
    // In this mode displayDocument only keeps the bytes. The text stays empty and saveDocument
    // returns those same bytes until the editor is shown.
    hidden.setLoadWhenShown(true);
    hidden.displayDocument(stored);
    EXPECT_TRUE(hidden.toPlainText().isEmpty());
    EXPECT_EQ(hidden.saveDocument(), stored); // meanwhile the row's document is still the stored one
    hidden.show();
    EXPECT_EQ(hidden.toPlainText(), QStringLiteral("aaBBcc"));

    // A damaged document read late is still kept, read-only.
    DBRichViewEdit late;
    late.setLoadWhenShown(true);
    // A damaged document read on show throws nothing. The editor turns read-only and reports the
    // problem through documentError.
    late.displayDocument(stored.left(stored.size() - 3));
    late.show();
    EXPECT_TRUE(late.isReadOnly());
    EXPECT_FALSE(late.documentError().isEmpty());
}

TEST_F(EditorTest, EnterStartsANewParagraphInTheCurrentStyleNumbers)
{
    // Paragraph style 1 centred; text style 1 is bold.
    ParaInfo centred = table.ParaStyles[0];
    centred.Alignment = 2;
    table.ParaStyles.push_back(centred);
    editor.Clear();
    // Both mappings ignore the style they are given and return 1, so the empty editor types
    // centred and bold.
    editor.applyParaStyleMapping([](int) { return 1; });
    editor.applyTextStyleMapping([](int) { return 1; });
    QTest::keyClicks(&editor, QStringLiteral("Title"));
    QTest::keyClick(&editor, Qt::Key_Return);
    QTest::keyClick(&editor, Qt::Key_Return);
    QTest::keyClick(&editor, Qt::Key_Enter);
    // Title, Return, Return, keypad Enter and Text make four paragraphs: "Title", two empty ones
    // and "Text". Every one must keep centred, and only the first and fourth have an item to check
    // for bold.
    QTest::keyClicks(&editor, QStringLiteral("Text"));

    const RichDocument stored = DocumentFormat::read(editor.saveDocument());
    ASSERT_EQ(stored.paragraphs.size(), 4u);
    for (const DocumentParagraph& p : stored.paragraphs)
        EXPECT_TRUE(stored.styles.paraStyle(p.paraNo).isSameFormatting(centred));
    for (size_t i : {size_t(0), size_t(3)}) {
        ASSERT_EQ(stored.paragraphs[i].items.size(), 1u);
        EXPECT_TRUE(
            stored.styles.textStyle(stored.paragraphs[i].items[0].styleNo).isSameFormatting(table.TextStyles[1]));
    }
    EXPECT_EQ(stored.paragraphs[3].items[0].text, QStringLiteral("Text"));
    // Shift+Enter still breaks the line within the paragraph.
    QTest::keyClick(&editor, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(editor.document()->blockCount(), 4);
}

TEST_F(EditorTest, APageBreakStaysWithTheParagraphItWasSetOn)
{
    // Paragraph style 1 starts a page.
    ParaInfo breaking = table.ParaStyles[0];
    breaking.PageBreakBefore = true;
    table.ParaStyles.push_back(breaking);
    // One character per stored paragraph: B where its style has PageBreakBefore, - where it does
    // not.
    auto breaksOf = [this] {
        std::string result;
        const RichDocument stored = DocumentFormat::read(editor.saveDocument());
        for (const DocumentParagraph& p : stored.paragraphs)
            result += stored.styles.paraStyle(p.paraNo).PageBreakBefore ? 'B' : '-';
        return result;
    };
    editor.Clear();
    QTest::keyClicks(&editor, QStringLiteral("Cover"));
    QTest::keyClick(&editor, Qt::Key_Return);
    // The break set on the new empty paragraph, then Enter and four short lines.
    editor.applyParaStyleMapping([](int) { return 1; });
    QTest::keyClick(&editor, Qt::Key_Return);
    for (const char* line : {"one", "two", "three", "four"}) {
        QTest::keyClicks(&editor, QLatin1String(line));
        QTest::keyClick(&editor, Qt::Key_Return);
    }
    EXPECT_EQ(editor.document()->blockCount(), 7);
    // Blocks: Cover, the empty break paragraph, one, two, three, four and a last empty one. Enter
    // on the break paragraph did not copy the break to the paragraphs after it.
    EXPECT_EQ(breaksOf(), "-B-----");

    // Enter at the start of a paragraph that starts a page: the page still starts where it did.
    QTextCursor c(editor.document()->findBlockByNumber(3));
    editor.setTextCursor(c);
    editor.applyParaStyleMapping([](int) { return 1; });
    QTest::keyClick(&editor, Qt::Key_Return);
    // Enter at the start of "two", after the break has been set on it, puts an empty paragraph
    // before "two". That empty paragraph (index 3) keeps the break, so the page starts where it
    // did, and "two" moves to index 4 without one.
    EXPECT_EQ(editor.textCursor().block().text().toStdString(), "two");
    EXPECT_EQ(breaksOf(), "-B-B----");
    // The undo removes only the Enter: the break set by the mapping is a step of its own, so seven
    // blocks remain with the break at index 3.
    editor.undo();
    EXPECT_EQ(breaksOf(), "-B-B---");
}

TEST_F(EditorTest, EnterInAnEmptyListItemEndsTheListThere)
{
    editor.Clear();
    QTest::keyClicks(&editor, QStringLiteral("one"));
    editor.textCursor().createList(toListFormat(ListInfo()));
    QTest::keyClick(&editor, Qt::Key_Return);
    QTest::keyClicks(&editor, QStringLiteral("two"));
    QTest::keyClick(&editor, Qt::Key_Return); // a third, empty item
    // Return in the empty third item ends the list instead of adding an item, so "after" goes into
    // that same paragraph, which now has listIndex -1.
    QTest::keyClick(&editor, Qt::Key_Return); // ends the list: no fourth paragraph
    QTest::keyClicks(&editor, QStringLiteral("after"));

    const RichDocument stored = DocumentFormat::read(editor.saveDocument());
    ASSERT_EQ(stored.paragraphs.size(), 3u);
    EXPECT_GE(stored.paragraphs[0].listIndex, 0);
    EXPECT_EQ(stored.paragraphs[1].listIndex, stored.paragraphs[0].listIndex);
    EXPECT_EQ(stored.paragraphs[2].listIndex, -1);
    ASSERT_EQ(stored.paragraphs[2].items.size(), 1u);
    EXPECT_EQ(stored.paragraphs[2].items[0].text, QStringLiteral("after"));

    // Undone, the paragraph is an item again.
    editor.undo();
    editor.undo();
    ASSERT_EQ(editor.document()->blockCount(), 3);
    EXPECT_NE(editor.document()->lastBlock().textList(), nullptr);
}

TEST_F(EditorTest, AListNumberLooksTheSameBeforeSavingAndAfterReloading)
{
    // The whole document drawn at one width: the same text in the same styles draws the same unless a list
    // number differs.
    const auto drawn = [](const DBRichViewEdit& e) {
        std::unique_ptr<QTextDocument> copy(e.document()->clone());
        copy->setTextWidth(400);
        QImage image(400, int(copy->size().height()) + 1, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        copy->drawContents(&painter);
        return image;
    };
    // Each way an item gets its number: a bold paragraph, Enter, bold off, the item's text, numbered; and a
    // numbered item typed in bold, then made plain.
    for (const bool boldOffFirst : {true, false}) {
        SCOPED_TRACE(boldOffFirst ? "bold off before typing" : "made plain afterwards");
        editor.selectAll();
        editor.applyTextStyleMapping([](int) { return 1; });
        editor.moveCursor(QTextCursor::End);
        editor.setFocus();
        QTest::keyClick(&editor, Qt::Key_Return);
        if (boldOffFirst)
            editor.applyTextStyleMapping([](int) { return 0; });
        QTest::keyClicks(&editor, QStringLiteral("item"));
        QTextCursor item = editor.textCursor();
        item.createList(toListFormat(ListInfo{lkDecimal}));
        if (!boldOffFirst) {
            item.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
            editor.setTextCursor(item);
            editor.applyTextStyleMapping([](int) { return 0; });
        }
        // "aaBBcc" is now all bold (six 1s) and "item" is plain (four 0s), whichever order
        // produced them.
        ASSERT_EQ(styleNumbers(editor), (std::vector<int>{1, 1, 1, 1, 1, 1, 0, 0, 0, 0}));

        DBRichViewEdit reloaded;
        reloaded.setRVStyle(&table);
        // The reload uses the same table, so equal style numbers mean equal fonts, and any change
        // in the drawing must come from the list number.
        reloaded.loadDocument(editor.saveDocument());
        EXPECT_TRUE(drawn(reloaded) == drawn(editor));
        // The text is reset for the second way. The next round makes it all bold again anyway.
        editor.Clear();
        editor.textCursor().insertText(QStringLiteral("aaBBcc"));
    }
    // The first paragraph of a table cell has the cell's format as its own: a numbered one keeps it.
    QTextCursor c = editor.textCursor();
    c.movePosition(QTextCursor::End);
    QTextTable* cells = c.insertTable(1, 2);
    // A 1 x 2 table whose two cells are merged, so its single cell spans two columns.
    cells->mergeCells(0, 0, 1, 2);
    QTextCursor inCell = cells->cellAt(0, 0).firstCursorPosition();
    inCell.insertText(QStringLiteral("cell"), table.charFormat(1));
    inCell.createList(toListFormat(ListInfo{lkDecimal}));
    inCell.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    editor.setTextCursor(inCell);
    // Restyling the numbered first paragraph of the cell must leave the cell's format alone, so
    // the cell still spans two columns.
    editor.applyTextStyleMapping([](int) { return 0; });
    EXPECT_EQ(cells->cellAt(0, 0).columnSpan(), 2);
}
