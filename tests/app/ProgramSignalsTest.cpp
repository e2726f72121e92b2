// The program as the system runs it: a process that ends on a termination signal.
#include "support/TestData.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/types.h>

TEST(ProgramSignals, AnInstanceShowingTheBoxOfAFailedStartEndsOnSigterm)
{
    // A data folder that holds only one of the two files: the start shows its box and no window.
    testsupport::TempData data;
    ASSERT_TRUE(QFile::remove(data.blobsPath()));
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TAMBRIX_DATA"), data.folder());
    environment.insert(QStringLiteral("HOME"), data.folder());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), data.folder());
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TAMBRIX_EXECUTABLE), {});
    ASSERT_TRUE(program.waitForStarted());
    // Still there: the box waits for its answer.
    ASSERT_FALSE(program.waitForFinished(3000)) << program.readAllStandardError().toStdString();

    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    const bool ended = program.waitForFinished(30000);
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
}
