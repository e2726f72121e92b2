#include "StartedDataModule.h"
#include "support/TestData.h"

#include "catalogue/Mp3TagScan.h"
#include "datastore/TdmMain.h"
#include "platform/db/DbError.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <optional>

using testsupport::Reader;

// Readable failure messages for rows read back.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QVariant& v, std::ostream* os)
{
    *os << (v.isValid() ? '"' + v.toString().toStdString() + '"' : std::string("NULL"));
}
QT_END_NAMESPACE

namespace {

using Rows = std::vector<std::vector<QVariant>>;

QByteArray field(const QByteArray& bytes, int size)
{
    return bytes.left(size) + QByteArray(size - bytes.left(size).size(), '\0');
}

/// Some audio-like bytes followed by an ID3v1 tag.
QByteArray taggedFile(const QByteArray& song, const QByteArray& artist, const QByteArray& album, const QByteArray& year,
                      const QByteArray& comment)
{
    return QByteArray(700, '\x55') + "TAG" + field(song, 30) + field(artist, 30) + field(album, 30) + field(year, 4) +
           field(comment, 30) + QByteArray(1, 9); // genre 9 (Metal): never stored
}

/// A catalogued location on disk and its rows: volume node 5000 (volume 7) with the folder Rock (5001), which
/// holds the folder Deep (5002); a second volume (8, node 6000) with one MP3 file that a scan of 7 never reads.
class Mp3TagScanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        location = disk.path() + QLatin1Char('/');
        Reader r(data.treePath());
        r.exec(QStringLiteral("insert into treedb values (5000, 210, 'Music', 212, 7, 14, null, null)"));
        r.exec(QStringLiteral("insert into treedb values (5001, 5000, 'Rock', 213, 7, 14, null, null)"));
        r.exec(QStringLiteral("insert into treedb values (5002, 5001, 'Deep', 213, 7, 14, null, null)"));
        r.exec(QStringLiteral("insert into treedb values (6000, 210, 'Other', 212, 8, 14, null, null)"));
        for (auto [volume, path] : {std::pair{7, location}, std::pair{8, other.path() + QLatin1Char('/')}})
            r.exec(QStringLiteral("insert into volumes values (%1, 1, 'v', '01.01.2024', 0, 0, 0, '/', '%2', 0)")
                       .arg(volume)
                       .arg(path));
        QDir(location).mkpath(QStringLiteral("Rock/Deep"));
    }
    /// A file row (and, with bytes, the file on disk below the folder of its node).
    void addFile(int treeId, int folder, const QString& name, const std::optional<QByteArray>& bytes = {})
    {
        const int volume = folder >= 6000 ? 8 : 7;
        Reader(data.treePath())
            .exec(QStringLiteral("insert into treefiles values (%1, %2, '%3', 1, '01.01.2024', 10, 2, %4, '', '', '')")
                      .arg(treeId)
                      .arg(folder)
                      .arg(name)
                      .arg(volume));
        if (bytes)
            writeFile(pathOf(folder, name), *bytes);
    }
    QString pathOf(int folder, const QString& name) const
    {
        static const std::map<int, QString> folders = {{5000, ""}, {5001, "Rock/"}, {5002, "Rock/Deep/"}};
        return folder >= 6000 ? other.path() + QLatin1Char('/') + name : location + folders.at(folder) + name;
    }
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(bytes);
    }

    /// Brings the rows written so far into the running data module.
    void start() { dm->SaveAndOpenTreeDatabase(); }
    void select(int treeId) { ASSERT_TRUE(dm->ftbTree->locate(QStringLiteral("TREEID"), treeId)); }

    /// Runs the scan, recording what the progress bar is told: the maximum as negative, positions as given.
    const std::vector<int>& scan()
    {
        told.clear();
        catalogue::ScanVolumeId3v1Tags({[&](int max) { told.push_back(-max); }, [&](int n) { told.push_back(n); }});
        return told;
    }

    Rows blobsRows(const QString& sql) { return Reader(data.blobsPath()).rows(sql); }
    Rows storedTags()
    {
        return blobsRows(QStringLiteral("select treeid, treepid, song_name, artist_name, album_name, song_year, "
                                        "mp3_comment, file_name, mp3_genre, search_result from treemp3id3v11 "
                                        "order by treeid"));
    }

    StartedDataModule started;
    testsupport::TempData& data = started.data;
    TdmMain* dm = &started.module;
    QTemporaryDir disk, other;
    QString location;
    std::vector<int> told;
};

TEST_F(Mp3TagScanTest, StoresTheTagsOfEveryMp3FileOfTheWholeVolume)
{
    addFile(100, 5000, "one.mp3", taggedFile("First", "Band", "Debut", "1999", "great"));
    addFile(101, 5001, "two.MP3", taggedFile("Second", "Band", "Later", "2004", ""));
    addFile(102, 5002, "three.Mp3", taggedFile("Caf\xE9", "S\xF8ren", "D\xFCsseldorf", "2010", "deep"));
    addFile(103, 5001, "untagged.mp3", QByteArray(4000, 'x'));
    addFile(104, 5000, "short.mp3", QByteArray("TAG"));
    addFile(105, 5002, "missing.mp3");
    // Not taken: the three letters without the dot, a name that only contains them, another volume.
    addFile(106, 5001, "song.mp3.bak", taggedFile("No", "No", "No", "0000", "no"));
    addFile(107, 5001, "songmp3", taggedFile("No", "No", "No", "0000", "no"));
    addFile(108, 6000, "elsewhere.mp3", taggedFile("No", "No", "No", "0000", "no"));
    start();

    // A folder deep inside the volume: the scan still covers the whole volume.
    select(5002);
    const std::vector<int> told = scan();
    EXPECT_EQ(told, (std::vector<int>{-6, 1, 2, 3, 4, 5, 6, 0}));

    // Nothing is committed by the scan.
    EXPECT_EQ(blobsRows(QStringLiteral("select count(*) from treemp3id3v11")), (Rows{{"0"}}));
    dm->SaveAndOpenTreeDatabase();

    const Rows expected = {
        {"100", "5000", "First", "Band", "Debut", "1999", "great", location + "one.mp3", "", "0"},
        {"101", "5001", "Second", "Band", "Later", "2004", "", location + "Rock/two.MP3", "", "0"},
        {"102", "5002", QString::fromUtf8("Café"), QString::fromUtf8("Søren"), QString::fromUtf8("Düsseldorf"), "2010",
         "deep", location + "Rock/Deep/three.Mp3", "", "0"},
        {"103", "5001", "", "", "", "", "", location + "Rock/untagged.mp3", "", "0"},
        {"104", "5000", "", "", "", "", "", location + "short.mp3", "", "0"},
        {"105", "5002", "", "", "", "", "", location + "Rock/Deep/missing.mp3", "", "0"},
    };
    EXPECT_EQ(storedTags(), expected);

    // The grid's rows: the tags of the files directly in the selected node.
    select(5002);
    db::Table* grid = dm->ftbMP3ID3V11;
    QStringList songs;
    for (grid->first(); !grid->eof(); grid->next())
        songs << grid->fieldByName(QStringLiteral("FILE_NAME"))->asString();
    songs.sort();
    EXPECT_EQ(songs, (QStringList{location + "Rock/Deep/missing.mp3", location + "Rock/Deep/three.Mp3"}));
}

TEST_F(Mp3TagScanTest, ASecondScanReplacesEachFilesRow)
{
    addFile(100, 5000, "one.mp3", taggedFile("First", "Band", "Debut", "1999", "great"));
    addFile(101, 5001, "two.mp3", taggedFile("Second", "Band", "Later", "2004", ""));
    // A row left from elsewhere for file 100, with a genre: replaced, genre empty.
    Reader(data.blobsPath())
        .exec(QStringLiteral("insert into treemp3id3v11 values (100, 5000, 'old', 'old', 'old', 'old', 'Rock', "
                             "'old', 'old', '0')"));
    start();
    select(5000);
    scan();
    writeFile(pathOf(5000, "one.mp3"), taggedFile("Remastered", "Band", "Debut", "2009", ""));
    scan();
    dm->SaveAndOpenTreeDatabase();

    EXPECT_EQ(blobsRows(QStringLiteral("select treeid, song_name, song_year, mp3_genre from treemp3id3v11 "
                                       "order by treeid")),
              (Rows{{"100", "Remastered", "2009", ""}, {"101", "Second", "2004", ""}}));
}

TEST_F(Mp3TagScanTest, NothingToScan)
{
    addFile(100, 6000, "elsewhere.mp3", taggedFile("No", "No", "No", "0000", "no"));
    addFile(101, 5001, "readme.txt", QByteArray("text"));
    start();

    // A category root has no volume: nothing happens, the bar is not touched.
    select(210);
    EXPECT_EQ(scan(), std::vector<int>{});
    // A volume without MP3 files: maximum 0, position back to 0, no row.
    select(5001);
    EXPECT_EQ(scan(), (std::vector<int>{0, 0}));
    dm->SaveAndOpenTreeDatabase();
    EXPECT_EQ(blobsRows(QStringLiteral("select count(*) from treemp3id3v11")), (Rows{{"0"}}));
}

TEST_F(Mp3TagScanTest, ADatabaseErrorEndsTheScanAndReachesTheCaller)
{
    // The disk path is longer than the 255 characters of FILE_NAME.
    addFile(100, 5000, QString(250, QLatin1Char('n')) + ".mp3");
    start();
    select(5000);
    EXPECT_THROW(scan(), db::DbError);
    EXPECT_EQ(told, (std::vector<int>{-1, 1})); // the bar keeps its position
}

TEST_F(Mp3TagScanTest, StoresWhatTheId3ToolWrote)
{
    // Tags written by an independent tool (the id3 command), with a Latin-1 letter passed as its byte.
    struct Tagged
    {
        int treeId;
        QString name;
        QString script; // id3 arguments, as a shell would pass them
    };
    const Tagged files[] = {
        {100, "a.mp3", R"sh(-t "$(printf 'Caf\351 del Mar')" -a "Various" -A "Chill" -y 2001 -c "Volume 1")sh"},
        {101, "b.mp3",
         R"sh(-t "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789" -a "X" -y 19999 -T 7 -c "a comment longer than thirty")sh"},
        {102, "c.mp3", R"(-a "Only Artist")"},
    };
    for (const Tagged& f : files) {
        addFile(f.treeId, 5000, f.name, QByteArray(900, '\x33'));
        QProcess id3;
        id3.setWorkingDirectory(location);
        id3.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("id3 ") + f.script + " " + f.name});
        ASSERT_TRUE(id3.waitForFinished(30000));
        ASSERT_EQ(id3.exitCode(), 0) << "the id3 command (Debian package id3) is needed: "
                                     << id3.readAllStandardError().toStdString();
    }
    start();
    select(5000);
    scan();
    dm->SaveAndOpenTreeDatabase();

    for (const Tagged& f : files) {
        SCOPED_TRACE(f.name.toStdString());
        // The tool's own listing of what it wrote; it pads each field with spaces.
        QProcess list;
        list.setWorkingDirectory(location);
        list.start(QStringLiteral("id3"), {QStringLiteral("-R"), QStringLiteral("-l"), f.name});
        ASSERT_TRUE(list.waitForFinished(30000));
        std::map<QString, QString> listed;
        for (const QByteArray& line : list.readAllStandardOutput().split('\n')) {
            const qsizetype colon = line.indexOf(": ");
            if (colon > 0) {
                QString value = QString::fromLatin1(line.mid(colon + 2));
                while (value.endsWith(QLatin1Char(' ')))
                    value.chop(1);
                listed[QString::fromLatin1(line.left(colon))] = value;
            }
        }
        const Rows stored = blobsRows(QStringLiteral("select song_name, artist_name, album_name, song_year, "
                                                     "mp3_comment from treemp3id3v11 where treeid = %1")
                                          .arg(f.treeId));
        EXPECT_EQ(stored,
                  (Rows{{listed["Title"], listed["Artist"], listed["Album"], listed["Year"], listed["Comment"]}}));
    }
    EXPECT_EQ(blobsRows(QStringLiteral("select song_name from treemp3id3v11 where treeid = 100")),
              (Rows{{QString::fromUtf8("Café del Mar")}}));
}

} // namespace
