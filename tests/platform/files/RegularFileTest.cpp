/*
 * Checks files::openRegularFile on a temporary directory that holds a regular file, a pipe kept by
 * PipeWatch, a symlink to each, the directory itself and a missing name. Each case expects either
 * an opened file with an empty reason, or a refusal with the given reason. An opened file is then
 * checked for size, seek, reads, a blocking descriptor and close-on-exec. The test ends by
 * expecting that watch.waitedOn() is false.
 */
#include "support/PipeWatch.h"

#include "platform/files/RegularFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

TEST(RegularFile, RegularFilesOpenAndEveryOtherKindIsRefusedWithoutWaiting)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString regular = dir.filePath(QStringLiteral("regular.txt"));
    {
        QFile file(regular);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("0123456789");
    }
    const QString pipe = dir.filePath(QStringLiteral("pipe.mp3"));
    testsupport::PipeWatch watch(pipe);
    // The link targets are relative, so each one resolves inside the link's own directory.
    ASSERT_EQ(::symlink("regular.txt", QFile::encodeName(dir.filePath(QStringLiteral("to-regular"))).constData()), 0);
    ASSERT_EQ(::symlink("pipe.mp3", QFile::encodeName(dir.filePath(QStringLiteral("to-pipe"))).constData()), 0);

    struct Case
    {
        const char* name;
        QString reason; // empty: the file opens
    };
    const Case cases[] = {
        {"regular.txt", {}},
        {"to-regular", {}},
        {"pipe.mp3", QStringLiteral("Not a regular file")},
        {"to-pipe", QStringLiteral("Not a regular file")},
        {".", QString::fromLocal8Bit(std::strerror(EISDIR))},
        {"missing", QString::fromLocal8Bit(std::strerror(ENOENT))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file;
        QString reason;
        const bool opened = files::openRegularFile(file, dir.filePath(QLatin1String(c.name)), &reason);
        EXPECT_EQ(opened, c.reason.isEmpty());
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(file.isOpen(), opened);
        if (opened) {
            // An ordinary file: its size, a seek and reads that wait for their bytes.
            EXPECT_EQ(file.size(), 10);
            EXPECT_TRUE(file.seek(6));
            EXPECT_EQ(file.readAll(), QByteArray("6789"));
            // The descriptor must be blocking (no O_NONBLOCK) and must carry FD_CLOEXEC.
            EXPECT_EQ(::fcntl(file.handle(), F_GETFL) & O_NONBLOCK, 0);
            EXPECT_NE(::fcntl(file.handle(), F_GETFD) & FD_CLOEXEC, 0);
        }
    }
    EXPECT_FALSE(watch.waitedOn());
}

} // namespace
