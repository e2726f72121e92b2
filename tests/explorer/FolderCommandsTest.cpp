#include "TreeClicks.h"
#include "app/StartedProgram.h"
#include "support/TestData.h"
#include "support/TypedCharacters.h"

#include "app/TForm1.h"
#include "datastore/TdmMain.h"
#include "explorer/FolderStatements.h"
#include "explorer/window/CategoryTree.h"
#include "explorer/window/FolderCommands.h"
#include "platform/widgets/DBTreeView.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using testsupport::Reader;
using testsupport::TempData;
using treeclicks::childIds;
using treeclicks::KeySpy;
using treeclicks::selectedId;

namespace {

/// Rows committed before the program starts (TREEID, parent, name, type, volume, icon):
///   30: 3100 "Links" (icon 7) with 3200 "Deep" and the URL record 7100; 3300 "Spare" with 3310 "Leaf"
///   90: 9100 "Novels" (type 91)        210: the volume 4000 (212) with the scanned folder 4100 (213)
/// Types: URL folders (31) are described "Tom's Links" with icon 5; scanned folders (213) allow inserting;
/// the Notes root type (120) has no child type.
struct FixtureRows
{
    explicit FixtureRows(const TempData& data)
    {
        Reader tree(data.treePath());
        const char* const rows[] = {
            "3100, 30, 'Links', 31, 0, 7",   "3200, 3100, 'Deep', 31, 0, 2", "3300, 30, 'Spare', 31, 0, 2",
            "3310, 3300, 'Leaf', 31, 0, 2",  "9100, 90, 'Novels', 91, 0, 2", "4000, 210, 'Disk', 212, 1, 14",
            "4100, 4000, 'Dir', 213, 1, 14",
        };
        for (const char* row : rows)
            tree.exec(QStringLiteral("insert into treedb values (%1, '1', '0')").arg(QLatin1String(row)));
        tree.exec(QStringLiteral("insert into treeurls (treeid, treepid, url) values (7100, 3100, 'a.example')"));
        tree.exec(
            QStringLiteral("update nodetypes set description = 'Tom''s Links', iconid = 5 where nodetypeid = 31"));
        tree.exec(QStringLiteral("update nodetypes set \"INSERTING\" = '1' where nodetypeid = 213"));
        tree.exec(QStringLiteral("update nodetypes set nodetypepid = 999 where nodetypeid = 121"));
    }
};

class FolderCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.started());
        tree = Form1->categoryTree->JvDBTreeView1;
        commands = Form1->folderCommands;
        menu = Form1->categoryTree;
    }

    void click(const QString& path) { treeclicks::click(tree, path); }
    /// A click on a button, then the walk's keys delivered.
    static void press(QAbstractButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    static void choose(QAction* item)
    {
        item->trigger();
        QCoreApplication::processEvents();
    }

    /// Read through a second connection: what has been committed.
    QString committed(const QString& sql) { return Reader(data.treePath()).value(sql); }
    QStringList committedRow(const QString& treeId)
    {
        QStringList values;
        for (const auto& row : Reader(data.treePath()).rows("select * from treedb where treeid = " + treeId))
            for (const QVariant& v : row)
                values << v.toString();
        return values;
    }
    QString parentOf(const QString& treeId) { return committed("select treepid from treedb where treeid = " + treeId); }
    /// The commit counter as the second connection sees it: it grows by one at every commit-and-reopen.
    int commits() { return committed(QStringLiteral("select maxtreeid from maxtreeid")).toInt(); }

    TempData data;
    FixtureRows rows{data};
    StartedProgram program;
    widgets::DBTreeView* tree = nullptr;
    FolderCommands* commands = nullptr;
    CategoryTree* menu = nullptr;
};

TEST(FolderStatements, TheInsertOfANewFolderHasItsExactText)
{
    const explorer::NewFolder folder{"1207", "35", "SUB in SUB", "2", "5"};
    EXPECT_EQ(explorer::insertFolderStatement(folder),
              QStringLiteral("insert into treedb values ('1207','35','SUB in SUB', '2', '0', '5','1', '0' )"));
}

TEST_F(FolderCommandsTest, InsOnACategoryRootMakesAFolderOfItsChildType)
{
    click(QStringLiteral("30"));
    const qint64 last = dmMain->GetLastTreeID().toLongLong();
    press(Form1->aRxSpeedButton5);

    const QString id = QString::number(last + 1);
    EXPECT_EQ(committedRow(id), (QStringList{id, "30", "Tom's Links", "31", "0", "5", "1", "0"}));
    // Walked back to the root, opened, with the new folder in it.
    EXPECT_EQ(selectedId(tree), QStringLiteral("30"));
    EXPECT_EQ(childIds(tree->findNode(30)), (QStringList{"3100", "3300", id}));
    EXPECT_TRUE(program.dialogs.shown().empty());
}

TEST_F(FolderCommandsTest, InsTwiceOnAFolderGivesTwoSubFoldersTwoIdentifiersApart)
{
    click(QStringLiteral("30 3100"));
    const qint64 last = dmMain->GetLastTreeID().toLongLong();
    press(Form1->aRxSpeedButton5);
    EXPECT_EQ(selectedId(tree), QStringLiteral("3100"));
    choose(menu->Insert1); // "Insert Subcategory" clicks the same button

    const auto inserted = Reader(data.treePath())
                              .rows("select treeid, nodename, nodetypeid, iconid from treedb where treepid = 3100 "
                                    "and treeid <> 3200 order by treeid");
    ASSERT_EQ(inserted.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(inserted[i][0].toLongLong(), last + 1 + 2 * static_cast<qint64>(i));
        EXPECT_EQ(inserted[i][1].toString(), QStringLiteral("SUB in SUB"));
        EXPECT_EQ(inserted[i][2].toString(), QStringLiteral("31"));
        EXPECT_EQ(inserted[i][3].toString(), QStringLiteral("7")); // the folder's own icon, not its type's
    }
    EXPECT_EQ(selectedId(tree), QStringLiteral("3100"));
}

TEST_F(FolderCommandsTest, RefusedCommandsWriteNothingAndShowNothing)
{
    struct Case
    {
        const char* path;
        QAbstractButton* button;
    };
    const Case cases[] = {
        {"210 4000 4100", Form1->aRxSpeedButton5}, // inserting allowed, but its parent type is 212
        {"210 4000", Form1->aRxSpeedButton5},      // a volume's type does not allow inserting
        {"30", Form1->aRxSpeedButton4},            // a root's type does not allow deleting
    };
    const int commitsBefore = commits();
    for (const Case& c : cases) {
        click(QLatin1String(c.path));
        press(c.button);
        EXPECT_EQ(commits(), commitsBefore) << c.path;
        EXPECT_EQ(tree->findNode(QString::fromLatin1(c.path).section(' ', -1)), tree->currentItem()) << c.path;
    }
    Form1->SaveAndOpenTreeDatabase();
    EXPECT_EQ(committed("select count(*) from treedb"), QStringLiteral("15"));
    EXPECT_TRUE(program.dialogs.shown().empty());
}

TEST_F(FolderCommandsTest, InsUnderARootWhoseTypeHasNoChildTypeShowsTheDatabaseError)
{
    click(QStringLiteral("120"));
    press(Form1->aRxSpeedButton5);
    ASSERT_EQ(program.dialogs.errors().size(), 1);
    EXPECT_FALSE(program.dialogs.errors().front().isEmpty());
    Form1->SaveAndOpenTreeDatabase();
    EXPECT_EQ(committed("select count(*) from treedb where treepid = 120"), QStringLiteral("0"));
}

TEST_F(FolderCommandsTest, DelRemovesTheFolderRowAloneAndWalksToItsParent)
{
    struct Case
    {
        const char* path;
        const char* walkedTo;
        bool fromMenu; // "Delete Subcategory" clicks the same button
    };
    const Case cases[] = {
        {"30 3300 3310", "3300", true}, {"30 3100", "30", false}, // directly below a root: the walk ends on the root
    };
    for (const Case& c : cases) {
        const QString id = QString::fromLatin1(c.path).section(' ', -1);
        click(QLatin1String(c.path));
        if (c.fromMenu)
            choose(menu->Delete1);
        else
            press(Form1->aRxSpeedButton4);
        EXPECT_EQ(committed("select count(*) from treedb where treeid = " + id), QStringLiteral("0")) << c.path;
        EXPECT_EQ(selectedId(tree), QLatin1String(c.walkedTo)) << c.path;
        EXPECT_EQ(tree->findNode(id), nullptr) << c.path;
    }
    // What lay in the deleted folder stays in its table, out of the tree.
    EXPECT_EQ(parentOf(QStringLiteral("3200")), QStringLiteral("3100"));
    EXPECT_EQ(committed("select treepid from treeurls where treeid = 7100"), QStringLiteral("3100"));
    EXPECT_EQ(tree->findNode(3200), nullptr);
    EXPECT_TRUE(program.dialogs.shown().empty()); // no confirmation
}

TEST_F(FolderCommandsTest, PasteNodeRefusedByTypeOrOntoTheFolderItselfOrBelowIt)
{
    click(QStringLiteral("30 3100"));
    choose(menu->Cut1);
    EXPECT_TRUE(menu->Paste1->isVisible());
    const int commitsBefore = commits();
    for (const char* target : {"90 9100", "30 3100", "30 3100 3200", "210 4000"}) {
        click(QLatin1String(target));
        choose(menu->Paste1);
        EXPECT_TRUE(menu->Paste1->isVisible()) << target;
        EXPECT_EQ(Form1->CutNodeTreeID, QStringLiteral("3100")) << target;
    }
    EXPECT_EQ(commits(), commitsBefore);
    Form1->SaveAndOpenTreeDatabase();
    EXPECT_EQ(parentOf(QStringLiteral("3100")), QStringLiteral("30"));
    EXPECT_EQ(parentOf(QStringLiteral("3200")), QStringLiteral("3100"));
    EXPECT_TRUE(program.dialogs.shown().empty());
}

TEST_F(FolderCommandsTest, PasteNodeInsideItsOwnTypeAndUnderItsParentType)
{
    struct Case
    {
        const char* cut;
        const char* target;
        const char* parent;
    };
    const Case cases[] = {
        {"30 3100", "30 3300", "3300"},    // a node of the folder's own type
        {"30 3300 3100 3200", "30", "30"}, // a node of its type's parent type
    };
    for (const Case& c : cases) {
        const QString id = QString::fromLatin1(c.cut).section(' ', -1);
        click(QLatin1String(c.cut));
        choose(menu->Cut1);
        click(QLatin1String(c.target));
        choose(menu->Paste1);
        EXPECT_EQ(parentOf(id), QLatin1String(c.parent)) << c.cut;
        EXPECT_FALSE(menu->Paste1->isVisible());
        EXPECT_TRUE(Form1->CutNodeTreeID.isEmpty());
        EXPECT_EQ(Form1->CutNodeTypeID, QStringLiteral("31"));         // kept by the paste
        EXPECT_EQ(selectedId(tree), QLatin1String(c.parent)) << c.cut; // the walk ends on the target
    }
}

TEST_F(FolderCommandsTest, PasteNodeAfterTheCutFolderWasDeletedStillCommitsAndHidesTheItem)
{
    click(QStringLiteral("30 3300 3310"));
    choose(menu->Cut1);
    press(Form1->aRxSpeedButton4);
    click(QStringLiteral("30"));
    const int commitsBefore = commits();
    choose(menu->Paste1);
    EXPECT_EQ(commits(), commitsBefore + 1);
    EXPECT_FALSE(menu->Paste1->isVisible());
    EXPECT_TRUE(Form1->CutNodeTreeID.isEmpty());
    EXPECT_EQ(committed("select count(*) from treedb where treeid = 3310"), QStringLiteral("0"));
    EXPECT_EQ(selectedId(tree), QStringLiteral("30"));
}

TEST_F(FolderCommandsTest, RenameFromTheBox)
{
    QGroupBox* box = menu->gbChangeNodeName;
    click(QStringLiteral("30 3100"));
    choose(menu->MoveUpOneLevel1);
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(commands->TreeNodeNewName->text(), QStringLiteral("New Name"));
    QTest::mouseClick(commands->TreeNodeNewName, Qt::LeftButton);
    EXPECT_TRUE(commands->TreeNodeNewName->text().isEmpty());
    press(commands->aLbButton2);
    EXPECT_TRUE(committed("select nodename from treedb where treeid = 3100").isEmpty());
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(selectedId(tree), QStringLiteral("3100"));
    EXPECT_TRUE(tree->currentItem()->text(0).isEmpty());

    // No flag is consulted: a category root and a scanned volume take a new name as well.
    for (const char* path : {"30", "210 4000"}) {
        click(QLatin1String(path));
        choose(menu->MoveUpOneLevel1);
        EXPECT_TRUE(commands->TreeNodeNewName->text().isEmpty()); // the edit keeps what it last held
        QTest::keyClicks(commands->TreeNodeNewName, QStringLiteral("Tom's ") + QLatin1String(path));
        press(commands->aLbButton2);
        const QString id = QString::fromLatin1(path).section(' ', -1);
        EXPECT_EQ(committed("select nodename from treedb where treeid = " + id), "Tom's " + QLatin1String(path));
        commands->TreeNodeNewName->clear();
    }

    // Cancel, and any click on a node, hide the box and write nothing.
    const int commitsBefore = commits();
    choose(menu->MoveUpOneLevel1);
    press(commands->aLbButton1);
    EXPECT_FALSE(box->isVisible());
    choose(menu->MoveUpOneLevel1);
    click(QStringLiteral("60"));
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(commits(), commitsBefore);
    EXPECT_TRUE(program.dialogs.shown().empty());
}

TEST_F(FolderCommandsTest, TheRenameEditTakesNoMoreCharactersThanTheNameColumn)
{
    // Characters as the database counts them: an emoji is one.
    for (const QString& character : {QStringLiteral("x"), QString::fromUtf8("\xf0\x9f\x98\x80")}) {
        click(QStringLiteral("30 3100"));
        choose(menu->MoveUpOneLevel1);
        QTest::mouseClick(commands->TreeNodeNewName, Qt::LeftButton);
        testsupport::typeCharacters(commands->TreeNodeNewName, character.repeated(300));
        EXPECT_TRUE(commands->TreeNodeNewName->text() == character.repeated(255));
        press(commands->aLbButton2);
        EXPECT_TRUE(program.dialogs.shown().empty());
        EXPECT_TRUE(committed("select nodename from treedb where treeid = 3100") == character.repeated(255));
    }
}

TEST_F(FolderCommandsTest, AFailedRenameLeavesTheBoxShownAndNothingPending)
{
    Reader(data.treePath()).exec(QStringLiteral("create exception refused_name 'This name is refused'"));
    Reader(data.treePath())
        .exec(QStringLiteral("create trigger refuse_name for treedb before update as begin if (new.nodename = "
                             "'Refused') then exception refused_name; end"));
    click(QStringLiteral("30 3100"));
    choose(menu->MoveUpOneLevel1);
    commands->TreeNodeNewName->setText(QStringLiteral("Refused"));
    press(commands->aLbButton2);
    ASSERT_EQ(program.dialogs.errors().size(), 1);
    EXPECT_TRUE(program.dialogs.errors().at(0).contains(QStringLiteral("This name is refused")));
    EXPECT_TRUE(menu->gbChangeNodeName->isVisible());
    EXPECT_EQ(dmMain->ftbTree->state(), db::DataSetState::Browse);
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("Links"));

    // The program goes on: clicks, Save and the next rename, of the node it is asked for, raise nothing.
    click(QStringLiteral("90 9100"));
    EXPECT_EQ(selectedId(tree), QStringLiteral("9100"));
    QTest::mouseClick(Form1->aRxSpeedButton22, Qt::LeftButton); // "Save"
    QCoreApplication::processEvents();
    choose(menu->MoveUpOneLevel1);
    commands->TreeNodeNewName->setText(QStringLiteral("Kept"));
    press(commands->aLbButton2);
    EXPECT_EQ(program.dialogs.errors().size(), 1);
    EXPECT_EQ(committed("select nodename from treedb where treeid = 9100"), QStringLiteral("Kept"));
    EXPECT_EQ(committed("select nodename from treedb where treeid = 3100"), QStringLiteral("Links"));

    // Cancel drops a name left pending in the tree dataset.
    dmMain->ftbTree->edit();
    dmMain->ftbTree->fieldByName(QStringLiteral("NODENAME"))->setAsString(QStringLiteral("Pending"));
    choose(menu->MoveUpOneLevel1);
    press(commands->aLbButton1);
    EXPECT_FALSE(menu->gbChangeNodeName->isVisible());
    EXPECT_EQ(dmMain->ftbTree->state(), db::DataSetState::Browse);
    Form1->SaveAndOpenTreeDatabase();
    EXPECT_EQ(committed("select nodename from treedb where treeid = 9100"), QStringLiteral("Kept"));
}

TEST_F(FolderCommandsTest, CommandsBeforeTheFirstClickWriteAndCommitButWalkNowhere)
{
    // The root selected at start is followed by no selection state until the selection first moves.
    KeySpy spy(tree);
    const qint64 last = dmMain->GetLastTreeID().toLongLong();
    press(Form1->aRxSpeedButton5); // on the Contacts root selected at start
    EXPECT_EQ(parentOf(QString::number(last + 1)), QStringLiteral("1"));
    EXPECT_TRUE(spy.keys.empty());
    EXPECT_TRUE(treeclicks::onlyCollapsedRoots(tree));
    EXPECT_TRUE(Form1->CurrentNodePath.isEmpty());
    EXPECT_TRUE(program.dialogs.shown().empty());
}

TEST_F(FolderCommandsTest, CommandsAfterASelectionByTheProgramWalkBackAsAfterAClick)
{
    // The program's selections are followed as clicks: the commands act on the node selected and walk back.
    auto select = [this](const char* path) {
        QTreeWidgetItem* node = treeclicks::reveal(tree, QLatin1String(path));
        ASSERT_NE(node, nullptr);
        tree->selectNode(node);
        QCoreApplication::processEvents();
        EXPECT_EQ(Form1->CurrentTreeID, QString::fromLatin1(path).section(QLatin1Char(' '), -1));
    };
    select("30 3300 3310");
    press(Form1->aRxSpeedButton4);
    EXPECT_EQ(committed("select count(*) from treedb where treeid = 3310"), QStringLiteral("0"));
    EXPECT_EQ(selectedId(tree), QStringLiteral("3300"));

    select("30 3100 3200");
    choose(menu->Cut1);
    select("30");
    choose(menu->Paste1);
    EXPECT_EQ(parentOf(QStringLiteral("3200")), QStringLiteral("30"));
    EXPECT_EQ(selectedId(tree), QStringLiteral("30"));

    select("90 9100");
    choose(menu->MoveUpOneLevel1);
    commands->TreeNodeNewName->setText(QStringLiteral("Renamed"));
    press(commands->aLbButton2);
    EXPECT_EQ(committed("select nodename from treedb where treeid = 9100"), QStringLiteral("Renamed"));
    EXPECT_EQ(selectedId(tree), QStringLiteral("9100"));
    EXPECT_TRUE(program.dialogs.shown().empty());
}

} // namespace
