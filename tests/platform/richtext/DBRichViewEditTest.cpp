#include "platform/richtext/editor/DBRichViewEdit.h"
#include "platform/richtext/format/DocumentFormat.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <vector>

using namespace richtext;

namespace {

/// The text style numbers of the characters of the document's first block.
std::vector<int> styleNumbers(const DBRichViewEdit& editor)
{
    std::vector<int> result;
    const RichDocument captured = DocumentFormat::capture(*editor.document(), *editor.rvStyle(), {});
    for (const DocumentParagraph& p : captured.paragraphs)
        for (const DocumentItem& item : p.items)
            for (int i = 0; i < item.text.size(); ++i)
                result.push_back(item.styleNo);
    return result;
}

class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FontInfo bold = table.TextStyles[0];
        bold.set(fsBold, true);
        table.TextStyles.push_back(bold); // style 1
        editor.setRVStyle(&table);
        // "aaBBcc": two characters of style 1 in the middle.
        QTextCursor c = editor.textCursor();
        c.insertText(QStringLiteral("aa"), table.charFormat(0));
        c.insertText(QStringLiteral("BB"), table.charFormat(1));
        c.insertText(QStringLiteral("cc"), table.charFormat(0));
        editor.document()->clearUndoRedoStacks();
    }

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
    editor.OnStyleConversion = [&](DBRichViewEdit*, int styleNo, int code, bool toText, int& result) {
        EXPECT_EQ(code, 42);
        EXPECT_TRUE(toText);
        asked.push_back(styleNo);
        result = styleNo == 0 ? 5 : 6;
    };
    table.TextStyles.resize(7, table.TextStyles[0]);
    select(1, 5); // "aBBc"
    editor.ApplyStyleConversion(42);

    EXPECT_EQ(asked, (std::vector<int>{0, 1}));
    EXPECT_EQ(styleNumbers(editor), (std::vector<int>{0, 5, 6, 6, 5, 0}));
    editor.undo();
    EXPECT_EQ(styleNumbers(editor), (std::vector<int>{0, 0, 1, 1, 0, 0}));
}

TEST_F(EditorTest, WithoutSelectionOnlyTheCaretStyleChanges)
{
    select(3, 3);
    ASSERT_EQ(editor.currentTextStyleNo(), 1);
    QSignalSpy styleChanges(&editor, &DBRichViewEdit::curTextStyleChanged);
    editor.OnStyleConversion = [](DBRichViewEdit*, int, int, bool, int& result) { result = 0; };
    editor.ApplyStyleConversion(1);

    EXPECT_EQ(editor.currentTextStyleNo(), 0);
    EXPECT_GE(styleChanges.count(), 1);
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
    select(2, 9); // from the first paragraph into the second
    int calls = 0;
    editor.OnParaStyleConversion = [&](DBRichViewEdit*, int styleNo, int, bool toText, int& result) {
        EXPECT_FALSE(toText);
        ++calls;
        ParaInfo w = table.paraStyle(styleNo);
        w.Alignment = 2;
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
    stored.chop(3);
    EXPECT_THROW(editor.loadDocument(stored), DocumentError);
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("aaBBcc"));
    EXPECT_EQ(table.TextStyles.size(), 2u);
}

TEST_F(EditorTest, ADocumentLoadedIntoAnotherEditorMergesIntoItsTable)
{
    editor.DocProperties = QStringList{QStringLiteral("Kept=yes")};
    const QByteArray stored = editor.saveDocument();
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
    QApplication::clipboard()->setMimeData(data);
    select(6, 6);
    editor.paste();
    const std::vector<int> numbers = styleNumbers(editor);
    ASSERT_EQ(numbers.size(), 8u);
    EXPECT_TRUE(table.textStyle(numbers[6]).has(fsBold));
    EXPECT_FALSE(table.textStyle(numbers[7]).has(fsBold));
}
