// The scan of a generated folder tree, committed, against find walking the same tree, in the same run.

#include "common/CatalogueGenerator.h"

#include "catalogue/DiskScan.h"
#include "datastore/TdmMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr double kTarget = 5.0; // the scan's wall time over find's

struct TreeSize
{
    int files = 0;
    int folders = 0;
};

/// Makes `folders` folders up to six levels deep holding `files` small files, names of varied length.
TreeSize makeTree(const std::string& root, int folders, int files)
{
    std::vector<std::string> paths{root};
    unsigned seed = 2024;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xffffff;
    };
    auto name = [&next](const char* stem, int n) {
        return std::string(stem) + std::to_string(n) + std::string(next() % 48, "abcdefghij"[n % 10]);
    };
    std::vector<int> depth{0};
    for (int i = 0; i < folders; ++i) {
        size_t parent = next() % paths.size();
        if (depth[parent] >= 6)
            parent = 0;
        std::string path = paths[parent] + '/' + name("folder ", i);
        if (mkdir(path.c_str(), 0755) != 0) {
            std::perror(path.c_str());
            std::exit(1);
        }
        paths.push_back(path);
        depth.push_back(depth[parent] + 1);
    }
    std::string content(4096, 'x');
    for (int i = 0; i < files; ++i) {
        std::string path = paths[next() % paths.size()] + '/' + name("file ", i) + ".dat";
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) {
            std::perror(path.c_str());
            std::exit(1);
        }
        if (write(fd, content.data(), next() % content.size()) < 0)
            std::perror(path.c_str());
        close(fd);
    }
    return {files, folders};
}

/// Wall and processor seconds of one measured job.
struct Times
{
    double wall = 0;
    double cpu = 0;
};

double childCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double ownCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

/// One walk of the tree by find, printing what a catalogue needs of every entry.
Times timeFind(const QString& root)
{
    double cpu = childCpuSeconds();
    QElapsedTimer t;
    t.start();
    int rc = std::system(("find '" + root.toStdString() + "' -printf '%s %T@ %p\\n' > /dev/null").c_str());
    Times times{t.nsecsElapsed() / 1e9, childCpuSeconds() - cpu};
    if (rc != 0)
        std::fprintf(stderr, "find failed\n");
    return times;
}

/// One scan of the tree into a fresh copy of the shipped pair; false when it did not catalogue the whole tree.
bool timeScan(const QString& root, const TreeSize& size, Times& times)
{
    QTemporaryDir dataDir;
    bench::makeEmptyPair(dataDir.path());
    TdmMain dm(bench::settingsFor(dataDir.path()));
    dmMain = &dm;
    dm.StartDatabases();

    QString caption;
    catalogue::ScanWindow window;
    window.setCaption = [&caption](const QString& text) { caption = text; };
    catalogue::DiskScan scan(window);
    double cpu = ownCpuSeconds();
    QElapsedTimer t;
    t.start();
    bool done = scan.StartFileScanLocation(root + QLatin1Char('/'));
    times = {t.nsecsElapsed() / 1e9, ownCpuSeconds() - cpu};
    dmMain = nullptr;
    if (!done || scan.ScanFileCount != size.files || scan.ScanFolderCount != size.folders) {
        std::fprintf(stderr, "the scan catalogued %d files and %d folders of %d and %d\n", scan.ScanFileCount,
                     scan.ScanFolderCount, size.files, size.folders);
        return false;
    }
    return true;
}

/// The run of median wall time.
Times median(std::vector<Times> runs)
{
    std::sort(runs.begin(), runs.end(), [](const Times& a, const Times& b) { return a.wall < b.wall; });
    return runs[runs.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    int folders = std::max(1, files / 10);

    // A second argument names an empty folder to make the tree in and keep, or a tree made earlier.
    QTemporaryDir tempTree;
    QString tree = argc > 2 ? QString::fromLocal8Bit(argv[2]) : tempTree.path();
    TreeSize size{files, folders};
    if (QDir(tree).isEmpty()) {
        std::fprintf(stderr, "making %d files in %d folders...\n", files, folders);
        makeTree(tree.toStdString(), folders, files);
    }

    // find first, which also brings the tree into the cache for both walks; then three runs of each.
    timeFind(tree);
    std::vector<Times> finds, scans;
    for (int i = 0; i < 3; ++i) {
        finds.push_back(timeFind(tree));
        Times scanTimes;
        if (!timeScan(tree, size, scanTimes))
            return 1;
        scans.push_back(scanTimes);
    }
    Times find = median(finds);
    Times scan = median(scans);

    std::printf("tree: %d files in %d folders\n", size.files, size.folders);
    std::printf("scan: %.3f s, %.0f files per second, processor %.3f s (median of 3, commit-and-reopen included)\n",
                scan.wall, size.files / scan.wall, scan.cpu);
    std::printf("find -printf '%%s %%T@ %%p\\n': %.3f s, processor %.3f s (median of 3)\n", find.wall, find.cpu);
    std::printf("processor time, scan / find: %.2f (no target)\n", scan.cpu / find.cpu);
    bench::printTargets({{"scan / find", scan.wall / find.wall, kTarget}});
    return 0;
}
