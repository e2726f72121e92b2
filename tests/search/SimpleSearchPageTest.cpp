#include "app/StartedProgram.h"
#include "support/TestData.h"

#include "app/TForm1.h"
#include "datastore/TdmMain.h"
#include "platform/ui/BusyWindow.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/PageControl.h"
#include "search/window/SimpleSearchPage.h"
#include "search/window/TreeSearchPage.h"

#include <QApplication>
#include <QCursor>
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

namespace {

/// What the main window shows while a search runs: the cursor at each paint, and the captions.
class WindowWatch : public QObject
{
public:
    WindowWatch() { Form1->installEventFilter(this); }
    ~WindowWatch() override { Form1->removeEventFilter(this); }
    std::vector<int> cursorAtPaint; // the override cursor's shape, -1 for none
    QStringList captions;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == Form1 && event->type() == QEvent::Paint)
            cursorAtPaint.push_back(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : -1);
        if (watched == Form1 && event->type() == QEvent::WindowTitleChange)
            captions << Form1->windowTitle();
        return false;
    }
};

/// A search of one of the two kinds: the button that runs it, after its text is typed.
struct SearchKind
{
    const char* name;
    QLineEdit* (*box)();
    QPushButton* (*button)();
};

const SearchKind kSearches[] = {
    {"simple", [] { return Form1->simpleSearchPage->PlusWords; },
     [] { return Form1->simpleSearchPage->btnSearchProcedure; }},
    {"tree", [] { return Form1->treeSearchPage->eSearchText; }, [] { return Form1->treeSearchPage->aLbButton25; }},
};

} // namespace

// Either search over a hundred hits: the busy cursor shows and the window is painted again and again while it
// runs; the cursor goes at its end, also when the database refuses a statement of the search.
TEST_F(SimpleSearchPageTest, EitherSearchShowsTheBusyCursorAndKeepsTheWindowPaintedWhileItRuns)
{
    QStringList digits;
    for (int d = 0; d < 10; ++d)
        digits << QStringLiteral("select %1 x from rdb$database").arg(d);
    Reader(data.treePath())
        .exec(QStringLiteral("insert into treefiles (treeid, treepid, filename) with d as (%1), n as (select a.x * "
                             "10 + b.x i from d a, d b) select 100000 + i, 1001, 'summer ' || i from n")
                  .arg(digits.join(QStringLiteral(" union all "))));
    Form1->SaveAndOpenTreeDatabase();
    for (const SearchKind& kind : kSearches) {
        SCOPED_TRACE(kind.name);
        Form1->DCPageControl5->setActivePage(kind.box()->parentWidget()->parentWidget());
        kind.box()->setText(QStringLiteral("summer"));
        QCoreApplication::processEvents(); // the paints that the page and the text ask for
        {
            WindowWatch watch;
            // Every chance to paint is taken, however quick the search on this machine.
            const qint64 interval = ui::BusyWindow::setPaintInterval(0);
            QTest::mouseClick(kind.button(), Qt::LeftButton);
            ui::BusyWindow::setPaintInterval(interval);
            // The button's own press and release paint before the search starts.
            EXPECT_GE(std::count(watch.cursorAtPaint.begin(), watch.cursorAtPaint.end(), int(Qt::WaitCursor)), 2);
            if (QLatin1String(kind.name) == QLatin1String("simple")) {
                ASSERT_GE(watch.captions.size(), 2);
                EXPECT_TRUE(watch.captions.first().startsWith(QStringLiteral("summer ")))
                    << watch.captions.first().toStdString();
                EXPECT_EQ(watch.captions.last(), QStringLiteral("TAMBRIX"));
            }
        }
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(program.dialogs.shown().empty());
    }
    EXPECT_EQ(Reader(data.treePath()).value(QStringLiteral("select count(*) from treefiles where search_result = '1'")),
              QStringLiteral("100"));

    // The database refuses the search's writes: the error shows, and the cursor goes.
    Reader refuse(data.treePath());
    refuse.exec(QStringLiteral("create exception refused 'refused by the test'"));
    refuse.exec(QStringLiteral("create trigger refuse_results for searchdatabaseresult before insert as begin "
                               "exception refused; end"));
    refuse.exec(QStringLiteral("create trigger refuse_marks for treefiles before update as begin "
                               "exception refused; end"));
    Form1->SaveAndOpenTreeDatabase();
    for (const SearchKind& kind : kSearches) {
        SCOPED_TRACE(kind.name);
        program.dialogs.clear();
        Form1->DCPageControl5->setActivePage(kind.box()->parentWidget()->parentWidget());
        kind.box()->setText(QStringLiteral("summer 1"));
        QTest::mouseClick(kind.button(), Qt::LeftButton);
        EXPECT_EQ(program.dialogs.errors().size(), 1);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

} // namespace
