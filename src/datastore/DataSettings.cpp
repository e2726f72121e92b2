#include "DataSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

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

/// Copies one file into a new file, flushed to the disk before it is closed. Throws with the system's
/// text; a partly written copy is removed.
void copyFlushed(const QString& from, const QString& to)
{
    QFile source(from);
    QFile target(to);
    auto fail = [&](const QString& reason) {
        target.close();
        QFile::remove(to);
        throw std::runtime_error(QStringLiteral("Cannot copy %1 to %2: %3").arg(from, to, reason).toStdString());
    };
    if (!source.open(QIODevice::ReadOnly))
        fail(source.errorString());
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(target.errorString());
    QByteArray chunk;
    while (!(chunk = source.read(1 << 20)).isEmpty()) {
        if (target.write(chunk) != chunk.size())
            fail(target.errorString());
    }
    if (source.error() != QFileDevice::NoError)
        fail(source.errorString());
    if (!target.flush())
        fail(target.errorString());
    if (::fsync(target.handle()) != 0)
        fail(QString::fromLocal8Bit(std::strerror(errno)));
    target.close();
    if (target.error() != QFileDevice::NoError)
        fail(target.errorString());
    QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

void ensureDataFiles(const DataSettings& settings)
{
    if (settings.usesServer())
        return;
    const QString names[2] = {QLatin1String(kTreeFile), QLatin1String(kBlobsFile)};
    const QString targets[2] = {settings.databaseName(names[0]), settings.databaseName(names[1])};
    const bool present[2] = {QFileInfo::exists(targets[0]), QFileInfo::exists(targets[1])};
    if (present[0] && present[1])
        return;
    if (present[0] || present[1]) {
        // The two files belong together: a database started from half a pair would fail on the first write.
        const int have = present[0] ? 0 : 1;
        throw std::runtime_error(
            QStringLiteral("The data folder %1 holds %2 but not %3. Put %3 back from where you keep your copy of "
                           "the data, or move %2 out of the folder to start again with the empty databases.")
                .arg(QDir::toNativeSeparators(settings.dataFolder), names[have], names[1 - have])
                .toStdString());
    }
    QString shipped = shippedDataFolder();
    if (shipped.isEmpty())
        throw std::runtime_error("The shipped database files treedb.gdb and blobsdb.gdb were not found.");
    if (!QDir().mkpath(settings.dataFolder))
        throw std::runtime_error(QStringLiteral("Cannot create the data folder %1.").arg(settings.dataFolder).toStdString());
    // Both files are copied under temporary names in the folder and renamed only when both are whole, so
    // that a copy that stops half-way (a full disk) leaves the folder as it was and the next start tries again.
    QString temporaries[2];
    for (int i = 0; i < 2; ++i)
        temporaries[i] = settings.databaseName(QLatin1Char('.') + names[i] + QStringLiteral(".part"));
    int renamed = 0;
    try {
        for (int i = 0; i < 2; ++i)
            copyFlushed(shipped + QLatin1Char('/') + names[i], temporaries[i]);
        for (; renamed < 2; ++renamed) {
            const int i = renamed;
            if (std::rename(QFile::encodeName(temporaries[i]).constData(), QFile::encodeName(targets[i]).constData()) != 0)
                throw std::runtime_error(QStringLiteral("Cannot rename %1 to %2: %3")
                                             .arg(temporaries[i], targets[i],
                                                  QString::fromLocal8Bit(std::strerror(errno)))
                                             .toStdString());
        }
    } catch (...) {
        // Nothing of a failed copy stays behind, not even the one file already renamed.
        for (int i = 0; i < 2; ++i)
            QFile::remove(i < renamed ? targets[i] : temporaries[i]);
        throw;
    }
}

} // namespace datastore
