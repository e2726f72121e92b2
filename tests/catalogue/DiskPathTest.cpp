/*
 * Checks that disk paths rebuilt from the tree database match the folders a scan recorded. Each
 * test starts a data module, creates 2004/Trip with two files in a temporary location and scans
 * it. Tests then read ids back with SQL, change tree rows through the module's own query, and
 * compare FormTreeFilePath, FormTreePath and a FilePaths object against expected text. Several
 * tests call SaveAndOpenTreeDatabase after an edit before checking paths again. A parent chain
 * that never reaches a volume node is expected to give empty text.
 */
#include "StartedDataModule.h"
#include "support/TestData.h"

#include "catalogue/DiskPaths.h"
#include "catalogue/DiskScan.h"
#include "datastore/TdmMain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using catalogue::FilePaths;
using catalogue::FormTreeFilePath;
using catalogue::FormTreePath;
using testsupport::Reader;

namespace {

// An ASSERT inside a void helper returns only from the helper, so the calling test goes on. The
// file is closed when f leaves scope. The default content gives a one-byte file.
void makeFile(const QString& path, const QByteArray& content = "x")
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
}

class DiskPathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        started = std::make_unique<StartedDataModule>();
        dm = &started->module;
        // mkpath creates both levels at once. It must run before makeFile, because QFile does not
        // create missing folders.
        ASSERT_TRUE(QDir(location.path()).mkpath(QStringLiteral("2004/Trip")));
        makeFile(location.path() + QStringLiteral("/top.txt"));
        makeFile(location.path() + QStringLiteral("/2004/Trip/img.jpg"));
        // loc ends in a slash, so expected paths are built by appending relative names, and the
        // volume's own path is expected to equal loc exactly.
        loc = location.path() + QLatin1Char('/');
        // This is read before the scan, yet the tests treat it as the id of the scanned volume's
        // node, as the first test checks.
        volumeNode = dm->GetLastTreeID();
        catalogue::DiskScan scan;
        ASSERT_TRUE(scan.StartFileScanLocation(loc));
    }
    // Members are destroyed in reverse order, so location would go before started. Resetting here
    // closes the module while its folder still exists.
    void TearDown() override { started.reset(); }

    // Each call opens a new Reader on the module's tree database path.
    QString value(const QString& sql) { return Reader(started->treePath()).value(sql); }
    QString fileId(const char* name)
    {
        // The name goes into the SQL between single quotes, so callers pass names without quote
        // marks.
        return value(QStringLiteral("select treeid from treefiles where filename = '%1'").arg(QLatin1String(name)));
    }
    QString nodeId(const char* name)
    {
        return value(QStringLiteral("select treeid from treedb where nodename = '%1'").arg(QLatin1String(name)));
    }
    /// The disk path of a node, with the tree standing on it as it does after a click.
    QString nodePath(const QString& treeId)
    {
        // A failed locate is only recorded as a failure; the path is still formed and returned.
        EXPECT_TRUE(dm->ftbTree->locate(QStringLiteral("TREEID"), treeId));
        return FormTreePath(treeId);
    }
    void exec(const QString& sql)
    {
        dm->IBQuery1->setSql(sql);
        dm->IBQuery1->execSql();
    }

    std::unique_ptr<StartedDataModule> started;
    TdmMain* dm = nullptr;
    QTemporaryDir location;
    QString loc;
    QString volumeNode;
};

// For example, with loc "/tmp/T/", img.jpg maps to "/tmp/T/2004/Trip/img.jpg" and the volume node
// maps to "/tmp/T/" itself.
TEST_F(DiskPathTest, PathsOfFilesFoldersAndTheVolume)
{
    EXPECT_EQ(FormTreeFilePath(fileId("top.txt")), loc + QStringLiteral("top.txt"));
    EXPECT_EQ(FormTreeFilePath(fileId("img.jpg")), loc + QStringLiteral("2004/Trip/img.jpg"));
    EXPECT_EQ(nodePath(nodeId("2004")), loc + QStringLiteral("2004"));
    EXPECT_EQ(nodePath(nodeId("Trip")), loc + QStringLiteral("2004/Trip"));
    QString volume = nodePath(volumeNode);
    EXPECT_EQ(volume, loc);
    EXPECT_TRUE(volume.endsWith(QLatin1Char('/')));
}

TEST_F(DiskPathTest, RenamedFolderChangesThePathsBelowIt)
{
    // A rename shows in the file path at once, with no reopen in between; the node path is checked
    // only after SaveAndOpenTreeDatabase.
    exec(QStringLiteral("update treedb set nodename = 'Holiday' where treeid = ") + nodeId("Trip"));
    EXPECT_EQ(FormTreeFilePath(fileId("img.jpg")), loc + QStringLiteral("2004/Holiday/img.jpg"));
    exec(QStringLiteral("update treedb set nodename = '2005' where treeid = ") + nodeId("2004"));
    EXPECT_EQ(FormTreeFilePath(fileId("img.jpg")), loc + QStringLiteral("2005/Holiday/img.jpg"));
    dm->SaveAndOpenTreeDatabase();
    EXPECT_EQ(nodePath(nodeId("Holiday")), loc + QStringLiteral("2005/Holiday"));
}

TEST_F(DiskPathTest, ChainsThatReachNoVolumeNodeGiveEmptyText)
{
    QString img = fileId("img.jpg");
    QString trip = nodeId("Trip");
    QString year = nodeId("2004");
    struct Case
    {
        const char* name;
        QString statement; // breaks the chain above img.jpg
    };
    const Case cases[] = {
        {"parent row missing", QStringLiteral("update treedb set treepid = 99999 where treeid = ") + year},
        {"parents in a loop", QStringLiteral("update treedb set treepid = %1 where treeid = %2").arg(trip, year)},
        {"folder moved under the Files root", QStringLiteral("update treedb set treepid = 210 where treeid = ") + year},
        {"node its own parent", QStringLiteral("update treedb set treepid = %1 where treeid = %1").arg(trip)},
        {"parent empty", QStringLiteral("update treedb set treepid = null where treeid = ") + year},
    };
    const QString restore = QStringLiteral("update treedb set treepid = %1 where treeid = %2");
    // Each case breaks one link, reopens, and expects empty text for both the file and the Trip
    // node. It then puts back the 2004 link under the volume and the Trip link under 2004. The
    // ASSERT ends the loop if that restore fails, so a broken chain cannot leak into later cases.
    for (const Case& c : cases) {
        exec(c.statement);
        dm->SaveAndOpenTreeDatabase();
        EXPECT_EQ(FormTreeFilePath(img), QString()) << c.name;
        EXPECT_EQ(nodePath(trip), QString()) << c.name;
        exec(restore.arg(volumeNode, year));
        exec(restore.arg(year, trip));
        dm->SaveAndOpenTreeDatabase();
        ASSERT_EQ(FormTreeFilePath(img), loc + QStringLiteral("2004/Trip/img.jpg")) << c.name;
    }
    // An id with no treefiles row also gives empty text.
    EXPECT_EQ(FormTreeFilePath(QStringLiteral("987654")), QString()); // no such file row
}

TEST_F(DiskPathTest, VolumeWithoutItsVolumeRowGivesTheNamesAlone)
{
    // Deleting this volume's row leaves its tree rows in place. Paths then fall back to the joined
    // names with no location prefix, and the volume node alone gives empty text.
    QString w = value(QStringLiteral("select volumeid from treedb where treeid = ") + volumeNode);
    exec(QStringLiteral("delete from volumes where volumeid = ") + w);
    dm->SaveAndOpenTreeDatabase();
    EXPECT_EQ(FormTreeFilePath(fileId("img.jpg")), QStringLiteral("2004/Trip/img.jpg"));
    EXPECT_EQ(nodePath(nodeId("Trip")), QStringLiteral("2004/Trip"));
    EXPECT_EQ(nodePath(volumeNode), QString());
}

TEST_F(DiskPathTest, EveryScannedFileIsFoundAgainByItsPath)
{
    // A second location of some depth with names that need quoting and non-ASCII letters.
    QTemporaryDir other;
    QStringList made;
    for (int i = 0; i < 40; ++i) {
        // Folder names vary with i modulo 3, 5 and 7. For example, i = 8 gives a2/b'3/ç1, and the
        // file inside is "f8 ü.txt" with 8 bytes.
        QString folder = other.path() + QStringLiteral("/a%1/b'%2/ç%3").arg(i % 3).arg(i % 5).arg(i % 7);
        ASSERT_TRUE(QDir().mkpath(folder));
        QString file = folder + QStringLiteral("/f%1 ü.txt").arg(i);
        makeFile(file, QByteArray(i, 'y'));
        made << file;
    }
    // Read before the second scan, and then used to select only that scan's rows.
    QString w = dm->GetLastVolumeID();
    catalogue::DiskScan scan;
    ASSERT_TRUE(scan.StartFileScanLocation(other.path() + QLatin1Char('/')));

    auto rows = Reader(started->treePath())
                    .rows(QStringLiteral("select treeid, filesize from treefiles where volumeid = ") + w);
    ASSERT_EQ(rows.size(), static_cast<size_t>(made.size()));
    QStringList found;
    FilePaths paths;
    for (auto& row : rows) {
        QString path = FormTreeFilePath(row[0].toString());
        // Sizes run from 0 to 39 bytes, so a match also shows that each id resolves to its own
        // file.
        EXPECT_EQ(QFileInfo(path).size(), row[1].toLongLong()) << path.toStdString();
        // The FilePaths object must give the same text as the single lookup.
        EXPECT_EQ(paths.path(row[0].toString()), path);
        found << path;
    }
    // Both lists are sorted so the comparison ignores row order.
    found.sort();
    made.sort();
    EXPECT_EQ(found, made);
}

TEST_F(DiskPathTest, PathsOfALoopAreTheSingleLookupsInAnyOrder)
{
    // Folders of some depth on a second volume, then chains broken in several ways at once.
    QTemporaryDir other;
    for (const char* folder : {"a/b/c", "a/d", "e/f/g", "h/i", "j/k", "l/m"}) {
        ASSERT_TRUE(QDir(other.path()).mkpath(QLatin1String(folder)));
        makeFile(other.path() + QLatin1Char('/') + QLatin1String(folder) + QStringLiteral("/x.txt"));
        makeFile(other.path() + QLatin1Char('/') + QLatin1String(folder) + QStringLiteral("/y.txt"));
    }
    makeFile(other.path() + QStringLiteral("/top.txt"));
    const QString w = dm->GetLastVolumeID();
    catalogue::DiskScan scan;
    ASSERT_TRUE(scan.StartFileScanLocation(other.path() + QLatin1Char('/')));
    auto node = [&](const char* name) {
        return value(QStringLiteral("select treeid from treedb where volumeid = %1 and nodename = '%2'")
                         .arg(w, QLatin1String(name)));
    };
    // Each statement breaks a different chain: e loses its parent, h and i point at each other, j
    // moves under 210, and l's parent becomes null. Every y.txt gets a volume id with no row, and
    // b gets a name holding a quote mark.
    exec(QStringLiteral("update treedb set treepid = 99999 where treeid = ") + node("e"));        // parent missing
    exec(QStringLiteral("update treedb set treepid = %1 where treeid = %2").arg(node("i"), node("h"))); // a loop
    exec(QStringLiteral("update treedb set treepid = 210 where treeid = ") + node("j"));          // under the root
    exec(QStringLiteral("update treedb set treepid = null where treeid = ") + node("l"));         // parent empty
    exec(QStringLiteral("update treefiles set volumeid = 99 where filename = 'y.txt'"));          // no volume row
    exec(QStringLiteral("update treedb set nodename = 'b''s' where treeid = ") + node("b"));

    QStringList ids;
    for (const auto& row : Reader(started->treePath()).rows(QStringLiteral("select treeid from treefiles")))
        ids << row[0].toString();
    ids << QStringLiteral("987654");
    QStringList expected;
    for (const QString& id : ids)
        expected << FormTreeFilePath(id);
    ASSERT_TRUE(expected.contains(other.path() + QStringLiteral("/a/b's/c/x.txt")));
    // A file whose volume has no row gives the names alone, as in the test above.
    ASSERT_TRUE(expected.contains(QStringLiteral("a/d/y.txt")));
    // e/f/g, h/i, j/k and l/m hold two files each. Together with the missing id 987654, that makes
    // nine empty results.
    ASSERT_GE(expected.count(QString()), 9);

    // Each order uses a fresh FilePaths and asks every id twice. Answers in either order and
    // either pass must equal the single lookups.
    for (bool reversed : {false, true}) {
        FilePaths paths;
        for (int pass = 0; pass < 2; ++pass)
            for (int k = 0; k < ids.size(); ++k) {
                const int i = reversed ? static_cast<int>(ids.size()) - 1 - k : k;
                EXPECT_EQ(paths.path(ids[i]), expected[i]) << ids[i].toStdString();
            }
    }
}

} // namespace
