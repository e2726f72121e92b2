/*
 * Tests catalogue::DiskScan against a real temporary folder and a started data module. Files and
 * folders are made with POSIX calls, so names can be raw bytes and times exact. A scan is run, and
 * the treedb, treefiles and volumes rows are read back through a fresh Reader. ScanWindow
 * callbacks record captions and count how often the Files root is selected and expanded.
 * ScanWithLockedFolders makes chosen folders fail to open with a given errno. SetUp fixes the time
 * zone to UTC and the default locale to English (UK) before the module starts, and TearDown
 * restores the C locale after it is gone.
 */
#include "StartedDataModule.h"
#include "support/LocaleDates.h"
#include "support/TestData.h"

#include "catalogue/DiskScan.h"
#include "datastore/TdmMain.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::Reader;

namespace {

using Rows = std::vector<std::vector<QVariant>>;

/// 2004-06-15 13:45:20 UTC.
constexpr time_t kAfternoon = 1087307120;

/// Makes a file with the given bytes (a name of raw bytes, not necessarily UTF-8) and last-write time.
void makeFile(const QByteArray& path, const QByteArray& content = "x", time_t written = kAfternoon)
{
    // O_TRUNC, so making the same path twice replaces the content.
    int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path.constData() << ": " << strerror(errno);
    ASSERT_EQ(::write(fd, content.constData(), content.size()), content.size());
    ::close(fd);
    // Both the access and modification times are set to the given second, with zero nanoseconds.
    struct timespec times[2] = {{written, 0}, {written, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.constData(), times, 0), 0);
}

void makeFolder(const QByteArray& path)
{
    // Fails if the folder already exists, so each test builds its tree from scratch.
    ASSERT_EQ(::mkdir(path.constData(), 0755), 0) << path.constData();
}

/// A scan whose walker cannot enter the folders named, failing with the error given.
class ScanWithLockedFolders : public catalogue::DiskScan
{
public:
    using DiskScan::DiskScan;
    // Matched against the entry's name alone, not its path, so every folder of that name at any
    // depth fails.
    std::map<std::string, int> locked; // folder name -> errno

protected:
    int openFolder(int parentFolder, const char* name) override
    {
        auto it = locked.find(name);
        if (it != locked.end()) {
            // errno is set before returning -1, so the scan reports the chosen reason, such as
            // EACCES or EMFILE.
            errno = it->second;
            return -1;
        }
        // Any other folder is opened by the real walker.
        return DiskScan::openFolder(parentFolder, name);
    }
};

class ScanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // With TZ set and tzset called, local-time conversions of file times give UTC dates:
        // kAfternoon becomes 15/06/2004.
        qputenv("TZ", "UTC");
        tzset();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); // short date dd/MM/yyyy
        started = std::make_unique<StartedDataModule>();
        dm = &started->module;
        ASSERT_TRUE(location.isValid());
    }
    void TearDown() override
    {
        // The module is destroyed before the locale is restored, so nothing it does on shutdown
        // sees the C locale.
        started.reset();
        QLocale::setDefault(QLocale::c());
    }

    /// The location's path as the Scan command passes it: ending with "/".
    QString where() const { return location.path() + QLatin1Char('/'); }
    // The location is encoded as the file system expects, then the relative part is appended as
    // raw bytes, which may be invalid UTF-8.
    QByteArray at(const char* relative) const { return QFile::encodeName(location.path()) + '/' + relative; }

    // The callbacks capture this, so the returned window must not outlive the fixture.
    catalogue::ScanWindow window()
    {
        catalogue::ScanWindow w;
        w.setCaption = [this](const QString& text) { captions << text; };
        w.selectFilesRoot = [this] { ++filesRootSelected; };
        w.expandFilesRoot = [this] { ++filesRootExpanded; };
        return w;
    }

    Rows rows(const QString& sql) { return Reader(started->treePath()).rows(sql); }
    QString value(const QString& sql) { return Reader(started->treePath()).value(sql); }
    Rows volumeRow(const QString& w) { return rows(QStringLiteral("select * from volumes where volumeid = ") + w); }
    /// FILENAME -> the whole row, of the files of volume w.
    std::map<QString, std::vector<QVariant>> filesOf(const QString& w)
    {
        // Keyed by column 2, the file name. If two rows share a name, the later row wins.
        std::map<QString, std::vector<QVariant>> byName;
        for (auto& row : rows(QStringLiteral("select * from treefiles where volumeid = ") + w))
            byName[row[2].toString()] = row;
        return byName;
    }
    std::map<QString, std::vector<QVariant>> foldersOf(const QString& w)
    {
        std::map<QString, std::vector<QVariant>> byName;
        // Node type 213 marks folder nodes, and column 2 holds the node name.
        for (auto& row : rows(QStringLiteral("select * from treedb where nodetypeid = 213 and volumeid = ") + w))
            byName[row[2].toString()] = row;
        return byName;
    }

    std::unique_ptr<StartedDataModule> started;
    TdmMain* dm = nullptr;
    QTemporaryDir location;
    ui::ScriptedDialogs dialogs;
    ui::ScopedDialogs scoped{&dialogs};
    QStringList captions;
    int filesRootSelected = 0;
    int filesRootExpanded = 0;
};

QStringList texts(const std::vector<QVariant>& row)
{
    QStringList out;
    for (const QVariant& v : row)
        out << v.toString();
    return out;
}

TEST_F(ScanTest, WritesTheVolumeItsFoldersAndFilesInTheOrderOfTheWalk)
{
    // Sizes 3, 5 and 10 bytes, so the volume total is 18.
    makeFile(at("a"), "aaa");
    makeFile(at("b"), "bbbbb");
    makeFolder(at("F"));
    makeFile(at("F/c"), "cccccccccc");
    // v is the id the volume node takes, and w is the volume id the scan writes.
    QString v = dm->GetLastTreeID();
    QString w = dm->GetLastVolumeID();
    int V = v.toInt();

    catalogue::DiskScan scan(window());
    ASSERT_TRUE(scan.StartFileScanLocation(where()));

    // The volume node sits under the Files root 210 with type 212, named "New Disk" followed by
    // its own id.
    EXPECT_EQ(texts(rows(QStringLiteral("select * from treedb where treeid = ") + v).at(0)),
              (QStringList{v, "210", "New Disk" + v, "212", w, "14", "1", "0"}));
    auto folders = foldersOf(w);
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(texts(folders["F"]), (QStringList{QString::number(V + 3), v, "F", "213", w, "14", "1", "1"}));

    auto files = filesOf(w);
    ASSERT_EQ(files.size(), 3u);
    // a and b in the order of the listing, before the folder; c inside F after it.
    std::set<QString> firstTwo{files["a"][0].toString(), files["b"][0].toString()};
    EXPECT_EQ(firstTwo, (std::set<QString>{QString::number(V + 1), QString::number(V + 2)}));
    // c takes id V+4 under F's V+3. Column 4 holds the date of kAfternoon in dd/MM/yyyy form, and
    // column 5 the size of 10 bytes.
    EXPECT_EQ(texts(files["c"]), (QStringList{QString::number(V + 4), QString::number(V + 3), "c", "5",
                                              "15/06/2004", "10", "14", w, "", "0", "0"}));
    EXPECT_EQ(files["a"][1].toString(), v);
    EXPECT_EQ(files["a"][5].toString(), "3");

    QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    QString path = where();
    // Columns 4 to 6 hold the total of 18 bytes, 3 files and 1 folder. The location letter is the
    // path's first two characters, followed by the full path.
    EXPECT_EQ(texts(volumeRow(w).at(0)),
              (QStringList{w, "1", "New Volume Description", today, "18", "3", "1", path.left(2), path, "1"}));

    // The next free id is one past the last one used: V+4 + 1.
    EXPECT_EQ(scan.NextScanTreeID, V + 5);
    EXPECT_EQ(scan.ScanFileCount, 3);
    EXPECT_EQ(scan.ScanFolderCount, 1);
    EXPECT_EQ(scan.ScanTotalSize, 18);
    // The caption showed each item as it was written and ends on the title.
    EXPECT_TRUE(captions.contains(QStringLiteral("%1 %2 c").arg(V + 4).arg(V + 3)));
    EXPECT_TRUE(captions.contains(QStringLiteral("%1 %2 F").arg(V + 3).arg(V)));
    EXPECT_EQ(captions.last(), QStringLiteral("TAMBRIX"));
    EXPECT_EQ(filesRootSelected, 1);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ScanTest, EmptyLocationGivesAVolumeNodeAndAVolumeRowOfZeros)
{
    QString v = dm->GetLastTreeID();
    QString w = dm->GetLastVolumeID();
    // A scan with a default window, which has no callbacks set.
    catalogue::DiskScan scan;
    ASSERT_TRUE(scan.StartFileScanLocation(where()));
    EXPECT_EQ(value(QStringLiteral("select count(*) from treedb where volumeid = ") + w), "1");
    EXPECT_EQ(value(QStringLiteral("select nodename from treedb where treeid = ") + v), "New Disk" + v);
    EXPECT_EQ(value(QStringLiteral("select count(*) from treefiles where volumeid = ") + w), "0");
    auto row = texts(volumeRow(w).at(0));
    // Columns 4 to 6 hold the total size, the file count and the folder count.
    EXPECT_EQ(row.mid(4, 3), (QStringList{"0", "0", "0"}));
}

TEST_F(ScanTest, NamesAreStoredAsTheyAreAndEntriesThatAreNoFileOrFolderAreLeftOut)
{
    makeFile(at("it's.txt"));
    makeFolder(at("Bob's"));
    makeFile(at("Bob's/Füße.txt"));
    makeFolder(at("日本"));
    // Two bytes that are not valid UTF-8; each is stored as a replacement character.
    makeFile(at("bad\xff\xfe.txt"));
    // Hidden names are left out, along with everything beneath them.
    makeFile(at(".hidden"));
    makeFolder(at(".cache"));
    makeFile(at(".cache/inside"));
    makeFolder(at(".cache/deeper"));
    // A pipe and symbolic links of every kind (to a folder, to a parent, to a file, and dangling)
    // must all be left out.
    ASSERT_EQ(mkfifo(at("pipe").constData(), 0644), 0);
    ASSERT_EQ(symlink(".", at("loop").constData()), 0);
    ASSERT_EQ(symlink("..", at("Bob's/up").constData()), 0);
    ASSERT_EQ(symlink("it's.txt", at("link.txt").constData()), 0);
    ASSERT_EQ(symlink("nowhere", at("dangling").constData()), 0);
    QString w = dm->GetLastVolumeID();

    catalogue::DiskScan scan;
    ASSERT_TRUE(scan.StartFileScanLocation(where()));

    std::set<QString> fileNames, folderNames;
    for (auto& [name, row] : filesOf(w))
        fileNames.insert(name);
    for (auto& [name, row] : foldersOf(w))
        folderNames.insert(name);
    EXPECT_EQ(fileNames, (std::set<QString>{"it's.txt", "Füße.txt", QStringLiteral("bad\uFFFD\uFFFD.txt")}));
    EXPECT_EQ(folderNames, (std::set<QString>{"Bob's", "日本"}));
    // Three files and two folders, matching the sets above.
    EXPECT_EQ(texts(volumeRow(w).at(0)).mid(5, 2), (QStringList{"3", "2"}));
    ::unlink(at("bad\xff\xfe.txt").constData()); // a name the temporary folder cannot remove itself
}

TEST_F(ScanTest, InAnOlderDatabaseTheLocationIsMeasuredInBytesAndALongNameKeepsWhatFits)
{
    // The scan's text columns as older databases have them: no character set, their sizes counted in bytes.
    started.reset();
    // Runs on the fresh database before the module starts, so the scan sees the older column
    // types.
    started = std::make_unique<StartedDataModule>([](const testsupport::TempData& data) {
        Reader r(data.treePath());
        struct Column
        {
            const char* table;
            const char* name;
            int size;
            int position;
        };
        // For each column: add OLDER with no character set, copy the values, drop the original,
        // rename OLDER to it, and move it back to its old position. Keeping the position keeps the
        // row indexes the tests use.
        for (const Column& c : {Column{"TREEFILES", "FILENAME", 255, 3}, Column{"TREEDB", "NODENAME", 255, 3},
                                Column{"VOLUMES", "LOCATIONLETTER", 2, 8}, Column{"VOLUMES", "LOCATIONPATH", 255, 9}}) {
            const QString table = QLatin1String(c.table);
            const QString name = QLatin1String(c.name);
            r.exec(QStringLiteral("alter table %1 add OLDER varchar(%2) character set none").arg(table).arg(c.size));
            r.exec(QStringLiteral("update %1 set OLDER = %2").arg(table, name));
            r.exec(QStringLiteral("alter table %1 drop %2").arg(table, name));
            r.exec(QStringLiteral("alter table %1 alter OLDER to %2").arg(table, name));
            r.exec(QStringLiteral("alter table %1 alter %2 position %3").arg(table, name).arg(c.position));
        }
    });
    dm = &started->module;

    // A location of fewer characters than the column holds, but more bytes: refused before anything is written.
    QByteArray deep = at("");
    deep.chop(1);
    for (int i = 0; i < 3; ++i) {
        // Each level is 60 "é" characters, 120 bytes in UTF-8. Three levels keep the path within
        // 255 characters but over 255 bytes, as the assertions below check.
        deep += '/' + QString(60, QChar(0xE9)).toUtf8();
        makeFolder(deep);
    }
    makeFile(deep + "/inside");
    const QString longLocation = QFile::decodeName(deep) + QLatin1Char('/');
    ASSERT_LE(longLocation.size(), 255);
    ASSERT_GT(longLocation.toUtf8().size(), 255);
    const QString v = dm->GetLastTreeID();
    catalogue::DiskScan refused;
    // The refusal is a runtime_error whose text gives the location's byte count, for example "390
    // bytes".
    try {
        refused.StartFileScanLocation(longLocation);
        ADD_FAILURE() << "the location was scanned";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(std::to_string(longLocation.toUtf8().size()) + " bytes"), std::string::npos)
            << e.what();
    }
    // Commits and reopens, so any row written before the refusal would show up below.
    dm->SaveAndOpenTreeDatabase();
    EXPECT_EQ(value(QStringLiteral("select count(*) from treedb where treeid >= ") + v), "0");

    // A file and a folder whose names are not UTF-8: each byte replaced takes three, and the name keeps what fits.
    const QByteArray notUtf8 = "caf" + QByteArray(100, '\xE9');
    makeFile(at(notUtf8 + ".txt"));
    makeFolder(at(notUtf8));
    makeFile(at("plain.txt"));
    const QString w = dm->GetLastVolumeID();
    catalogue::DiskScan scan;
    ASSERT_TRUE(scan.StartFileScanLocation(where()));
    // Each of the 100 bytes becomes a three-byte replacement character, giving 3 + 300 = 303
    // bytes. The name keeps 3 + 84*3 = 255 bytes.
    const QString kept = QStringLiteral("caf") + QString(84, QChar(0xFFFD)); // 255 bytes
    std::set<QString> fileNames, folderNames;
    for (auto& [name, row] : filesOf(w))
        fileNames.insert(name);
    for (auto& [name, row] : foldersOf(w))
        folderNames.insert(name);
    EXPECT_EQ(fileNames, (std::set<QString>{kept, QStringLiteral("plain.txt"), QStringLiteral("inside")}));
    // The first 60-"é" folder of the deep tree is scanned here too, under its full name.
    EXPECT_EQ(folderNames, (std::set<QString>{kept, QString(60, QChar(0xE9))}));
    EXPECT_EQ(value(QStringLiteral("select locationpath from volumes where volumeid = ") + w), where());
    ::unlink(at(notUtf8 + ".txt").constData()); // names the temporary folder cannot remove itself
    ::rmdir(at(notUtf8).constData());
}

TEST_F(ScanTest, LocationWithAQuoteIsStoredWithIt)
{
    QByteArray folder = QFile::encodeName(location.path()) + "/O'Neil";
    makeFolder(folder);
    makeFile(folder + "/x");
    QString w = dm->GetLastVolumeID();
    catalogue::DiskScan scan;
    QString path = QFile::decodeName(folder) + QLatin1Char('/');
    ASSERT_TRUE(scan.StartFileScanLocation(path));
    EXPECT_EQ(value(QStringLiteral("select locationpath from volumes where volumeid = ") + w), path);
    // The letter column keeps the path's first two characters, the same rule used for any
    // location.
    EXPECT_EQ(value(QStringLiteral("select locationletter from volumes where volumeid = ") + w), path.left(2));
}

TEST_F(ScanTest, SizesAreWholeAndDatesOutsideTheDosRangeAreKept)
{
    const qint64 fiveGiB = 5LL << 30;
    {
        // ftruncate makes a 5 GiB file (5368709120 bytes, beyond 32 bits) without writing its
        // data.
        int fd = ::open(at("sparse.bin").constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, fiveGiB), 0);
        ::close(fd);
    }
    makeFile(at("readonly.txt"), "1234567");
    // A read-only file is still catalogued with its 7-byte size.
    ASSERT_EQ(chmod(at("readonly.txt").constData(), 0444), 0);
    makeFile(at("epoch.txt"), "e", 0);                  // 1970-01-01 00:00:00
    makeFile(at("future.txt"), "f", 7258122000);        // 2200-01-01 01:00:00
    makeFile(at("before.txt"), "b", -631152000 + 3600); // 1950-01-01 01:00:00
    QString w = dm->GetLastVolumeID();

    catalogue::DiskScan scan;
    ASSERT_TRUE(scan.StartFileScanLocation(where()));

    auto files = filesOf(w);
    ASSERT_EQ(files.size(), 5u);
    EXPECT_EQ(files["sparse.bin"][5].toString(), QString::number(fiveGiB));
    EXPECT_EQ(files["readonly.txt"][5].toString(), "7");
    EXPECT_EQ(files["epoch.txt"][4].toString(), "01/01/1970");
    EXPECT_EQ(files["future.txt"][4].toString(), "01/01/2200");
    EXPECT_EQ(files["before.txt"][4].toString(), "01/01/1950");
    // The volume total is 5 GiB plus 7 plus three files of one byte each.
    EXPECT_EQ(texts(volumeRow(w).at(0))[4], QString::number(fiveGiB + 7 + 3));
}

TEST_F(ScanTest, FileDatesAndTheScanDateKeepTheWholeYearInEveryLocale)
{
    // Files written on 31 December of each year at 13:45:20, at midnight and one second before midnight.
    // FILEDATE holds the date alone, in the same form in every locale.
    struct Case
    {
        const char* locale;
        const char* date;  // "Y" stands for the year
        const char* today; // the format of the scan date
    };
    const Case cases[] = {
        {"C.UTF-8", "31/12/Y", "dd/MM/yyyy"},
        {"en_US", "12/31/Y", "MM/dd/yyyy"},
        {"de_DE", "31.12.Y", "dd.MM.yyyy"},
        {"en_GB", "31/12/Y", "dd/MM/yyyy"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Sets the process locale for one pass of the loop.
        testsupport::LocaleScope scope(c.locale);
        for (int year : testsupport::kDateYears) {
            SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(year));
            // Midnight at the start of 31 December, in UTC.
            const qint64 midnight = QDateTime(QDate(year, 12, 31), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
            // Each pass scans its own numbered folder, counted across all locales, so no scan sees
            // another's files.
            QByteArray folder = at("") + QByteArray::number(n++);
            makeFolder(folder);
            // The afternoon, the first second and the last second of the day must all give 31
            // December.
            makeFile(folder + "/afternoon", "x", midnight + 13 * 3600 + 45 * 60 + 20);
            makeFile(folder + "/midnight", "x", midnight);
            makeFile(folder + "/last", "x", midnight + 24 * 3600 - 1);
            QString w = dm->GetLastVolumeID();
            catalogue::DiskScan scan;
            ASSERT_TRUE(scan.StartFileScanLocation(QFile::decodeName(folder) + '/'));
            auto files = filesOf(w);
            for (const char* file : {"afternoon", "midnight", "last"})
                EXPECT_EQ(files[file][4].toString(), testsupport::withYear(c.date, year)) << file;
            // The scan date is expected in the locale's own format.
            EXPECT_EQ(value(QStringLiteral("select datescanned from volumes where volumeid = ") + w),
                      QDate::currentDate().toString(QLatin1String(c.today)));
        }
    }
}

TEST_F(ScanTest, FolderThatCannotBeEnteredIsCataloguedWithoutItsContents)
{
    makeFolder(at("locked"));
    makeFile(at("locked/secret"));
    makeFolder(at("locked/below"));
    makeFolder(at("open"));
    makeFile(at("open/visible"), "12");
    makeFolder(at("gone"));
    QString w = dm->GetLastVolumeID();

    ScanWithLockedFolders scan;
    // "locked" fails with EACCES and "gone" with ENOENT, but both are still catalogued as folders.
    scan.locked = {{"locked", EACCES}, {"gone", ENOENT}};
    ASSERT_TRUE(scan.StartFileScanLocation(where()));

    auto folders = foldersOf(w);
    EXPECT_EQ(folders.size(), 3u);
    EXPECT_TRUE(folders.count("locked") && folders.count("gone") && folders.count("open"));
    auto files = filesOf(w);
    ASSERT_EQ(files.size(), 1u);
    // visible's parent is the treeid of the "open" folder node.
    EXPECT_EQ(files["visible"][1], folders["open"][0]);
    // A total of 2 bytes, 1 file and 3 folders: the contents of the unreadable folders are not
    // counted.
    EXPECT_EQ(texts(volumeRow(w).at(0)).mid(4, 3), (QStringList{"2", "1", "3"}));
    // The user is told at the end, with the system's reasons.
    ASSERT_EQ(dialogs.messages().size(), 1);
    const QStringList lines = dialogs.messages().first().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.first(), QStringLiteral("2 folders could not be read; they are catalogued without their contents:"));
    EXPECT_EQ(lines.size(), 3);
    // Each line holds the full path, a colon and the system's text for the errno.
    EXPECT_TRUE(lines.contains(where() + QStringLiteral("locked: ") + QString::fromLocal8Bit(strerror(EACCES))))
        << qPrintable(lines.join(QLatin1Char('|')));
    EXPECT_TRUE(lines.contains(where() + QStringLiteral("gone: ") + QString::fromLocal8Bit(strerror(ENOENT))));
}

TEST_F(ScanTest, ManyFoldersThatCannotBeReadAreCountedAndTheFirstFewNamed)
{
    ScanWithLockedFolders scan;
    makeFolder(at("deep"));
    for (int i = 0; i < 8; ++i) {
        const std::string name = "locked" + std::to_string(i);
        makeFolder(at(("deep/" + name).c_str()));
        // Eight folders under deep, all failing with EACCES.
        scan.locked[name] = EACCES;
    }
    makeFile(at("deep/readable"));
    ASSERT_TRUE(scan.StartFileScanLocation(where()));
    EXPECT_EQ(scan.UnreadFolderCount, 8);
    ASSERT_EQ(dialogs.messages().size(), 1);
    const QStringList lines = dialogs.messages().first().split(QLatin1Char('\n'));
    // Seven lines: the heading, the first five paths, and a line for the remaining 8 - 5 = 3.
    ASSERT_EQ(lines.size(), 7);
    // Order among the locked folders is not fixed, so only the shared prefix is checked.
    EXPECT_TRUE(lines[1].startsWith(where() + QStringLiteral("deep/locked"))) << qPrintable(lines[1]);
    EXPECT_EQ(lines.last(), QStringLiteral("and 3 more."));

    // A scan where every folder opens says nothing.
    dialogs.clear();
    catalogue::DiskScan plain;
    ASSERT_TRUE(plain.StartFileScanLocation(where()));
    EXPECT_EQ(plain.UnreadFolderCount, 0);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(ScanTest, RunningOutOfFileHandlesShowsTooManyFilesAndEndsTheScan)
{
    makeFile(at("first"));
    makeFolder(at("deep"));
    makeFile(at("deep/never"));

    ScanWithLockedFolders scan(window());
    // EMFILE ends the whole walk, where other errors only skip a folder.
    scan.locked = {{"deep", EMFILE}};
    EXPECT_FALSE(scan.StartFileScanLocation(where()));

    EXPECT_EQ(dialogs.messages(), QStringList{"Too many files."});
    // A failed scan does not select the Files root.
    EXPECT_EQ(filesRootSelected, 0);
    EXPECT_EQ(captions.last(), QStringLiteral("TAMBRIX")); // not the last item written
}

TEST_F(ScanTest, AFailedScanLeavesNoRowOfItsOwnAndWhatWasPendingIsStillSaved)
{
    // Enough files in the location that the first rows are written before the walk reaches the folder "deep".
    for (int i = 0; i < 100; ++i)
        makeFile(at(("f" + std::to_string(i)).c_str()));
    makeFolder(at("deep"));
    makeFile(at("deep/refused"));
    // Five nested folders of 60 characters: a location longer than the column that keeps it.
    QByteArray longLocation = at("");
    longLocation.chop(1);
    for (char c : {'a', 'b', 'c', 'd', 'e'}) {
        longLocation += '/' + QByteArray(60, c);
        makeFolder(longLocation);
    }
    makeFile(longLocation + "/inside");
    makeFolder(longLocation + "/below");
    makeFile(longLocation + "/below/inside");
    // The check constraint makes the database refuse any file row named "refused".
    db::Query* ddl = dm->IBQuery1;
    ddl->close();
    ddl->setSql(QStringLiteral("alter table treefiles add constraint scan_refuses check (filename <> 'refused')"));
    ddl->execSql();
    // Commits the constraint before any scan starts.
    dm->SaveAndOpenTreeDatabase();

    struct Cause
    {
        const char* name;
        QString location;
        std::map<std::string, int> locked;
        const char* told; // what the user is told: a part of the error raised, or the message shown
    };
    // The first two causes throw: the long location before anything is written, and the refused
    // row part-way through the walk. The third makes the scan return false and show its message.
    const Cause causes[] = {
        {"location longer than its column", QFile::decodeName(longLocation) + QLatin1Char('/'), {},
         "a scanned location may have at most 255"},
        {"a row refused part-way", where(), {}, "SCAN_REFUSES"},
        {"too many files", where(), {{"deep", EMFILE}}, "Too many files."},
    };
    int pending = 9000;
    for (const Cause& cause : causes) {
        SCOPED_TRACE(cause.name);
        dialogs.clear();
        captions.clear();
        // A record posted and one still being inserted, both waiting in the open transaction.
        const QString posted = QString::number(++pending);
        const QString inserting = QString::number(++pending);
        // One record is posted, and the other is left in insert state without post. Both must
        // survive the failed scan.
        for (const QString& id : {posted, inserting}) {
            dm->ftbCountries->append();
            dm->ftbCountries->fieldByName(QStringLiteral("COUNTRYID"))->setAsString(id);
            dm->ftbCountries->fieldByName(QStringLiteral("CNAME"))->setAsString(QStringLiteral("pending ") + id);
            if (id == posted)
                dm->ftbCountries->post();
        }
        const QString v = dm->GetLastTreeID();
        const QString w = dm->GetLastVolumeID();

        ScanWithLockedFolders scan(window());
        scan.locked = cause.locked;
        QString told;
        try {
            // A false return means the reason is in the messages shown; an exception carries it in
            // its text.
            if (!scan.StartFileScanLocation(cause.location))
                told = dialogs.messages().join(QLatin1Char('\n'));
            else
                ADD_FAILURE() << "the scan did not fail";
        } catch (const std::exception& e) {
            told = QString::fromUtf8(e.what());
        }
        EXPECT_TRUE(told.contains(QLatin1String(cause.told))) << qPrintable(told);
        // The caption shows the title again, not the last item written.
        EXPECT_TRUE(captions.isEmpty() || captions.last() == QStringLiteral("TAMBRIX")) << qPrintable(captions.last());

        // Commit and reopen, then check that no row of this scan remains while both pending
        // countries were saved.
        dm->SaveAndOpenTreeDatabase();
        EXPECT_EQ(value(QStringLiteral("select count(*) from treedb where treeid >= %1 or volumeid = %2").arg(v, w)),
                  "0");
        EXPECT_EQ(value(QStringLiteral("select count(*) from treefiles where treeid >= %1 or volumeid = %2").arg(v, w)),
                  "0");
        EXPECT_EQ(value(QStringLiteral("select count(*) from volumes")), "0");
        // list() joins the two names with "|", in country id order.
        EXPECT_EQ(value(QStringLiteral("select list(cname, '|') from (select cname from countryes where countryid in "
                                       "(%1, %2) order by countryid)")
                            .arg(posted, inserting)),
                  QStringLiteral("pending %1|pending %2").arg(posted, inserting));
    }

    // The same catalogue scans whole once nothing stands in the way.
    ddl->close();
    ddl->setSql(QStringLiteral("alter table treefiles drop constraint scan_refuses"));
    ddl->execSql();
    dm->SaveAndOpenTreeDatabase();
    const QString w = dm->GetLastVolumeID();
    catalogue::DiskScan scan;
    ASSERT_TRUE(scan.StartFileScanLocation(where()));
    // 103 = 100 top-level files + deep/refused + the two files in the long location.
    EXPECT_EQ(value(QStringLiteral("select count(*) from treefiles where volumeid = ") + w), "103");
}

TEST_F(ScanTest, LocationThatCannotBeOpenedWritesNothing)
{
    QString v = dm->GetLastTreeID();
    catalogue::DiskScan scan;
    // A location that cannot be opened throws rather than returning false.
    EXPECT_THROW(scan.StartFileScanLocation(where() + QStringLiteral("missing/")), std::runtime_error);
    dm->SaveAndOpenTreeDatabase();
    EXPECT_EQ(value(QStringLiteral("select count(*) from treedb where treeid >= ") + v), "0");
    EXPECT_EQ(value(QStringLiteral("select count(*) from volumes")), "0");
}

TEST_F(ScanTest, ScanningTwiceGivesTwoVolumes)
{
    makeFile(at("one"));
    catalogue::DiskScan scan;
    QString w1 = dm->GetLastVolumeID();
    ASSERT_TRUE(scan.StartFileScanLocation(where()));
    QString v2 = dm->GetLastTreeID();
    QString w2 = dm->GetLastVolumeID();
    // The second scan takes the next volume id and its own volume node under 210.
    ASSERT_TRUE(scan.StartFileScanLocation(where()));
    EXPECT_EQ(w2.toInt(), w1.toInt() + 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from volumes")), "2");
    // Two volume nodes under the Files root, one from each scan.
    EXPECT_EQ(value(QStringLiteral("select count(*) from treedb where nodetypeid = 212 and treepid = 210")), "2");
    EXPECT_EQ(value(QStringLiteral("select treepid from treefiles where volumeid = ") + w2), v2);
    EXPECT_EQ(value(QStringLiteral("select count(*) from treefiles")), "2");
}

TEST_F(ScanTest, ScanCommandScansThePickedFolderThenSelectsAndExpandsTheFilesRoot)
{
    makeFile(at("picked"));
    dialogs.answerFolder(location.path());
    QString w = dm->GetLastVolumeID();
    catalogue::DiskScan scan(window());
    // Shows the folder picker, then scans the answer.
    ASSERT_TRUE(scan.RunScanCommand());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, ui::ScriptedDialogs::Kind::Folder);
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Select a folder"));
    EXPECT_EQ(value(QStringLiteral("select locationpath from volumes where volumeid = ") + w), where());
    EXPECT_EQ(value(QStringLiteral("select filename from treefiles where volumeid = ") + w), "picked");
    EXPECT_EQ(filesRootSelected, 2); // after the scan and after the command's own commit-and-reopen
    EXPECT_EQ(filesRootExpanded, 1);
}

TEST_F(ScanTest, ScanCommandWithThePickerCancelledStillCommitsAndSelectsTheFilesRoot)
{
    // A row waiting in the open transaction shows whether the command committed.
    dm->IBQuery1->setSql(QStringLiteral("insert into treedb values ('9000','1','pending', '2', '0', '5','1', '0' )"));
    dm->IBQuery1->execSql();
    catalogue::DiskScan scan(window());
    // No folder answer is queued, so the picker is cancelled and the command still reports
    // success.
    ASSERT_TRUE(scan.RunScanCommand());
    EXPECT_EQ(value(QStringLiteral("select nodename from treedb where treeid = 9000")), "pending");
    EXPECT_EQ(value(QStringLiteral("select count(*) from volumes")), "0");
    EXPECT_EQ(filesRootSelected, 1);
    EXPECT_EQ(filesRootExpanded, 1);
}

/// Counts of an independent walk of the same tree: find, leaving out hidden names as the scan does.
struct FindCounts
{
    // Plain counters for the files, folders and bytes that find reports.
    qint64 files = 0;
    qint64 folders = 0;
    qint64 bytes = 0;
};

FindCounts countWithFind(const QString& root)
{
    QProcess find;
    // -mindepth 1 leaves out the root. Names starting with "." are pruned and not descended into.
    // Regular files print "f" and their size, and folders print "d". Pipes and links match neither
    // test, so they are not counted.
    find.start(QStringLiteral("find"),
               {root, QStringLiteral("-mindepth"), QStringLiteral("1"), QStringLiteral("-name"), QStringLiteral(".*"),
                QStringLiteral("-prune"), QStringLiteral("-o"), QStringLiteral("-type"), QStringLiteral("f"),
                QStringLiteral("-printf"), QStringLiteral("f %s\\n"), QStringLiteral("-o"), QStringLiteral("-type"),
                QStringLiteral("d"), QStringLiteral("-printf"), QStringLiteral("d\\n")});
    // Waits with no time limit.
    find.waitForFinished(-1);
    FindCounts counts;
    for (const QByteArray& line : find.readAllStandardOutput().split('\n')) {
        if (line.startsWith("f ")) {
            ++counts.files;
            // The size follows the "f " prefix.
            counts.bytes += line.mid(2).toLongLong();
        } else if (line == "d") {
            ++counts.folders;
        }
    }
    return counts;
}

TEST_F(ScanTest, CountsAndTotalEqualThoseOfFind)
{
    // A tree of varied shape: 120 folders up to four levels deep, files of varied sizes and names, with
    // hidden entries, pipes and links mixed in.
    unsigned seed = 12345;
    // The comma expression advances the seed, then returns bits 8 to 23 of the new value.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xffff; };
    std::vector<QByteArray> folders{at("")};
    folders[0].chop(1);
    for (int i = 0; i < 120; ++i) {
        QByteArray parent = folders[next() % folders.size()];
        // A parent already four levels below the root is replaced by the root, which caps the
        // depth.
        if (parent.count('/') - folders[0].count('/') >= 4)
            parent = folders[0];
        // Every 17th folder name ends with "'q", so quotes reach the stored names.
        QByteArray folder = parent + "/d" + QByteArray::number(i) + (i % 17 == 0 ? "'q" : "");
        makeFolder(folder);
        folders.push_back(folder);
    }
    for (int i = 0; i < 600; ++i) {
        QByteArray folder = folders[next() % folders.size()];
        // Every 31st file is hidden, so both the scan and find skip it.
        QByteArray name = (i % 31 == 0 ? "." : "") + QByteArray("file") + QByteArray::number(i) +
                          QByteArray(next() % 40, 'n') + ".dat";
        // Times are spread 7919 seconds apart, and sizes run from 0 to 4999 bytes.
        makeFile(folder + '/' + name, QByteArray(next() % 5000, 'z'), kAfternoon + i * 7919);
    }
    makeFolder(folders[5] + "/.hiddenfolder");
    makeFile(folders[5] + "/.hiddenfolder/notcounted", "zzzz");
    ASSERT_EQ(mkfifo((folders[3] + "/fifo").constData(), 0644), 0);
    ASSERT_EQ(symlink("..", (folders[7] + "/back").constData()), 0);
    ASSERT_EQ(symlink("file1", (folders[9] + "/alias").constData()), 0);

    FindCounts expected = countWithFind(location.path());
    // Guards against a tree too small to test anything.
    ASSERT_GT(expected.files, 500);
    QString w = dm->GetLastVolumeID();
    catalogue::DiskScan scan;
    ASSERT_TRUE(scan.StartFileScanLocation(where()));

    auto row = texts(volumeRow(w).at(0));
    EXPECT_EQ(row[4], QString::number(expected.bytes));
    EXPECT_EQ(row[5], QString::number(expected.files));
    EXPECT_EQ(row[6], QString::number(expected.folders));
    EXPECT_EQ(value(QStringLiteral("select count(*) from treefiles where volumeid = ") + w),
              QString::number(expected.files));
    EXPECT_EQ(value(QStringLiteral("select sum(filesize) from treefiles where volumeid = ") + w),
              QString::number(expected.bytes));
    EXPECT_EQ(value(QStringLiteral("select count(*) from treedb where nodetypeid = 213 and volumeid = ") + w),
              QString::number(expected.folders));
}

} // namespace

TEST_F(ScanTest, ARowTheDatabaseRefusesEndsTheScanWithTheDatabasesError)
{
    // The refused row is written first, and a folder with more files than the walk reads ahead of the writes
    // follows it, so that the walk is still going when the write fails.
    makeFile(at("refused"));
    makeFolder(at("later"));
    // 12000 files, enough that the walk is still running when the refused row's write fails.
    for (int i = 0; i < 12000; ++i)
        makeFile(at(("later/f" + std::to_string(i)).c_str()));
    db::Query* ddl = dm->IBQuery1;
    ddl->close();
    ddl->setSql(QStringLiteral("alter table treefiles add constraint scan_refuses check (filename <> 'refused')"));
    ddl->execSql();
    dm->SaveAndOpenTreeDatabase();

    catalogue::DiskScan scan(window());
    try {
        scan.StartFileScanLocation(where());
        ADD_FAILURE() << "the scan went on past a refused row";
    } catch (const db::DbError& e) {
        // The database's own error reaches the caller and names the constraint.
        EXPECT_NE(std::string(e.what()).find("SCAN_REFUSES"), std::string::npos) << e.what();
    }
    // The error is thrown, so no message dialog is shown.
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // Nothing is held: once the rows are accepted, the same location scans whole.
    dm->trTreeDB->rollback();
    ddl->close();
    ddl->setSql(QStringLiteral("alter table treefiles drop constraint scan_refuses"));
    ddl->execSql();
    dm->SaveAndOpenTreeDatabase();
    QString w = dm->GetLastVolumeID();
    ASSERT_TRUE(scan.StartFileScanLocation(where()));
    // 12001 = the 12000 files in "later" + "refused".
    EXPECT_EQ(value(QStringLiteral("select count(*) from treefiles where volumeid = ") + w), "12001");
}
