/*
 * Checks datastore::ensureDataFiles, which puts the treedb.gdb and blobsdb.gdb pair into a
 * settings folder, against the ways a first start can go wrong. Each test builds a TempData
 * folder, sometimes seeds it with one file of the pair or a leftover part file, and runs
 * ensureDataFiles through errorOf so that a thrown exception becomes its message text. It then
 * compares the folder's listing and bytes with the shipped pair. ShippedFrom redirects the copy
 * source through the TAMBRIX_SHIPPED_DATA variable, so a test can break a private copy of the
 * shipped files instead of the real ones, and it restores the old value when it is destroyed.
 */
#include "support/TestData.h"

#include "datastore/DataSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

#include <sys/resource.h>

using testsupport::TempData;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file and an empty one
// compare equal.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hidden entries are listed because temporary names such as .blobsdb.gdb.part start with a dot, so
// any leftover shows up in the listing; sorting by name makes the result comparable with a fixed
// list.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

/// Points TAMBRIX_SHIPPED_DATA at another folder while it lives.
class ShippedFrom
{
public:
    explicit ShippedFrom(const QString& folder) : m_old(qgetenv("TAMBRIX_SHIPPED_DATA"))
    {
        qputenv("TAMBRIX_SHIPPED_DATA", folder.toUtf8());
    }
    ~ShippedFrom() { qputenv("TAMBRIX_SHIPPED_DATA", m_old); }

private:
    QByteArray m_old;
};

// Returns the what() text of a std::exception thrown by call, or an empty string when call returns
// normally; other exception types propagate out of the test.
std::string errorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

// Runs once with each file of the pair alone; the message must name the present file, the missing
// one and the folder, and tell the user to put the missing file back.
TEST(DataSettingsTest, HalfAPairIsRefusedWithTheMissingFileNamed)
{
    for (const char* present : {"treedb.gdb", "blobsdb.gdb"}) {
        // Picks the other name of the pair, e.g. present treedb.gdb gives missing blobsdb.gdb.
        const QString missing = QLatin1String(present) == QLatin1String("treedb.gdb") ? QStringLiteral("blobsdb.gdb")
                                                                                       : QStringLiteral("treedb.gdb");
        TempData data(false);
        ASSERT_TRUE(QFile::copy(testsupport::shippedFolder() + QLatin1Char('/') + QLatin1String(present),
                                data.folder() + QLatin1Char('/') + QLatin1String(present)));
        // Bytes are read before the call so the last check can prove the present file was not
        // rewritten.
        const QByteArray before = fileBytes(data.folder() + QLatin1Char('/') + QLatin1String(present));

        const QString error = QString::fromStdString(errorOf([&] { datastore::ensureDataFiles(data.settings()); }));
        EXPECT_TRUE(error.contains(QStringLiteral("holds %1 but not %2").arg(QLatin1String(present), missing)))
            << present << ": " << error.toStdString();
        EXPECT_TRUE(error.contains(data.folder())) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("Put %1 back").arg(missing))) << error.toStdString();
        // The file that is there is left alone and nothing is added beside it.
        EXPECT_EQ(entries(data.folder()), QStringList{QLatin1String(present)}) << present;
        EXPECT_EQ(fileBytes(data.folder() + QLatin1Char('/') + QLatin1String(present)), before) << present;
    }
}

TEST(DataSettingsTest, ACopyThatStopsHalfWayLeavesNothingAndTheNextStartCopiesBoth)
{
    const QString shipped = testsupport::shippedFolder();
    struct Case
    {
        const char* name;
        const char* failingFile;
        int reason; // the system's error whose text the message gives
        std::function<void(const QString& shippedCopy)> breakIt;
        std::function<void(const QString& shippedCopy)> mendIt;
    };
    // The file-size limit is process-wide, so it is saved first and restored exactly by mendIt; a
    // limit left in place would break every later write in the test run.
    rlimit oldLimit{};
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    // Lowers only the soft limit and keeps the hard one, which lets the process raise it back
    // afterwards.
    auto limitFileSize = [&](rlim_t bytes) {
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the
        // process.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = oldLimit;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    };
    // The two caps are 1 << 20 = 1048576 bytes and 3 << 19 = 1572864 bytes; both cases expect
    // treedb.gdb to be named, so the copy must fail while writing that file.
    const Case cases[] = {
        // The second file cannot be read after the first was copied whole.
        {"second file unreadable", "blobsdb.gdb", EISDIR,
         [](const QString& copy) {
             // A directory under the file's name makes reading it fail with EISDIR; mendIt removes
             // the directory and copies the real file back.
             QFile::remove(copy + QStringLiteral("/blobsdb.gdb"));
             QDir(copy).mkdir(QStringLiteral("blobsdb.gdb"));
         },
         [&](const QString& copy) {
             QDir(copy).rmdir(QStringLiteral("blobsdb.gdb"));
             QFile::copy(shipped + QStringLiteral("/blobsdb.gdb"), copy + QStringLiteral("/blobsdb.gdb"));
         }},
        // Writing stops part of the way into the first file, as on a full disk: a write refused whole, and one
        // cut short before the next is refused.
        {"write refused", "treedb.gdb", EFBIG, [&](const QString&) { limitFileSize(1 << 20); },
         [&](const QString&) { setrlimit(RLIMIT_FSIZE, &oldLimit); }},
        {"write cut short", "treedb.gdb", EFBIG, [&](const QString&) { limitFileSize(3 << 19); },
         [&](const QString&) { setrlimit(RLIMIT_FSIZE, &oldLimit); }},
    };
    for (const Case& c : cases) {
        QTemporaryDir shippedCopy;
        for (const char* name : {"treedb.gdb", "blobsdb.gdb"})
            ASSERT_TRUE(QFile::copy(shipped + QLatin1Char('/') + QLatin1String(name),
                                    shippedCopy.path() + QLatin1Char('/') + QLatin1String(name)));
        // The source copy and the redirection are made per case, so one broken source never
        // reaches another case.
        ShippedFrom from(shippedCopy.path());
        TempData data(false);

        c.breakIt(shippedCopy.path());
        const std::string error = errorOf([&] { datastore::ensureDataFiles(data.settings()); });
        // The source is mended right after the call, before any check, so the retry below reads a
        // whole source with the normal size limit.
        c.mendIt(shippedCopy.path());
        EXPECT_NE(error.find(c.failingFile), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(std::strerror(c.reason)), std::string::npos) << c.name << ": " << error;
        // An empty listing, hidden names included, means both the half-written file and any
        // temporary file were removed.
        EXPECT_EQ(entries(data.folder()), QStringList()) << c.name;

        // Space freed: the next start copies the whole pair.
        EXPECT_EQ(errorOf([&] { datastore::ensureDataFiles(data.settings()); }), std::string()) << c.name;
        // The retry must leave both files, byte-equal to the real shipped ones rather than to the
        // copy that was broken.
        EXPECT_EQ(entries(data.folder()), (QStringList{QStringLiteral("blobsdb.gdb"), QStringLiteral("treedb.gdb")}))
            << c.name;
        for (const char* name : {"treedb.gdb", "blobsdb.gdb"})
            EXPECT_EQ(fileBytes(data.folder() + QLatin1Char('/') + QLatin1String(name)),
                      fileBytes(shipped + QLatin1Char('/') + QLatin1String(name)))
                << c.name << " " << name;
    }
}

// Expects exactly the two database files, nothing else such as a part file, each byte-equal to the
// shipped one.
void expectShippedPair(const QString& folder)
{
    EXPECT_EQ(entries(folder), (QStringList{QStringLiteral("blobsdb.gdb"), QStringLiteral("treedb.gdb")}));
    for (const char* name : {"treedb.gdb", "blobsdb.gdb"})
        EXPECT_EQ(fileBytes(folder + QLatin1Char('/') + QLatin1String(name)),
                  fileBytes(testsupport::shippedFolder() + QLatin1Char('/') + QLatin1String(name)))
            << name;
}

TEST(DataSettingsTest, ACopyStoppedBetweenItsTwoRenamesIsFinishedByTheNextStart)
{
    // The tree database was renamed into place, the blobs database still lies under its temporary name: whole,
    // or cut short as it would be by a copy that another start left half-way.
    const QByteArray blobs = fileBytes(testsupport::shippedFolder() + QStringLiteral("/blobsdb.gdb"));
    // Runs with the whole blobs bytes and with half of them; because both runs must end with the
    // shipped bytes, a cut-short part cannot simply be renamed into place as it stands.
    for (const qsizetype kept : {blobs.size(), blobs.size() / 2}) {
        SCOPED_TRACE(kept);
        TempData data(false);
        ASSERT_TRUE(QFile::copy(testsupport::shippedFolder() + QStringLiteral("/treedb.gdb"), data.treePath()));
        // The hidden name beside the final one is the leftover that ensureDataFiles is expected to
        // recognise and finish.
        QFile part(data.folder() + QStringLiteral("/.blobsdb.gdb.part"));
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        ASSERT_EQ(part.write(blobs.left(kept)), kept);
        part.close();

        EXPECT_EQ(errorOf([&] { datastore::ensureDataFiles(data.settings()); }), std::string());
        expectShippedPair(data.folder());
    }
}

// Four threads wait at a latch and are released together so their calls overlap, and this repeats
// for five rounds to give races more chances; every call must succeed and leave one shipped pair
// with no temporary files.
TEST(DataSettingsTest, FirstStartsAtTheSameTimeShareOnePairAndLeaveNothingElse)
{
    for (int round = 0; round < 5; ++round) {
        TempData data(false);
        constexpr int kStarts = 4;
        std::latch ready(kStarts);
        std::vector<std::string> errors(kStarts);
        std::vector<std::thread> starts;
        for (int i = 0; i < kStarts; ++i)
            starts.emplace_back([&, i] {
                ready.arrive_and_wait();
                errors[i] = errorOf([&] { datastore::ensureDataFiles(data.settings()); });
            });
        for (std::thread& start : starts)
            start.join();
        for (const std::string& error : errors)
            EXPECT_EQ(error, std::string());
        expectShippedPair(data.folder());
    }
}

} // namespace
