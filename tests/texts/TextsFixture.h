#pragma once

#include "app/StartedProgram.h"
#include "explorer/TreeClicks.h"
#include "support/TestData.h"

#include "app/TForm1.h"
#include "datastore/TdmMain.h"
#include "explorer/window/CategoryTree.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/richtext/editor/DBRichViewEdit.h"
#include "platform/richtext/format/DocumentFormat.h"
#include "platform/widgets/PageControl.h"
#include "texts/TEditTexts.h"
#include "texts/window/TextsPage.h"

#include <QTest>
#include <QTextBlock>
#include <QTextList>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

/// The bytes of a stored document that is cut short: its header is right, its tables are missing.
inline QByteArray damagedDocument()
{
    return QByteArray("RVDOC\r\n\x1a\x00\x01\x00\x00\x00\x07", 13);
}

/// A statement on the tree database of the data folder, over a connection of its own; with `blob` as the
/// parameter :t. Returns the first column of the first row of a select as bytes.
inline QByteArray onTreeDatabase(const testsupport::TempData& data, const QString& sql, const QByteArray& blob = {})
{
    testsupport::Reader reader(data.treePath());
    if (sql.startsWith(QLatin1String("select")))
        return reader.bytes(sql);
    reader.exec(sql, {{QStringLiteral("t"), blob}});
    return {};
}

/// The text records before the program starts: folder 6001 "Drafts" under the Texts root holds 6101 "Memo"
/// (no document yet) and 6102 "Broken", whose stored document is damaged.
struct TextRows
{
    explicit TextRows(const testsupport::TempData& data)
    {
        testsupport::Reader tree(data.treePath());
        tree.exec(QStringLiteral("insert into treedb values (6001, 60, 'Drafts', 61, 0, 2, '1', '0')"));
        tree.exec(QStringLiteral("insert into TREETEXTS (TREEID, TREEPID, TITLE) values (6101, 6001, 'Memo')"));
        tree.exec(QStringLiteral("insert into TREETEXTS (TREEID, TREEPID, TITLE) values (6102, 6001, 'Broken')"));
        onTreeDatabase(data, QStringLiteral("update TREETEXTS set TEXTS = :t where TREEID = 6102"), damagedDocument());
    }
};

/// One command of a table run over a list item, and what it changes in the item's paragraph style.
struct ListItemStep
{
    const char* name;
    std::function<void()> run;
    std::function<void(richtext::ParaInfo&)> change;
};

/// Whether the stored document holds `texts` as its paragraphs, all items of one bulleted list.
inline void expectOneStoredList(const richtext::RichDocument& stored, const QStringList& texts)
{
    ASSERT_EQ(stored.paragraphs.size(), static_cast<size_t>(texts.size()));
    ASSERT_EQ(stored.lists.size(), 1u);
    EXPECT_EQ(stored.lists[0].Kind, richtext::lkBullet);
    for (size_t i = 0; i < stored.paragraphs.size(); ++i) {
        EXPECT_EQ(stored.paragraphs[i].listIndex, 0) << i;
        QString text;
        for (const richtext::DocumentItem& item : stored.paragraphs[i].items)
            text += item.text;
        EXPECT_EQ(text, texts[static_cast<int>(i)]);
    }
}

/// Runs the steps with the caret in the second of three list items of `editor`, checking after each that the
/// items are still one list and the item has the changes so far; returns the paragraph style it ends with.
inline richtext::ParaInfo runOverTheSecondItem(richtext::DBRichViewEdit* editor, const std::vector<ListItemStep>& steps)
{
    richtext::ParaInfo expected = editor->rvStyle()->paraStyle(0);
    for (const ListItemStep& step : steps) {
        SCOPED_TRACE(step.name);
        QTextCursor c = editor->textCursor();
        c.setPosition(4);
        editor->setTextCursor(c);
        step.run();
        step.change(expected);
        QTextList* list = editor->document()->begin().textList();
        EXPECT_TRUE(list && list->count() == 3);
        const QTextBlock second = editor->document()->findBlockByNumber(1);
        EXPECT_EQ(second.textList(), list);
        EXPECT_TRUE(editor->rvStyle()
                        ->paraStyle(second.blockFormat().intProperty(richtext::kParaStyleProperty))
                        .isSameFormatting(expected));
    }
    return expected;
}

/// The program started on those rows, the Drafts folder clicked and the "Full Text" page shown.
class TextsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.started());
        page = Form1->findChild<TextsPage*>();
        ASSERT_NE(page, nullptr);
        rve = page->rve;
        treeclicks::click(Form1->categoryTree->JvDBTreeView1, QStringLiteral("60 6001"));
        Form1->pcTexts->setActivePage(Form1->tsFullText);
        ASSERT_EQ(textId(), QStringLiteral("6101"));
    }

    static QString textId() { return dmMain->ftbTreeTexts->fieldByName(QStringLiteral("TREEID"))->asString(); }
    static db::DataSetState textState() { return dmMain->ftbTreeTexts->state(); }

    /// Types into an editor as the user does.
    static void type(QWidget* editor, const QString& text)
    {
        editor->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(editor, text);
    }

    static void selectAll(richtext::DBRichViewEdit* editor)
    {
        editor->setFocus(Qt::MouseFocusReason);
        editor->selectAll();
    }

    /// The stored document of a text record by its title (a post gives the record a new TREEID).
    QByteArray stored(const char* title) const
    {
        return onTreeDatabase(
            data, QStringLiteral("select TEXTS from TREETEXTS where TITLE = '%1'").arg(QLatin1String(title)));
    }

    /// Types "one", "two" and "three" as three paragraphs into the editor window and makes them a bulleted list
    /// with its button.
    static void typeThreeBulletedItems()
    {
        richtext::DBRichViewEdit* editor = EditTexts->FullDBRVE;
        type(editor, QStringLiteral("one"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, QStringLiteral("two"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, QStringLiteral("three"));
        selectAll(editor);
        QTest::mouseClick(EditTexts->findChild<QToolButton*>(QStringLiteral("rvActionParaBullets1")), Qt::LeftButton);
    }

    static QString textTitle() { return dmMain->ftbTreeTexts->fieldByName(QStringLiteral("TITLE"))->asString(); }

    testsupport::TempData data;
    TextRows rows{data};
    StartedProgram program;
    TextsPage* page = nullptr;
    richtext::DBRichViewEdit* rve = nullptr;
};
