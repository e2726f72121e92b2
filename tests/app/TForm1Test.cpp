/*
 * Drives the main window through a StartedProgram made for each test over a fresh TempData copy.
 * Each test first asserts that the program started, then clicks buttons, sets Form1's pagers or
 * edits dmMain's tables. It then checks the pages shown, widget positions and the scripted
 * dialogs, and uses a separate Reader to see what reached the tree database.
 */
#include "StartedProgram.h"

#include "app/TForm1.h"
#include "datastore/TdmMain.h"
#include "platform/widgets/PageControl.h"
#include "support/TestData.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

using testsupport::Reader;
using testsupport::TempData;

namespace {

class MainWindow : public ::testing::Test
{
protected:
    // Every test needs the program objects, so a failed start stops the test here.
    void SetUp() override { ASSERT_TRUE(program.started()); }

    // Reads TREEID of ftbTree's current record as text, to show which tree record is current.
    QString treeId() const { return dmMain->ftbTree->fieldByName(QStringLiteral("TREEID"))->asString(); }

    TempData data;
    // Members are built in declaration order, so data exists before program starts and is
    // destroyed after the program has ended.
    StartedProgram program;
};

/// The widget that a click on the middle of `pager`'s tab `index` reaches.
QWidget* widgetOverTab(widgets::PageControl* pager, int index)
{
    QWidget* frame = pager->parentWidget();
    // Maps the tab's centre from tab-bar coordinates into the pager's parent. childAt then returns
    // the topmost widget there, which is the banner when one is laid over the tab row.
    const QPoint centre = pager->tabBar()->mapTo(frame, pager->tabBar()->tabRect(index).center());
    return frame->childAt(centre);
}

} // namespace

TEST_F(MainWindow, EachMainButtonShowsItsPageAndTheDatabasePageComesBackAsItWasLeft)
{
    // The tree record and the inner pages are set first, so that the checks after the loop can
    // show the button clicks left them alone.
    ASSERT_TRUE(dmMain->ftbTree->locate(QStringLiteral("TREEID"), 90));
    Form1->pcCategories->setActivePage(Form1->tsBooks);
    Form1->pcFiles->setActivePage(Form1->DBImages);
    Form1->pcContacts->setActivePage(Form1->pDBBrowser);

    // The last pair goes back to DCPage1, so the loop ends on the page whose inner pagers were set
    // above.
    const std::pair<QPushButton*, QWidget*> buttons[] = {
        {Form1->aLbButton29, Form1->DCPage2},
        {Form1->aLbButton30, Form1->DCPage3},
        {Form1->aLbButton31, Form1->DCPage4},
        {Form1->aLbButton28, Form1->DCPage1},
    };
    for (const auto& [button, page] : buttons) {
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(Form1->PageControl1->activePage(), page) << button->text().toStdString();
    }

    EXPECT_EQ(Form1->pcCategories->activePage(), Form1->tsBooks);
    EXPECT_EQ(Form1->pcFiles->activePage(), Form1->DBImages);
    EXPECT_EQ(Form1->pcContacts->activePage(), Form1->pDBBrowser);
    // pcUrls was never set, so this checks the page it stands on by default.
    EXPECT_EQ(Form1->pcUrls->activePage(), Form1->tsUrlAddress);
    EXPECT_EQ(treeId(), QStringLiteral("90"));
    // CurrentTreeID stays an empty string through all four clicks.
    EXPECT_EQ(Form1->CurrentTreeID, QString());
    EXPECT_TRUE(program.dialogs.shown().empty());
}

TEST_F(MainWindow, TheBannersLieOverTheTabRowsOfThePagesTheProgramChooses)
{
    EXPECT_EQ(Form1->Panel17->pos(), QPoint(8, 8));
    EXPECT_EQ(Form1->TreeParamsPanelLabel->pos(), QPoint(238, 8));
    EXPECT_EQ(Form1->SearchButtonHider->pos(), QPoint(8, 15));
    EXPECT_EQ(Form1->lmdgbMainButtons->pos(), QPoint(9, 656));

    struct Covered
    {
        widgets::PageControl* pager;
        QWidget* banner;
    };
    const Covered covered[] = {
        {Form1->pcCategories, Form1->Panel17},
        {Form1->pcParams, Form1->TreeParamsPanelLabel},
        {Form1->pcSearchResult, Form1->SearchButtonHider},
    };
    for (const Covered& c : covered) {
        // Every tab from 0 to count() - 1 must be covered. The hit may be a child of the banner,
        // hence isAncestorOf.
        for (int tab = 0; tab < c.pager->count(); ++tab) {
            QWidget* hit = widgetOverTab(c.pager, tab);
            EXPECT_TRUE(hit == c.banner || c.banner->isAncestorOf(hit))
                << c.pager->objectName().toStdString() << " tab " << tab;
        }
    }
}

TEST_F(MainWindow, ShowingTheWindowAgainOpensNothingAgain)
{
    Form1->showMinimized();
    Form1->showNormal();
    Form1->hide();
    Form1->show();
    // Delivers the events queued by the four calls, so any dialog the reshow opens is recorded
    // before the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(program.dialogs.shown().empty());
}

TEST_F(MainWindow, ClosingPostsAndCommitsTheRecordBeingEdited)
{
    ASSERT_TRUE(dmMain->ftbTree->locate(QStringLiteral("TREEID"), 30));
    // The new URL row under tree record 30 is left unposted, so close itself must post and commit
    // it.
    dmMain->ftbUrls->insert();
    dmMain->ftbUrls->fieldByName(QStringLiteral("URL"))->setAsString(QStringLiteral("www.example.org"));

    EXPECT_TRUE(Form1->close());
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_TRUE(program.dialogs.shown().empty());

    // A separate Reader sees only committed data, so these rows prove the commit. TREEPID 30 is
    // the tree record located above.
    Reader tree(data.treePath());
    const auto rows = tree.rows(QStringLiteral("select TREEPID, URL, TREEID from TREEURLS"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("30"));
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("www.example.org"));
    EXPECT_FALSE(rows[0][2].toString().isEmpty());
}

TEST_F(MainWindow, AFailingCommitAtCloseKeepsTheWindowOpenUntilTheRecordIsPutRight)
{
    ASSERT_TRUE(dmMain->ftbTree->locate(QStringLiteral("TREEID"), 30));
    dmMain->ftbUrls->insert();
    db::Field* url = dmMain->ftbUrls->fieldByName(QStringLiteral("URL"));
    // A 600-character URL makes the save fail when the window is closed.
    url->setAsString(QString(600, QLatin1Char('w')));

    // The close is refused. The window stays up with one error, and ftbUrls stays in Insert so the
    // row can be corrected.
    EXPECT_FALSE(Form1->close());
    EXPECT_TRUE(Form1->isVisible());
    ASSERT_EQ(program.dialogs.errors().size(), 1);
    EXPECT_FALSE(program.dialogs.errors().first().isEmpty());
    EXPECT_EQ(dmMain->ftbUrls->state(), db::DataSetState::Insert);

    // Once the value is put right, a second close goes through and the row is committed.
    url->setAsString(QStringLiteral("www.example.org"));
    EXPECT_TRUE(Form1->close());
    EXPECT_FALSE(Form1->isVisible());
    Reader tree(data.treePath());
    EXPECT_EQ(tree.value(QStringLiteral("select URL from TREEURLS")), QStringLiteral("www.example.org"));
}
