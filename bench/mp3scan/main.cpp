// The MP3 tag scan of a volume at two sizes, 5,000 and 20,000 files, each tagged on disk. The scan replaces
// each file's tag row by its TREEID, so its cost per file must not grow with the table: the last line is the
// time per file at the larger size over the time per file at the smaller (1.0 = linear). It also prints how much
// the resident memory grew while the larger volume was scanned, before control returns to an event loop.

#include "common/CatalogueGenerator.h"

#include "catalogue/Mp3TagScan.h"
#include "datastore/TdmMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>

namespace {

QByteArray tagged(int i)
{
    QByteArray tag = "TAG" + QByteArray("Song ").append(QByteArray::number(i)).leftJustified(30, '\0') +
                     QByteArray("Artist").leftJustified(30, '\0') + QByteArray("Album").leftJustified(30, '\0') +
                     "1999" + QByteArray(30, '\0') + QByteArray(1, 9);
    return QByteArray(200, '\x55') + tag;
}

struct ScanFigures
{
    double first = 0;    // seconds
    double again = 0;    // seconds
    double grownMiB = 0; // resident memory grown over both scans
};

/// Seconds taken by the first scan of a volume of `count` tagged MP3 files, and by a second scan of it.
ScanFigures scanSeconds(int count)
{
    QTemporaryDir data, disk;
    bench::makeEmptyPair(data.path());
    for (int i = 0; i < count; ++i) {
        QFile f(disk.path() + QStringLiteral("/song%1.mp3").arg(i));
        if (!f.open(QIODevice::WriteOnly) || f.write(tagged(i)) < 0)
            throw std::runtime_error("cannot write the test files");
    }
    datastore::DataSettings s = datastore::DataSettings::load();
    s.dataFolder = data.path();
    TdmMain module(s);
    dmMain = &module;
    module.StartDatabases();
    db::Query* q = module.IBQuery1;
    q->setSql(QStringLiteral("insert into treedb values (5000, 210, 'Music', 212, 1, 14, '1', null)"));
    q->execSql();
    q->setSql(QStringLiteral("insert into volumes values (1, 1, 'Music', '01.01.2024', 0, 0, 0, '/', :path, 14)"));
    q->setParam(QStringLiteral("path"), disk.path() + QLatin1Char('/'));
    q->execSql();
    q->setSql(QStringLiteral("insert into treefiles values (:id, 5000, :name, 1, '01.01.2024', 328, 2, 1, '', '', '')"));
    for (int i = 0; i < count; ++i) {
        q->setParam(QStringLiteral("id"), 5001 + i);
        q->setParam(QStringLiteral("name"), QStringLiteral("song%1.mp3").arg(i));
        q->execSql();
    }
    module.SaveAndOpenTreeDatabase();
    if (!module.ftbTree->locate(QStringLiteral("TREEID"), 5000))
        throw std::runtime_error("no volume node");
    const catalogue::Mp3ScanProgress progress{[](int) {}, [](int) {}};
    double seconds[2];
    const double before = bench::residentMiB();
    for (double& t : seconds) {
        QElapsedTimer timer;
        timer.start();
        catalogue::ScanVolumeId3v1Tags(progress);
        t = timer.nsecsElapsed() / 1e9;
    }
    const double grown = bench::residentMiB() - before;
    module.SaveAndOpenTreeDatabase();
    // What the scan left for the event loop to free, freed before the module goes (outside the timed part).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dmMain = nullptr;
    return {seconds[0], seconds[1], grown};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int small = 5000, large = 20000;
    auto [smallFirst, smallAgain, smallGrown] = scanSeconds(small);
    auto [largeFirst, largeAgain, largeGrown] = scanSeconds(large);
    std::printf("MP3 tag scan, %d files: %.2f s, scanned again %.2f s\n", small, smallFirst, smallAgain);
    std::printf("MP3 tag scan, %d files: %.2f s, scanned again %.2f s\n", large, largeFirst, largeAgain);
    const double ratioFirst = (largeFirst / large) / (smallFirst / small);
    const double ratioAgain = (largeAgain / large) / (smallAgain / small);
    std::printf("resident memory grown during the two scans: %.1f MiB (%d files), %.1f MiB (%d files)\n", smallGrown,
                small, largeGrown, large);
    std::printf("time per file, %d against %d files: first scan %.2f, scanned again %.2f\n", large, small, ratioFirst,
                ratioAgain);
    std::printf("ratio: %.2f\n", std::max(ratioFirst, ratioAgain));
    return 0;
}
