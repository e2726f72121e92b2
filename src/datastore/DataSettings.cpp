#include "DataSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <stdexcept>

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

void ensureDataFiles(const DataSettings& settings)
{
    if (settings.usesServer())
        return;
    QString tree = settings.databaseName(QLatin1String(kTreeFile));
    QString blobs = settings.databaseName(QLatin1String(kBlobsFile));
    if (QFileInfo::exists(tree) || QFileInfo::exists(blobs))
        return;
    QString shipped = shippedDataFolder();
    if (shipped.isEmpty())
        throw std::runtime_error("The shipped database files treedb.gdb and blobsdb.gdb were not found.");
    if (!QDir().mkpath(settings.dataFolder))
        throw std::runtime_error(QStringLiteral("Cannot create the data folder %1.").arg(settings.dataFolder).toStdString());
    for (const auto& [from, to] : {std::pair{shipped + QLatin1Char('/') + QLatin1String(kTreeFile), tree},
                                   std::pair{shipped + QLatin1Char('/') + QLatin1String(kBlobsFile), blobs}}) {
        QFile source(from);
        if (!source.copy(to))
            throw std::runtime_error(
                QStringLiteral("Cannot copy %1 to %2: %3").arg(from, to, source.errorString()).toStdString());
        QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

} // namespace datastore
