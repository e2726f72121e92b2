/*
 * Checks FieldDataLink, which ties one control to a field of a data set. The link shows the
 * current row's value, turns typing into an edit or an insert of the row, and hands the control's
 * text back when the row is posted. BoundEdit is the control, a line edit whose displayField and
 * storeField the link calls. BoundTable opens one table of a fresh copy of the shipped tree
 * database. Each test opens the table before building the edit on its data source, and posted
 * results are committed and read back through a separate Reader.
 */
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/widgets/DataAwareControl.h"
#include "platform/widgets/FieldDataLink.h"
#include "support/TestData.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/// An edit bound to one field. It follows textChanged, which also fires when the link shows a value, so
/// only the link's display guard keeps the program's own updates from starting an edit.
class BoundEdit : public QLineEdit, public widgets::DataAwareControl
{
public:
    BoundEdit(db::DataSource* source, const QString& fieldName) : link(this, this)
    {
        connect(this, &QLineEdit::textChanged, this, [this] { link.userChanged(); });
        link.setDataSource(source);
        link.setDataField(fieldName);
        // The edit is shown, activated and focused so that QTest key clicks reach it.
        show();
        activateWindow();
        setFocus();
    }

    // A null field shows as empty text.
    void displayField(db::Field* field) override { setText(field ? field->asString() : QString()); }
    // Copies the edit's current text into the field as a string.
    void storeField(db::Field* field) override { field->setAsString(text()); }

    widgets::FieldDataLink link;
};

/// One table of a fresh copy of the shipped tree database, opened in its own transaction.
class BoundTable : public ::testing::Test
{
protected:
    // Connects with the user, password and role taken from the test data's settings, then opens
    // tableName sorted by orderBy.
    void openTable(const QString& tableName, const QString& orderBy)
    {
        const datastore::DataSettings settings = data.settings();
        db::ConnectParams params;
        params.userName = settings.user;
        params.password = settings.password;
        params.roleName = settings.role;
        database.setDatabaseName(data.treePath());
        database.setParams(params);
        database.open();
        transaction.setDefaultDatabase(&database);
        table.setTransaction(&transaction);
        table.setTableName(tableName);
        table.setOrderBy(orderBy);
        source.setDataSet(&table);
        table.open();
    }

    // Each test gets a fresh copy of the database, so rows one test posts do not reach another.
    testsupport::TempData data;
    db::Database database;
    db::Transaction transaction;
    db::Table table;
    db::DataSource source;
};

} // namespace

TEST_F(BoundTable, ShowingRowsStartsNoEdit)
{
    openTable(QStringLiteral("COUNTRYES"), QStringLiteral("COUNTRYID"));
    BoundEdit edit(&source, QStringLiteral("CNAME"));
    // The first row's name, read from the table itself, is what the edit must show.
    const QString first = table.fieldByName(QStringLiteral("CNAME"))->asString();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(edit.text(), first);

    table.next();
    EXPECT_EQ(edit.text(), table.fieldByName(QStringLiteral("CNAME"))->asString());
    // The second row's name differs from the first, so the edit really followed the move.
    EXPECT_NE(edit.text(), first);
    table.close();
    EXPECT_EQ(edit.text(), QString());
    table.open();
    EXPECT_EQ(edit.text(), first);
    // Showing, blanking and reshowing rows left the table in Browse.
    EXPECT_EQ(table.state(), db::DataSetState::Browse);
    EXPECT_FALSE(edit.link.modified());
}

TEST_F(BoundTable, TypingEditsTheRowAndThePostStoresTheText)
{
    openTable(QStringLiteral("COUNTRYES"), QStringLiteral("COUNTRYID"));
    table.next();
    const QString id = table.fieldByName(QStringLiteral("COUNTRYID"))->asString();
    BoundEdit edit(&source, QStringLiteral("CNAME"));
    // Selecting all first makes the typed text replace the stored name.
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("Ruritania"));
    EXPECT_EQ(table.state(), db::DataSetState::Edit);
    EXPECT_TRUE(edit.link.modified());

    table.post();
    transaction.commit();

    // Reader opens its own connection, so it sees only what the commit stored.
    testsupport::Reader reader(data.treePath());
    EXPECT_EQ(reader.value(QStringLiteral("select CNAME from COUNTRYES where COUNTRYID = ") + id),
              QStringLiteral("Ruritania"));
}

TEST_F(BoundTable, TypingIntoAnEmptyDataSetStartsARowAndKeepsWhatWasTyped)
{
    openTable(QStringLiteral("TREEURLS"), QStringLiteral("TREEID"));
    // TREEURLS starts with no rows in the shipped data.
    ASSERT_TRUE(table.isEmpty());
    BoundEdit url(&source, QStringLiteral("URL"));
    BoundEdit description(&source, QStringLiteral("DESCRIPTION"));
    url.setFocus();
    QTest::keyClicks(&url, QStringLiteral("www.example.org"));
    // With no row to edit, the first key starts an insert.
    EXPECT_EQ(table.state(), db::DataSetState::Insert);
    EXPECT_EQ(url.text(), QStringLiteral("www.example.org"));
    // The second edit, bound to DESCRIPTION of the same new row, stays empty.
    EXPECT_EQ(description.text(), QString());

    table.post();
    transaction.commit();

    testsupport::Reader reader(data.treePath());
    EXPECT_EQ(reader.value(QStringLiteral("select URL from TREEURLS")), QStringLiteral("www.example.org"));
}

TEST_F(BoundTable, CancelShowsTheStoredValueAgain)
{
    openTable(QStringLiteral("COUNTRYES"), QStringLiteral("COUNTRYID"));
    BoundEdit edit(&source, QStringLiteral("CNAME"));
    const QString stored = edit.text();
    // Without selectAll the keys are added to the shown name, which is enough to start an edit.
    QTest::keyClicks(&edit, QStringLiteral("xyz"));
    ASSERT_EQ(table.state(), db::DataSetState::Edit);

    table.cancel();
    // Cancel brings back the stored name and clears the modified flag.
    EXPECT_EQ(edit.text(), stored);
    EXPECT_FALSE(edit.link.modified());
    EXPECT_EQ(table.state(), db::DataSetState::Browse);
}
