#include "DiskScan.h"

#include "datastore/SqlQuoting.h"
#include "datastore/TdmMain.h"
#include "platform/db/BlockWriter.h"
#include "platform/db/DateText.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/db/Query.h"
#include "platform/db/TextLength.h"
#include "platform/ui/Dialogs.h"

#include <QDate>
#include <QFile>
#include <QTime>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <deque>
#include <exception>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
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

/// The writer stopped on an error: the walk ends without handing over more rows.
struct WriterStopped
{
};

bool isResourceError(int error)
{
    return error == EMFILE || error == ENFILE || error == ENOMEM;
}

const QString kTitle = QStringLiteral("TAMBRIX");
const QString kTooManyFiles = QStringLiteral("Too many files.");
/// The point in the tree transaction that a failed scan goes back to.
const QString kScanSavepoint = QStringLiteral("DISK_SCAN");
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

QString unitName(db::TextUnit unit)
{
    return unit == db::TextUnit::Utf8Bytes ? QStringLiteral("bytes") : QStringLiteral("characters");
}

} // namespace

QString BrowseForFolder()
{
    return ui::dialogs().chooseFolder(QStringLiteral("Select a folder"));
}

/// The two inserts run once per file and per folder, several rows to a block and prepared once for the
/// whole scan.
/// Closes a listing however the walk leaves its level.
struct DiskScan::Listing
{
    DIR* dir = nullptr;
    ~Listing()
    {
        if (dir)
            closedir(dir);
    }
};

struct DiskScan::Statements
{
    Statements(db::Transaction* transaction, int volumeId)
        : files(transaction,
                {QStringLiteral("id integer"), QStringLiteral("parent integer"), QStringLiteral("name varchar(255)"),
                 QStringLiteral("filedate varchar(20)"), QStringLiteral("filesize bigint")},
                QStringLiteral("insert into treefiles values (:id, :parent, :name, 5, :filedate, :filesize, 14, ") +
                    QString::number(volumeId) + QStringLiteral(", '', '0', '0')"),
                kRowsPerBlock),
          folders(transaction,
                  {QStringLiteral("id integer"), QStringLiteral("parent integer"), QStringLiteral("name varchar(255)")},
                  QStringLiteral("insert into treedb values (:id, :parent, :name, 213, ") + QString::number(volumeId) +
                      QStringLiteral(", 14, '1', '1')"),
                  kRowsPerBlock)
    {
    }
    static constexpr int kRowsPerBlock = 64;
    db::BlockWriter files;
    db::BlockWriter folders;
};

/// What the walk read, in the order it read it: a file row, a folder node, or the end of a folder's listing;
/// with the values of its insert and the caption that shows it, made ready on the walk's thread.
struct DiskScan::Item
{
    enum Kind { File, Folder, FolderEnd };
    Kind kind;
    std::vector<QVariant> values;
    QString caption;
};

/// Carries the items from the walk (its own thread, busy with the file system) to the writer (the scan's
/// thread, busy with the database), a bounded number of batches at a time so that memory stays flat.
class DiskScan::ItemPipe
{
public:
    static constexpr std::size_t kBatchItems = 512;

    /// The walk's side: waits while the writer is behind; throws WriterStopped once the writer has stopped.
    void put(std::vector<Item>&& batch)
    {
        std::unique_lock lock(m_mutex);
        m_space.wait(lock, [this] { return m_batches.size() < kMaxBatches || m_stopped; });
        if (m_stopped)
            throw WriterStopped{};
        m_batches.push_back(std::move(batch));
        m_ready.notify_one();
    }
    /// The walk's side: the walk is over, with the error that ended it if any.
    void finish(std::exception_ptr error)
    {
        std::lock_guard lock(m_mutex);
        m_finished = true;
        m_error = std::move(error);
        m_ready.notify_one();
    }
    /// The writer's side: the next batch, or false when the walk is over and every batch taken.
    bool take(std::vector<Item>& batch)
    {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [this] { return !m_batches.empty() || m_finished; });
        if (m_batches.empty())
            return false;
        batch = std::move(m_batches.front());
        m_batches.pop_front();
        m_space.notify_one();
        return true;
    }
    /// The writer's side: no more batches are wanted.
    void stop()
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
        m_space.notify_all();
    }
    std::exception_ptr error() const
    {
        std::lock_guard lock(m_mutex);
        return m_error;
    }

private:
    static constexpr std::size_t kMaxBatches = 16;
    mutable std::mutex m_mutex;
    std::condition_variable m_space;
    std::condition_variable m_ready;
    std::deque<std::vector<Item>> m_batches;
    bool m_finished = false;
    bool m_stopped = false;
    std::exception_ptr m_error;
};

DiskScan::DiskScan(ScanWindow window) : m_window(std::move(window))
{
    takeLocale();
}

void DiskScan::takeLocale()
{
    m_locale = QLocale();
    m_lastDay.reset();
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
    dmMain->RequireDatabasesOpen(); // before a folder is asked for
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

DiskScan::TextColumn DiskScan::textColumn(db::DataSet* table, const char* name)
{
    const db::Field* column = table ? table->findField(QLatin1String(name)) : nullptr;
    if (!column || column->size() <= 0)
        return {};
    return {column->size(), column->textUnit()};
}

QString DiskScan::TextColumn::fitted(const QString& text) const
{
    return size > 0 ? db::leftOfSize(text, size, unit) : text;
}

QString DiskScan::locationLetter(const QString& location)
{
    return textColumn(dmMain->ftbVolumes, "LOCATIONLETTER").fitted(db::leftCharacters(location, 2));
}

bool DiskScan::StartFileScanLocation(const QString& location)
{
    dmMain->RequireDatabasesOpen(); // the scan could not be saved
    takeLocale();
    refuseLongLocation(location);
    // A name is cut only where it cannot fit: a name that is not UTF-8 takes three bytes for each byte replaced,
    // more than an older database's column that counts bytes may hold.
    m_fileNames = textColumn(dmMain->ftbFiles, "FILENAME");
    m_folderNames = textColumn(dmMain->ftbTree, "NODENAME");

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

    // Every row of the scan is written after a savepoint: a scan that fails takes back what it wrote, and
    // only that, so that no volume node, folder or file row stays without its volume row, while whatever
    // else waits in the transaction stays for the next commit.
    db::Transaction* transaction = dmMain->trTreeDB;
    transaction->ensureStarted();
    transaction->savepoint(kScanSavepoint);
    bool written = false;
    try {
        written = writeVolume(guard, location, treeId, volumeId);
    } catch (...) {
        caption(kTitle); // a failed scan leaves no item of its own, in the caption neither
        takeBackRows(std::current_exception());
    }
    if (!written) {
        caption(kTitle);
        takeBackRows(nullptr);
        ui::dialogs().showMessage(kTooManyFiles);
        return false;
    }
    transaction->releaseSavepoint(kScanSavepoint);

    dmMain->SaveAndOpenTreeDatabase();
    if (m_window.selectFilesRoot)
        m_window.selectFilesRoot();
    if (UnreadFolderCount > 0)
        ui::dialogs().showMessage(unreadMessage(UnreadFolderCount, m_unread));
    return true;
}

void DiskScan::refuseLongLocation(const QString& location) const
{
    // Counted as the column counts: characters, or the bytes of an older database's column without a character set.
    const TextColumn column = textColumn(dmMain->ftbVolumes, "LOCATIONPATH");
    if (column.size <= 0)
        return;
    const qsizetype size = db::textSize(location, column.unit);
    if (size > column.size)
        throw std::runtime_error(QStringLiteral("Cannot scan %1: its path has %2 %4, and a scanned location "
                                                "may have at most %3. Nothing was scanned.")
                                     .arg(location)
                                     .arg(size)
                                     .arg(column.size)
                                     .arg(unitName(column.unit))
                                     .toStdString());
}

void DiskScan::takeBackRows(std::exception_ptr error)
{
    try {
        dmMain->trTreeDB->rollbackToSavepoint(kScanSavepoint);
    } catch (const std::exception& failed) {
        // Rows of the scan stay in the transaction: the user is told so, with both errors.
        QString what = QString::fromUtf8(failed.what());
        if (error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& first) {
                what = QString::fromUtf8(first.what()) + QLatin1Char('\n') + what;
            } catch (...) {
            }
        }
        throw db::DbError(what + QStringLiteral("\nThe rows written by the scan could not be taken back."));
    }
    if (error)
        std::rethrow_exception(error);
}

bool DiskScan::writeVolume(Listing& location, const QString& path, const QString& treeId, const QString& volumeId)
{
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

    // The walk reads the file system on a thread of its own while this thread writes what it read.
    Statements statements(dmMain->trTreeDB, volumeId.toInt());
    ItemPipe pipe;
    m_pipe = &pipe;
    m_batch.clear();
    DIR* dir = location.dir;
    location.dir = nullptr; // the walk closes the location's listing
    std::thread walker([this, dir, parent = treeId.toInt(), &path, &pipe] {
        std::exception_ptr error;
        try {
            FileFind(dir, parent, path);
        } catch (...) {
            error = std::current_exception();
        }
        try {
            handOver(); // what was read before an error too
        } catch (...) {
            if (!error)
                error = std::current_exception();
        }
        pipe.finish(error);
    });
    try {
        std::vector<Item> batch;
        while (pipe.take(batch))
            write(batch, statements);
        // What was read before an error that ended the walk is written too.
        statements.files.flush();
        statements.folders.flush();
    } catch (...) {
        pipe.stop();
        walker.join();
        m_pipe = nullptr;
        m_batch.clear(); // what the walk read after the error is dropped with the scan
        throw;
    }
    walker.join();
    m_pipe = nullptr;
    m_batch.clear();
    if (std::exception_ptr error = pipe.error()) {
        try {
            std::rethrow_exception(error);
        } catch (const OutOfResources&) {
            return false;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

    QString scanned = db::dateText(QDate::currentDate(), m_locale);
    query->close();
    query->setSql(QStringLiteral("insert into volumes values ('") + volumeId +
                  QStringLiteral("','1','New Volume Description', '") + scanned + QStringLiteral("', '") +
                  QString::number(ScanTotalSize) + QStringLiteral("', '") + QString::number(ScanFileCount) +
                  QStringLiteral("', '") + QString::number(ScanFolderCount) + QStringLiteral("', '") +
                  q(locationLetter(path)) + QStringLiteral("', '") + q(path) + QStringLiteral("', '1')"));
    query->execSql();
    return true;
}

void DiskScan::queue(Item&& item)
{
    if (m_batch.capacity() == 0)
        m_batch.reserve(ItemPipe::kBatchItems);
    m_batch.push_back(std::move(item));
    if (m_batch.size() >= ItemPipe::kBatchItems)
        handOver();
}

void DiskScan::handOver()
{
    if (m_batch.empty())
        return;
    m_pipe->put(std::move(m_batch));
    m_batch = {};
}

void DiskScan::write(std::vector<Item>& batch, Statements& statements)
{
    for (Item& item : batch) {
        caption(item.kind == Item::FolderEnd ? kTitle : item.caption);
        if (item.kind == Item::File)
            statements.files.add(std::move(item.values));
        else if (item.kind == Item::Folder)
            statements.folders.add(std::move(item.values));
    }
}

QString DiskScan::itemCaption(int id, int parent, const QString& name) const
{
    if (!m_window.setCaption)
        return {};
    return QString::number(id) + QLatin1Char(' ') + QString::number(parent) + QLatin1Char(' ') + name;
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

    // Files first, in the order of the listing; folders are kept for afterwards. The files of one folder
    // share their parent.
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

        const QString fileName = m_fileNames.fitted(QString::fromUtf8(name));
        queue({Item::File,
               {NextScanTreeID, parent, fileName, fileDateColumn(status), GetFileSize(status)},
               itemCaption(NextScanTreeID, parent, fileName)});
        ScanTotalSize += GetFileSize(status);
        ++ScanFileCount;
        ++NextScanTreeID;
    }

    for (const std::string& name : subFolders) {
        QString folderName = QString::fromUtf8(name.c_str());
        const QString storedName = m_folderNames.fitted(folderName);
        queue({Item::Folder, {NextScanTreeID, parent, storedName}, itemCaption(NextScanTreeID, parent, storedName)});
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
    queue({Item::FolderEnd});
}

QString DiskScan::fileDateColumn(const struct stat& status)
{
    // The first ten characters of the file's date text: its date alone, in the locale's order of day, month and year.
    const time_t seconds = status.st_mtim.tv_sec;
    struct tm local;
    if (!localtime_r(&seconds, &local))
        return {};
    const int day = local.tm_year * 400 + local.tm_yday;
    if (!m_lastDay || m_lastDay->day != day)
        m_lastDay = DayText{day, dayText(local)};
    return m_lastDay->text;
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
