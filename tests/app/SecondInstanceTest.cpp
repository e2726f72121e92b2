#include "StartedProgram.h"

#include "support/FirebirdServer.h"
#include "support/TestData.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>

using testsupport::FirebirdServer;
using testsupport::Reader;
using testsupport::TempData;

namespace {

/// The connections a process has open to a database, as the server lists them.
int connectionsOf(qint64 pid, const QString& remoteDatabase)
{
    return Reader(remoteDatabase)
        .value(QStringLiteral("select count(*) from mon$attachments where mon$remote_pid = %1").arg(pid))
        .toInt();
}

bool waitFor(const std::function<bool()>& done)
{
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        if (done())
            return true;
        QThread::msleep(100);
    }
    return false;
}

} // namespace

TEST(SecondInstance, ThroughAServerASecondStartSaysSoAndEndsWhileTheFirstRuns)
{
    FirebirdServer server;
    if (!server.whyNotRunning().isEmpty())
        GTEST_SKIP() << "no Firebird server can run here: " << server.whyNotRunning().toStdString();
    TempData data;
    const QString folder = server.remoteName(data.folder());
    qputenv("TAMBRIX_DATA", folder.toUtf8());
    const QString tree = server.remoteName(data.treePath());
    const QString blobs = server.remoteName(data.blobsPath());

    // The first instance: the program in a process of its own, on the same data folder through the server.
    QTemporaryDir home;
    QProcess first;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    first.setProcessEnvironment(env);
    first.setProcessChannelMode(QProcess::MergedChannels);
    first.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    first.start(QStringLiteral(TAMBRIX_PROGRAM), {});
    ASSERT_TRUE(first.waitForStarted());
    // Its window is up once it has opened the blobs database too.
    const qint64 firstPid = first.processId();
    ASSERT_TRUE(waitFor([&] { return connectionsOf(firstPid, blobs) == 1; })) << first.readAll().toStdString();

    {
        StartedProgram second;
        EXPECT_FALSE(second.started());
        ASSERT_EQ(second.dialogs.errors().size(), 1);
        EXPECT_TRUE(second.dialogs.errors().first().startsWith(
            QStringLiteral("TAMBRIX is already running on this data folder, or another program has %1/treedb.gdb open.")
                .arg(folder)))
            << second.dialogs.errors().first().toStdString();
    }
    EXPECT_EQ(connectionsOf(firstPid, tree), 1);
    EXPECT_EQ(first.state(), QProcess::Running);

    // An instance that ended without closing leaves the data folder to the next start: the server drops its
    // connections.
    first.kill();
    first.waitForFinished();
    ASSERT_TRUE(waitFor([&] { return connectionsOf(firstPid, tree) == 0; }));
    {
        StartedProgram next;
        EXPECT_TRUE(next.started());
        EXPECT_TRUE(next.dialogs.errors().isEmpty()) << next.dialogs.errors().join(QLatin1Char('\n')).toStdString();
    }
}
