/*
 * Puts an RVRuler above a DBRichViewEdit in a shown window and drives it with real mouse events
 * through QTest. The editor gets its RVStyle table before the ruler is attached with setEditor.
 * The tests read paragraph styles back from that table through each block's kParaStyleProperty.
 * Ruler drags are thus checked as changes to stored paragraph styles, to their undo history and to
 * the text's tab positions. Distances are compared in pixels, converted from centimetres with the
 * ruler's pixelsPerCm.
 */
#include "platform/richtext/editor/DBRichViewEdit.h"
#include "platform/richtext/editor/RVRuler.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include <functional>

#include <gtest/gtest.h>

using namespace richtext;

namespace {

/// A ruler over an editor of three paragraphs, the first two selected.
class RVRulerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        ruler = new RVRuler(&window);
        editor = new DBRichViewEdit(&window);
        layout->addWidget(ruler);
        layout->addWidget(editor);
        editor->setRVStyle(&table);
        ruler->setEditor(editor);
        window.resize(900, 300);
        window.show();
        // Waiting for the window to be exposed gives the ruler its real size before any marker
        // position is computed or any mouse event is sent.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        QTextCursor c = editor->textCursor();
        c.insertText(QStringLiteral("one"));
        // Each new paragraph takes the block format of style 0 in the table, so paragraph() can
        // look its style up through the block's property.
        c.insertBlock(table.blockFormat(0));
        c.insertText(QStringLiteral("two"));
        c.insertBlock(table.blockFormat(0));
        c.insertText(QStringLiteral("three"));
        // Anchor 1 and position 5 span "one" and the start of "two", leaving "three" unselected.
        c.setPosition(1);
        c.setPosition(5, QTextCursor::KeepAnchor);
        editor->setTextCursor(c);
        // The handler only records that it was called; the drag test expects that it never is.
        editor->OnParaStyleConversion = [this](DBRichViewEdit*, int, int, bool, int&) { handlerAsked = true; };
    }

    // A press and release at the same point makes a click, which is how the tab steps set a stop.
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(ruler, Qt::LeftButton, {}, from);
        QTest::mouseMove(ruler, to);
        QTest::mouseRelease(ruler, Qt::LeftButton, {}, to);
    }

    // n counts from 0 and must name an existing block. The reference points into table, so it
    // reflects later changes to that style number.
    const ParaInfo& paragraph(int n) const
    {
        QTextBlock block = editor->document()->begin();
        for (int i = 0; i < n; ++i)
            block = block.next();
        return table.paraStyle(block.blockFormat().property(kParaStyleProperty).toInt());
    }

    // With 38 pixels per centimetre, for instance, cm(1.5) is qRound(57.0), which is 57.
    int cm(double value) const { return qRound(value * ruler->pixelsPerCm()); }

    // window is the parent of the layout, the ruler and the editor, and deletes them.
    QWidget window;
    RVRuler* ruler = nullptr;
    DBRichViewEdit* editor = nullptr;
    RVStyle table;
    bool handlerAsked = false;
};

} // namespace

TEST_F(RVRulerTest, ThePageHasTheMarginsAndTheEditorTheDefaultTabWidth)
{
    EXPECT_DOUBLE_EQ(ruler->LeftMargin, 2.54);
    EXPECT_DOUBLE_EQ(ruler->RightMargin, 2.54);
    EXPECT_DOUBLE_EQ(ruler->TopMargin, 2.54);
    EXPECT_DOUBLE_EQ(ruler->BottomMargin, 2.54);
    EXPECT_DOUBLE_EQ(ruler->pageWidth(), 21.0); // no printer here: A4
    // The text width is the page less both margins: 21 − 2 × 2.54 = 15.92 cm, in pixels.
    EXPECT_EQ(ruler->textWidth(), cm(21.0 - 2 * 2.54));
    // The default tab width is 1.27 cm in pixels, within a hundredth of a pixel.
    EXPECT_NEAR(editor->document()->defaultTextOption().tabStopDistance(), 1.27 * ruler->pixelsPerCm(), 0.01);
    EXPECT_EQ(ruler->rightIndentX(), ruler->lengthToX(cm(21.0 - 2 * 2.54)));
}

TEST_F(RVRulerTest, MarkersAndTabStopsChangeTheSelectedParagraphsByThemselves)
{
    struct Step
    {
        const char* what;
        std::function<QPoint()> from;
        std::function<QPoint()> to;
        int left, first, right;
        std::vector<int> tabs;
    };
    // The first-line marker sits on the top row; the left and right indents and the tab stops sit
    // on the bottom row.
    const int top = ruler->topRowY();
    const int bottom = ruler->bottomRowY();
    // The steps build on each other, with each tab stored relative to the left indent. The left
    // marker moves to 1.5 cm while the first line stays, giving a first indent of −1.5 cm; moving
    // the first line to 2.5 cm gives 2.5 − 1.5 = 1.0. Clicks at 4.5 and 7.5 store stops at 3.0 and
    // 6.0. Moving the first stop to 5.5 stores 4.0, and a stop dragged off the ruler is removed.
    const std::vector<Step> steps = {
        {"left indent: the first line stays", [&] { return QPoint(ruler->leftIndentX(), bottom); },
         [&] { return QPoint(ruler->lengthToX(cm(1.5)), bottom); }, cm(1.5), -cm(1.5), 0, {}},
        {"first line indent", [&] { return QPoint(ruler->firstIndentX(), top); },
         [&] { return QPoint(ruler->lengthToX(cm(2.5)), top); }, cm(1.5), cm(1.0), 0, {}},
        {"right indent", [&] { return QPoint(ruler->rightIndentX(), bottom); },
         [&] { return QPoint(ruler->rightIndentX() - cm(2.0), bottom); }, cm(1.5), cm(1.0), cm(2.0), {}},
        {"a click sets a tab stop", [&] { return QPoint(ruler->lengthToX(cm(4.5)), bottom); },
         [&] { return QPoint(ruler->lengthToX(cm(4.5)), bottom); }, cm(1.5), cm(1.0), cm(2.0), {cm(3.0)}},
        {"a second one", [&] { return QPoint(ruler->lengthToX(cm(7.5)), bottom); },
         [&] { return QPoint(ruler->lengthToX(cm(7.5)), bottom); }, cm(1.5), cm(1.0), cm(2.0), {cm(3.0), cm(6.0)}},
        {"a tab stop moved", [&] { return QPoint(ruler->lengthToX(cm(4.5)), bottom); },
         [&] { return QPoint(ruler->lengthToX(cm(5.5)), bottom); }, cm(1.5), cm(1.0), cm(2.0), {cm(4.0), cm(6.0)}},
        {"a tab stop dragged off the ruler", [&] { return QPoint(ruler->lengthToX(cm(7.5)), bottom); },
         [&] { return QPoint(ruler->lengthToX(cm(7.5)), ruler->height() + 30); }, cm(1.5), cm(1.0), cm(2.0),
         {cm(4.0)}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // from and to are lambdas evaluated at drag time, because marker positions depend on the
        // steps before.
        drag(step.from(), step.to());
        for (int n : {0, 1}) {
            // Every value goes through pixel rounding and is compared within a pixel. The first
            // indent, set against a left indent that was itself dragged, is compared within two.
            EXPECT_NEAR(paragraph(n).LeftIndent, step.left, 1);
            EXPECT_NEAR(paragraph(n).FirstIndent, step.first, 2);
            EXPECT_NEAR(paragraph(n).RightIndent, step.right, 1);
            ASSERT_EQ(paragraph(n).Tabs.size(), step.tabs.size());
            for (size_t t = 0; t < step.tabs.size(); ++t)
                EXPECT_NEAR(paragraph(n).Tabs[t], step.tabs[t], 1);
        }
        EXPECT_EQ(ruler->leftIndent(), paragraph(0).LeftIndent);
        EXPECT_EQ(ruler->tabs(), paragraph(0).Tabs);
    }
    // Each drag is one editing step: one undo brings the tab stop back.
    editor->undo();
    // One undo reverses only the last drag, so both paragraphs get back the stop that was dragged
    // off.
    EXPECT_EQ(paragraph(0).Tabs.size(), 2u);
    EXPECT_EQ(paragraph(1).Tabs.size(), 2u);
    // The redo restores the single stop at 4.0 cm that the checks at the end read back.
    editor->redo();
    // The third paragraph was not selected; the conversion handler was never asked.
    EXPECT_EQ(paragraph(2).LeftIndent, 0);
    EXPECT_TRUE(paragraph(2).Tabs.empty());
    EXPECT_FALSE(handlerAsked);
    // The ruler follows the paragraph at the caret; the tab stops are the text's.
    QTextCursor c = editor->textCursor();
    // The caret moves to the unselected last paragraph, and the ruler shows that paragraph's zero
    // indent and empty tab list.
    c.setPosition(editor->document()->lastBlock().position());
    editor->setTextCursor(c);
    EXPECT_EQ(ruler->leftIndent(), 0);
    EXPECT_TRUE(ruler->tabs().empty());
    // The first block's own QTextOption tab list holds the stop at 4.0 cm in pixels, so the
    // ruler's stops reach the text's layout.
    const QList<QTextOption::Tab> shown = editor->document()->begin().blockFormat().tabPositions();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_NEAR(shown[0].position, cm(4.0), 1);
}
