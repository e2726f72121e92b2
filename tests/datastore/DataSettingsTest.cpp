#include "support/TestData.h"

#include "datastore/DataSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <stdexcept>

#include <sys/resource.h>

using testsupport::TempData;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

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

std::string errorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

TEST(DataSettingsTest, HalfAPairIsRefusedWithTheMissingFileNamed)
{
    for (const char* present : {"treedb.gdb", "blobsdb.gdb"}) {
        const QString missing = QLatin1String(present) == QLatin1String("treedb.gdb") ? QStringLiteral("blobsdb.gdb")
                                                                                       : QStringLiteral("treedb.gdb");
        TempData data(false);
        ASSERT_TRUE(QFile::copy(testsupport::shippedFolder() + QLatin1Char('/') + QLatin1String(present),
                                data.folder() + QLatin1Char('/') + QLatin1String(present)));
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
        std::function<void(const QString& shippedCopy)> breakIt;
        std::function<void(const QString& shippedCopy)> mendIt;
    };
    rlimit oldLimit{};
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    const Case cases[] = {
        // The second file cannot be read after the first was copied whole.
        {"second file unreadable", "blobsdb.gdb",
         [](const QString& copy) {
             QFile::remove(copy + QStringLiteral("/blobsdb.gdb"));
             QDir(copy).mkdir(QStringLiteral("blobsdb.gdb"));
         },
         [&](const QString& copy) {
             QDir(copy).rmdir(QStringLiteral("blobsdb.gdb"));
             QFile::copy(shipped + QStringLiteral("/blobsdb.gdb"), copy + QStringLiteral("/blobsdb.gdb"));
         }},
        // Writing stops part of the way into the first file, as on a full disk.
        {"write refused", "treedb.gdb",
         [&](const QString&) {
             std::signal(SIGXFSZ, SIG_IGN);
             rlimit small = oldLimit;
             small.rlim_cur = 1 << 20;
             setrlimit(RLIMIT_FSIZE, &small);
         },
         [&](const QString&) { setrlimit(RLIMIT_FSIZE, &oldLimit); }},
    };
    for (const Case& c : cases) {
        QTemporaryDir shippedCopy;
        for (const char* name : {"treedb.gdb", "blobsdb.gdb"})
            ASSERT_TRUE(QFile::copy(shipped + QLatin1Char('/') + QLatin1String(name),
                                    shippedCopy.path() + QLatin1Char('/') + QLatin1String(name)));
        ShippedFrom from(shippedCopy.path());
        TempData data(false);

        c.breakIt(shippedCopy.path());
        const std::string error = errorOf([&] { datastore::ensureDataFiles(data.settings()); });
        c.mendIt(shippedCopy.path());
        EXPECT_NE(error.find(c.failingFile), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(entries(data.folder()), QStringList()) << c.name;

        // Space freed: the next start copies the whole pair.
        EXPECT_EQ(errorOf([&] { datastore::ensureDataFiles(data.settings()); }), std::string()) << c.name;
        EXPECT_EQ(entries(data.folder()), (QStringList{QStringLiteral("blobsdb.gdb"), QStringLiteral("treedb.gdb")}))
            << c.name;
        for (const char* name : {"treedb.gdb", "blobsdb.gdb"})
            EXPECT_EQ(fileBytes(data.folder() + QLatin1Char('/') + QLatin1String(name)),
                      fileBytes(shipped + QLatin1Char('/') + QLatin1String(name)))
                << c.name << " " << name;
    }
}

} // namespace
