/*
 * Checks the Cut and Paste menu of the category pages (RecordCutPaste) against a started program
 * over a temporary tree database. FixtureRows commits, before the program starts, two folders and
 * one record for each of the seven record categories, a Files folder, and a contact lying directly
 * under the Contacts root. Cut puts the current record's TREEID into its category's Cut…ID slot on
 * Form1 and shows Paste. Paste changes the record's TREEPID in the program's open transaction,
 * which stays uncommitted until SaveAndOpenTreeDatabase. For that reason the tests compare the
 * parent seen inside that transaction with the parent a second connection sees.
 */
#include "TreeClicks.h"
#include "app/StartedProgram.h"
#include "support/TestData.h"

#include "app/TForm1.h"
#include "datastore/TdmMain.h"
#include "explorer/RecordCategories.h"
#include "explorer/window/CategoryTree.h"
#include "explorer/window/RecordCutPaste.h"
#include "explorer/window/RecordPages.h"
#include "platform/db/Query.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/DBMemo.h"
#include "platform/widgets/DBTreeView.h"
#include "platform/widgets/PageControl.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTabBar>
#include <QToolButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using testsupport::Reader;
using testsupport::TempData;
using treeclicks::selectedId;

namespace {

/// One category of the fixture: two folders under its root and a record in the first.
struct Category
{
    // root is the category root's tree id as text, folderType is the type given to its folders,
    // table is its record table, and message is the refusal text for a paste into another
    // category.
    const char* root;
    const char* folderType;
    const char* table;
    const char* message;
    QString first() const { return QStringLiteral("%1").arg(folderBase() + 1); }
    QString second() const { return QStringLiteral("%1").arg(folderBase() + 2); }
    QString record() const { return QStringLiteral("%1").arg(folderBase() + 50); }
    // Ids derive from the root: root "30" gives base 13000, folders 13001 and 13002, and record
    // 13050. Root "1" gives 10101, 10102 and 10150, as in the statement check.
    int folderBase() const { return 10000 + 100 * QByteArray(root).toInt(); }
    QString path(const QString& folder) const { return QLatin1String(root) + QLatin1Char(' ') + folder; }
};

// The tests rely on this order matching explorer::recordCategories() and cutSlots(), since one
// index k is used for all three.
const Category kCategories[] = {
    {"1", "2", "treepeople", "You CUT contact - PASTE into CONTACT folders"},
    {"30", "31", "treeurls", "You CUT url - PASTE into URL folders"},
    {"60", "61", "treetexts", "You CUT text - PASTE into TEXT folders"},
    {"90", "91", "treebooks", "You CUT book - PASTE into BOOK folders"},
    {"120", "121", "treenotes", "You CUT note - PASTE into NOTE folders"},
    {"150", "151", "treepasswords", "You CUT password - PASTE into PASSWORD folders"},
    {"180", "181", "treemovies", "You CUT movie - PASTE into MOVIE folders"},
};

/// The folders and records above, a Files folder 21001 with the file 21101, and the contact 900 lying directly
/// under the Contacts root; all committed before the program starts.
struct FixtureRows
{
    explicit FixtureRows(const TempData& data)
    {
        Reader tree(data.treePath());
        for (const Category& c : kCategories) {
            // Each folder row holds its id, its parent root, the name 'F' followed by the id, and
            // the category's folder type.
            for (const QString& folder : {c.first(), c.second()})
                tree.exec(QStringLiteral("insert into treedb values (%1, %2, 'F%1', %3, 0, 2, '1', '0')")
                              .arg(folder, QLatin1String(c.root), QLatin1String(c.folderType)));
            // Only treeid and treepid are set; the record lies in the first folder.
            tree.exec(QStringLiteral("insert into %1 (treeid, treepid) values (%2, %3)")
                          .arg(QLatin1String(c.table), c.record(), c.first()));
        }
        tree.exec(QStringLiteral("insert into treedb values (21001, 210, 'Disk', 211, 0, 2, '1', '0')"));
        tree.exec(QStringLiteral("insert into treefiles (treeid, treepid, filename) values (21101, 21001, 'a')"));
        tree.exec(QStringLiteral("insert into treepeople (treeid, treepid, fname) values (900, 1, 'Root')"));
    }
};

class RecordCutPasteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // program.started() confirms the program opened over the rows committed by FixtureRows.
        ASSERT_TRUE(program.started());
        tree = Form1->categoryTree->JvDBTreeView1;
        part = Form1->recordCutPaste;
    }

    void click(const QString& path) { treeclicks::click(tree, path); }
    static void choose(QAction* item)
    {
        item->trigger();
        QCoreApplication::processEvents();
    }
    /// The dataset whose records the page of the k-th category shows.
    static db::Table* records(std::size_t k) { return dmMain->*explorer::recordCategories()[k].dataSet; }
    QStringList cutSlots() const
    {
        // The slots are listed in the same order as kCategories.
        return {Form1->CutContactID, Form1->CutUrlID,      Form1->CutTextID, Form1->CutBookID,
                Form1->CutNoteID,    Form1->CutPasswordID, Form1->CutMovieID};
    }

    /// The folder of a record as the program sees it, in its open transaction.
    static QString parentInProgram(const Category& c, const QString& record)
    {
        // The query runs in the program's own transaction trTreeDB, so it sees uncommitted pastes.
        // It returns an empty string when the record is not found.
        db::Query q;
        q.setTransaction(dmMain->trTreeDB);
        q.setSql(QStringLiteral("select treepid from %1 where treeid = %2").arg(QLatin1String(c.table), record));
        q.open();
        return q.eof() ? QString() : q.field(0)->asString();
    }
    /// The folder of a record as a second connection sees it: what has been committed.
    QString parentCommitted(const Category& c, const QString& record)
    {
        return Reader(data.treePath())
            .value(QStringLiteral("select treepid from %1 where treeid = %2").arg(QLatin1String(c.table), record));
    }

    TempData data;
    // Members are initialised in declaration order: data, then rows, then program, so the rows are
    // committed before the program starts.
    FixtureRows rows{data};
    StartedProgram program;
    widgets::DBTreeView* tree = nullptr;
    RecordCutPaste* part = nullptr;
};

TEST_F(RecordCutPasteTest, TheMenuOfTheCategoryPages)
{
    QStringList items;
    for (QAction* a : part->menTreeItems->actions())
        items << a->objectName() + QLatin1Char('=') + a->text() + (a->isVisible() ? "" : " (hidden)");
    // Paste stays hidden until something has been cut.
    EXPECT_EQ(items, (QStringList{"Cut2=Cut", "Paste2=Paste (hidden)"}));
    // The statement names the category's table; every value is quoted.
    EXPECT_EQ(explorer::moveRecordStatement(explorer::recordCategories()[0], "10102", "10150"),
              QStringLiteral("update treepeople set treepid = '10102' where treeid = '10150'"));
}

TEST_F(RecordCutPasteTest, ARecordMovesWithinItsCategoryOnlyAndStaysUncommittedUntilTheNextCommit)
{
    for (std::size_t k = 0; k < std::size(kCategories); ++k) {
        const Category& c = kCategories[k];
        // other is the next category cyclically, so the last category is paired with the first.
        const Category& other = kCategories[(k + 1) % std::size(kCategories)];
        SCOPED_TRACE(c.table);
        program.dialogs.clear();

        click(c.path(c.first()));
        choose(part->Cut2);
        ASSERT_EQ(cutSlots().at(static_cast<int>(k)), c.record());
        EXPECT_TRUE(part->Paste2->isVisible());

        // Into a folder of another category: refused with the message, the tree collapsed on this root.
        click(other.path(other.first()));
        choose(part->Paste2);
        EXPECT_EQ(program.dialogs.messages(), QStringList{QLatin1String(c.message)});
        EXPECT_TRUE(treeclicks::onlyCollapsedRoots(tree));
        EXPECT_EQ(selectedId(tree), QLatin1String(c.root));
        EXPECT_EQ(Form1->focusWidget(), tree);
        EXPECT_EQ(cutSlots().at(static_cast<int>(k)), c.record());
        EXPECT_TRUE(part->Paste2->isVisible());
        // The refused paste moved nothing, and the cut stays available for another try.
        EXPECT_EQ(parentInProgram(c, c.record()), c.first());

        // Into the other folder of the category: the page shows that folder's records, the pasted one current.
        click(c.path(c.second()));
        choose(part->Paste2);
        EXPECT_EQ(parentInProgram(c, c.record()), c.second());
        EXPECT_EQ(selectedId(tree), c.second());
        EXPECT_EQ(records(k)->fieldByName(QStringLiteral("TREEID"))->asString(), c.record());
        EXPECT_EQ(records(k)->fieldByName(QStringLiteral("TREEPID"))->asString(), c.second());
        // A successful paste empties all seven slots, not only this category's, and hides Paste.
        EXPECT_EQ(cutSlots(), QStringList(7, QString()));
        EXPECT_FALSE(part->Paste2->isVisible());

        // Onto the category's root, once the folder's records have been read again.
        click(QLatin1String(c.root));
        // Clicking the root and then the folder again makes the page read the folder's records
        // anew, so the pasted record can be cut there again.
        click(c.path(c.second()));
        choose(part->Cut2);
        click(QLatin1String(c.root));
        choose(part->Paste2);
        EXPECT_EQ(parentInProgram(c, c.record()), QLatin1String(c.root));
        // The committed parent is still the first folder, because no paste has been committed yet.
        EXPECT_EQ(parentCommitted(c, c.record()), c.first());
        // Only this round's single refusal is shown; the dialogs are cleared at the start of each
        // round.
        EXPECT_EQ(program.dialogs.messages().size(), 1);
    }
    // One commit at the end stores all seven moves at once.
    Form1->SaveAndOpenTreeDatabase();
    for (const Category& c : kCategories)
        EXPECT_EQ(parentCommitted(c, c.record()), QLatin1String(c.root)) << c.table;
}

TEST_F(RecordCutPasteTest, ARecordBeingEditedIsPostedByTheCutAndMovesWithTheTreeIdThePostGaveIt)
{
    const Category& books = kCategories[3];
    click(books.path(books.first()));
    dmMain->ftbBooks->edit();
    dmMain->ftbBooks->fieldByName(QStringLiteral("BNAME"))->setAsString(QStringLiteral("Edited"));
    // Cut posts the pending edit first. The post gives the record a new TREEID, and that new id is
    // the one cut.
    choose(part->Cut2);
    EXPECT_EQ(dmMain->ftbBooks->state(), db::DataSetState::Browse);
    const QString posted = dmMain->ftbBooks->fieldByName(QStringLiteral("TREEID"))->asString();
    EXPECT_NE(posted, books.record()); // the post's stamp
    EXPECT_EQ(Form1->CutBookID, posted);

    click(books.path(books.second()));
    choose(part->Paste2);
    EXPECT_EQ(parentInProgram(books, posted), books.second());
    EXPECT_TRUE(program.dialogs.shown().empty());
    Form1->SaveAndOpenTreeDatabase();
    // The record is found by name because its TREEID changed with the post.
    EXPECT_EQ(Reader(data.treePath()).value(QStringLiteral("select treepid from treebooks where bname = 'Edited'")),
              books.second());

    // A new record with nothing typed in it has no TREEID yet: nothing is cut, and it stays new.
    click(books.path(books.first()));
    // A fresh insert with nothing typed has no TREEID, so Cut leaves it in Insert and all slots
    // empty.
    dmMain->ftbBooks->insert();
    choose(part->Cut2);
    EXPECT_EQ(dmMain->ftbBooks->state(), db::DataSetState::Insert);
    EXPECT_EQ(cutSlots(), QStringList(7, QString()));
}

TEST_F(RecordCutPasteTest, ARecordPostedBetweenCutAndPasteDoesNotMoveAndThePasteSaysSo)
{
    const Category& contacts = kCategories[0];
    click(contacts.path(contacts.first()));
    choose(part->Cut2);
    dmMain->ftbContacts->edit();
    dmMain->ftbContacts->fieldByName(QStringLiteral("FNAME"))->setAsString(QStringLiteral("Ann"));
    // Posting after the cut restamps the TREEID, so the cut id no longer exists. Paste then finds
    // nothing, empties the slots, hides Paste and says so.
    dmMain->ftbContacts->post();
    const QString restamped = dmMain->ftbContacts->fieldByName(QStringLiteral("TREEID"))->asString();
    ASSERT_NE(restamped, contacts.record());

    click(contacts.path(contacts.second()));
    choose(part->Paste2);
    EXPECT_EQ(parentInProgram(contacts, restamped), contacts.first());
    EXPECT_EQ(cutSlots(), QStringList(7, QString()));
    EXPECT_FALSE(part->Paste2->isVisible());
    EXPECT_EQ(program.dialogs.messages(),
              QStringList{"The cut record was not found: it was saved or deleted after the cut. Nothing was "
                          "pasted; cut it again."});
}

TEST_F(RecordCutPasteTest, APastedContactTakesItsAlbumToItsNewFolder)
{
    // The contact 10150 has two pictures; another contact of its folder has one, which stays where it is.
    const Category& contacts = kCategories[0];
    {
        // The pictures are written through a second connection and committed before the program
        // reopens, so the program starts from them.
        Reader stored(data.treePath());
        stored.exec(QStringLiteral("insert into treepeople (treeid, treepid, fname) values (10151, 10101, 'Other')"));
        for (const char* row : {"10150, 10101, 'one'", "10150, 10101, 'two'", "10151, 10101, 'theirs'"})
            stored.exec(QStringLiteral("insert into treepeople_pics (treeid, treepid, description) values (%1)")
                            .arg(QLatin1String(row)));
    }
    Form1->SaveAndOpenTreeDatabase();
    click(contacts.path(contacts.first()));
    ASSERT_TRUE(dmMain->ftbContacts->locate(QStringLiteral("TREEID"), contacts.record()));
    choose(part->Cut2);
    click(contacts.path(contacts.second()));
    choose(part->Paste2);
    ASSERT_EQ(parentInProgram(contacts, contacts.record()), contacts.second());

    // The album page of the pasted contact shows its pictures; a picture added there joins them.
    QTabBar* pager = Form1->pcContacts->tabBar();
    // Clicks the pictures tab of the contact pages.
    QTest::mouseClick(pager, Qt::LeftButton, {},
                      pager->tabRect(Form1->pcContacts->indexOf(Form1->pcContactPictures)).center());
    ASSERT_EQ(Form1->pcContacts->activePage(), Form1->pcContactPictures);
    EXPECT_EQ(Form1->recordPages->dbgPictures->rowCount(), 2);
    // The buttons labelled "Ins" and "Save" in the panel test add a picture "three" to the pasted
    // contact.
    QTest::mouseClick(Form1->aRxSpeedButton6, Qt::LeftButton);
    widgets::DBMemo* description = Form1->recordPages->DBMemo13;
    description->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(description, QStringLiteral("three"));
    QTest::mouseClick(Form1->aRxSpeedButton22, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(program.dialogs.shown().empty());

    // The two pictures of 10150 moved with it to 10102, the other contact's picture stayed in
    // 10101, and the new picture was stored under 10150 and 10102. The rows are listed by
    // description.
    EXPECT_EQ(Reader(data.treePath())
                  .value(QStringLiteral("select list(treeid || ':' || treepid || ':' || description) from (select * "
                                        "from treepeople_pics order by description)"))
                  .toStdString(),
              "10150:10102:one,10151:10101:theirs,10150:10102:three,10150:10102:two");
}

TEST_F(RecordCutPasteTest, ACutThatFindsNoRecordEmptiesTheEarlierCut)
{
    const Category& books = kCategories[3];
    // Two ways to find no record: the Files page and a book folder with no records. Both must drop
    // the earlier cut.
    for (const QString& path : {QStringLiteral("210 21001"), books.path(books.second())}) {
        click(books.path(books.first()));
        choose(part->Cut2);
        ASSERT_EQ(Form1->CutBookID, books.record());
        click(path); // the Files page; a folder without records
        choose(part->Cut2);
        EXPECT_EQ(cutSlots(), QStringList(7, QString())) << path.toStdString();
        EXPECT_FALSE(part->Paste2->isVisible()) << path.toStdString();
    }
}

TEST_F(RecordCutPasteTest, APasteBeforeAnyClickIsRefused)
{
    // At start the Contacts root is selected and its page shows the contact lying under it.
    choose(part->Cut2);
    ASSERT_EQ(Form1->CutContactID, QStringLiteral("900"));
    choose(part->Paste2);
    EXPECT_EQ(program.dialogs.messages(), QStringList{QLatin1String(kCategories[0].message)});
    EXPECT_EQ(Form1->CutContactID, QStringLiteral("900"));
    EXPECT_EQ(parentInProgram(kCategories[0], QStringLiteral("900")), QStringLiteral("1"));
}

TEST_F(RecordCutPasteTest, TheMenuFollowsTheFocusOfTheCategoryPages)
{
    // The window must be active so that focus changes and clicks take effect.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    QAction* root = part->menTreeItems->menuAction();
    tree->setFocus();
    // Focus goes to the tree first and then to the pages, so the pages really receive a focus
    // change.
    Form1->pcCategories->setFocus();
    EXPECT_TRUE(root->isVisible());
    // A right click on a page (on a control there without a menu of its own) opens it.
    QWidget* page = Form1->pcCategories->activePage();
    const QPoint at = page->mapTo(Form1, page->rect().center());
    // The click is sent to the window at the page's center, mapped into Form1 coordinates.
    QTest::mouseClick(Form1->windowHandle(), Qt::RightButton, {}, at);
    QCoreApplication::processEvents();
    EXPECT_TRUE(part->menTreeItems->isVisible());
    part->menTreeItems->close();

    // With the focus elsewhere the root item is hidden, and a request for the menu opens nothing.
    tree->setFocus();
    EXPECT_FALSE(root->isVisible());
    // Emitting the signal directly imitates a menu request without any mouse input.
    emit Form1->pcCategories->customContextMenuRequested(QPoint(5, 5));
    QCoreApplication::processEvents();
    EXPECT_FALSE(part->menTreeItems->isVisible());
}

} // namespace
