/*
 * Checks the search module's display strings against a small tree built on SearchTestData.
 * FormNodeFullDBPath turns one TREEID into a kind label and a backslash path from the root, and
 * HitDisplayPaths does the same for a batch of hits. FormNodeDatabasePath gives the folder path
 * alone, FitDisplayPath shortens a path to a width, and TextName gives the plain text of a stored
 * text. SetUp adds folders, records in each category table, and broken chains. The batch tests
 * hold HitDisplayPaths to what the single lookup returns, so FormNodeFullDBPath is the reference
 * for every kind of hit.
 */
#include "SearchTestData.h"

#include "search/DisplayPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using searchtest::node;

namespace {

struct Case
{
    const char* what;
    const char* treeId;
    QString expected;
};

class DisplayPathsTest : public ::testing::Test
{
protected:
    // The three roots are renamed so the expected paths start with Books, Contacts and Texts. node
    // takes the TREEID, the parent's TREEID and the name.
    void SetUp() override
    {
        data.add({
            QStringLiteral("update treedb set nodename = 'Books' where treeid = 90"),
            QStringLiteral("update treedb set nodename = 'Contacts' where treeid = 1"),
            QStringLiteral("update treedb set nodename = 'Texts' where treeid = 60"),
            node(1001, 90, QStringLiteral("SciFi"), 91),
            node(1002, 1001, QStringLiteral("Deep"), 91),
            node(1003, 1002, QStringLiteral("Deeper"), 91),
            node(1004, 90, QStringLiteral("Odd\\Name's"), 91),
            // a folder whose parent row was deleted, and two folders that hold each other
            node(1005, 5000, QStringLiteral("Orphan"), 91),
            node(1006, 1007, QStringLiteral("LoopA"), 91),
            node(1007, 1006, QStringLiteral("LoopB"), 91),
            node(1008, 1006, QStringLiteral("BelowLoop"), 91),
            // a tree row that shares its TREEID with a note
            node(3000, 90, QStringLiteral("SharedNode"), 91),
            QStringLiteral("insert into treebooks (treeid, treepid, bname) values (2001, 1001, 'Dune')"),
            QStringLiteral("insert into treebooks (treeid, treepid, bname) values (2002, 90, 'Atlas')"),
            QStringLiteral("insert into treebooks (treeid, treepid, bname) values (2003, 1003, 'Bottom')"),
            QStringLiteral("insert into treebooks (treeid, treepid, bname) values (2004, 1004, 'O''Brien\\x')"),
            QStringLiteral("insert into treebooks (treeid, treepid, bname) values (2005, 5001, 'Lost')"),
            QStringLiteral("insert into treebooks (treeid, treepid, bname) values (2006, 1005, 'Stray')"),
            QStringLiteral("insert into treebooks (treeid, treepid, bname) values (2007, 1008, 'Circled')"),
            QStringLiteral("insert into treepeople (treeid, treepid, fname, sname, famyly) "
                           "values (2101, 1, 'Ann', null, 'Lee')"),
            QStringLiteral("insert into treepeople (treeid, treepid) values (2102, 1)"),
            QStringLiteral("insert into treepeople (treeid, treepid, fname, sname, famyly) "
                           "values (2103, 1, 'Bo', 'K', 'Ng')"),
            QStringLiteral("insert into treetexts (treeid, treepid, texts, title) values (2201, 60, 'The body', 'T')"),
            QStringLiteral("insert into treenotes (treeid, treepid, notes) values (3000, 1001, 'a note')"),
            // the same TREEID in two category tables: the earlier table decides
            QStringLiteral("insert into treeurls (treeid, treepid, url) values (4000, 1001, 'www.example.org')"),
            QStringLiteral("insert into treefiles (treeid, treepid, filename) values (4000, 1001, 'f.txt')"),
            QStringLiteral("insert into treefiles (treeid, treepid, filename) values (4001, 1002, 'g.txt')"),
            QStringLiteral("insert into treepasswords (treeid, treepid, urls) values (4002, 1001, 'site')"),
            QStringLiteral("insert into treemovies (treeid, treepid, title) values (4003, 1001, 'Film')"),
        });
        data.start();
    }

    // Record paths read "KIND: DaVO\" followed by folder names from the root down and the record's
    // own text, while tree-node hits end with a backslash. Contacts join first name, second name
    // and surname with single spaces, and a null part adds nothing. So 2101 reads "Ann  Lee" and
    // 2102 is just two spaces. An unknown or an empty id gives an empty string.
    static std::vector<Case> cases()
    {
        // A broken chain keeps the folders found before the break: 2006 climbs to Orphan, whose
        // parent 5000 is missing, and ends there. In a loop the walk stops before a folder comes
        // round again. 2007 goes to BelowLoop, LoopA and LoopB, then would meet LoopA a second
        // time.
        return {
            {"book in a folder", "2001", QStringLiteral("BOOK: DaVO\\Books\\SciFi\\Dune")},
            {"record held by a root", "2002", QStringLiteral("BOOK: DaVO\\Books\\Atlas")},
            {"record three folders down", "2003", QStringLiteral("BOOK: DaVO\\Books\\SciFi\\Deep\\Deeper\\Bottom")},
            {"backslash and quote copied", "2004", QStringLiteral("BOOK: DaVO\\Books\\Odd\\Name's\\O'Brien\\x")},
            {"root as a tree-node hit", "90", QStringLiteral("TREENODE: DaVO\\Books\\")},
            {"deep tree-node hit", "1003", QStringLiteral("TREENODE: DaVO\\Books\\SciFi\\Deep\\Deeper\\")},
            {"contact with an empty surname", "2101", QStringLiteral("Contact: DaVO\\Contacts\\Ann  Lee")},
            {"contact with no names", "2102", QStringLiteral("Contact: DaVO\\Contacts\\  ")},
            {"contact with three names", "2103", QStringLiteral("Contact: DaVO\\Contacts\\Bo K Ng")},
            {"text shows its document", "2201", QStringLiteral("TEXT: DaVO\\Texts\\The body")},
            {"category row before tree row", "3000", QStringLiteral("NOTE: DaVO\\Books\\SciFi\\a note")},
            {"earlier category table decides", "4000", QStringLiteral("URL: DaVO\\Books\\SciFi\\www.example.org")},
            {"file", "4001", QStringLiteral("FILE: DaVO\\Books\\SciFi\\Deep\\g.txt")},
            {"password", "4002", QStringLiteral("PASSWORD: DaVO\\Books\\SciFi\\site")},
            {"movie", "4003", QStringLiteral("MOVIE: DaVO\\Books\\SciFi\\Film")},
            {"unknown id", "99999", QString()},
            {"empty id", "", QString()},
            // chains that reach no root end where they break
            {"folder row missing", "2005", QStringLiteral("BOOK: DaVO\\Lost")},
            {"parent of the folder missing", "2006", QStringLiteral("BOOK: DaVO\\Orphan\\Stray")},
            {"folder below a loop", "2007", QStringLiteral("BOOK: DaVO\\LoopB\\LoopA\\BelowLoop\\Circled")},
            {"node in a loop", "1006", QStringLiteral("TREENODE: DaVO\\LoopB\\LoopA\\")},
            {"other node of the loop", "1007", QStringLiteral("TREENODE: DaVO\\LoopA\\LoopB\\")},
        };
    }

    searchtest::SearchData data;
};

TEST_F(DisplayPathsTest, FullPathOfEachKindOfHit)
{
    for (const Case& c : cases())
        EXPECT_EQ(search::FormNodeFullDBPath(QLatin1String(c.treeId)), c.expected) << c.what;
}

TEST_F(DisplayPathsTest, PathsOfManyHitsAtOnceAreTheSingleLookups)
{
    // Every row of every searched table as a hit, some twice.
    const std::pair<const char*, const char*> tables[] = {
        {"treedb", "nodename"},   {"treepeople", "fname, sname, famyly"}, {"treeurls", "url"},
        {"treetexts", "texts"},   {"treebooks", "bname"},                 {"treenotes", "notes"},
        {"treepasswords", "urls"}, {"treemovies", "title"},               {"treefiles", "filename"},
    };
    // k, the index into this list, is the table number stored in each hit: 0 for treedb up to 8
    // for treefiles.
    std::vector<search::SearchHit> hits;
    for (int k = 0; k < 9; ++k) {
        for (const auto& r : data.reader().rows(QStringLiteral("select treeid, treepid, %1 from %2")
                                                    .arg(QLatin1String(tables[k].second), QLatin1String(tables[k].first)))) {
            search::SearchHit hit{k, r[0].toString(), r[1].toString(), r[2].toString()};
            // treepeople hits carry their three name columns joined by spaces, as the contact
            // paths do.
            if (k == 1)
                hit.name = r[2].toString() + QLatin1Char(' ') + r[3].toString() + QLatin1Char(' ') + r[4].toString();
            hits.push_back(hit);
        }
    }
    // The copies of the first and last hits, and a hit with no TREEID, check that repeats and
    // empty ids keep their place in the result.
    hits.push_back(hits.front());
    hits.push_back(hits.back());
    hits.push_back({8, QString(), QStringLiteral("210"), QStringLiteral("no id")});
    ASSERT_GT(hits.size(), 30u);

    using search::NodeReading;
    // Each way of reading tree nodes must give one path per hit, in the order given, matching the
    // single lookups.
    for (NodeReading reading : {NodeReading::Automatic, NodeReading::OneByOne, NodeReading::WholeTable}) {
        const std::vector<QString> paths = search::HitDisplayPaths(hits, 0, reading);
        ASSERT_EQ(paths.size(), hits.size());
        for (std::size_t i = 0; i < hits.size(); ++i)
            EXPECT_EQ(paths[i], search::FormNodeFullDBPath(hits[i].treeId))
                << "table " << hits[i].table << " id " << hits[i].treeId.toStdString() << " reading " << int(reading);
    }
}

TEST_F(DisplayPathsTest, TreeNodeHitsWhoseIdALargerTableHolds)
{
    // Files enough that the table is looked into by id, or read whole, rather than read at once; one of them
    // shares its TREEID with the tree node Deep.
    for (int i = 0; i < 30; ++i) {
        // i is 0 only once, which gives TREEID 1002, the same as folder Deep; the other files take
        // 6001 to 6029. Each file name is "f" followed by its id.
        data.dm->IBQuery1->setSql(QStringLiteral("insert into treefiles (treeid, treepid, filename) values (%1, 1001, "
                                                 "'f%1')")
                                      .arg(i == 0 ? 1002 : 6000 + i));
        data.dm->IBQuery1->execSql();
    }
    // Deep is looked up once as the only hit and once in a batch with Deeper.
    const std::vector<std::vector<search::SearchHit>> searches = {
        {{0, QStringLiteral("1002"), QStringLiteral("1001"), QStringLiteral("Deep")}},
        {{0, QStringLiteral("1002"), QStringLiteral("1001"), QStringLiteral("Deep")},
         {0, QStringLiteral("1003"), QStringLiteral("1002"), QStringLiteral("Deeper")}},
    };
    for (const auto& hits : searches) {
        const std::vector<QString> paths = search::HitDisplayPaths(hits);
        ASSERT_EQ(paths.size(), hits.size());
        for (std::size_t i = 0; i < hits.size(); ++i)
            EXPECT_EQ(paths[i], search::FormNodeFullDBPath(hits[i].treeId)) << hits.size() << " hits";
    }
    // The file row decides before the tree row, so even a tree-node hit on 1002 shows as a FILE
    // path.
    EXPECT_EQ(search::FormNodeFullDBPath(QStringLiteral("1002")), QStringLiteral("FILE: DaVO\\Books\\SciFi\\f1002"));
}

TEST_F(DisplayPathsTest, NamePathOfANode)
{
    // FormNodeDatabasePath gives only folder names, ending with a backslash, with no kind label or
    // DaVO prefix. 1008 stops at the loop just as the full paths do.
    const Case nodes[] = {
        {"root", "90", QStringLiteral("Books\\")},
        {"folder under a root", "1001", QStringLiteral("Books\\SciFi\\")},
        {"unknown", "5000", QString()},
        {"loop", "1008", QStringLiteral("LoopB\\LoopA\\BelowLoop\\")},
    };
    for (const Case& c : nodes)
        EXPECT_EQ(search::FormNodeDatabasePath(QLatin1String(c.treeId)), c.expected) << c.what;
}

TEST(FitDisplayPath, LongPathsAreCutInTheMiddleKeepingTheirStartAndName)
{
    const QString start = QStringLiteral("BOOK: DaVO\\Books\\");
    const QString name = QStringLiteral("Dune");
    struct Case
    {
        const char* what;
        QString start;
        QString name;
        int width;
        QString expected;
    };
    const QString folders = QStringLiteral("Folder\\").repeated(30); // 240 characters
    const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80");   // one character of two UTF-16 units
    // start is 17 characters and name is 4. For deep folders at width 100, the first 95
    // characters, an ellipsis and the name make exactly 100. A 300-character name is longer than
    // half of 100, so the whole string is cut at 99 instead. In the surrogate case the room before
    // the ellipsis is 10 - 4 - 1 = 5 units. Keeping 5 would split the third pair, so only 4 remain
    // and the result is 9 units long.
    const Case cases[] = {
        {"fits", start, name, 30, start + name},
        {"no limit", start + folders, name, 0, start + folders + name},
        {"exactly the width", start, name, static_cast<int>(start.size() + name.size()), start + name},
        {"deep folders", start + folders, name, 100, (start + folders).left(95) + QChar(0x2026) + name},
        {"a name longer than half the room keeps the path's start", start, QString(300, QLatin1Char('w')), 100,
         (start + QString(300, QLatin1Char('w'))).left(99) + QChar(0x2026)},
        {"no half surrogate before the ellipsis", pair.repeated(10), name, 10,
         pair.repeated(2) + QChar(0x2026) + name},
    };
    for (const Case& c : cases) {
        const QString fitted = search::FitDisplayPath(c.start, c.name, c.width);
        EXPECT_EQ(fitted, c.expected) << c.what;
        // A positive width is never exceeded; a width of 0 means no limit.
        if (c.width > 0)
            EXPECT_LE(fitted.size(), c.width) << c.what;
    }
}

TEST(TextName, PlainTextOfWhatIsStored)
{
    struct Case
    {
        const char* what;
        QByteArray stored;
        QString expected;
    };
    // storedDocument builds stored bytes from three paragraphs, the middle one empty.
    const QByteArray document = searchtest::storedDocument({QStringLiteral("Grüße ✓"), QString(), QStringLiteral("last")});
    // Paragraphs come back joined by newlines, so the empty one leaves a blank line. Bytes that
    // read as no text, a document cut in half among them, give an empty string.
    const Case cases[] = {
        {"paragraphs as lines, pictures left out", document, QStringLiteral("Grüße ✓\n\nlast")},
        {"a text stored as it is", QByteArray("just text ä"), QStringLiteral("just text ä")},
        {"nothing stored", QByteArray(), QString()},
        {"bytes of no text", QByteArray("\xff\xfe\x00\x01", 4), QString()},
        {"a document cut short", document.left(document.size() / 2), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(search::TextName(c.stored), c.expected) << c.what;
}

} // namespace
