/*
 * Tests the db layer's tables, queries, data sources and block writer against a fresh database
 * file made for each test in a temporary directory. The fixture creates the file, opens one
 * connection with the transaction tr on it, and creates FOLDERS and ITEMS with an index each.
 * Tests edit and commit through tr, then check results through a second connection opened by
 * readThroughOwnConnection. That second connection sees what tr has committed but not its pending
 * work, as the block writer test shows when it reads a count of zero before its commit.
 */
#include "platform/db/BlockWriter.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace db;

namespace {

// Every connection in these tests uses the same parameters; the older-database test copies them
// and changes only the charset.
ConnectParams params()
{
    ConnectParams p;
    p.userName = QStringLiteral("SYSDBA");
    p.password = QStringLiteral("masterkey");
    return p;
}

/// A small database of its own: a master table of folders and a detail table of items.
class DataSetTest : public ::testing::Test
{
protected:
    // Creating the file has to come before attach, because attach opens an existing file; the
    // CREATE statements are committed at once, so every test starts with empty tables that any
    // connection can see.
    void SetUp() override
    {
        path = dir.path() + QStringLiteral("/test.fdb");
        Database::create(path, params());
        attach(database, tr, path);
        exec({QStringLiteral("CREATE TABLE FOLDERS (ID INTEGER, NAME VARCHAR(20))"),
              QStringLiteral("CREATE INDEX FOLDERSID ON FOLDERS (ID)"),
              QStringLiteral("CREATE TABLE ITEMS (ID INTEGER, PID INTEGER, NAME VARCHAR(10), FLAG VARCHAR(1), "
                             "DATA BLOB SUB_TYPE 0, SIZE BIGINT)"),
              QStringLiteral("CREATE INDEX ITEMSPID ON ITEMS (PID)")});
    }

    // One Query runs every statement in tr, and a single commit follows the last one, so the
    // statements land together.
    void exec(const QStringList& statements)
    {
        Query q;
        q.setTransaction(&tr);
        for (const QString& s : statements) {
            q.setSql(s);
            q.execSql();
        }
        tr.commit();
    }

    /// Opens a connection to the database file with a transaction on it.
    static void attach(Database& connection, Transaction& transaction, const QString& file)
    {
        // The name and parameters are set before open; only then is the opened connection made the
        // transaction's default database.
        connection.setDatabaseName(file);
        connection.setParams(params());
        connection.open();
        transaction.setDefaultDatabase(&connection);
    }

    /// Runs a select on the database file through a connection of its own and hands over the opened query.
    static void readThroughOwnConnection(const QString& file, const QString& sql, const std::function<void(Query&)>& read)
    {
        // The connection, transaction and query are locals of this call: the query is closed and t
        // committed before they are destroyed on return, and read sees the query open on its first
        // row.
        Database other;
        Transaction t;
        attach(other, t, file);
        Query q;
        q.setTransaction(&t);
        q.setSql(sql);
        q.open();
        read(q);
        q.close();
        t.commit();
    }

    /// Reads a value back through a connection of its own.
    QString readBack(const QString& sql)
    {
        QString v;
        readThroughOwnConnection(path, sql, [&v](Query& q) { v = q.eof() ? QStringLiteral("<none>") : q.field(0)->asString(); });
        return v;
    }

    /// Opens FOLDERS by ID as the master of ITEMS, linked by PID.
    void openFoldersWithItems(Table& master, DataSource& source, Table& detail)
    {
        // The master is ordered by ID, so it opens on the lowest ID; the detail is linked through
        // source from the master's ID to its own PID, and it is opened after the master.
        master.setTransaction(&tr);
        master.setTableName(QStringLiteral("FOLDERS"));
        master.setOrderBy(QStringLiteral("ID"));
        source.setDataSet(&master);
        detail.setTransaction(&tr);
        detail.setTableName(QStringLiteral("ITEMS"));
        detail.setMasterSource(&source, QStringLiteral("ID"), QStringLiteral("PID"));
        master.open();
        detail.open();
    }

    // Members are destroyed in reverse order, so tr and database go before dir, which removes the
    // directory and the database file in it.
    QTemporaryDir dir;
    QString path;
    Database database;
    Transaction tr;
};

// FOLDERS has no primary key and both rows share a NAME: after next the table stands on ID 2,
// which gets the new name, and first then removes ID 1, leaving one row with ID 2 named "changed".
TEST_F(DataSetTest, TableWritesRowsBackByTheirKeyWithoutAPrimaryKey)
{
    exec({QStringLiteral("INSERT INTO FOLDERS VALUES (1, 'same')"), QStringLiteral("INSERT INTO FOLDERS VALUES (2, 'same')")});
    Table t;
    t.setObjectName(QStringLiteral("tbl"));
    t.setTransaction(&tr);
    t.setTableName(QStringLiteral("folders"));
    t.setOrderBy(QStringLiteral("ID"));
    t.open();
    t.next(); // the second of two identical names
    t.edit();
    t.fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("changed"));
    t.post();
    t.first();
    t.remove();
    tr.commit();
    EXPECT_FALSE(t.active()); // a full commit closes the datasets of its transaction
    EXPECT_EQ(readBack(QStringLiteral("select count(*) from folders")), QStringLiteral("1"));
    EXPECT_EQ(readBack(QStringLiteral("select name from folders where id = 2")), QStringLiteral("changed"));
}

// Row 1 holds single-byte code page text and row 2 UTF-8; the expected strings show that each row
// is decoded by what its bytes are. CODE is CHAR(4), so its values come back padded with spaces.
TEST_F(DataSetTest, TextOfCharacterSetNoneThatIsNoUtf8ReadsAsWindows1252AndOnlyChangedFieldsAreWritten)
{
    // An older database: its text columns have no character set, and hold bytes of a single-byte code page.
    const QString older = dir.path() + QStringLiteral("/older.fdb");
    ConnectParams none = params();
    none.charset = QStringLiteral("NONE");
    Database::create(older, none);
    Database olderDatabase;
    Transaction t;
    attach(olderDatabase, t, older);
    Query q;
    q.setTransaction(&t);
    q.setSql(QStringLiteral("CREATE TABLE NOTES (ID INTEGER, NOTES VARCHAR(40), DESCRIPTION VARCHAR(40), CODE CHAR(4))"));
    q.execSql();
    t.commit();
    q.setSql(QStringLiteral("INSERT INTO NOTES VALUES (:id, :notes, :description, :code)"));
    // Each row of the table holds the NOTES, DESCRIPTION and CODE bytes for the row whose ID is
    // its index plus one.
    const QByteArray bytes[][3] = {
        {"Caf\xe9", "\x80 5, \x93quoted\x94", "\x81\x9f"}, // code page 1252; 0x81 stands for itself
        {"Caf\xc3\xa9", "plain", "\xc3\xa9"},                 // UTF-8 as this program writes it
    };
    for (int id = 1; id <= 2; ++id) {
        q.setParam(QStringLiteral("id"), id);
        q.setParam(QStringLiteral("notes"), bytes[id - 1][0]);
        q.setParam(QStringLiteral("description"), bytes[id - 1][1]);
        q.setParam(QStringLiteral("code"), bytes[id - 1][2]);
        q.execSql();
    }
    t.commit();

    Table notes;
    notes.setTransaction(&t);
    notes.setTableName(QStringLiteral("NOTES"));
    notes.setOrderBy(QStringLiteral("ID"));
    notes.open();
    // The lambda reads the current row of notes, so after next or first it reads another row.
    auto text = [&](const char* column) { return notes.fieldByName(QLatin1String(column))->asString(); };
    EXPECT_EQ(text("NOTES"), QStringLiteral("Caf\u00e9"));
    EXPECT_EQ(text("DESCRIPTION"), QStringLiteral("\u20ac 5, \u201cquoted\u201d"));
    EXPECT_EQ(text("CODE"), QStringLiteral("\u0081\u0178  "));
    notes.next();
    EXPECT_EQ(text("NOTES"), QStringLiteral("Caf\u00e9"));
    EXPECT_EQ(text("CODE"), QStringLiteral("\u00e9  ")); // two bytes of four

    // The user adds to the note; the description is written back as it was shown (a grid's open cell does so).
    notes.first();
    notes.edit();
    notes.fieldByName(QStringLiteral("NOTES"))->setAsString(text("NOTES") + QStringLiteral(" edited"));
    notes.fieldByName(QStringLiteral("DESCRIPTION"))->setAsString(text("DESCRIPTION"));
    notes.post();
    t.commit();

    // Casting to octets returns the stored bytes undecoded. The edited NOTES comes back as UTF-8,
    // while DESCRIPTION, set to the text it already showed, keeps its original bytes, so only the
    // changed field was written.
    readThroughOwnConnection(older,
                             QStringLiteral("select cast(notes as varchar(40) character set octets), cast(description "
                                            "as varchar(40) character set octets) from notes where id = 1"),
                             [&](Query& stored) {
                                 EXPECT_EQ(stored.field(0)->asBytes(), QByteArray("Caf\xc3\xa9 edited"));
                                 EXPECT_EQ(stored.field(1)->asBytes(), bytes[0][1]);
                             });
}

// Master ID 1 shows only item x, so one next puts the detail at eof. Moving the master to ID 2
// shows y; the inserted row gets no PID of its own, and post fills it in from the master's ID, so
// it reads back as 2.
TEST_F(DataSetTest, DetailFollowsMasterAndFillsLinkOnInsert)
{
    exec({QStringLiteral("INSERT INTO FOLDERS VALUES (1, 'a')"), QStringLiteral("INSERT INTO FOLDERS VALUES (2, 'b')"),
          QStringLiteral("INSERT INTO ITEMS (ID, PID, NAME) VALUES (10, 1, 'x')"),
          QStringLiteral("INSERT INTO ITEMS (ID, PID, NAME) VALUES (11, 2, 'y')"),
          QStringLiteral("INSERT INTO ITEMS (ID, PID, NAME) VALUES (12, 2, 'z')")});
    Table master, detail;
    DataSource ds;
    openFoldersWithItems(master, ds, detail);
    EXPECT_EQ(detail.fieldByName(QStringLiteral("NAME"))->asString(), QStringLiteral("x"));
    detail.next();
    EXPECT_TRUE(detail.eof());
    master.next();
    EXPECT_EQ(detail.fieldByName(QStringLiteral("NAME"))->asString(), QStringLiteral("y"));
    detail.insert();
    detail.fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("new"));
    detail.post();
    tr.commit();
    EXPECT_EQ(readBack(QStringLiteral("select pid from items where name = 'new'")), QStringLiteral("2"));
}

// NAME is VARCHAR(10) and the value has fifteen characters. Locate on the master has to post the
// pending detail row first; that post fails and the error propagates, so the master stays on ID 1
// and the detail stays in Insert state.
TEST_F(DataSetTest, APendingDetailRowThatCannotBePostedStopsTheMasterFromMoving)
{
    exec({QStringLiteral("INSERT INTO FOLDERS VALUES (1, 'a')"), QStringLiteral("INSERT INTO FOLDERS VALUES (2, 'b')")});
    Table master, detail;
    DataSource ds;
    openFoldersWithItems(master, ds, detail);
    detail.insert();
    detail.fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("longer than ten"));

    EXPECT_THROW(master.locate(QStringLiteral("ID"), QStringLiteral("2")), DbError);
    EXPECT_EQ(master.fieldByName(QStringLiteral("ID"))->asString(), QStringLiteral("1"));
    EXPECT_EQ(detail.state(), DataSetState::Insert);

    // With a value that fits, next posts the detail row under the master row that was current when
    // it was inserted (PID 1) and only then moves to ID 2.
    detail.fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("fits"));
    master.next();
    EXPECT_EQ(master.fieldByName(QStringLiteral("ID"))->asString(), QStringLiteral("2"));
    tr.commit();
    EXPECT_EQ(readBack(QStringLiteral("select pid from items where name = 'fits'")), QStringLiteral("1"));
}

// The rows have the even IDs 2 to 600, so 400 is the two-hundredth row and the odd 401 is never
// found.
TEST_F(DataSetTest, LocateByOrderColumnReachesRowsWithoutReadingFromTheStart)
{
    QStringList rows;
    for (int i = 1; i <= 300; ++i)
        rows << QStringLiteral("INSERT INTO FOLDERS VALUES (%1, 'n%1')").arg(i * 2);
    exec(rows);
    Table t;
    t.setTransaction(&tr);
    t.setTableName(QStringLiteral("FOLDERS"));
    t.setOrderBy(QStringLiteral("ID"));
    t.open();
    // A locate on the order column (indexed by FOLDERSID) lands directly on ID 400 with at most
    // two rows buffered; prior and next then step to its neighbours 398 and 402.
    EXPECT_TRUE(t.locate(QStringLiteral("ID"), QStringLiteral("400")));
    EXPECT_EQ(t.fieldByName(QStringLiteral("NAME"))->asString(), QStringLiteral("n400"));
    EXPECT_LE(t.bufferedCount(), 2); // reached through the index, not by reading 200 rows
    t.prior();
    EXPECT_EQ(t.fieldByName(QStringLiteral("ID"))->asString(), QStringLiteral("398"));
    t.next();
    t.next();
    EXPECT_EQ(t.fieldByName(QStringLiteral("ID"))->asString(), QStringLiteral("402"));
    EXPECT_FALSE(t.locate(QStringLiteral("ID"), QStringLiteral("401")));
    EXPECT_EQ(t.fieldByName(QStringLiteral("ID"))->asString(), QStringLiteral("402")); // stays on failure
    t.last();
    EXPECT_EQ(t.fieldByName(QStringLiteral("ID"))->asString(), QStringLiteral("600"));
    EXPECT_TRUE(t.eof());
    t.first();
    EXPECT_EQ(t.fieldByName(QStringLiteral("ID"))->asString(), QStringLiteral("2"));
    EXPECT_TRUE(t.bof());
    // NAME is not the order column, yet the locate still reaches ID 8.
    EXPECT_TRUE(t.locate(QStringLiteral("NAME"), QStringLiteral("n8")));
    EXPECT_EQ(t.fieldByName(QStringLiteral("ID"))->asString(), QStringLiteral("8"));
}

// Each action must throw a DbError whose message begins with the dataset's object name and a
// colon; ADD_FAILURE runs only when no error is thrown.
TEST_F(DataSetTest, RefusalsCarryTheDataSetName)
{
    Table t;
    t.setObjectName(QStringLiteral("ftbUrls"));
    t.setTransaction(&tr);
    t.setTableName(QStringLiteral("ITEMS"));
    t.open();
    struct Case
    {
        std::function<void()> action;
        QString message;
    };
    // ITEMS is empty here, so remove has no row to delete; post is called without edit or insert;
    // NOPE is no column.
    std::vector<Case> cases{
        {[&] { t.remove(); }, QStringLiteral("ftbUrls: Cannot perform this operation on an empty dataset")},
        {[&] { t.post(); }, QStringLiteral("ftbUrls: Dataset not in edit or insert mode")},
        {[&] { t.fieldByName(QStringLiteral("NOPE")); }, QStringLiteral("ftbUrls: Field 'NOPE' not found")},
    };
    for (const Case& c : cases) {
        try {
            c.action();
            ADD_FAILURE() << "no error for " << c.message.toStdString();
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

// Edit on an empty table switches to Insert state instead of failing.
TEST_F(DataSetTest, EditOnEmptyDataSetInsertsAndBadIntegerTextIsRefused)
{
    Table t;
    t.setTransaction(&tr);
    t.setTableName(QStringLiteral("ITEMS"));
    t.open();
    t.edit();
    EXPECT_EQ(t.state(), DataSetState::Insert);
    try {
        // Text that is not an integer is refused when it is set, before any post, and the state
        // stays Insert.
        t.fieldByName(QStringLiteral("ID"))->setAsString(QStringLiteral("12a"));
        ADD_FAILURE();
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'12a' is not a valid integer value"));
    }
    EXPECT_EQ(t.state(), DataSetState::Insert);
    // An empty string makes an integer field NULL.
    t.fieldByName(QStringLiteral("ID"))->setAsString(QString());
    EXPECT_TRUE(t.fieldByName(QStringLiteral("ID"))->isNull());
    // 5368709120 is beyond the range of a 32-bit integer; the BIGINT column SIZE takes it whole,
    // as the read back after commit shows.
    t.fieldByName(QStringLiteral("SIZE"))->setAsString(QStringLiteral("5368709120"));
    // Nineteen characters do not fit NAME's ten.
    t.fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("way too long a name"));
    // The database refuses text longer than its column with its own message; the row stays in insert state.
    try {
        t.post();
        ADD_FAILURE();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("truncation"))) << e.message().toStdString();
    }
    EXPECT_EQ(t.state(), DataSetState::Insert);
    t.fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("ok"));
    t.post();
    tr.commit();
    EXPECT_EQ(readBack(QStringLiteral("select size from items")), QStringLiteral("5368709120"));
}

TEST_F(DataSetTest, QueryParametersBlobsAndNonSelectOpen)
{
    // Because 7 is odd, i * 7 taken modulo 256 runs through every byte value, zero included,
    // within each 256 bytes.
    QByteArray bytes(100000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    Query q;
    q.setTransaction(&tr);
    q.setSql(QStringLiteral("insert into items (id, name, data) values (:id, :name, :data)"));
    q.setParam(QStringLiteral("id"), 5);
    // The parameter is written :name in the SQL, yet "NAME" still finds it.
    q.setParam(QStringLiteral("NAME"), QStringLiteral("O'Brien"));
    q.setParam(QStringLiteral("data"), bytes);
    // After open runs the insert, q is set to a select; its :id is given as the text "5" for an
    // integer column. The ':not' inside quotes is a literal, not a parameter.
    q.open(); // opening a statement that is no select runs it
    q.setSql(QStringLiteral("select data, ':not' || name as n from items where id = :id"));
    q.setParam(QStringLiteral("id"), QStringLiteral("5"));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("DATA"))->asBytes(), bytes);
    EXPECT_EQ(q.fieldByName(QStringLiteral("n"))->asString(), QStringLiteral(":notO'Brien"));
    try {
        q.setSql(QStringLiteral("select * from no_such_table"));
        q.open();
        ADD_FAILURE();
    } catch (const DbError& e) {
        // The database's own error text names the missing table in upper case.
        EXPECT_TRUE(e.message().contains(QStringLiteral("NO_SUCH_TABLE"))) << e.message().toStdString();
    }
}

TEST_F(DataSetTest, TextBlobsReadAsTextForGrids)
{
    // BODY is a text blob (sub_type 1) and RAW a binary one (sub_type 0).
    exec({QStringLiteral("CREATE TABLE NOTES (BODY BLOB SUB_TYPE 1, RAW BLOB SUB_TYPE 0)")});
    exec({QStringLiteral("INSERT INTO NOTES VALUES ('Grüße', 'bytes')")});
    Table t;
    t.setTransaction(&tr);
    t.setTableName(QStringLiteral("NOTES"));
    t.open();
    // toText turns the buffered value of row 0, column 0 into the decoded text a grid shows.
    EXPECT_EQ(t.field(0)->toText(t.bufferedValue(0, 0)), QStringLiteral("Grüße"));
    EXPECT_EQ(t.fieldByName(QStringLiteral("RAW"))->asBytes(), QByteArray("bytes"));
}

TEST_F(DataSetTest, FixedWidthTextKeepsAsManyCharactersAsItsColumnHolds)
{
    // CHAR(3) of UTF8 comes padded to twelve bytes; it holds three characters, emoji or letters.
    const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80");
    exec({QStringLiteral("CREATE TABLE CODES (CODE CHAR(3))")});
    exec({QStringLiteral("INSERT INTO CODES VALUES ('%1')").arg(emoji.repeated(3)),
          QStringLiteral("INSERT INTO CODES VALUES ('%1a')").arg(emoji)});
    Query q;
    q.setTransaction(&tr);
    q.setSql(QStringLiteral("select CODE from CODES"));
    q.open();
    EXPECT_EQ(q.field(0)->asString().toStdString(), emoji.repeated(3).toStdString());
    q.next();
    // The emoji is one character of the column but two UTF-16 units of a QString; padding counts
    // characters, so "emoji a" gets one space to fill three.
    EXPECT_EQ(q.field(0)->asString().toStdString(), (emoji + QStringLiteral("a ")).toStdString());
}

// Only rows 1 and 4 have FLAG '1'; the NULL of row 2 and the '0' of row 3 are both left out by the
// filter.
TEST_F(DataSetTest, FilterShowsOnlyMatchingRowsAndOneWayQueryReadsAll)
{
    exec({QStringLiteral("INSERT INTO ITEMS (ID, FLAG) VALUES (1, '1')"),
          QStringLiteral("INSERT INTO ITEMS (ID, FLAG) VALUES (2, NULL)"),
          QStringLiteral("INSERT INTO ITEMS (ID, FLAG) VALUES (3, '0')"),
          QStringLiteral("INSERT INTO ITEMS (ID, FLAG) VALUES (4, '1')")});
    Table t;
    t.setTransaction(&tr);
    t.setTableName(QStringLiteral("ITEMS"));
    t.setFilter(QStringLiteral("FLAG='1'"));
    t.setFiltered(true);
    t.open();
    QStringList ids;
    for (; !t.eof(); t.next())
        ids << t.fieldByName(QStringLiteral("ID"))->asString();
    EXPECT_EQ(ids, (QStringList{QStringLiteral("1"), QStringLiteral("4")}));

    Query q;
    q.setTransaction(&tr);
    // A unidirectional query reads all four rows while holding at most one buffered; first reads
    // the result again from its start.
    q.setUnidirectional(true);
    q.setSql(QStringLiteral("select id from items order by id"));
    q.open();
    int count = 0;
    for (; !q.eof(); q.next())
        ++count;
    EXPECT_EQ(count, 4);
    EXPECT_LE(q.bufferedCount(), 1);
    q.first(); // read anew
    EXPECT_EQ(q.field(0)->asString(), QStringLiteral("1"));
}

// Six hundred opens take place, three statements in each of 200 rounds. The statements name seven
// distinct columns: the six of ITEMS, the ones FOLDERS shares with ITEMS, and CC. That is why a
// limit of nine field objects holds only if fields are reused by column name.
TEST_F(DataSetTest, AQuerySetToManyStatementsInTurnKeepsOneFieldPerColumnName)
{
    exec({QStringLiteral("INSERT INTO FOLDERS VALUES (1, 'folder')"),
          QStringLiteral("INSERT INTO ITEMS (ID, PID, NAME) VALUES (10, 1, 'item')")});
    const QString statements[] = {QStringLiteral("select * from items where id = 10"),
                                  QStringLiteral("select * from folders where id = 1"),
                                  QStringLiteral("select count(*) cc from items")};
    Query q;
    q.setTransaction(&tr);
    q.setSql(statements[0]);
    q.open();
    // These pointers are taken once and must stay valid and current across every later statement.
    Field* pid = q.fieldByName(QStringLiteral("PID"));
    Field* name = q.fieldByName(QStringLiteral("NAME"));
    // No event loop runs here: field objects left for later deletion would pile up with every statement.
    for (int round = 0; round < 200; ++round) {
        for (const QString& sql : statements) {
            q.close();
            q.setSql(sql);
            q.open();
        }
    }
    EXPECT_LE(q.findChildren<Field*>().size(), 9) << "one field object per column name met";

    q.setSql(statements[1]);
    q.open();
    // FOLDERS has no PID, so the field kept from the ITEMS statement reads NULL; NAME is the same
    // object, now showing the folder's name.
    EXPECT_TRUE(pid->isNull()) << "a column the statement lacks reads as NULL";
    EXPECT_EQ(name->asString(), QStringLiteral("folder"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("NAME")), name);
    q.setSql(statements[0]);
    q.open();
    EXPECT_EQ(pid->asString(), QStringLiteral("1"));
    EXPECT_EQ(name->asString(), QStringLiteral("item"));
}

// The block size of 3 splits seven rows into two full blocks and a rest of one, which flush
// writes.
TEST_F(DataSetTest, BlockWriterWritesEveryRowInBlocksAndTheRest)
{
    BlockWriter writer(&tr, {QStringLiteral("i integer"), QStringLiteral("n varchar(10)"), QStringLiteral("d blob sub_type 0")},
                       QStringLiteral("insert into items (id, name, data) values (:i, :n, :d)"), 3);
    for (int i = 1; i <= 7; ++i)
        writer.add({i, i == 4 ? QVariant() : QVariant(QStringLiteral("n:i'%1").arg(i)), QByteArray(i, char(i))});
    EXPECT_EQ(readBack(QStringLiteral("select count(*) from items")), QStringLiteral("0")) << "nothing committed yet";
    writer.flush();
    tr.commit();
    EXPECT_EQ(readBack(QStringLiteral("select count(*) from items")), QStringLiteral("7"));
    EXPECT_EQ(readBack(QStringLiteral("select list(name, '|') from (select name from items order by id)")),
              QStringLiteral("n:i'1|n:i'2|n:i'3|n:i'5|n:i'6|n:i'7"));
    EXPECT_EQ(readBack(QStringLiteral("select sum(octet_length(data)) from items")), QStringLiteral("28"));
    EXPECT_EQ(readBack(QStringLiteral("select count(*) from items where name is null and id = 4")), QStringLiteral("1"));
}

TEST_F(DataSetTest, ClosingTheConnectionRunsTheDefaultAction)
{
    // In each round the table is emptied and one row is inserted without a commit; closing the
    // connection then keeps it under CommitRetaining (count 1) and drops it under Rollback (count
    // 0). The connection is reopened for the next round.
    for (auto [action, expected] : {std::pair{DefaultAction::CommitRetaining, "1"}, std::pair{DefaultAction::Rollback, "0"}}) {
        exec({QStringLiteral("DELETE FROM FOLDERS")});
        tr.setDefaultAction(action);
        Query q;
        q.setTransaction(&tr);
        q.setSql(QStringLiteral("insert into folders values (1, 'x')"));
        q.execSql();
        database.close();
        EXPECT_EQ(readBack(QStringLiteral("select count(*) from folders")), QLatin1String(expected));
        database.open();
    }
}

} // namespace
