// Program start: from the start of the process to the main window shown and the message loop idle, and
// the peak memory by then, on the shipped pair and on a large catalogue, measured in the same run.
//
// The benchmark starts itself once per measurement as a child process that runs the program's own start
// (CreateProgramObjects, the main window shown) and reports when the message loop first waits for events.

#include "common/CatalogueGenerator.h"

#include "app/ProgramMain.h"
#include "app/TForm1.h"
#include "platform/ui/GuardedApplication.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const char* const kChildOption = "--child";

/// The child: the program's start on the data folder TAMBRIX_DATA names; prints "idle <peak KiB>" once
/// the loop is idle with the window shown, then ends the program.
int runChild(int argc, char** argv)
{
    ui::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tambrix"));
    QApplication::setApplicationDisplayName(QStringLiteral("TAMBRIX"));
    if (!CreateProgramObjects())
        return 1;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &app, [] {
        static bool reported = false;
        if (reported || !Form1->isVisible())
            return;
        reported = true;
        std::printf("idle %ld\n", bench::peakMemoryKiB());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    Form1->show();
    int code = QApplication::exec();
    DestroyProgramObjects();
    return code;
}

struct Start
{
    double milliseconds;
    long peakKiB;
};

Start startOnce(const QString& program, const QString& folder)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAMBRIX_DATA"), folder);
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    child.start(program, {QLatin1String(kChildOption)});
    QByteArray line;
    while (!line.contains('\n') && child.waitForReadyRead(120000))
        line += child.readAllStandardOutput();
    double elapsed = timer.nsecsElapsed() / 1e6;
    child.waitForFinished(120000);
    long peak = 0;
    if (std::sscanf(line.constData(), "idle %ld", &peak) != 1) {
        std::fprintf(stderr, "the program did not start on %s\n", qPrintable(folder));
        std::exit(1);
    }
    return {elapsed, peak};
}

/// Median time and the largest peak over `runs` starts.
Start measure(const QString& program, const QString& folder, int runs)
{
    std::vector<double> times;
    long peak = 0;
    for (int i = 0; i < runs; ++i) {
        Start s = startOnce(program, folder);
        times.push_back(s.milliseconds);
        peak = std::max(peak, s.peakKiB);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], peak};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], kChildOption) == 0)
        return runChild(argc, argv);

    QCoreApplication app(argc, argv);
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    QTemporaryDir emptyDir, largeDir;
    bench::makeEmptyPair(emptyDir.path());
    bench::makeLargeCatalogue(largeDir.path());
    const QString program = QCoreApplication::applicationFilePath();
    Start empty = measure(program, emptyDir.path(), runs);
    Start large = measure(program, largeDir.path(), runs);
    std::printf("start to idle window, shipped pair: %.1f ms, peak memory %ld KiB (median of %d)\n", empty.milliseconds,
                empty.peakKiB, runs);
    std::printf("start to idle window, large catalogue (100,000 folders, 1,000,000 files): %.1f ms, "
                "peak memory %ld KiB\n",
                large.milliseconds, large.peakKiB);
    std::printf("memory ratio: %.2f\n", double(large.peakKiB) / double(empty.peakKiB));
    std::printf("ratio: %.2f\n", large.milliseconds / empty.milliseconds);
    return 0;
}
