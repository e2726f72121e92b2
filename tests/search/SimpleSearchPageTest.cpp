#include "app/StartedProgram.h"
#include "support/TestData.h"

#include "app/TForm1.h"
#include "datastore/TdmMain.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/PageControl.h"
#include "search/window/SimpleSearchPage.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>


using testsupport::Reader;
using testsupport::TempData;

namespace {

struct FixtureRows
{
    explicit FixtureRows(const TempData& data)
    {
        Reader tree(data.treePath());
        tree.exec(QStringLiteral("update treedb set nodename = 'Books' where treeid = 90"));
        tree.exec(QStringLiteral("insert into treedb values (1001, 90, 'SciFi', 91, 0, 2, '0', '0')"));
        for (const char* row : {"2001, 1001, 'Dune'", "2002, 1001, 'Dune Messiah'", "2003, 90, 'Atlas'"})
            tree.exec(
                QStringLiteral("insert into treebooks (treeid, treepid, bname) values (%1)").arg(QLatin1String(row)));
    }
};

class SimpleSearchPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.started());
        page = Form1->simpleSearchPage;
        Form1->PageControl1->setActivePage(Form1->DCPage2);
        Form1->DCPageControl5->setActivePage(Form1->DCPage13);
    }

    void searchFor(const QString& text)
    {
        page->PlusWords->setText(text);
        QTest::mouseClick(page->btnSearchProcedure, Qt::LeftButton);
    }

    QStringList gridColumn(int column) const
    {
        QStringList cells;
        for (int row = 0; row < page->ShowSearchResults->rowCount(); ++row)
            cells << page->ShowSearchResults->cellText(row, column);
        return cells;
    }

    QString currentHit() const { return dmMain->sqlSearchDatabase->fieldByName(QStringLiteral("TREEID"))->asString(); }

    TempData data;
    FixtureRows rows{data};
    StartedProgram program;
    SimpleSearchPage* page = nullptr;
};

TEST_F(SimpleSearchPageTest, SearchListsTheHitsByPathUncommitted)
{
    searchFor(QStringLiteral("dune"));
    EXPECT_TRUE(program.dialogs.messages().empty());
    // The names are text blobs, which the grid leaves empty: they are read from the rows it shows.
    QStringList names;
    db::Query* hits = dmMain->sqlSearchDatabase;
    for (hits->first(); !hits->eof(); hits->next())
        names << hits->fieldByName(QStringLiteral("FOUNDEDNODENAME"))->asString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Dune"), QStringLiteral("Dune Messiah")}));
    EXPECT_EQ(gridColumn(1), (QStringList{QStringLiteral("BOOK: DaVO\\Books\\SciFi\\Dune"),
                                          QStringLiteral("BOOK: DaVO\\Books\\SciFi\\Dune Messiah")}));
    EXPECT_EQ(page->ShowSearchResults->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Node"));
    EXPECT_EQ(page->ShowSearchResults->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Node Path"));
    EXPECT_EQ(Form1->windowTitle(), QStringLiteral("TAMBRIX"));
    EXPECT_EQ(Reader(data.treePath()).value(QStringLiteral("select count(*) from searchdatabaseresult")),
              QStringLiteral("0"));

    QTest::mouseClick(page->aLbButton15, Qt::LeftButton);
    EXPECT_EQ(currentHit(), QStringLiteral("2002"));
    QTest::mouseClick(page->aLbButton13, Qt::LeftButton);
    EXPECT_EQ(currentHit(), QStringLiteral("2001"));
    QTest::mouseClick(page->aLbButton14, Qt::LeftButton);
    EXPECT_EQ(currentHit(), QStringLiteral("2002"));
    QTest::mouseClick(page->aLbButton12, Qt::LeftButton);
    EXPECT_EQ(currentHit(), QStringLiteral("2001"));
}

TEST_F(SimpleSearchPageTest, PlusWordsListsNothingAndTheButtonsStayQuiet)
{
    searchFor(QStringLiteral("dune"));
    searchFor(QStringLiteral("Plus Words"));
    EXPECT_EQ(page->ShowSearchResults->rowCount(), 0);
    for (QPushButton* b : {page->aLbButton12, page->aLbButton13, page->aLbButton14, page->aLbButton15})
        QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(program.dialogs.messages().empty());
}

// The user enters the box by a click (or Tab): what it held goes. The main window coming back to the front gives
// the box the focus again without the user entering it: the text stays.
TEST_F(SimpleSearchPageTest, EnteringTheSearchBoxEmptiesItAndTheWindowsReturnKeepsItsText)
{
    QLineEdit* box = page->PlusWords;
    box->setText(QStringLiteral("typed before"));
    const auto clickBox = [box] {
        QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {}, box->mapTo(Form1, box->rect().center()));
    };
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    page->ShowSearchResults->setFocus();
    clickBox();
    ASSERT_TRUE(box->hasFocus());
    EXPECT_EQ(box->text(), QString());
    for (QChar c : QStringLiteral("summer"))
        QTest::keyClick(Form1->windowHandle(), c.toLatin1());
    EXPECT_EQ(box->text(), QStringLiteral("summer"));

    QWidget other;
    other.setWindowTitle(QStringLiteral("another program"));
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->text(), QStringLiteral("summer"));

    // Entered again from another control: emptied.
    QTest::keyClick(Form1->windowHandle(), Qt::Key_Tab);
    ASSERT_FALSE(box->hasFocus());
    clickBox();
    EXPECT_EQ(box->text(), QString());
}

} // namespace
