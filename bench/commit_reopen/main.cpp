// Commit-and-reopen on a large catalogue against the shipped pair, measured in the same run.

#include "common/CatalogueGenerator.h"

#include "datastore/TdmMain.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

/// Median time of one commit-and-reopen, in milliseconds.
double measure(const QString& folder, int runs)
{
    datastore::DataSettings s = datastore::DataSettings::load();
    s.dataFolder = folder;
    TdmMain dm(s);
    dm.StartDatabases();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        dm.SaveAndOpenTreeDatabase();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    QTemporaryDir emptyDir, largeDir;
    bench::makeEmptyPair(emptyDir.path());
    bench::makeLargeCatalogue(largeDir.path());
    double empty = measure(emptyDir.path(), runs);
    double large = measure(largeDir.path(), runs);
    std::printf("commit-and-reopen, shipped pair: %.2f ms (median of %d)\n", empty, runs);
    std::printf("commit-and-reopen, large catalogue (100,000 folders, 1,000,000 files): %.2f ms\n", large);
    std::printf("ratio: %.2f\n", large / empty);
    return 0;
}
