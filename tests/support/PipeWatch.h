#pragma once

// A named pipe in place of a file, for tests of code that must never wait on one.

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

/// Replaces the file at `path` by a named pipe of the same name, and watches it: whoever opens the pipe for
/// reading and waits there is freed after a few seconds (the watch opens the writing end once, so that the
/// reader meets the end of an empty pipe), and waitedOn() then says so. A test of code that must not wait on
/// a pipe thus fails instead of hanging.
class PipeWatch
{
public:
    explicit PipeWatch(const QString& path) : m_path(QFile::encodeName(path))
    {
        ::unlink(m_path.constData());
        EXPECT_EQ(::mkfifo(m_path.constData(), 0644), 0) << m_path.constData();
        m_watch = std::thread([this] { watch(); });
    }
    ~PipeWatch()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopped = true;
        }
        m_stop.notify_one();
        m_watch.join();
    }
    PipeWatch(const PipeWatch&) = delete;
    PipeWatch& operator=(const PipeWatch&) = delete;

    /// Whether a reader waited on the pipe and had to be freed since the last call.
    bool waitedOn() { return m_waitedOn.exchange(false); }

private:
    void watch()
    {
        std::unique_lock lock(m_mutex);
        while (!m_stop.wait_for(lock, std::chrono::seconds(3), [this] { return m_stopped; })) {
            // Opening the writing end without waiting succeeds only while a reader holds the pipe open.
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_waitedOn = true;
                ::close(fd);
            }
        }
    }

    QByteArray m_path;
    std::thread m_watch;
    std::mutex m_mutex;
    std::condition_variable m_stop;
    bool m_stopped = false;
    std::atomic<bool> m_waitedOn{false};
};

} // namespace testsupport
