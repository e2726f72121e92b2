// A click in the category tree on a scanned folder deep below the Files root, and commit-and-reopen followed
// by the walk back to that folder, on a large catalogue and on the shipped pair, measured in the same run.
//
// The shipped pair gets the volumes and, below the first, a chain of folder levels shaped like the large
// catalogue's (as many volumes, folders per level, levels and files per folder), so that both runs click the
// same kind of node, walk the same keys and show as many nodes: only the size of the tables differs.

#include "common/CatalogueGenerator.h"

#include "app/ProgramMain.h"
#include "app/TForm1.h"
#include "datastore/TdmMain.h"
#include "explorer/NodePaths.h"
#include "explorer/window/CategoryTree.h"
#include "platform/ui/GuardedApplication.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/widgets/DBTreeView.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int kVolumes = 10;        // volume nodes under the Files root, as in the large catalogue
constexpr int kChainDepth = 6;      // folder levels below the volume node, as in the large catalogue
constexpr int kFoldersPerLevel = 4; // folders per level, as in the large catalogue
constexpr int kFilesPerFolder = 10;

/// Adds to the pair in `folder` the volumes under the Files root and, below the first volume, a chain of
/// folder levels in which the first folder of each level holds the next; returns the TREEID of the first
/// folder of the deepest level. The tree opened down to it shows as many nodes as the large catalogue's.
QString addFolderChain(const QString& folder)
{
    datastore::DataSettings settings = datastore::DataSettings::load();
    settings.dataFolder = folder;
    TdmMain dm(settings);
    dm.fbdbBlobs->open();
    dm.trTreeDB->start();
    dm.trBlobsDB->start();
    db::Query* q = dm.IBQuery1;
    auto exec = [q](const QString& sql) {
        q->setSql(sql);
        q->execSql();
    };
    qint64 next = 1000;
    auto addNode = [&](qint64 parent, int type, int volume) {
        const qint64 id = next++;
        exec(QStringLiteral("insert into treedb values (%1, %2, 'Folder %1', %3, %4, 14, '1', '1')")
                 .arg(id)
                 .arg(parent)
                 .arg(type)
                 .arg(volume));
        for (int f = 0; type == 213 && f < kFilesPerFolder; ++f)
            exec(QStringLiteral("insert into treefiles values (%1, %2, 'IMG_%1.jpg', 5, '12.12.2026 10:00:00', 1000, "
                                "14, %3, '', '0', '0')")
                     .arg(next++)
                     .arg(id)
                     .arg(volume));
        return id;
    };
    qint64 parent = 0;
    for (int v = 1; v <= kVolumes; ++v) {
        const qint64 volumeNode = addNode(210, 212, v);
        if (v == 1)
            parent = volumeNode;
        exec(QStringLiteral("insert into volumes values (%1, 1, 'New Volume Description', '12.12.2026', 0, 0, 0, "
                            "'/m', '/media/disk%1/', 1)")
                 .arg(v));
    }
    for (int depth = 1; depth <= kChainDepth; ++depth) {
        const qint64 first = addNode(parent, 213, 1);
        for (int c = 1; c < kFoldersPerLevel; ++c)
            addNode(parent, 213, 1);
        parent = first;
    }
    dm.SaveAndOpenTreeDatabase();
    return QString::number(parent);
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double elapsedMs(const std::function<void()>& job)
{
    QElapsedTimer t;
    t.start();
    job();
    return t.nsecsElapsed() / 1e6;
}

struct Figures
{
    QString path;
    double click = 0;      ///< one left click on the folder: selection, detail datasets, node-click road
    double reopen = 0;     ///< commit-and-reopen alone
    double walk = 0;       ///< the walk alone, from GoToNode until the folder is selected again
    double positions = 0;  ///< the sibling-position path alone
    double reopenWalk = 0; ///< commit-and-reopen, then the walk
};

/// The lower of each figure.
Figures best(const Figures& a, const Figures& b)
{
    if (a.path.isEmpty())
        return b;
    Figures f = b;
    f.click = std::min(a.click, b.click);
    f.reopen = std::min(a.reopen, b.reopen);
    f.walk = std::min(a.walk, b.walk);
    f.positions = std::min(a.positions, b.positions);
    f.reopenWalk = std::min(a.reopenWalk, b.reopenWalk);
    return f;
}

[[noreturn]] void fail(const char* what, const QString& detail)
{
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(detail));
    std::exit(1);
}

/// Starts the program on a data folder and measures the jobs on the folder node `target`.
Figures measure(const QString& dataFolder, const QString& target, int runs)
{
    qputenv("TAMBRIX_DATA", dataFolder.toLocal8Bit());
    ui::ScriptedDialogs dialogs;
    ui::ScopedDialogs installed(&dialogs);
    if (!CreateProgramObjects())
        fail("the program did not start", dataFolder);
    Form1->show();
    QCoreApplication::processEvents();
    widgets::DBTreeView* tree = Form1->categoryTree->JvDBTreeView1;
    auto selectedId = [tree] { return widgets::DBTreeView::nodeKey(tree->currentItem()).toString(); };

    Figures figures;
    figures.path = explorer::FormNodeTreePathByTreeIDs(target);
    const QStringList ids = figures.path.split(QLatin1Char(' '));

    // Open the way down to the folder as a user would.
    for (int i = 0; i + 1 < ids.size(); ++i) {
        QTreeWidgetItem* node = tree->findNode(ids[i]);
        if (!node)
            fail("node not shown", ids[i]);
        tree->expandItem(node);
    }
    auto clickOn = [&](const QString& id) {
        QTreeWidgetItem* node = tree->findNode(id);
        tree->scrollToItem(node);
        QCoreApplication::processEvents();
        const QPoint at = tree->viewport()->mapTo(Form1, tree->visualItemRect(node).center());
        QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    };
    std::vector<double> clicks;
    for (int i = 0; i < runs; ++i) {
        clickOn(ids[ids.size() - 2]);
        clicks.push_back(elapsedMs([&] { clickOn(target); }));
        if (Form1->CurrentNodePath != figures.path || selectedId() != target)
            fail("the click did not select the folder", Form1->CurrentNodePath);
    }
    figures.click = median(clicks);

    std::vector<double> reopens, walks, positions;
    for (int i = 0; i < runs; ++i) {
        reopens.push_back(elapsedMs([] { Form1->SaveAndOpenTreeDatabase(); }));
        walks.push_back(elapsedMs([&] {
            Form1->GoToNode(Form1->CurrentNodePath, Form1->ParentNodePath);
            for (int pass = 0; pass < 100 && selectedId() != target; ++pass)
                QCoreApplication::processEvents();
        }));
        if (selectedId() != target)
            fail("the walk did not reach the folder", selectedId());
        positions.push_back(elapsedMs([&] { explorer::FormNodeTreePathByCountClicks(figures.path); }));
    }
    figures.reopen = median(reopens);
    figures.walk = median(walks);
    figures.positions = median(positions);
    std::vector<double> sums(runs);
    for (int i = 0; i < runs; ++i)
        sums[i] = reopens[i] + walks[i];
    figures.reopenWalk = median(sums);
    if (!dialogs.shown().empty())
        fail("a message was shown", dialogs.shown().front().text);
    DestroyProgramObjects();
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::GuardedApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    QTemporaryDir emptyDir, largeDir;
    bench::makeEmptyPair(emptyDir.path());
    const QString emptyTarget = addFolderChain(emptyDir.path());
    const bench::CatalogueFacts facts = bench::makeLargeCatalogue(largeDir.path());

    // Rounds taken in turn, each figure the best of its rounds' medians: other work on the machine only slows.
    Figures empty, large;
    for (int round = 0; round < rounds; ++round) {
        empty = best(empty, measure(emptyDir.path(), emptyTarget, runs));
        large = best(large, measure(largeDir.path(), facts.deepFolderId, runs));
    }
    const double clickRatio = large.click / empty.click;
    const double walkRatio = large.reopenWalk / empty.reopenWalk;

    std::printf("folder clicked and walked to: %s (shipped pair), %s (large catalogue)\n", qPrintable(empty.path),
                qPrintable(large.path));
    std::printf("click on the folder, shipped pair: %.2f ms, large catalogue: %.2f ms (best of %d medians of %d)\n",
                empty.click, large.click, rounds, runs);
    std::printf("commit-and-reopen alone, shipped pair: %.2f ms, large catalogue: %.2f ms\n", empty.reopen,
                large.reopen);
    std::printf("walk alone, shipped pair: %.2f ms, large catalogue: %.2f ms; of it the sibling positions: %.2f ms, "
                "%.2f ms\n",
                empty.walk, large.walk, empty.positions, large.positions);
    std::printf("commit-and-reopen and the walk back, shipped pair: %.2f ms, large catalogue: %.2f ms\n",
                empty.reopenWalk, large.reopenWalk);
    std::printf("click ratio: %.2f\n", clickRatio);
    std::printf("commit-and-reopen and walk ratio: %.2f\n", walkRatio);
    std::printf("ratio: %.2f\n", std::max(clickRatio, walkRatio));
    return 0;
}
