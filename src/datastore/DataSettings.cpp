#include "DataSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace datastore {

namespace {
const char* const kTreeFile = "treedb.gdb";
const char* const kBlobsFile = "blobsdb.gdb";

bool isServerName(const QString& folder)
{
    int colon = folder.indexOf(QLatin1Char(':'));
    int slash = folder.indexOf(QLatin1Char('/'));
    return colon > 0 && (slash < 0 || colon < slash);
}
} // namespace

QString DataSettings::defaultDataFolder()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/tambrix");
}

DataSettings DataSettings::load()
{
    QSettings settings(QStringLiteral("tambrix"), QStringLiteral("tambrix"));
    DataSettings s;
    s.dataFolder = qEnvironmentVariable("TAMBRIX_DATA");
    if (s.dataFolder.isEmpty())
        s.dataFolder = settings.value(QStringLiteral("data/folder")).toString();
    if (s.dataFolder.isEmpty())
        s.dataFolder = defaultDataFolder();
    s.user = settings.value(QStringLiteral("database/user"), QStringLiteral("SYSDBA")).toString();
    s.role = settings.value(QStringLiteral("database/role"), QStringLiteral("SYSDBA")).toString();
    s.password = settings.value(QStringLiteral("database/password"), QStringLiteral("masterkey")).toString();
    return s;
}

bool DataSettings::usesServer() const
{
    return isServerName(dataFolder);
}

QString DataSettings::databaseName(const QString& fileName) const
{
    QString folder = dataFolder;
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder + QLatin1Char('/') + fileName;
}

QString shippedDataFolder()
{
    QStringList candidates;
    QString env = qEnvironmentVariable("TAMBRIX_SHIPPED_DATA");
    if (!env.isEmpty())
        candidates << env;
    if (QCoreApplication::instance()) {
        QString appDir = QCoreApplication::applicationDirPath();
        candidates << appDir + QStringLiteral("/../data") << appDir + QStringLiteral("/../../data")
                   << appDir + QStringLiteral("/../../../data") << appDir + QStringLiteral("/../share/tambrix");
    }
    for (const QString& c : candidates) {
        if (QFileInfo::exists(c + QLatin1Char('/') + QLatin1String(kTreeFile)) &&
            QFileInfo::exists(c + QLatin1Char('/') + QLatin1String(kBlobsFile)))
            return QDir(c).absolutePath();
    }
    return {};
}

namespace {

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

/// Holds the data folder for one start while it makes up its pair of files: a second start waits here, and
/// then finds the pair the first one finished. Where the file system has no such locks, nothing is held.
class FolderLock
{
public:
    explicit FolderLock(const QString& folder)
        : m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_fd >= 0)
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // the lock goes with the descriptor
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int m_fd;
};

/// A new file beside `target`, with a name of its own: ".name.XXXXXX.part". Returns its descriptor, and its
/// path in `path`.
int makeTemporary(const QString& target, QString& path)
{
    const QFileInfo info(target);
    QByteArray name = QFile::encodeName(info.path() + QLatin1Char('/') + QLatin1Char('.') + info.fileName()) +
                      ".XXXXXX.part";
    const int fd = ::mkostemps(name.data(), 5, O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error(
            QStringLiteral("Cannot create a file beside %1: %2").arg(target, systemText(errno)).toStdString());
    path = QFile::decodeName(name);
    return fd;
}

/// Copies `from` into the temporary file `to` (open as `fd`, which this closes), flushed to the disk before it
/// is closed. Throws with the system's text, naming the file being made (`target`); the partly written copy
/// is removed.
void copyFlushed(const QString& from, int fd, const QString& to, const QString& target)
{
    const int source = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    auto fail = [&](int error) {
        if (source >= 0)
            ::close(source);
        if (fd >= 0)
            ::close(fd);
        ::unlink(QFile::encodeName(to).constData());
        throw std::runtime_error(
            QStringLiteral("Cannot copy %1 to %2: %3").arg(from, target, systemText(error)).toStdString());
    };
    if (source < 0)
        fail(errno);
    std::vector<char> chunk(1 << 20);
    for (;;) {
        const ssize_t got = ::read(source, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fail(errno);
        if (got == 0)
            break;
        // A write may take only part of what it is given (a disk that fills): the rest is written again, and
        // the write that takes nothing tells why.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(fd, chunk.data() + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                fail(errno);
            done += put;
        }
    }
    ::close(source);
    if (::fsync(fd) != 0)
        fail(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        fail(errno);
}

void renameInto(const QString& from, const QString& to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw std::runtime_error(
            QStringLiteral("Cannot rename %1 to %2: %3").arg(from, to, systemText(errno)).toStdString());
}

/// Copies the files into their targets, all or nothing: each under a temporary name of its own, then all
/// renamed into place once all are whole.
void copyAll(const QStringList& sources, const QStringList& targets)
{
    QStringList temporaries;
    int renamed = 0;
    try {
        for (qsizetype i = 0; i < sources.size(); ++i) {
            QString temporary;
            const int fd = makeTemporary(targets[i], temporary);
            temporaries << temporary;
            copyFlushed(sources[i], fd, temporary, targets[i]);
        }
        for (; renamed < targets.size(); ++renamed)
            renameInto(temporaries[renamed], targets[renamed]);
    } catch (...) {
        // Nothing of a failed copy stays behind, not even a file already renamed.
        for (qsizetype i = 0; i < temporaries.size(); ++i)
            QFile::remove(i < renamed ? targets[i] : temporaries[i]);
        throw;
    }
}

/// The temporary files that copies of the file `name` left in the folder (a start that ended half-way).
QStringList leftOvers(const QString& folder, const QString& name)
{
    QStringList paths;
    const QStringList found = QDir(folder).entryList({QLatin1Char('.') + name + QStringLiteral("*.part")},
                                                     QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& file : found)
        paths << folder + QLatin1Char('/') + file;
    return paths;
}

/// True when `copy` is as long as `original` and begins with the same header page.
bool wholeCopy(const QString& copy, const QString& original)
{
    constexpr qint64 kHeader = 4096;
    QFile a(copy);
    QFile b(original);
    return a.size() == b.size() && a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) &&
           a.read(kHeader) == b.read(kHeader);
}

} // namespace

void ensureDataFiles(const DataSettings& settings)
{
    if (settings.usesServer())
        return;
    const QString names[2] = {QLatin1String(kTreeFile), QLatin1String(kBlobsFile)};
    const QString targets[2] = {settings.databaseName(names[0]), settings.databaseName(names[1])};
    auto present = [&](int i) { return QFileInfo::exists(targets[i]); };
    if (present(0) && present(1))
        return;
    const QString folder = settings.databaseName(QString()).chopped(1);
    if (!QDir().mkpath(folder))
        throw std::runtime_error(QStringLiteral("Cannot create the data folder %1.").arg(settings.dataFolder).toStdString());
    // Another start may be making up the pair: wait for it, then look again.
    FolderLock lock(folder);
    if (present(0) && present(1))
        return;
    QString shipped;
    auto shippedFile = [&](int i) {
        if (shipped.isEmpty())
            shipped = shippedDataFolder();
        if (shipped.isEmpty())
            throw std::runtime_error("The shipped database files treedb.gdb and blobsdb.gdb were not found.");
        return shipped + QLatin1Char('/') + names[i];
    };
    if (present(0) || present(1)) {
        const int have = present(0) ? 0 : 1;
        const int missing = 1 - have;
        // A first start that ended between its two renames left the missing file under a temporary name:
        // renamed into place when it is whole, else copied again.
        const QStringList parts = leftOvers(folder, names[missing]);
        if (parts.isEmpty()) {
            // The two files belong together: a database started from half a pair would fail on the first write.
            throw std::runtime_error(
                QStringLiteral("The data folder %1 holds %2 but not %3. Put %3 back from where you keep your copy of "
                               "the data, or move %2 out of the folder to start again with the empty databases.")
                    .arg(QDir::toNativeSeparators(settings.dataFolder), names[have], names[missing])
                    .toStdString());
        }
        const auto whole = std::find_if(parts.begin(), parts.end(),
                                        [&](const QString& part) { return wholeCopy(part, shippedFile(missing)); });
        if (whole != parts.end())
            renameInto(*whole, targets[missing]);
        else
            copyAll({shippedFile(missing)}, {targets[missing]});
    } else {
        copyAll({shippedFile(0), shippedFile(1)}, {targets[0], targets[1]});
    }
    // What earlier starts left half-way is of no further use.
    for (const QString& name : names)
        for (const QString& part : leftOvers(folder, name))
            QFile::remove(part);
}

} // namespace datastore
