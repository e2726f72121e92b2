// Disk paths of every file of a 100,000-file volume, as the picture browsers, the thumbnail builder and the
// MP3 tag scan ask for them, against one prepared single-row select per file; and the memory that 60,000
// single path lookups leave behind before control returns to an event loop.

#include "common/CatalogueGenerator.h"

#include "catalogue/DiskPaths.h"
#include "datastore/TdmMain.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>


namespace {

constexpr double kLoopTarget = 2.0;         // times the prepared select
constexpr double kMicrosecondsTarget = 50.0; // a path
constexpr double kMemoryTargetMiB = 20.0;   // growth over 60,000 single lookups
constexpr int kSingleLookups = 60000;

/// Median wall time of a job in milliseconds.
double medianMs(int runs, const std::function<void()>& job)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        job();
        times.push_back(t.nsecsElapsed() / 1e6);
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

    TdmMain dm(bench::settingsFor(dir.path()));
    dmMain = &dm;
    dm.StartDatabases();

    // The files of one volume, selected as the callers select them.
    std::vector<QString> ids;
    {
        db::Query files;
        files.setTransaction(dm.trTreeDB);
        files.setSql(QStringLiteral("select t.treeid, t.treepid from treefiles t where t.volumeid = '%1'")
                         .arg(facts.sampleVolumeId));
        for (files.open(); !files.eof(); files.next())
            ids.push_back(files.field(0)->asString());
    }
    const double n = static_cast<double>(ids.size());

    db::Query single;
    single.setTransaction(dm.trTreeDB);
    single.setSql(QStringLiteral("select filename from treefiles where treeid = :id"));
    qint64 missing = 0;
    auto selectEach = [&] {
        for (const QString& id : ids) {
            single.close();
            single.setParam(QStringLiteral("id"), id.toLongLong());
            single.open();
            if (single.field(0)->asString().isEmpty())
                ++missing;
        }
        single.close();
    };
    qint64 empty = 0;
    std::vector<QString> sample;
    auto pathOfEach = [&] {
        catalogue::FilePaths paths;
        empty = 0;
        sample.clear();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const QString path = paths.path(ids[i]);
            if (path.isEmpty())
                ++empty;
            if (i % 10007 == 0)
                sample.push_back(path);
        }
    };
    // The two in turn, so that both meet the machine as it is.
    std::vector<double> selectTimes, loopTimes;
    for (int i = 0; i < runs; ++i) {
        selectTimes.push_back(medianMs(1, selectEach));
        loopTimes.push_back(medianMs(1, pathOfEach));
    }
    std::sort(selectTimes.begin(), selectTimes.end());
    std::sort(loopTimes.begin(), loopTimes.end());
    const double selects = selectTimes[selectTimes.size() / 2];
    const double loop = loopTimes[loopTimes.size() / 2];
    bool wrong = empty > 0 || missing > 0;
    for (std::size_t i = 0, k = 0; i < ids.size(); i += 10007, ++k)
        if (catalogue::FormTreeFilePath(ids[i]) != sample[k])
            wrong = true;

    // Single lookups through the data module's shared queries, with no event loop running meanwhile.
    const double before = bench::residentMiB();
    QElapsedTimer t;
    t.start();
    const int lookups = std::min<int>(kSingleLookups, static_cast<int>(ids.size()));
    for (int i = 0; i < lookups; ++i)
        if (catalogue::FormTreeFilePath(ids[i]).isEmpty())
            wrong = true;
    const double singleMs = t.nsecsElapsed() / 1e6;
    const double growth = bench::residentMiB() - before;
    dmMain = nullptr;

    std::printf("volume %d: %zu files\n", facts.sampleVolumeId, ids.size());
    std::printf("prepared single-row select per file: %.1f ms, %.2f us a file (median of %d, runs %.1f to %.1f)\n",
                selects, selects * 1000 / n, runs, selectTimes.front(), selectTimes.back());
    std::printf("disk paths of every file in one loop: %.1f ms, %.2f us a path (median of %d, runs %.1f to %.1f)%s\n",
                loop, loop * 1000 / n, runs, loopTimes.front(), loopTimes.back(), wrong ? "; WRONG PATHS" : "");
    std::printf("%d single disk paths (FormTreeFilePath): %.1f ms, %.2f us a path; resident memory grew %.1f MiB\n",
                lookups, singleMs, singleMs * 1000 / lookups, growth);

    bench::printTargets({
        {"loop / prepared select", loop / selects, kLoopTarget},
        {"microseconds a path in the loop", loop * 1000 / n, kMicrosecondsTarget},
        {"MiB grown over 60,000 single paths", std::max(0.0, growth), kMemoryTargetMiB},
    });
    return wrong ? 1 : 0;
}
