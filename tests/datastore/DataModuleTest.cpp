#include "support/TestData.h"

#include "datastore/TdmMain.h"
#include "platform/db/DbError.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

using testsupport::Reader;
using testsupport::TempData;

namespace {

const QString kStep1 = QStringLiteral("select max ( UPDATEID ) maxupdate from ReadyDBUpdates ");
const QString kStep2 = QStringLiteral(
    "CREATE TABLE TREEPEOPLE_PICS ( TREEID INTEGER, TREEPID INTEGER,PIC_ORIGINAL BLOB SUB_TYPE 0 SEGMENT SIZE 80, "
    "PIC_THUMB BLOB SUB_TYPE 0 SEGMENT SIZE 80, DATE_ENTER DATE, DESCRIPTION VARCHAR(200))");

class DataModuleTest : public ::testing::Test
{
protected:
    /// The start sequence of the main window's first show, on the data module alone.
    void start()
    {
        dm = std::make_unique<TdmMain>(data.settings());
        dm->StartDatabases();
    }
    void stop() { dm.reset(); }

    QString treeValue(const QString& sql) { return Reader(data.treePath()).value(sql); }

    TempData data;
    std::unique_ptr<TdmMain> dm;
};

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
    const Case cases[] = {
        {"empty log", {}, {logged1, logged2}},
        {"log at 1", {QStringLiteral("insert into readydbupdates values (1, 'earlier', '')")},
         {QStringLiteral("1|earlier"), logged2}},
        {"log at 2",
         {kStep2, QStringLiteral("insert into readydbupdates values (1, 'a', '')"),
          QStringLiteral("insert into readydbupdates values (2, 'b', '')")},
         {QStringLiteral("1|a"), QStringLiteral("2|b")}},
    };
    for (const Case& c : cases) {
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
        QStringList log;
        for (auto& row : tree.rows(QStringLiteral("select updateid, updatesql, updatenote from readydbupdates order by updateid"))) {
            log << row[0].toString() + QLatin1Char('|') + row[1].toString();
            EXPECT_EQ(row[2].toString(), QString()) << c.name; // written empty, not NULL
            EXPECT_TRUE(row[2].isValid()) << c.name;
        }
        EXPECT_EQ(log, c.expectedLog) << c.name;
        EXPECT_EQ(tree.value(QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = 'TREEPEOPLE_PICS'")),
                  QStringLiteral("1"))
            << c.name;
        Reader blobs(fresh.blobsPath());
        EXPECT_EQ(blobs.value(QStringLiteral("select list(updateid || '|' || updatesql) from readydbupdates")),
                  QStringLiteral("1|") + kStep1)
            << c.name;
    }
}

TEST_F(DataModuleTest, SecondStartRunsNoStep)
{
    start();
    stop();
    start();
    stop();
    EXPECT_EQ(treeValue(QStringLiteral("select count(*) from readydbupdates")), QStringLiteral("2"));
}

TEST_F(DataModuleTest, NewIdentifiersComeFromTheLargestInUse)
{
    start();
    EXPECT_EQ(dm->GetLastTreeID(), QStringLiteral("211")); // empty category tables: TREEDB's largest plus one
    EXPECT_EQ(dm->GetLastVolumeID(), QStringLiteral("1"));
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
    start();
    EXPECT_EQ(dm->GetLastTreeID(), QStringLiteral("101"));
}

TEST_F(DataModuleTest, EveryPostStampsTheLargestTreeIdPlusTwo)
{
    start();
    ASSERT_TRUE(dm->ftbTree->locate(QStringLiteral("TREEID"), QStringLiteral("90")));
    db::Table* books = dm->ftbBooks;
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
        r.exec(QStringLiteral("insert into treedb values (300, 30, 'Marked', 31, 0, 2, '1', '1')"));
        r.exec(QStringLiteral("insert into treedb values (301, 30, 'Unmarked', 31, 0, 2, '1', null)"));
        r.exec(QStringLiteral("insert into treebooks (treeid, treepid, bname, search_result) values (400, 300, 'hit', '1')"));
        r.exec(QStringLiteral("insert into treebooks (treeid, treepid, bname) values (401, 300, 'other')"));
        r.exec(QStringLiteral("insert into treemovies (treeid, treepid, title) values (402, 300, 'm1')"));
        r.exec(QStringLiteral("insert into treemovies (treeid, treepid, title, search_result) values (403, 300, 'm2', '0')"));
        r.exec(QStringLiteral("insert into treepeople (treeid, treepid, fname) values (500, 1, 'Ann')"));
    }
    start();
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
    EXPECT_EQ(titles(dm->ftbm, "TITLE"), (QStringList{QStringLiteral("m1"), QStringLiteral("m2")}));
}

TEST_F(DataModuleTest, AlbumFollowsItsContactByBothIdentifiers)
{
    start();
    {
        db::Query* q = dm->IBQuery1;
        for (const char* s : {"insert into treepeople (treeid, treepid, fname) values ('700', '1', 'Bo')",
                              "insert into treepeople_pics (treeid, treepid, description) values ('700', '1', 'mine')",
                              "insert into treepeople_pics (treeid, treepid, description) values ('700', '1', 'mine too')",
                              "insert into treepeople_pics (treeid, treepid, description) values ('700', '2', 'other')"}) {
            q->setSql(QLatin1String(s));
            q->execSql();
        }
    }
    dm->SaveAndOpenTreeDatabase();
    ASSERT_EQ(dm->ftbContacts->fieldByName(QStringLiteral("FNAME"))->asString(), QStringLiteral("Bo"));
    QStringList album;
    for (db::Table* t = dm->ftbContactPics; !t->eof(); t->next())
        album << t->fieldByName(QStringLiteral("DESCRIPTION"))->asString();
    EXPECT_EQ(album, (QStringList{QStringLiteral("mine"), QStringLiteral("mine too")}));
    // Saving the contact gives it a new identifier: its album no longer matches.
    dm->ftbContacts->edit();
    dm->ftbContacts->fieldByName(QStringLiteral("TOWN"))->setAsString(QStringLiteral("Oslo"));
    dm->ftbContacts->post();
    EXPECT_TRUE(dm->ftbContactPics->isEmpty());
}

TEST_F(DataModuleTest, FailingPostStopsBeforeTheCommit)
{
    start();
    dm->ftbTree->locate(QStringLiteral("TREEID"), QStringLiteral("120"));
    dm->ftbNotes->insert();
    dm->ftbNotes->fieldByName(QStringLiteral("DESCRIPTION"))->setAsString(QString(81, QLatin1Char('x')));
    EXPECT_THROW(dm->SaveAndOpenTreeDatabase(), db::DbError);
    EXPECT_EQ(dm->ftbNotes->state(), db::DataSetState::Insert);
    EXPECT_TRUE(dm->ftbTree->active());
    EXPECT_EQ(treeValue(QStringLiteral("select count(*) from treenotes")), QStringLiteral("0"));
}

TEST_F(DataModuleTest, ClosingTheModuleCommitsWorkSinceTheLastCall)
{
    start();
    dm->IBQuery1->setSql(QStringLiteral("insert into treebooks (treeid, treepid) values ('900', '90')"));
    dm->IBQuery1->execSql();
    stop();
    EXPECT_EQ(treeValue(QStringLiteral("select count(*) from treebooks")), QStringLiteral("1"));
}

} // namespace
