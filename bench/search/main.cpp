// The simple search and the tree search on a large catalogue, each against one count of the same file hits:
// the simple search with 10,000 and with 100,000 hits, the tree search with 10,000 hits (each run undoing the
// marks of the run before it, commit-and-reopen included).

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
#include <string>
#include <vector>

namespace {

constexpr double kSimpleTarget = 10.0;
constexpr double kTreeTarget = 5.0;

/// Times of a job in milliseconds, sorted; between runs runs untimed.
std::vector<double> timed(int runs, const std::function<void()>& job, const std::function<void()>& between = {})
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
    return times;
}

double median(const std::vector<double>& sorted)
{
    return sorted[sorted.size() / 2];
}

struct Count
{
    qint64 hits = 0;
    double ms = 0;
};

/// One count of the file rows whose names hold the text, the work every search of it does at least once.
Count countFileHits(TdmMain& dm, const QString& text, int runs)
{
    db::Query counter;
    counter.setTransaction(dm.trTreeDB);
    Count c;
    c.ms = median(timed(runs, [&] {
        counter.setSql(QStringLiteral("select count(*) from treefiles where upper(filename) like '%") + text.toUpper() +
                       QStringLiteral("%'"));
        counter.open();
        c.hits = counter.field(0)->asInteger();
        counter.close();
    }));
    return c;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    QTemporaryDir dir;
    const bench::CatalogueFacts facts = bench::makeLargeCatalogue(dir.path());

    TdmMain dm(bench::settingsFor(dir.path()));
    dmMain = &dm;
    dm.StartDatabases();

    std::printf("catalogue: 100,000 scanned folders, 1,000,000 files; runs: %d, medians\n", runs);
    std::vector<bench::Target> measured;
    bool wrong = false;

    for (const QString& text : {facts.hitText, facts.wideHitText}) {
        const Count count = countFileHits(dm, text, runs);
        qint64 listed = 0;
        const std::vector<double> simple = timed(
            runs, [&] { search::RunSimpleSearch(text, [](const QString&) {}); },
            [&] {
                listed = 0;
                for (dm.sqlSearchDatabase->first(); !dm.sqlSearchDatabase->eof(); dm.sqlSearchDatabase->next())
                    ++listed;
                dm.SaveAndOpenTreeDatabase();
            });
        std::printf("\"%s\": count of file hits %lld in %.1f ms; simple search %lld hits listed with their paths, "
                    "%.1f ms (runs %.1f to %.1f)\n",
                    qPrintable(text), static_cast<long long>(count.hits), count.ms, static_cast<long long>(listed),
                    median(simple), simple.front(), simple.back());
        if (listed != count.hits) {
            std::printf("the simple search listed %lld rows, not the %lld hits\n", static_cast<long long>(listed),
                        static_cast<long long>(count.hits));
            wrong = true;
        }
        measured.push_back({"simple search, " + std::to_string(count.hits) + " hits / count", median(simple) / count.ms,
                            kSimpleTarget});

        if (text != facts.hitText)
            continue;
        // The first search leaves the marks that every timed one undoes first.
        search::RunTreeSearch(text);
        search::TreeSearchCounts counts;
        const std::vector<double> tree = timed(runs, [&] { counts = search::RunTreeSearch(text); });
        std::printf("\"%s\": tree search %s node names, %s items, %.1f ms (runs %.1f to %.1f; the previous marks "
                    "undone and commit-and-reopen included)\n",
                    qPrintable(text), qPrintable(counts.nodeNames), qPrintable(counts.items), median(tree), tree.front(),
                    tree.back());
        if (counts.items.toLongLong() != count.hits) {
            std::printf("the tree search counted %s items, not the %lld hits\n", qPrintable(counts.items),
                        static_cast<long long>(count.hits));
            wrong = true;
        }
        measured.push_back({"tree search, " + std::to_string(count.hits) + " hits / count", median(tree) / count.ms,
                            kTreeTarget});

        // The same search after another one whose 100,000 marks it undoes (no target: ten times the marks of
        // the case above).
        search::RunTreeSearch(facts.wideHitText);
        const std::vector<double> afterOther =
            timed(runs, [&] { counts = search::RunTreeSearch(text); }, [&] { search::RunTreeSearch(facts.wideHitText); });
        std::printf("\"%s\" after a search for \"%s\": tree search %.1f ms (runs %.1f to %.1f), %.2f times the count "
                    "(no target)\n",
                    qPrintable(text), qPrintable(facts.wideHitText), median(afterOther), afterOther.front(),
                    afterOther.back(), median(afterOther) / count.ms);
        if (counts.items.toLongLong() != count.hits)
            wrong = true;
    }
    dmMain = nullptr;

    bench::printTargets(measured);
    return wrong ? 1 : 0;
}
