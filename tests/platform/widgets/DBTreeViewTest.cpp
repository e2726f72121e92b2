/*
 * Builds a NODES table in a fresh database under a temporary directory and checks how DBTreeView
 * mirrors it. Rows link by ID and PID, NAME gives each item's text and ICON picks an image from a
 * six-entry list. Children are read only when their parent expands and are dropped when it
 * collapses. The tree's current item and the table's current row follow each other. Further tests
 * check which clicks and keys move the row, and that a filter on the table also hides tree nodes.
 */
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/widgets/DBTreeView.h"
#include "platform/widgets/ImageList.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace db;

namespace {

/// A small tree table of its own: two roots (parents -1 and NULL), children and grandchildren.
class DBTreeViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConnectParams p;
        p.userName = QStringLiteral("SYSDBA");
        p.password = QStringLiteral("masterkey");
        QString path = dir.path() + QStringLiteral("/tree.fdb");
        // The file lives inside dir, which is declared first and so destroyed last, after the
        // tree, table and database.
        Database::create(path, p);
        database.setDatabaseName(path);
        database.setParams(p);
        database.open();
        tr.setDefaultDatabase(&database);
        Query q;
        q.setTransaction(&tr);
        q.setSql(QStringLiteral(
            "CREATE TABLE NODES (ID INTEGER, PID INTEGER, NAME VARCHAR(20), ICON INTEGER, MARK VARCHAR(1))"));
        q.execSql();
        tr.commit();
        // The columns are ID, PID, NAME, ICON and MARK. A1x and A3x are grandchildren, so they
        // show whether a child has children of its own.
        for (const char* row :
             {"1, -1, 'A', 0, '1'", "2, NULL, 'B', 0, '0'", "10, 1, 'A1', 2, '1'", "11, 1, 'A2', 2, '0'",
              "12, 1, 'A3', 2, '1'", "20, 10, 'A1x', 4, '1'", "21, 12, 'A3x', 4, '0'"}) {
            q.setSql(QStringLiteral("insert into nodes values (%1)").arg(QLatin1String(row)));
            q.execSql();
        }
        tr.commit();
        table.setTransaction(&tr);
        table.setTableName(QStringLiteral("NODES"));
        table.setOrderBy(QStringLiteral("ID"));
        source.setDataSet(&table);
        // The red channel steps by 40 (0, 40 … 200), so any two images differ in their first
        // pixel, which is what the icon checks compare.
        for (int i = 0; i < 6; ++i) {
            QPixmap pm(16, 16);
            pm.fill(QColor(i * 40, 0, 0));
            images.add(pm);
        }
        // ID is the master field and PID the detail field: a row's children are the rows whose PID
        // equals its ID.
        tree.setMasterField(QStringLiteral("ID"));
        tree.setDetailField(QStringLiteral("PID"));
        tree.setItemField(QStringLiteral("NAME"));
        tree.setIconField(QStringLiteral("ICON"));
        tree.setImages(&images);
        tree.setDataSource(&source);
        tree.resize(300, 400);
        tree.show();
        // Opening the table last, after the tree is bound, leaves the roots already shown when
        // each test starts.
        table.open();
    }

    // QTreeWidgetItemIterator walks every item the tree holds, collapsed or not, depth first. The
    // list therefore shows which nodes have been read, not which are visible.
    QStringList shown()
    {
        QStringList names;
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            names << (*it)->text(0);
        return names;
    }
    QString current() { return table.fieldByName(QStringLiteral("NAME"))->asString(); }
    // Gives the item's centre in viewport coordinates, which is where the mouse clicks are sent.
    QPoint centre(QTreeWidgetItem* item) { return tree.visualItemRect(item).center(); }

    QTemporaryDir dir;
    Database database;
    Transaction tr;
    Table table;
    DataSource source;
    widgets::ImageList images;
    widgets::DBTreeView tree;
};

TEST_F(DBTreeViewTest, ChildrenAreReadOnExpandAndDroppedOnCollapse)
{
    EXPECT_EQ(shown(), (QStringList{"A", "B"}));
    QTreeWidgetItem* a = tree.topLevelItem(0);
    // A shows an expand indicator before any of its children is read, while B, which has none,
    // does not.
    EXPECT_EQ(a->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    EXPECT_EQ(tree.topLevelItem(1)->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
    tree.expandItem(a);
    // Only A's direct children are read: A1x, a child of A1, stays absent until A1 is expanded.
    EXPECT_EQ(shown(), (QStringList{"A", "A1", "A2", "A3", "B"}));
    EXPECT_EQ(a->child(1)->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
    tree.collapseItem(a);
    // Collapsing removes the child items rather than only hiding them.
    EXPECT_EQ(a->childCount(), 0);
    table.close();
    // Closing the data set empties the tree.
    EXPECT_EQ(tree.topLevelItemCount(), 0);
    table.open(); // reopening shows the roots, collapsed
    EXPECT_EQ(shown(), (QStringList{"A", "B"}));
}

TEST_F(DBTreeViewTest, SelectionAndTableMoveTogether)
{
    tree.expandItem(tree.topLevelItem(0));
    // Selecting node 12 moves the table to the row with ID 12, which is A3.
    tree.selectNode(tree.findNode(12));
    EXPECT_EQ(current(), QStringLiteral("A3"));
    // A3's ICON field holds 2, yet as the current item it shows image 3. Once the table moves to
    // ID 10, node 12 shows image 2 again.
    EXPECT_EQ(tree.currentItem()->icon(0).pixmap(16).toImage().pixel(0, 0), images.pixmap(3).toImage().pixel(0, 0));
    // Moving the table with locate pulls the tree's current item along.
    ASSERT_TRUE(table.locate(QStringLiteral("ID"), QStringLiteral("10")));
    EXPECT_EQ(tree.currentItem()->text(0), QStringLiteral("A1"));
    EXPECT_EQ(tree.findNode(12)->icon(0).pixmap(16).toImage().pixel(0, 0), images.pixmap(2).toImage().pixel(0, 0));
}

TEST_F(DBTreeViewTest, ClickEventOnlyForLeftMouseClicks)
{
    QSignalSpy clicks(&tree, &widgets::DBTreeView::nodeClicked);
    // Selecting from code raises no nodeClicked.
    tree.selectNode(tree.topLevelItem(1));
    EXPECT_EQ(clicks.count(), 0);
    QTest::mouseClick(tree.viewport(), Qt::RightButton, {}, centre(tree.topLevelItem(0)));
    EXPECT_EQ(tree.currentItem()->text(0), QStringLiteral("B")); // a right click selects nothing
    EXPECT_EQ(clicks.count(), 0);
    // A left click on A raises the event once and moves the table to A.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, centre(tree.topLevelItem(0)));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(current(), QStringLiteral("A"));
}

TEST_F(DBTreeViewTest, KeysOfTheWalk)
{
    tree.setFocus();
    tree.selectNode(tree.topLevelItem(0));
    QTest::keyClick(&tree, Qt::Key_Right); // expands
    QTest::keyClick(&tree, Qt::Key_Down);  // first child
    QTest::keyClick(&tree, Qt::Key_Down);
    QTest::keyClick(&tree, Qt::Key_Return); // changes nothing
    EXPECT_EQ(current(), QStringLiteral("A2"));
    // visibleNode counts shown rows from zero (A, A1, A2, A3, B), so index 4 is B.
    EXPECT_EQ(tree.visibleNode(4)->text(0), QStringLiteral("B"));
}

TEST_F(DBTreeViewTest, FilteredTableShowsMarkedRowsOnly)
{
    table.close();
    table.setFilter(QStringLiteral("MARK='1'"));
    table.setFiltered(true);
    // With the filter, only rows whose MARK is '1' are read: A, A1, A3 and A1x.
    table.open();
    EXPECT_EQ(shown(), QStringList{"A"});
    tree.expandItem(tree.topLevelItem(0));
    EXPECT_EQ(shown(), (QStringList{"A", "A1", "A3"}));
    // A3's only child, A3x, fails the filter, so A3 shows no expand indicator.
    EXPECT_EQ(tree.findNode(12)->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

} // namespace

int main(int argc, char** argv)
{
    // The QApplication must exist before any fixture builds a widget.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
