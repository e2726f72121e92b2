/*
 * Builds the data folders the benchmarks measure: either a fresh copy of the shipped database
 * pair, or that pair filled with a generated catalogue of volumes, folders, files and records in
 * seven other categories. makeLargeCatalogue generates the filled pair once into a cache folder
 * named after the size and the generator version, then copies it into the caller's folder. fill
 * writes the rows through one data module's queries, taking every identifier from a single
 * counter. A facts file, written last, marks the cache as complete and carries what the benchmarks
 * need to know about it. The remaining functions print figures against targets and read this
 * process's memory use.
 */
#include "CatalogueGenerator.h"

#include "datastore/DataSettings.h"
#include "datastore/TdmMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace bench {

namespace {

// The two files that make up a database pair; copyPair copies exactly these.
const char* const kFiles[] = {"treedb.gdb", "blobsdb.gdb"};
// Search texts placed in generated file names by fileName: kHit in one name in a hundred, kWideHit
// in one in ten. Both are also written to the facts file.
const char* const kHit = "holiday";
const char* const kWideHit = "summer";
// Raised whenever the generated rows change, so that a catalogue cached by an earlier generator is not used.
constexpr int kGeneratorVersion = 2;

// Copies both files of a pair from one folder to another, creating the target folder. An existing
// target is removed first because QFile::copy does not overwrite, and any failed copy throws.
void copyPair(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const char* name : kFiles) {
        QString target = to + QLatin1Char('/') + QLatin1String(name);
        QFile::remove(target);
        if (!QFile::copy(from + QLatin1Char('/') + QLatin1String(name), target))
            throw std::runtime_error("cannot copy a database pair");
        // Owner read and write, so the copy can be opened for writing whatever permissions the
        // source file had.
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

// Name of the n-th generated file, fixed by n alone, so a regenerated catalogue holds the same
// names.
QString fileName(qint64 n)
{
    static const char* const stems[] = {"IMG_", "document ", "Track ", "report-final-version-", "a", "holiday photo "};
    static const char* const exts[] = {".jpg", ".txt", ".mp3", ".pdf", ".png", ".doc"};
    // n % 100 == 7 also means n % 10 == 7, so the two hit branches never overlap. Example: n = 7
    // gives "holiday 7.txt" and n = 13 gives "summer 13.txt".
    if (n % 100 == 7)
        return QStringLiteral("%1 %2%3").arg(QLatin1String(kHit)).arg(n).arg(QLatin1String(exts[n % 6]));
    if (n % 10 == 3)
        return QStringLiteral("%1 %2%3").arg(QLatin1String(kWideHit)).arg(n).arg(QLatin1String(exts[n % 6]));
    int stem = static_cast<int>(n % 5); // the hit stem is kept for the one file in a hundred above
    // Example: n = 4 takes stem "a", then 4 * 7919 % 100000 = 31676, then extension index (4 / 5)
    // % 6 = 0, giving "a31676.jpg".
    return QLatin1String(stems[stem]) + QString::number(n * 7919 % 100000) + QLatin1String(exts[(n / 5) % 6]);
}

// Inserts the whole catalogue through dm: for each volume a volume node, its folder tree, its
// files and its VOLUMES row, then the seven record categories. Every identifier comes from next,
// so ids are unique across all tables. Integer division drops any remainder: if folders do not
// divide evenly by volumes, or files by folders, the leftover rows are not made.
void fill(TdmMain& dm, const CatalogueSize& size, CatalogueFacts& facts)
{
    // The node query is the module's own IBQuery1, reused for every tree row. The file and volume
    // queries are created here and bound to the tree transaction.
    db::Query* node = dm.IBQuery1;
    node->setSql(QStringLiteral("insert into treedb values (:id, :pid, :name, :type, :vol, :icon, '1', :sr)"));
    db::Query file(&dm);
    file.setTransaction(dm.trTreeDB);
    file.setSql(QStringLiteral("insert into treefiles values (:id, :pid, :name, 5, :fdate, :fsize, 14, :vol, '', '0', '0')"));
    db::Query volume(&dm);
    volume.setTransaction(dm.trTreeDB);
    volume.setSql(QStringLiteral("insert into volumes values (:vol, 1, 'New Volume Description', '12.12.2026', :total, "
                                 ":files, :folders, '/m', :path, 1)"));

    qint64 next = 1000;
    auto addNode = [&](qint64 id, qint64 pid, const QString& name, int type, int vol, const char* searchResult) {
        node->setParam(QStringLiteral("id"), id);
        node->setParam(QStringLiteral("pid"), pid);
        node->setParam(QStringLiteral("name"), name);
        node->setParam(QStringLiteral("type"), type);
        node->setParam(QStringLiteral("vol"), vol);
        node->setParam(QStringLiteral("icon"), 14);
        node->setParam(QStringLiteral("sr"), QLatin1String(searchResult));
        node->execSql();
    };

    // With the defaults this gives 100,000 / 10 = 10,000 folders per volume and 1,000,000 /
    // 100,000 = 10 files per folder, so each volume holds 100,000 files.
    const int foldersPerVolume = size.folders / size.volumes;
    const int filesPerFolder = size.files / std::max(1, size.folders);
    qint64 fileNo = 0;
    for (int v = 1; v <= size.volumes; ++v) {
        qint64 volumeId = next++;
        addNode(volumeId, 210, QStringLiteral("New Disk%1").arg(volumeId), 212, v, "0");
        // Folders level by level, four children each, so that the tree is deep as well as wide.
        std::vector<qint64> level{volumeId};
        int made = 0;
        int depth = 0;
        qint64 total = 0;
        int volumeFiles = 0;
        // Each pass makes the next level, with up to four children for every folder of the level
        // before; the made counter can stop it partway through a level. With 10,000 folders,
        // levels 1 to 6 hold 4, 16, 64, 256, 1024 and 4096 folders (5460 in all), and level 7
        // holds the other 4540.
        while (made < foldersPerVolume) {
            ++depth;
            std::vector<qint64> nextLevel;
            for (qint64 parent : level) {
                for (int c = 0; c < 4 && made < foldersPerVolume; ++c, ++made) {
                    qint64 id = next++;
                    addNode(id, parent, QStringLiteral("Folder %1-%2").arg(depth).arg(made), 213, v, "1");
                    // The first folder made at depth 6 in volume 1 becomes the deep folder
                    // reported in the facts.
                    if (v == 1 && depth == 6 && facts.deepFolderId.isEmpty())
                        facts.deepFolderId = QString::number(id);
                    nextLevel.push_back(id);
                    for (int f = 0; f < filesPerFolder; ++f, ++fileNo, ++volumeFiles) {
                        file.setParam(QStringLiteral("id"), next++);
                        file.setParam(QStringLiteral("pid"), id);
                        file.setParam(QStringLiteral("name"), fileName(fileNo));
                        file.setParam(QStringLiteral("fdate"), QStringLiteral("12.12.2026 10:00:00"));
                        // Sizes start at 1000 bytes. The volume's byte total and file count
                        // accumulate here for its VOLUMES row.
                        qint64 bytes = 1000 + fileNo % 5000000;
                        total += bytes;
                        file.setParam(QStringLiteral("fsize"), bytes);
                        file.setParam(QStringLiteral("vol"), v);
                        file.execSql();
                    }
                }
            }
            level = std::move(nextLevel);
        }
        volume.setParam(QStringLiteral("vol"), v);
        volume.setParam(QStringLiteral("total"), total);
        volume.setParam(QStringLiteral("files"), volumeFiles);
        volume.setParam(QStringLiteral("folders"), foldersPerVolume);
        volume.setParam(QStringLiteral("path"), QStringLiteral("/media/disk%1/").arg(v));
        volume.execSql();
    }

    // Records of the seven other categories, a hundred per folder.
    struct Category
    {
        int root;
        int folderType;
        const char* insert;
    };
    const Category categories[] = {
        {1, 2, "insert into treepeople (treeid, treepid, fname, sname, famyly, email1) values (:id, :pid, :t, 'B', 'C', 'x@y.z')"},
        {30, 31, "insert into treeurls (treeid, treepid, url, description) values (:id, :pid, :t, 'a page')"},
        {60, 61, "insert into treetexts (treeid, treepid, title, description) values (:id, :pid, :t, 'a text')"},
        {90, 91, "insert into treebooks (treeid, treepid, bname, autor) values (:id, :pid, :t, 'someone')"},
        {120, 121, "insert into treenotes (treeid, treepid, notes, description) values (:id, :pid, :t, 'a note')"},
        {150, 151, "insert into treepasswords (treeid, treepid, urls, usernames) values (:id, :pid, :t, 'me')"},
        {180, 181, "insert into treemovies (treeid, treepid, title, director) values (:id, :pid, :t, 'someone')"},
    };
    for (const Category& c : categories) {
        db::Query record(&dm);
        record.setTransaction(dm.trTreeDB);
        record.setSql(QLatin1String(c.insert));
        // One folder per hundred records, with the last folder holding the rest: 1000 records give
        // ten full folders, and 250 give folders of 100, 100 and 50.
        for (int f = 0; f * 100 < size.recordsPerCategory; ++f) {
            qint64 folder = next++;
            addNode(folder, c.root, QStringLiteral("Folder %1").arg(f), c.folderType, 0, "0");
            for (int r = 0; r < 100 && f * 100 + r < size.recordsPerCategory; ++r) {
                record.setParam(QStringLiteral("id"), next++);
                record.setParam(QStringLiteral("pid"), folder);
                record.setParam(QStringLiteral("t"), QStringLiteral("Record %1").arg(f * 100 + r));
                record.execSql();
            }
        }
    }
}

} // namespace

// Throws rather than returning an empty folder, so no caller builds paths from an empty string.
QString shippedFolder()
{
    QString folder = datastore::shippedDataFolder();
    if (folder.isEmpty())
        throw std::runtime_error("the shipped database pair was not found (build the project first)");
    return folder;
}

void makeEmptyPair(const QString& folder)
{
    // Starting the module once on the copy leaves the pair as the module leaves it after its first
    // start; the module is destroyed on return.
    copyPair(shippedFolder(), folder);
    TdmMain dm(settingsFor(folder));
    dm.StartDatabases();
}

CatalogueFacts makeLargeCatalogue(const QString& folder, const CatalogueSize& size)
{
    // The cache folder sits beside the shipped folder, and its name carries every size and the
    // generator version. arg fills the lowest placeholder first, so %5 takes the version: the
    // defaults give large-v2-10-100000-1000000-1000.
    QString cache = QDir(shippedFolder() + QStringLiteral("/../bench-data/large-v%5-%1-%2-%3-%4")
                             .arg(size.volumes)
                             .arg(size.folders)
                             .arg(size.files)
                             .arg(size.recordsPerCategory)
                             .arg(kGeneratorVersion))
                        .absolutePath();
    QString factsFile = cache + QStringLiteral("/facts.txt");
    // The facts file is written only after the filled pair is saved, so a cache without it is
    // regenerated from a fresh copy.
    if (!QFileInfo::exists(factsFile)) {
        std::fprintf(stderr, "Generating the large catalogue into %s (once)...\n", qPrintable(cache));
        QElapsedTimer timer;
        timer.start();
        copyPair(shippedFolder(), cache);
        CatalogueFacts facts;
        {
            // The module lives in this block, so it is destroyed before the facts file that marks
            // the cache complete is written.
            TdmMain dm(settingsFor(cache));
            dm.StartDatabases();
            fill(dm, size, facts);
            dm.SaveAndOpenTreeDatabase();
        }
        facts.hitText = QLatin1String(kHit);
        facts.wideHitText = QLatin1String(kWideHit);
        QFile f(factsFile);
        if (!f.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the catalogue facts");
        f.write(QStringList{facts.deepFolderId, facts.hitText, facts.wideHitText}.join(QLatin1Char('\n')).toUtf8());
        std::fprintf(stderr, "Generated in %.1f s\n", timer.elapsed() / 1000.0);
    }
    // Every caller gets its own copy, which leaves the cache as it was generated.
    copyPair(cache, folder);
    QFile f(factsFile);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the catalogue facts");
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    CatalogueFacts facts;
    // value returns an empty string for a missing line. sampleVolumeId is not stored in the facts
    // file and keeps its default.
    facts.deepFolderId = lines.value(0);
    facts.hitText = lines.value(1);
    facts.wideHitText = lines.value(2);
    return facts;
}

datastore::DataSettings settingsFor(const QString& folder)
{
    datastore::DataSettings s = datastore::DataSettings::load();
    s.dataFolder = folder;
    return s;
}

void printTargets(const std::vector<Target>& targets)
{
    // worst starts at 0, so an empty list prints "ratio: 0.00". Example: a measured 1.5 against a
    // target of 2 gives 0.75.
    double worst = 0;
    for (const Target& t : targets) {
        std::printf("%s: %.2f (target %g)\n", t.what.c_str(), t.measured, t.target);
        worst = std::max(worst, t.measured / t.target);
    }
    std::printf("ratio: %.2f\n", worst);
}

long peakMemoryKiB()
{
    rusage usage{};
    // ru_maxrss is reported in KiB on Linux.
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double residentMiB()
{
    // The second field of /proc/self/statm is the count of resident pages: 5000 pages of 4096
    // bytes give about 19.53 MiB. An unreadable file gives 0.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toDouble() * sysconf(_SC_PAGESIZE) / (1024.0 * 1024.0);
}

} // namespace bench
