#pragma once

#include "platform/db/TextLength.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include <ctime>

#include <dirent.h>
#include <sys/stat.h>

namespace db {
class DataSet;
class Query;
}

namespace catalogue {

/// Shows the folder picker "Select a folder"; the picked folder's full path, or empty text when cancelled.
QString BrowseForFolder();

/// What a scan asks of the main window. Every member may be left empty.
struct ScanWindow
{
    /// Sets the window's caption: the item being written, or "TAMBRIX" when a level of the walk ends.
    std::function<void(const QString&)> setCaption;
    /// Repaints the category tree, selects its eighth item (the Files root) and gives the tree the focus.
    std::function<void()> selectFilesRoot;
    /// Sends the tree the Right key that expands the selected Files root (delivered after the handler).
    std::function<void()> expandFilesRoot;
};

/// The scan of one location into the Files category: one volume node under the Files root, one folder
/// node per sub-folder, one file row per file, and the volume row with the totals, all through the
/// data module dmMain, then commit-and-reopen. The walk of the file system runs on a thread of its own and
/// hands what it reads, in its order, to the calling thread, which writes the rows and shows the captions.
///
/// Hidden entries (a name beginning with ".") and entries that are neither regular files nor folders
/// (devices, sockets, pipes, symbolic links) are left out, so links are never followed. A sub-folder that
/// cannot be entered or listed is catalogued as a node without contents; at the end of the scan a message
/// says how many there were and names the first few with the system's reason. In names that are not valid UTF-8 each byte
/// that belongs to no valid sequence is stored as U+FFFD; a name longer than its column then keeps what fits, cut
/// between two characters.
class DiskScan
{
public:
    explicit DiskScan(ScanWindow window = {});
    virtual ~DiskScan();
    DiskScan(const DiskScan&) = delete;
    DiskScan& operator=(const DiskScan&) = delete;

    /// The Scan command: the folder picker; when a folder was picked, the scan of that folder followed
    /// by "/"; then in every case commit-and-reopen, the Files root selected and expanded. Returns false
    /// when the scan ended after "Too many files." (nothing further is done then). Errors pass through.
    bool RunScanCommand();

    /// Scans the location (a folder path ending with "/") and commits and reopens. Returns false when the
    /// scan ran out of resources: "Too many files." was shown. Other errors (a location longer than the
    /// catalogue keeps, or one that cannot be opened, a statement the database refuses) pass through. A scan
    /// that fails leaves no row of its own in the transaction; what was waiting there before stays.
    bool StartFileScanLocation(const QString& location);

    /// The date text of a file's last write: its date in the program's date form (db::dateText), a blank
    /// and the time of day in the locale's long time format (left out at midnight), in local time with the
    /// two-second step of the stored form. A file row keeps its first ten characters: the date.
    QString GetFileDate(const struct stat& status) const;
    /// The size of a file in bytes, whole.
    static qint64 GetFileSize(const struct stat& status) { return static_cast<qint64>(status.st_size); }

    // ---- the state of the last scan
    int NextScanTreeID = 0;   ///< TREEID of the next folder node or file row
    qint64 ScanTotalSize = 0; ///< sum of the sizes of the file rows written
    int ScanFileCount = 0;    ///< file rows written
    int ScanFolderCount = 0;  ///< folder nodes written
    int UnreadFolderCount = 0; ///< folders catalogued without their contents because they could not be read

protected:
    /// Opens the sub-folder `name` of an open folder for listing, without following a link. Returns the
    /// descriptor, or -1 with errno set when the folder cannot be entered.
    virtual int openFolder(int parentFolder, const char* name);

private:
    struct Listing;
    struct Statements;
    struct Item;
    class ItemPipe;

    /// What a text column of the catalogue takes: its declared size in the unit it counts; 0 when not known.
    struct TextColumn
    {
        int size = 0;
        db::TextUnit unit = db::TextUnit::Characters;
        /// The longest start of `text` the column takes, cut between two characters.
        QString fitted(const QString& text) const;
    };
    static TextColumn textColumn(db::DataSet* table, const char* name);
    /// Refuses, before anything is written, a location longer than the column that keeps it.
    void refuseLongLocation(const QString& location) const;
    /// The volume row's location letter: the first two characters of the location, as many as the column takes.
    static QString locationLetter(const QString& location);
    /// Writes the volume node, the rows of the walk of the open location and the volume row. Returns false
    /// when the walk ran out of resources (no volume row is written then).
    bool writeVolume(Listing& location, const QString& path, const QString& treeId, const QString& volumeId);
    /// Takes back every row the scan wrote, then raises `error` (when given).
    void takeBackRows(std::exception_ptr error);

    /// Walks the open listing of the folder whose node has the TREEID parent, and everything below it;
    /// closes the listing. `path` is the folder's path, ending with "/".
    void FileFind(DIR* dir, int parent, const QString& path);
    /// The walk's side: queues an item for the writer; handOver() passes the items queued so far.
    void queue(Item&& item);
    void handOver();
    /// The writer's side: writes the items of a batch and shows each in the caption.
    void write(std::vector<Item>& batch, Statements& statements);
    /// The caption that shows an item being written: its TREEID, its parent's and its name.
    QString itemCaption(int id, int parent, const QString& name) const;
    /// Notes a folder that could not be read, with the system's reason.
    void unreadable(const QString& path, int error);
    void takeLocale();
    /// GetFileDate as the file row stores it: its first ten characters, the date alone.
    QString fileDateColumn(const struct stat& status);
    QString dayText(const struct tm& local) const;
    QString dateText(const struct tm& local, const QString& day) const;
    void caption(const QString& text);

    ScanWindow m_window;
    QLocale m_locale;
    ItemPipe* m_pipe = nullptr;  // while a scan runs: from the walk to the writer
    std::vector<Item> m_batch;   // the walk's items not yet handed over
    // the text of the last file's date, kept while files of the same day follow
    struct DayText
    {
        int day;
        QString text;
    };
    QStringList m_unread; // the first few folders that could not be read, with the reason
    TextColumn m_fileNames;   // TREEFILES.FILENAME
    TextColumn m_folderNames; // TREEDB.NODENAME
    std::optional<DayText> m_lastDay;
};

} // namespace catalogue
