#include "DiskScan.h"

#include "datastore/SqlQuoting.h"
#include "datastore/TdmMain.h"
#include "platform/db/DateText.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"

#include <QDate>
#include <QFile>
#include <QTime>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace catalogue {

namespace {

/// The walk ran out of file handles or memory: "Too many files." ends the scan.
struct OutOfResources
{
};

bool isResourceError(int error)
{
    return error == EMFILE || error == ENFILE || error == ENOMEM;
}

/// Closes a listing however the walk leaves its level.
struct Listing
{
    DIR* dir = nullptr;
    ~Listing()
    {
        if (dir)
            closedir(dir);
    }
};

const QString kTitle = QStringLiteral("TAMBRIX");
/// The characters FILEDATE holds: a file's date with its time where both fit, else its date alone.
constexpr int kFileDateColumn = 20;
const QString kTooManyFiles = QStringLiteral("Too many files.");
constexpr int kUnreadNamed = 5; // the folders that could not be read named at the end of a scan

QString unreadMessage(int count, const QStringList& named)
{
    QString text = count == 1
                       ? QStringLiteral("1 folder could not be read; it is catalogued without its contents:")
                       : QStringLiteral("%1 folders could not be read; they are catalogued without their contents:")
                             .arg(count);
    for (const QString& folder : named)
        text += QLatin1Char('\n') + folder;
    if (count > named.size())
        text += QStringLiteral("\nand %1 more.").arg(count - named.size());
    return text;
}

QString q(const QString& value)
{
    return datastore::SearchAndReplace(value);
}

} // namespace

QString BrowseForFolder()
{
    return ui::dialogs().chooseFolder(QStringLiteral("Select a folder"));
}

/// The two statements run once per folder and per file, prepared once for the whole scan. Their values
/// travel as text parameters, which the database converts exactly as it converts the quoted literals
/// of the statement texts.
struct DiskScan::Statements
{
    db::Query* files = nullptr;
    db::Query folders;
};

DiskScan::DiskScan(ScanWindow window) : m_window(std::move(window))
{
    takeLocale();
}

void DiskScan::takeLocale()
{
    m_locale = QLocale();
    m_lastDay.reset();
    m_lastDate.reset();
}

DiskScan::~DiskScan() = default;

void DiskScan::caption(const QString& text)
{
    if (m_window.setCaption)
        m_window.setCaption(text);
}

int DiskScan::openFolder(int parentFolder, const char* name)
{
    return openat(parentFolder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool DiskScan::RunScanCommand()
{
    QString folder = BrowseForFolder();
    if (!folder.isEmpty() && !StartFileScanLocation(folder + QLatin1Char('/')))
        return false;
    dmMain->SaveAndOpenTreeDatabase();
    if (m_window.selectFilesRoot)
        m_window.selectFilesRoot();
    if (m_window.expandFilesRoot)
        m_window.expandFilesRoot();
    return true;
}

bool DiskScan::StartFileScanLocation(const QString& location)
{
    takeLocale();

    // The location is opened before anything is written, so that a location that cannot be read
    // leaves no volume node behind.
    QByteArray path = QFile::encodeName(location);
    int top = open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (top < 0) {
        int error = errno;
        throw std::runtime_error(QStringLiteral("Cannot open the folder %1: %2")
                                     .arg(location, QString::fromLocal8Bit(strerror(error)))
                                     .toStdString());
    }
    DIR* dir = fdopendir(top);
    if (!dir) {
        close(top);
        ui::dialogs().showMessage(kTooManyFiles);
        return false;
    }
    Listing guard{dir}; // closes the location when an error ends the scan before the walk takes it

    QString treeId = dmMain->GetLastTreeID();
    QString volumeId = dmMain->GetLastVolumeID();
    db::Query* query = dmMain->IBQuery1;

    query->close();
    query->setSql(QStringLiteral("insert into treedb values ('") + treeId + QStringLiteral("','210','New Disk") +
                  treeId + QStringLiteral("', '212', '") + volumeId + QStringLiteral("', '14','1','0')"));
    query->execSql();

    ScanTotalSize = 0;
    ScanFolderCount = 0;
    ScanFileCount = 0;
    UnreadFolderCount = 0;
    m_unread.clear();
    NextScanTreeID = treeId.toInt() + 1;

    Statements statements;
    statements.files = query;
    query->setSql(QStringLiteral("insert into treefiles values ( :ID, :PARENT, :NAME, '5', :FILEDATE, :FILESIZE, "
                                 "'14', '") +
                  volumeId + QStringLiteral("', '', '0', '0')"));
    statements.folders.setTransaction(dmMain->trTreeDB);
    statements.folders.setSql(QStringLiteral("insert into treedb values ( :ID, :PARENT, :NAME, '213', '") + volumeId +
                              QStringLiteral("', '14', '1', '1')"));
    m_statements = &statements;
    guard.dir = nullptr; // the walk closes the location's listing
    bool walked = false;
    try {
        FileFind(dir, treeId.toInt(), location);
        walked = true;
    } catch (const OutOfResources&) {
    } catch (const std::bad_alloc&) {
    } catch (...) {
        m_statements = nullptr;
        throw;
    }
    m_statements = nullptr;
    if (!walked) {
        ui::dialogs().showMessage(kTooManyFiles);
        return false;
    }

    QString scanned = db::dateText(QDate::currentDate(), m_locale);
    query->close();
    query->setSql(QStringLiteral("insert into volumes values ('") + volumeId +
                  QStringLiteral("','1','New Volume Description', '") + scanned + QStringLiteral("', '") +
                  QString::number(ScanTotalSize) + QStringLiteral("', '") + QString::number(ScanFileCount) +
                  QStringLiteral("', '") + QString::number(ScanFolderCount) + QStringLiteral("', '") +
                  q(location.left(2)) + QStringLiteral("', '") + q(location) + QStringLiteral("', '1')"));
    query->execSql();

    dmMain->SaveAndOpenTreeDatabase();
    if (m_window.selectFilesRoot)
        m_window.selectFilesRoot();
    if (UnreadFolderCount > 0)
        ui::dialogs().showMessage(unreadMessage(UnreadFolderCount, m_unread));
    return true;
}

void DiskScan::unreadable(const QString& path, int error)
{
    ++UnreadFolderCount;
    if (m_unread.size() < kUnreadNamed)
        m_unread << path + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(error));
}

void DiskScan::FileFind(DIR* dir, int parent, const QString& path)
{
    Listing listing{dir};
    const int folder = dirfd(dir);
    std::vector<std::string> subFolders;
    db::Query* files = m_statements->files;
    const QString idName = QStringLiteral("ID");
    const QString parentName = QStringLiteral("PARENT");
    const QString nameName = QStringLiteral("NAME");
    const QString dateName = QStringLiteral("FILEDATE");
    const QString sizeName = QStringLiteral("FILESIZE");

    // Files first, in the order of the listing; folders are kept for afterwards. The files of one folder
    // share their parent, and no other folder's file is written before the last of them.
    files->setParam(parentName, parent);
    for (;;) {
        errno = 0;
        dirent* entry = readdir(dir);
        if (!entry) {
            const int error = errno;
            if (isResourceError(error))
                throw OutOfResources{};
            if (error != 0)
                unreadable(path.chopped(1), error); // catalogued with what was listed before the error
            break; // the end of the listing
        }
        const char* name = entry->d_name;
        if (name[0] == '.')
            continue; // hidden, and "." and ".."
        unsigned char type = entry->d_type;
        struct stat status;
        bool haveStatus = false;
        if (type == DT_UNKNOWN || type == DT_REG) {
            if (fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
                if (isResourceError(errno))
                    throw OutOfResources{};
                continue; // vanished since it was listed
            }
            haveStatus = true;
            type = S_ISREG(status.st_mode) ? DT_REG : S_ISDIR(status.st_mode) ? DT_DIR : DT_UNKNOWN;
        }
        if (type == DT_DIR) {
            subFolders.emplace_back(name);
            continue;
        }
        if (type != DT_REG || !haveStatus)
            continue; // links, devices, sockets and pipes are not catalogued

        QString fileName = QString::fromUtf8(name);
        if (m_window.setCaption)
            caption(QString::number(NextScanTreeID) + QLatin1Char(' ') + QString::number(parent) + QLatin1Char(' ') +
                    fileName);
        files->setParam(idName, NextScanTreeID);
        files->setParam(nameName, fileName);
        files->setParam(dateName, fileDateColumn(status));
        files->setParam(sizeName, GetFileSize(status));
        files->execSql();
        ScanTotalSize += GetFileSize(status);
        ++ScanFileCount;
        ++NextScanTreeID;
    }

    db::Query& folders = m_statements->folders;
    for (const std::string& name : subFolders) {
        QString folderName = QString::fromUtf8(name.c_str());
        caption(QString::number(NextScanTreeID) + QLatin1Char(' ') + QString::number(parent) + QLatin1Char(' ') +
                folderName);
        folders.setParam(idName, NextScanTreeID);
        folders.setParam(parentName, parent);
        folders.setParam(nameName, folderName);
        folders.execSql();
        ++ScanFolderCount;
        ++NextScanTreeID;

        int sub = openFolder(folder, name.c_str());
        if (sub < 0) {
            const int error = errno;
            if (isResourceError(error))
                throw OutOfResources{};
            unreadable(path + folderName, error); // cannot be entered: catalogued without its contents
            continue;
        }
        DIR* subDir = fdopendir(sub);
        if (!subDir) {
            int error = errno;
            close(sub);
            if (isResourceError(error))
                throw OutOfResources{};
            unreadable(path + folderName, error);
            continue;
        }
        FileFind(subDir, NextScanTreeID - 1, path + folderName + QLatin1Char('/'));
    }
    caption(kTitle);
}

QString DiskScan::fileDateColumn(const struct stat& status)
{
    const time_t seconds = status.st_mtim.tv_sec;
    if (m_lastDate && m_lastDate->second == seconds)
        return m_lastDate->column;
    struct tm local;
    if (!localtime_r(&seconds, &local))
        return {};
    const int day = local.tm_year * 400 + local.tm_yday;
    if (!m_lastDay || m_lastDay->day != day)
        m_lastDay = DayText{day, dayText(local)};
    // The time follows the date where the two fit the column; a date is never cut.
    QString column = dateText(local, m_lastDay->text);
    if (column.size() > kFileDateColumn)
        column = m_lastDay->text;
    m_lastDate = DateColumn{seconds, column};
    return column;
}

QString DiskScan::dayText(const struct tm& local) const
{
    return db::dateText(QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday), m_locale);
}

QString DiskScan::dateText(const struct tm& local, const QString& day) const
{
    QTime time(local.tm_hour, local.tm_min, local.tm_sec & ~1); // the two-second step of the stored form
    if (time == QTime(0, 0))
        return day;
    return day + QLatin1Char(' ') + db::timeText(time, m_locale);
}

QString DiskScan::GetFileDate(const struct stat& status) const
{
    time_t seconds = status.st_mtim.tv_sec;
    struct tm local;
    if (!localtime_r(&seconds, &local))
        return {};
    return dateText(local, dayText(local));
}

} // namespace catalogue
