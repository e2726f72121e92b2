#include "platform/richtext/editor/DBRichViewEdit.h"
#include "platform/richtext/editor/RVRuler.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace richtext;

TEST(RVRulerTest, DraggingTheMarkerIndentsTheSelectedParagraphsWithoutTheConversionHandler)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* ruler = new RVRuler(&window);
    auto* editor = new DBRichViewEdit(&window);
    layout->addWidget(ruler);
    layout->addWidget(editor);
    RVStyle table;
    editor->setRVStyle(&table);
    ruler->setEditor(editor);
    window.resize(600, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTextCursor c = editor->textCursor();
    c.insertText(QStringLiteral("one"));
    c.insertBlock(table.blockFormat(0));
    c.insertText(QStringLiteral("two"));
    c.insertBlock(table.blockFormat(0));
    c.insertText(QStringLiteral("three"));
    c.setPosition(1);
    c.setPosition(5, QTextCursor::KeepAnchor); // the first two paragraphs
    editor->setTextCursor(c);
    bool handlerAsked = false;
    editor->OnParaStyleConversion = [&](DBRichViewEdit*, int, int, bool, int&) { handlerAsked = true; };

    const int from = ruler->indentToX(0);
    const int to = from + qRound(ruler->pixelsPerCm() * 1.5);
    const int y = ruler->height() - 3;
    QTest::mousePress(ruler, Qt::LeftButton, {}, QPoint(from, y));
    QTest::mouseMove(ruler, QPoint(to, y));
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, QPoint(to, y));

    const int expected = ruler->xToIndent(to);
    EXPECT_NEAR(expected, ruler->pixelsPerCm() * 1.5, 1.0);
    EXPECT_FALSE(handlerAsked);
    QTextBlock block = editor->document()->begin();
    for (int indent : {expected, expected, 0}) {
        EXPECT_EQ(table.paraStyle(block.blockFormat().property(kParaStyleProperty).toInt()).LeftIndent, indent);
        block = block.next();
    }
    EXPECT_EQ(ruler->markerIndent(), expected);

    // The marker follows the paragraph at the caret.
    c.setPosition(editor->document()->lastBlock().position());
    editor->setTextCursor(c);
    EXPECT_EQ(ruler->markerIndent(), 0);
    // A drag to the left of the text's edge gives no indent.
    EXPECT_EQ(ruler->xToIndent(ruler->indentToX(0) - 40), 0);
}
