// The simple search and the tree search on a large catalogue, each against one count of the same file hits.

#include "common/CatalogueGenerator.h"

#include "datastore/TdmMain.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "search/SimpleSearch.h"
#include "search/TreeSearch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr double kSimpleTarget = 10.0;
constexpr double kTreeTarget = 5.0;

/// Median time of a job in milliseconds; between runs runs untimed.
double median(int runs, const std::function<void()>& job, const std::function<void()>& between = {})
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        job();
        times.push_back(t.nsecsElapsed() / 1e6);
        if (between)
            between();
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    QTemporaryDir dir;
    const bench::CatalogueFacts facts = bench::makeLargeCatalogue(dir.path());

    datastore::DataSettings settings = datastore::DataSettings::load();
    settings.dataFolder = dir.path();
    TdmMain dm(settings);
    dmMain = &dm;
    dm.StartDatabases();

    db::Query counter;
    counter.setTransaction(dm.trTreeDB);
    qint64 hits = 0;
    const double count = median(runs, [&] {
        counter.setSql(QStringLiteral("select count(*) from treefiles where upper(filename) like '%") +
                       facts.hitText.toUpper() + QStringLiteral("%'"));
        counter.open();
        hits = counter.field(0)->asInteger();
        counter.close();
    });

    qint64 listed = 0;
    const double simple = median(
        runs, [&] { search::RunSimpleSearch(facts.hitText, [](const QString&) {}); },
        [&] {
            listed = 0;
            for (dm.sqlSearchDatabase->first(); !dm.sqlSearchDatabase->eof(); dm.sqlSearchDatabase->next())
                ++listed;
            dm.SaveAndOpenTreeDatabase();
        });

    search::TreeSearchCounts counts;
    const double tree = median(runs, [&] { counts = search::RunTreeSearch(facts.hitText); });

    const double simpleRatio = simple / count;
    const double treeRatio = tree / count;
    std::printf("catalogue: 100,000 scanned folders, 1,000,000 files; search text \"%s\"\n", qPrintable(facts.hitText));
    std::printf("count of file hits (select count(*) ... upper(filename) like): %lld hits, %.1f ms (median of %d)\n",
                static_cast<long long>(hits), count, runs);
    std::printf("simple search: %lld hits listed with their paths, %.1f ms\n", static_cast<long long>(listed), simple);
    std::printf("tree search: %s node names, %s items, %.1f ms (commit-and-reopen included)\n",
                qPrintable(counts.nodeNames), qPrintable(counts.items), tree);
    std::printf("simple search / count: %.2f (target %.0f)\n", simpleRatio, kSimpleTarget);
    std::printf("tree search / count: %.2f (target %.0f)\n", treeRatio, kTreeTarget);
    dmMain = nullptr;
    std::printf("ratio: %.2f\n", std::max(simpleRatio / kSimpleTarget, treeRatio / kTreeTarget));
    return 0;
}
