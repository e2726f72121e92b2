/*
 * Tests the data module TdmMain, each test on its own fresh copy of the tree and blobs databases
 * from TempData. Results are checked by opening the files through a separate Reader.
 * StartDatabases brings each database up to date by running the numbered steps its READYDBUPDATES
 * log lacks and logging each one. The tests check which steps run, what a failing step leaves, and
 * how an older database is widened and indexed. Later tests cover new TREEIDs taken from the
 * largest in use, post stamps, committing and reopening, a contact's album rows following its
 * TREEID, the search filters, and the messages for damaged files.
 */
#include "support/TestData.h"

#include "datastore/Schema.h"
#include "datastore/TdmMain.h"
#include "platform/db/DbError.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using testsupport::Reader;
using testsupport::TempData;

namespace {

// Step 1's statement as logged in both databases; it must match character for character, since
// logs are compared as text.
const QString kStep1 = QStringLiteral("select max ( UPDATEID ) maxupdate from ReadyDBUpdates ");
// Step 2 creates the album table. At over 100 characters, it is longer than the statement column
// of the narrowed log built in a later test.
const QString kStep2 = QStringLiteral(
    "CREATE TABLE TREEPEOPLE_PICS ( TREEID INTEGER, TREEPID INTEGER,PIC_ORIGINAL BLOB SUB_TYPE 0 SEGMENT SIZE 80, "
    "PIC_THUMB BLOB SUB_TYPE 0 SEGMENT SIZE 80, DATE_ENTER DATE, DESCRIPTION VARCHAR(200))");

class DataModuleTest : public ::testing::Test
{
protected:
    /// The start sequence of the main window's first show, on the data module alone.
    void start()
    {
        // Construction followed by StartDatabases is the sequence under test. stop() destroys the
        // module, which commits open work, as the closing test shows.
        dm = std::make_unique<TdmMain>(data.settings());
        dm->StartDatabases();
    }
    void stop() { dm.reset(); }

    // Reads one value through its own connection to the tree file, so it sees what the module has
    // committed and not its open work.
    QString treeValue(const QString& sql) { return Reader(data.treePath()).value(sql); }

    TempData data;
    std::unique_ptr<TdmMain> dm;
};

/// The log rows "number|statement" of the steps after step 2, as every database gets them.
QStringList laterTreeSteps()
{
    // Steps 3 and 4 widen two columns. Steps 5 to 13 add a descending TREEID index to each of the
    // nine tables in turn, number++ giving TREEDB 5 and TREEFILES 13. Steps 14 and 15 index the
    // album table. With steps 1 and 2 that makes 15 rows, the count SecondStartRunsNoStep expects.
    QStringList log{QStringLiteral("3|ALTER TABLE TREEFILES ALTER FILESIZE TYPE BIGINT"),
                    QStringLiteral("4|ALTER TABLE VOLUMES ALTER VOLUMESIZE TYPE BIGINT")};
    int number = 5;
    for (const char* table : {"TREEDB", "TREEPEOPLE", "TREEURLS", "TREETEXTS", "TREEBOOKS", "TREENOTES",
                              "TREEPASSWORDS", "TREEMOVIES", "TREEFILES"})
        log << QStringLiteral("%1|CREATE DESCENDING INDEX %2TREEIDDESC ON %2 (TREEID)").arg(number++).arg(QLatin1String(table));
    log << QStringLiteral("14|CREATE INDEX TREEPEOPLE_PICSTREEID ON TREEPEOPLE_PICS (TREEID)");
    log << QStringLiteral("15|CREATE DESCENDING INDEX TREEPEOPLE_PICSTREEIDDESC ON TREEPEOPLE_PICS (TREEID)");
    return log;
}

// The blobs log: step 1 is the same statement and step 2 an index on the MP3 tag table, joined
// with commas as list gives them.
const QString kBlobsLog = QStringLiteral("1|") + kStep1 +
                          QStringLiteral(",2|CREATE INDEX TREEMP3ID3V11TREEID ON TREEMP3ID3V11 (TREEID)");

// Each log row as number and statement, in number order. Every row's note is also checked to be an
// empty string, not NULL.
QStringList updateLog(Reader& reader)
{
    QStringList log;
    for (auto& row : reader.rows(QStringLiteral("select updateid, updatesql, updatenote from readydbupdates order by updateid"))) {
        log << row[0].toString() + QLatin1Char('|') + row[1].toString();
        EXPECT_TRUE(row[2].isValid() && row[2].toString().isEmpty()) << "the note is written empty, not NULL";
    }
    return log;
}

// Gives 1 when the system relations table has a table of that name, 0 when not.
QString relationCount(Reader& reader, const char* name)
{
    return reader.value(
        QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = '%1'").arg(QLatin1String(name)));
}

TEST_F(DataModuleTest, UpdateStepsRunWhatTheLogLacks)
{
    struct Case
    {
        const char* name;
        QStringList before; // statements on the shipped tree database
        QStringList expectedLog;
    };
    const QString logged1 = QStringLiteral("1|") + kStep1;
    const QString logged2 = QStringLiteral("2|") + kStep2;
    // With an empty log, both steps run and log their own statements. A row already there keeps
    // its text and its step is not run again; with the log at 2, neither runs. In the last case
    // the album table exists without its log row, and step 2 is still expected to be logged with
    // kStep2.
    const Case cases[] = {
        {"empty log", {}, QStringList{logged1, logged2} + laterTreeSteps()},
        {"log at 1", {QStringLiteral("insert into readydbupdates values (1, 'earlier', '')")},
         QStringList{QStringLiteral("1|earlier"), logged2} + laterTreeSteps()},
        {"log at 2",
         {kStep2, QStringLiteral("insert into readydbupdates values (1, 'a', '')"),
          QStringLiteral("insert into readydbupdates values (2, 'b', '')")},
         QStringList{QStringLiteral("1|a"), QStringLiteral("2|b")} + laterTreeSteps()},
        // The album table already there with the log below 2 (left so by an interrupted start of an
        // earlier build): the step is logged, and the start goes on.
        {"album table without its log row", {kStep2, QStringLiteral("insert into readydbupdates values (1, 'a', '')")},
         QStringList{QStringLiteral("1|a"), logged2} + laterTreeSteps()},
    };
    for (const Case& c : cases) {
        // Every case gets its own databases. The inner blocks close the Reader and destroy the
        // module, committing its work, before the next connection reads.
        TempData fresh;
        {
            Reader r(fresh.treePath());
            for (const QString& s : c.before)
                r.exec(s);
        }
        {
            TdmMain module(fresh.settings());
            module.StartDatabases();
        }
        Reader tree(fresh.treePath());
        EXPECT_EQ(updateLog(tree), c.expectedLog) << c.name;
        EXPECT_EQ(relationCount(tree, "TREEPEOPLE_PICS"), QStringLiteral("1")) << c.name;
        Reader blobs(fresh.blobsPath());
        // The blobs log is the same in every case, since the cases change only the tree database.
        EXPECT_EQ(blobs.value(QStringLiteral("select list(updateid || '|' || updatesql) from (select * from "
                                             "readydbupdates order by updateid)")),
                  kBlobsLog)
            << c.name;
    }
}

TEST_F(DataModuleTest, SecondStartRunsNoStep)
{
    start();
    stop();
    start();
    stop();
    // Two full starts: 15 rows means the second start logged no step.
    EXPECT_EQ(treeValue(QStringLiteral("select count(*) from readydbupdates")), QStringLiteral("15"));
}

TEST_F(DataModuleTest, AFailingStepIsRolledBackShownAndRunAgainAtTheNextStart)
{
    // A log whose statement column cannot take the album table's statement: the step fails on its log row.
    {
        // The log is rebuilt with a 100-character statement column. Step 1's statement fits and
        // step 2's does not, so logging step 2 fails with a truncation error.
        Reader r(data.treePath());
        r.exec(QStringLiteral("drop table readydbupdates"));
        r.exec(QStringLiteral("create table readydbupdates (updateid integer, updatesql varchar(100), "
                              "updatenote varchar(200))"));
    }
    // Both attempts end the same way: the error reaches the caller, the album table is gone and
    // only step 1 is logged, so the failed step is tried again at each start.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        std::string error;
        try {
            start();
        } catch (const db::DbError& e) {
            error = e.what();
        }
        stop(); // closing the connections commits what is still open
        EXPECT_NE(error.find("truncation"), std::string::npos) << "attempt " << attempt << ": " << error;
        Reader tree(data.treePath());
        EXPECT_EQ(relationCount(tree, "TREEPEOPLE_PICS"), QStringLiteral("0")) << "attempt " << attempt;
        EXPECT_EQ(updateLog(tree), QStringList{QStringLiteral("1|") + kStep1}) << "attempt " << attempt;
    }
    {
        Reader r(data.treePath());
        // Widening the column lets the next start run step 2 and every later step.
        r.exec(QStringLiteral("alter table readydbupdates alter updatesql type varchar(1000)"));
    }
    start();
    stop();
    Reader tree(data.treePath());
    EXPECT_EQ(relationCount(tree, "TREEPEOPLE_PICS"), QStringLiteral("1"));
    EXPECT_EQ(updateLog(tree), QStringList({QStringLiteral("1|") + kStep1, QStringLiteral("2|") + kStep2}) +
                                   laterTreeSteps());
}

TEST_F(DataModuleTest, AnOlderDatabaseGetsWideSizesAndTheIndexesItLacksWithItsRowsKept)
{
    // The older shape: character set NONE, 32-bit FILESIZE and VOLUMESIZE, no descending TREEID indexes,
    // no index on the MP3 tags, and a log that has reached step 2.
    QFile::remove(data.treePath());
    // The tree file is created anew with character set NONE and filled from the current schema,
    // with FILESIZE and VOLUMESIZE made INTEGER and each descending index dropped.
    db::ConnectParams none;
    none.userName = QStringLiteral("SYSDBA");
    none.password = QStringLiteral("masterkey");
    none.charset = QStringLiteral("NONE");
    db::Database::create(data.treePath(), none);
    {
        Reader r(data.treePath());
        for (const datastore::TableDef& table : datastore::treeTables()) {
            datastore::TableDef older = table;
            for (datastore::ColumnDef& c : older.columns)
                if (QLatin1String(c.name) == QLatin1String("FILESIZE") || QLatin1String(c.name) == QLatin1String("VOLUMESIZE"))
                    c.type = "INTEGER";
            std::erase_if(older.indexes, [](const datastore::IndexDef& i) { return i.descending; });
            for (const QString& statement : datastore::createStatements(older))
                r.exec(statement);
        }
        r.exec(kStep2);
        // 2147483647 is the largest 32-bit value and -5 a negative one; both must survive the
        // widening. TREEFILES row 211 is the largest TREEID, so the next identifier is 212.
        for (const char* row : {"insert into readydbupdates values (1, 'a', '')",
                                "insert into readydbupdates values (2, 'b', '')",
                                "insert into treedb values (210, -1, 'Files', 210, 0, 0, '1', '0')",
                                "insert into treefiles (treeid, treepid, filename, filesize) values (211, 210, 'a', 2147483647)",
                                "insert into volumes (volumeid, volumesize) values (1, -5)", "insert into maxtreeid values (0)"})
            r.exec(QLatin1String(row));
        Reader b(data.blobsPath());
        // The blobs database loses the index its log records as step 2, and after the start a
        // TREEID index segment on that table is expected again.
        b.exec(QStringLiteral("drop index TREEMP3ID3V11TREEID"));
    }
    start();
    EXPECT_EQ(dm->GetLastTreeID(), QStringLiteral("212"));
    stop();

    Reader tree(data.treePath());
    EXPECT_EQ(updateLog(tree), QStringList({QStringLiteral("1|a"), QStringLiteral("2|b")}) + laterTreeSteps());
    // Type code 16 is the engine's 64-bit integer. Values beyond the 32-bit range, 5000000000 and
    // 9000000000000, are then stored and read back unchanged.
    EXPECT_EQ(tree.value(QStringLiteral("select list(f.rdb$field_type) from rdb$relation_fields rf join rdb$fields f on "
                                        "f.rdb$field_name = rf.rdb$field_source where trim(rf.rdb$relation_name) || '.' || "
                                        "trim(rf.rdb$field_name) in ('TREEFILES.FILESIZE', 'VOLUMES.VOLUMESIZE')")),
              QStringLiteral("16,16"));
    EXPECT_EQ(tree.value(QStringLiteral("select filesize from treefiles")), QStringLiteral("2147483647"));
    EXPECT_EQ(tree.value(QStringLiteral("select volumesize from volumes")), QStringLiteral("-5"));
    tree.exec(QStringLiteral("update treefiles set filesize = 5000000000"));
    tree.exec(QStringLiteral("update volumes set volumesize = 9000000000000"));
    EXPECT_EQ(tree.value(QStringLiteral("select filesize from treefiles")), QStringLiteral("5000000000"));
    EXPECT_EQ(tree.value(QStringLiteral("select volumesize from volumes")), QStringLiteral("9000000000000"));
    // MAX(TREEID) of each table that the new identifier reads is answered by a descending index.
    EXPECT_EQ(tree.value(QStringLiteral("select list(trim(i.rdb$relation_name)) from (select * from rdb$indices "
                                        "order by rdb$relation_name) i join rdb$index_segments s on s.rdb$index_name = "
                                        "i.rdb$index_name where i.rdb$index_type = 1 and s.rdb$field_name = 'TREEID'")),
              QStringLiteral("TREEBOOKS,TREEDB,TREEFILES,TREEMOVIES,TREENOTES,TREEPASSWORDS,TREEPEOPLE,TREEPEOPLE_PICS,"
                             "TREETEXTS,TREEURLS"));
    // In the query above, index type 1 selects descending indexes, listed by table name. Here the
    // blobs database must again have its MP3 tag index.
    Reader blobs(data.blobsPath());
    EXPECT_EQ(blobs.value(QStringLiteral("select count(*) from rdb$index_segments s join rdb$indices i on "
                                         "i.rdb$index_name = s.rdb$index_name where i.rdb$relation_name = "
                                         "'TREEMP3ID3V11' and s.rdb$field_name = 'TREEID'")),
              QStringLiteral("1"));
}

TEST_F(DataModuleTest, NewIdentifiersComeFromTheLargestInUse)
{
    start();
    EXPECT_EQ(dm->GetLastTreeID(), QStringLiteral("211")); // empty category tables: TREEDB's largest plus one
    EXPECT_EQ(dm->GetLastVolumeID(), QStringLiteral("1"));
    // IBQuery1 writes in the module's own, uncommitted transaction, yet the identifiers still
    // follow the largest plus one: 5000 gives 5001 and volume 7 gives 8.
    db::Query* q = dm->IBQuery1;
    for (const char* s : {"insert into treebooks (treeid, treepid) values ('5000', '90')",
                          "insert into volumes (volumeid) values ('7')"}) {
        q->setSql(QLatin1String(s));
        q->execSql();
    }
    // Rows written earlier in the open transaction count.
    EXPECT_EQ(dm->GetLastTreeID(), QStringLiteral("5001"));
    EXPECT_EQ(dm->GetLastVolumeID(), QStringLiteral("8"));
}

TEST_F(DataModuleTest, MaximaCompareAsIntegers)
{
    {
        Reader r(data.treePath());
        r.exec(QStringLiteral("delete from treedb where treeid > 9"));
        r.exec(QStringLiteral("insert into treebooks (treeid) values (99)"));
        r.exec(QStringLiteral("insert into treenotes (treeid) values (100)"));
        r.exec(QStringLiteral("insert into treemovies (treeid) values (98)"));
    }
    // TREEDB is cut to TREEIDs up to 9 so the three inserted rows hold the largest values.
    // Compared as text, 99 would beat 100 and give 100; the expected 101 is 100 plus one.
    start();
    EXPECT_EQ(dm->GetLastTreeID(), QStringLiteral("101"));
}

TEST_F(DataModuleTest, EveryPostStampsTheLargestTreeIdPlusTwo)
{
    start();
    ASSERT_TRUE(dm->ftbTree->locate(QStringLiteral("TREEID"), QStringLiteral("90")));
    db::Table* books = dm->ftbBooks;
    // A post stamps TREEID with the largest in use plus two: 210 from TREEDB gives 212. The edit's
    // post then sees 212 and stamps 214. TREEPID comes from the current tree node, 90.
    books->insert();
    books->fieldByName(QStringLiteral("BNAME"))->setAsString(QStringLiteral("Dune"));
    books->post();
    EXPECT_EQ(books->fieldByName(QStringLiteral("TREEID"))->asString(), QStringLiteral("212"));
    EXPECT_EQ(books->fieldByName(QStringLiteral("TREEPID"))->asString(), QStringLiteral("90"));
    books->edit();
    books->fieldByName(QStringLiteral("AUTOR"))->setAsString(QStringLiteral("Herbert"));
    books->post(); // an edit is stamped anew
    EXPECT_EQ(books->fieldByName(QStringLiteral("TREEID"))->asString(), QStringLiteral("214"));

    ASSERT_TRUE(dm->ftbTree->locate(QStringLiteral("TREEID"), QStringLiteral("210")));
    // A file row gets the current node, 210, as TREEPID but no TREEID, which reads back as NULL.
    dm->ftbFiles->insert();
    dm->ftbFiles->fieldByName(QStringLiteral("FILENAME"))->setAsString(QStringLiteral("f.txt"));
    dm->ftbFiles->post();
    dm->SaveAndOpenTreeDatabase();
    Reader tree(data.treePath());
    EXPECT_EQ(tree.value(QStringLiteral("select list(treeid || ':' || autor) from treebooks")), QStringLiteral("214:Herbert"));
    auto files = tree.rows(QStringLiteral("select treeid, treepid from treefiles where filename = 'f.txt'"));
    ASSERT_EQ(files.size(), 1u);
    EXPECT_FALSE(files[0][0].isValid()); // no stamp on file rows
    EXPECT_EQ(files[0][1].toString(), QStringLiteral("210"));
}

TEST_F(DataModuleTest, CommitAndReopenCommitsPendingWorkAndReopensEverything)
{
    {
        Reader r(data.treePath());
        // Node 300 is marked and 301 is not. Under 300, book 400 is marked and 401 is not; movie
        // 402 has no mark and 403 has '0'. Contact 500 sits under node 1.
        r.exec(QStringLiteral("insert into treedb values (300, 30, 'Marked', 31, 0, 2, '1', '1')"));
        r.exec(QStringLiteral("insert into treedb values (301, 30, 'Unmarked', 31, 0, 2, '1', null)"));
        r.exec(QStringLiteral("insert into treebooks (treeid, treepid, bname, search_result) values (400, 300, 'hit', '1')"));
        r.exec(QStringLiteral("insert into treebooks (treeid, treepid, bname) values (401, 300, 'other')"));
        r.exec(QStringLiteral("insert into treemovies (treeid, treepid, title) values (402, 300, 'm1')"));
        r.exec(QStringLiteral("insert into treemovies (treeid, treepid, title, search_result) values (403, 300, 'm2', '0')"));
        r.exec(QStringLiteral("insert into treepeople (treeid, treepid, fname) values (500, 1, 'Ann')"));
    }
    start();
    // MAXTREEID as the start left it, the base for counting increments.
    const QString counter0 = treeValue(QStringLiteral("select maxtreeid from maxtreeid"));
    // A pending edit is posted, stamped and committed.
    dm->ftbContacts->edit();
    dm->ftbContacts->fieldByName(QStringLiteral("SNAME"))->setAsString(QStringLiteral("Lee"));
    dm->SaveAndOpenTreeDatabase();
    EXPECT_EQ(treeValue(QStringLiteral("select sname from treepeople where fname = 'Ann'")), QStringLiteral("Lee"));
    dm->SaveAndOpenTreeDatabase();
    // Each call raises the counter once; the latest increment waits for the next commit: three calls so far
    // (start and two more) have committed two increments.
    EXPECT_EQ(treeValue(QStringLiteral("select maxtreeid from maxtreeid")).toInt(), counter0.toInt() + 2);

    // Each dataset in the tree and blobs reopen orders, plus fqryAny and sqlSearchDatabase, must
    // be browsing at index 0 or below. The main ones must stand on the rows a fresh open gives.
    std::vector<db::DataSet*> all(dm->treeReopenOrder().begin(), dm->treeReopenOrder().end());
    all.insert(all.end(), dm->blobsOrder().begin(), dm->blobsOrder().end());
    all.push_back(dm->fqryAny);
    all.push_back(dm->sqlSearchDatabase);
    for (db::DataSet* d : all) {
        EXPECT_EQ(d->state(), db::DataSetState::Browse) << d->objectName().toStdString();
        EXPECT_LE(d->currentIndex(), 0) << d->objectName().toStdString();
    }
    EXPECT_EQ(dm->ftbTree->fieldByName(QStringLiteral("TREEID"))->asString(), QStringLiteral("1"));
    EXPECT_EQ(dm->ftbContacts->fieldByName(QStringLiteral("FNAME"))->asString(), QStringLiteral("Ann"));
    EXPECT_EQ(dm->ftbNodeTypes->fieldByName(QStringLiteral("NODETYPEID"))->asString(), QStringLiteral("1"));
    EXPECT_EQ(dm->ftbGetChildNode->fieldByName(QStringLiteral("NODETYPEID"))->asString(), QStringLiteral("2"));

    // The search datasets show marked rows only, but the movie page shows every movie of a marked folder.
    EXPECT_EQ(dm->ftbSearchResultsTree->fieldByName(QStringLiteral("TREEID"))->asString(), QStringLiteral("300"));
    dm->ftbSearchResultsTree->next();
    EXPECT_TRUE(dm->ftbSearchResultsTree->eof());
    auto titles = [](db::Table* t, const char* field) {
        QStringList list;
        for (t->first(); !t->eof(); t->next())
            list << t->fieldByName(QLatin1String(field))->asString();
        return list;
    };
    EXPECT_EQ(titles(dm->ftbb, "BNAME"), QStringList{QStringLiteral("hit")});
    // ftbb keeps only 'hit'. ftbm lists m1 and m2 though neither is marked, because folder 300 is.
    EXPECT_EQ(titles(dm->ftbm, "TITLE"), (QStringList{QStringLiteral("m1"), QStringLiteral("m2")}));
}

TEST_F(DataModuleTest, AlbumFollowsItsContactByBothIdentifiersAndToEachNewTreeId)
{
    start();
    {
        db::Query* q = dm->IBQuery1;
        // Contacts 700 and 701 go under node 1. Contact 700 gets three album rows, one of them
        // under TREEPID 2, and 701 gets one. Only rows matching both identifiers of the current
        // contact, Bo, form its album.
        for (const char* s : {"insert into treepeople (treeid, treepid, fname) values ('700', '1', 'Bo')",
                              "insert into treepeople (treeid, treepid, fname) values ('701', '1', 'Cy')",
                              "insert into treepeople_pics (treeid, treepid, description) values ('700', '1', 'mine')",
                              "insert into treepeople_pics (treeid, treepid, description) values ('700', '1', 'mine too')",
                              "insert into treepeople_pics (treeid, treepid, description) values ('700', '2', 'other')",
                              "insert into treepeople_pics (treeid, treepid, description) values ('701', '1', 'Cy''s')"}) {
            q->setSql(QLatin1String(s));
            q->execSql();
        }
    }
    dm->SaveAndOpenTreeDatabase();
    ASSERT_EQ(dm->ftbContacts->fieldByName(QStringLiteral("FNAME"))->asString(), QStringLiteral("Bo"));
    // Reads DESCRIPTION from the album's current row to its end, without going back to the first
    // row.
    auto album = [this] {
        QStringList list;
        for (db::Table* t = dm->ftbContactPics; !t->eof(); t->next())
            list << t->fieldByName(QStringLiteral("DESCRIPTION"))->asString();
        return list;
    };
    EXPECT_EQ(album(), (QStringList{QStringLiteral("mine"), QStringLiteral("mine too")}));

    // Saved twice, the second time with a new album row still pending: each save gives the contact a new
    // TREEID, and the album rows go with it; a row of its former TREEID in another folder belongs to another
    // contact and stays.
    dm->ftbContacts->edit();
    dm->ftbContacts->fieldByName(QStringLiteral("TOWN"))->setAsString(QStringLiteral("Oslo"));
    // A post alone changes neither the album's rows nor what it shows.
    dm->ftbContacts->post();
    EXPECT_EQ(album(), (QStringList{QStringLiteral("mine"), QStringLiteral("mine too")}));
    // The appended album row is still pending when the contact is edited again and saved. Bo's
    // final TREEID must exceed 701 and carry all three of its rows, while 700:2 and Cy's 701 stay
    // where they were.
    dm->ftbContactPics->append();
    dm->ftbContactPics->fieldByName(QStringLiteral("DESCRIPTION"))->setAsString(QStringLiteral("new"));
    dm->ftbContacts->edit();
    dm->ftbContacts->fieldByName(QStringLiteral("TOWN"))->setAsString(QStringLiteral("Bergen"));
    dm->SaveAndOpenTreeDatabase();
    stop();

    Reader tree(data.treePath());
    const QString bo = tree.value(QStringLiteral("select treeid from treepeople where fname = 'Bo'"));
    EXPECT_GT(bo.toInt(), 701);
    EXPECT_EQ(tree.value(QStringLiteral("select town from treepeople where fname = 'Bo'")), QStringLiteral("Bergen"));
    EXPECT_EQ(tree.value(QStringLiteral("select list(treeid || ':' || treepid || ':' || description) from (select * "
                                        "from treepeople_pics order by description)")),
              QStringLiteral("701:1:Cy's,%1:1:mine,%1:1:mine too,%1:1:new,700:2:other").arg(bo));
}

TEST_F(DataModuleTest, NoNewTreeIdIsOneThatAnAlbumRowHolds)
{
    // A database of an earlier version kept the album of a deleted contact, numbered above every record.
    {
        Reader r(data.treePath());
        r.exec(
            QStringLiteral("CREATE TABLE TREEPEOPLE_PICS ( TREEID INTEGER, TREEPID INTEGER,PIC_ORIGINAL BLOB SUB_TYPE "
                           "0 SEGMENT SIZE 80, PIC_THUMB BLOB SUB_TYPE 0 SEGMENT SIZE 80, DATE_ENTER DATE, "
                           "DESCRIPTION VARCHAR(200))"));
        // The album row 5000 lies above every record, so GetLastTreeID counts the album table and
        // gives 5001.
        r.exec(QStringLiteral("insert into treepeople_pics (treeid, treepid, description) values (5000, 1, 'gone')"));
    }
    start();
    EXPECT_EQ(dm->GetLastTreeID(), QStringLiteral("5001"));
    ASSERT_TRUE(dm->ftbTree->locate(QStringLiteral("TREEID"), QStringLiteral("1")));
    dm->ftbContacts->insert();
    dm->ftbContacts->fieldByName(QStringLiteral("FNAME"))->setAsString(QStringLiteral("Finn"));
    // Finn's post stamps 5002, which is 5000 plus two, with an empty album. The save stamps again
    // to 5004, and the 5000 row stays as it was, tied to no contact.
    dm->ftbContacts->post();
    EXPECT_TRUE(dm->ftbContactPics->isEmpty());
    dm->ftbContacts->edit();
    dm->ftbContacts->fieldByName(QStringLiteral("EMAIL1"))->setAsString(QStringLiteral("finn@example.org"));
    dm->SaveAndOpenTreeDatabase();
    stop();
    Reader tree(data.treePath());
    EXPECT_EQ(tree.value(QStringLiteral("select treeid from treepeople where fname = 'Finn'")), QStringLiteral("5004"));
    EXPECT_EQ(tree.value(QStringLiteral("select treeid || ':' || treepid from treepeople_pics")),
              QStringLiteral("5000:1"));
}

TEST_F(DataModuleTest, AnAlbumRowBegunBeforeItsContactWasFirstSavedTakesTheContactsFirstTreeId)
{
    // Each case inserts a contact under node 1 and begins an album row before the contact was ever
    // posted. The album row is then written by the save alone, by moving the tree to node 30, or
    // by posting it directly.
    struct Case
    {
        const char* name;                    // the contact's first name and the album row's description
        std::function<void(TdmMain&)> leave; // what writes the album row
    };
    // Saving posts the contact before its album; leaving the contact posts the album first.
    const Case cases[] = {
        {"saved", [](TdmMain&) {}},
        {"tree moved", [](TdmMain& m) { m.ftbTree->locate(QStringLiteral("TREEID"), QStringLiteral("30")); }},
        {"album posted", [](TdmMain& m) { m.ftbContactPics->post(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        dm->ftbTree->locate(QStringLiteral("TREEID"), QStringLiteral("1"));
        dm->ftbContacts->insert();
        dm->ftbContacts->fieldByName(QStringLiteral("FNAME"))->setAsString(QLatin1String(c.name));
        dm->ftbContactPics->insert();
        dm->ftbContactPics->fieldByName(QStringLiteral("DESCRIPTION"))->setAsString(QLatin1String(c.name));
        c.leave(*dm);
        dm->SaveAndOpenTreeDatabase();
        stop();
        Reader tree(data.treePath());
        const QString contact = tree.value(
            QStringLiteral("select treeid || ':' || treepid from treepeople where fname = '%1'").arg(c.name));
        EXPECT_EQ(contact.section(QLatin1Char(':'), 1), QStringLiteral("1"));
        // The album row's identifiers, with '-' for NULL, must equal the contact's; list would
        // show a second row as a second entry.
        EXPECT_EQ(tree.value(QStringLiteral("select list(coalesce(treeid, '-') || ':' || coalesce(treepid, '-')) from "
                                            "treepeople_pics where description = '%1'")
                                 .arg(c.name))
                      .toStdString(),
                  contact.toStdString());
    }
}

TEST_F(DataModuleTest, AnAlbumRowWithoutAContactIsNotWritten)
{
    start();
    ASSERT_TRUE(dm->ftbContacts->isEmpty()); // the Contacts root holds no contact
    dm->ftbContactPics->insert();
    dm->ftbContactPics->fieldByName(QStringLiteral("DESCRIPTION"))->setAsString(QStringLiteral("nobody's"));
    // With no contact to follow, posting the album row throws and leaves it in Insert, and saving
    // throws too. Only after cancelling does the save go through, leaving the table empty.
    EXPECT_THROW(dm->ftbContactPics->post(), db::DbError);
    EXPECT_EQ(dm->ftbContactPics->state(), db::DataSetState::Insert);
    EXPECT_THROW(dm->SaveAndOpenTreeDatabase(), db::DbError);
    dm->ftbContactPics->cancel();
    dm->SaveAndOpenTreeDatabase();
    stop();
    EXPECT_EQ(treeValue(QStringLiteral("select count(*) from treepeople_pics")), QStringLiteral("0"));
}

TEST_F(DataModuleTest, AContactWhosePostFailsKeepsItsAlbum)
{
    start();
    dm->IBQuery1->setSql(QStringLiteral("insert into treepeople (treeid, treepid, fname) values ('700', '1', 'Bo')"));
    dm->IBQuery1->execSql();
    dm->IBQuery1->setSql(QStringLiteral("insert into treepeople_pics (treeid, treepid) values ('700', '1')"));
    dm->IBQuery1->execSql();
    dm->SaveAndOpenTreeDatabase();
    dm->ftbContacts->edit();
    // 51 characters in TOWN make the post fail. After cancelling, the save keeps the contact and
    // its album row at 700, so the failed post moved neither.
    dm->ftbContacts->fieldByName(QStringLiteral("TOWN"))->setAsString(QString(51, QLatin1Char('x')));
    EXPECT_THROW(dm->ftbContacts->post(), db::DbError);
    dm->ftbContacts->cancel();
    dm->SaveAndOpenTreeDatabase();
    Reader tree(data.treePath());
    EXPECT_EQ(tree.value(QStringLiteral("select list(treeid) from treepeople")), QStringLiteral("700"));
    EXPECT_EQ(tree.value(QStringLiteral("select list(treeid) from treepeople_pics")), QStringLiteral("700"));
}

TEST_F(DataModuleTest, FailingPostStopsBeforeTheCommit)
{
    start();
    dm->ftbTree->locate(QStringLiteral("TREEID"), QStringLiteral("120"));
    dm->ftbNotes->insert();
    // An 81-character description makes the pending note's post fail inside the save. The error
    // stops it before the commit, with the note still in Insert, the tree dataset open and no note
    // in the file.
    dm->ftbNotes->fieldByName(QStringLiteral("DESCRIPTION"))->setAsString(QString(81, QLatin1Char('x')));
    EXPECT_THROW(dm->SaveAndOpenTreeDatabase(), db::DbError);
    EXPECT_EQ(dm->ftbNotes->state(), db::DataSetState::Insert);
    EXPECT_TRUE(dm->ftbTree->active());
    EXPECT_EQ(treeValue(QStringLiteral("select count(*) from treenotes")), QStringLiteral("0"));
}

TEST_F(DataModuleTest, SearchPagesOtherThanMoviesShowHitsOnlyEveryTimeTheModuleIsMade)
{
    // The module is made again and again on reused memory: what it decides must not depend on what the
    // memory held before.
    for (int round = 0; round < 20; ++round) {
        auto module = std::make_unique<TdmMain>(data.settings());
        // Seven search tables filter on SEARCH_RESULT='1' right after construction, with no
        // StartDatabases. ftbm stays unfiltered so it can show every movie of a marked folder.
        for (db::Table* t : {module->ftbc, module->ftbu, module->ftbt, module->ftbb, module->ftbn, module->ftbp,
                             module->ftbf}) {
            ASSERT_TRUE(t->filtered()) << t->objectName().toStdString() << " round " << round;
            ASSERT_EQ(t->filter(), QStringLiteral("SEARCH_RESULT='1'")) << t->objectName().toStdString();
        }
        ASSERT_FALSE(module->ftbm->filtered()) << "round " << round;
    }
}

TEST_F(DataModuleTest, ClosingTheModuleCommitsWorkSinceTheLastCall)
{
    start();
    dm->IBQuery1->setSql(QStringLiteral("insert into treebooks (treeid, treepid) values ('900', '90')"));
    dm->IBQuery1->execSql();
    // The insert was never saved; destroying the module commits it.
    stop();
    EXPECT_EQ(treeValue(QStringLiteral("select count(*) from treebooks")), QStringLiteral("1"));
}

} // namespace

TEST_F(DataModuleTest, EveryKindOfDamagedDatabaseFileIsExplainedBeforeTheEnginesText)
{
    // Each damage as the engine reports it; the page size is read from the file's header.
    struct Case
    {
        const char* name;
        const char* file;
        std::function<void(QByteArray&, int pageSize)> damage;
        const char* engine; // the engine's own text, which follows the sentence
    };
    // The damage is half the file cut off, every byte overwritten, or the first byte of the fourth
    // page set to 7. The last one is applied to the tree file in one case and to the blobs file in
    // another.
    const Case cases[] = {
        {"cut short", "treedb.gdb", [](QByteArray& bytes, int) { bytes.truncate(bytes.size() / 2); },
         "File size is less than expected"},
        {"no database", "treedb.gdb", [](QByteArray& bytes, int) { bytes.fill('x'); }, "is not a valid database"},
        {"a page of the wrong type", "treedb.gdb", [](QByteArray& bytes, int pageSize) { bytes[3 * pageSize] = 7; },
         "wrong page type"},
        {"blobs database of the wrong page type", "blobsdb.gdb",
         [](QByteArray& bytes, int pageSize) { bytes[3 * pageSize] = 7; }, "database file appears corrupt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempData fresh;
        const QString path = fresh.folder() + QLatin1Char('/') + QLatin1String(c.file);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // The page size is a little-endian 16-bit value at bytes 16 and 17; bytes 0x00 and 0x10
        // give 4096.
        const int pageSize = static_cast<unsigned char>(bytes[16]) | static_cast<unsigned char>(bytes[17]) << 8;
        c.damage(bytes, pageSize);
        // The file is emptied and rewritten from its start with the damaged bytes.
        file.resize(0);
        file.seek(0);
        file.write(bytes);
        file.close();

        try {
            TdmMain module(fresh.settings()); // attaches the tree database
            module.StartDatabases();
            ADD_FAILURE() << "the damaged file was opened";
        } catch (const db::DbError& e) {
            const QString text = e.message();
            // The message must begin with the sentence naming the path, and the engine's own text
            // must come after it.
            const qsizetype sentence = text.indexOf(QStringLiteral("The database file %1 is damaged or incomplete").arg(path));
            EXPECT_EQ(sentence, 0) << text.toStdString();
            EXPECT_GT(text.indexOf(QLatin1String(c.engine)), sentence) << text.toStdString();
        }
    }
}
