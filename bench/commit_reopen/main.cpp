// Commit-and-reopen on a large catalogue against the shipped pair, measured in the same run: with nothing
// pending, and with one pending record (a new note, whose post asks for a new tree identifier).

#include "common/CatalogueGenerator.h"

#include "datastore/TdmMain.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

/// Median times of one commit-and-reopen and of one new tree identifier, in milliseconds.
struct Times
{
    double nothingPending;
    double onePendingRecord;
    double newTreeId;
};

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

/// One data folder under measurement: its data module, started, and the times taken so far.
class Subject
{
public:
    explicit Subject(const QString& folder) : m_dm(settingsFor(folder)) { m_dm.StartDatabases(); }

    /// One commit-and-reopen with nothing pending, then one with a new note pending.
    void run(int i)
    {
        QElapsedTimer t;
        t.start();
        m_dm.SaveAndOpenTreeDatabase();
        m_plain.push_back(t.nsecsElapsed() / 1e6);

        if (!m_dm.ftbTree->locate(QStringLiteral("TREEID"), QStringLiteral("120")))
            throw std::runtime_error("no Notes root");
        t.start();
        m_dm.GetLastTreeID();
        m_identifier.push_back(t.nsecsElapsed() / 1e6);
        m_dm.ftbNotes->insert();
        m_dm.ftbNotes->fieldByName(QStringLiteral("NOTES"))->setAsString(QStringLiteral("note %1").arg(i));
        t.start();
        m_dm.SaveAndOpenTreeDatabase();
        m_pending.push_back(t.nsecsElapsed() / 1e6);
    }

    Times times() const { return {median(m_plain), median(m_pending), median(m_identifier)}; }

private:
    static datastore::DataSettings settingsFor(const QString& folder)
    {
        datastore::DataSettings s = datastore::DataSettings::load();
        s.dataFolder = folder;
        return s;
    }

    TdmMain m_dm;
    std::vector<double> m_plain, m_pending, m_identifier;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    QTemporaryDir emptyDir, largeDir;
    bench::makeEmptyPair(emptyDir.path());
    bench::makeLargeCatalogue(largeDir.path());
    // Runs of the two alternate, so that both meet the same load of the machine and its disk.
    Subject emptySubject(emptyDir.path()), largeSubject(largeDir.path());
    for (int i = 0; i < runs; ++i) {
        emptySubject.run(i);
        largeSubject.run(i);
    }
    Times empty = emptySubject.times();
    Times large = largeSubject.times();
    std::printf("commit-and-reopen, shipped pair: %.2f ms, with one pending record %.2f ms (median of %d)\n",
                empty.nothingPending, empty.onePendingRecord, runs);
    std::printf("commit-and-reopen, large catalogue (100,000 folders, 1,000,000 files): %.2f ms, with one pending "
                "record %.2f ms\n",
                large.nothingPending, large.onePendingRecord);
    std::printf("new tree identifier alone: shipped pair %.2f ms, large catalogue %.2f ms\n", empty.newTreeId,
                large.newTreeId);
    std::printf("ratio, nothing pending: %.2f\n", large.nothingPending / empty.nothingPending);
    std::printf("ratio: %.2f\n", large.onePendingRecord / empty.onePendingRecord);
    return 0;
}
