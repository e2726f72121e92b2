// Builds 250 x 250 thumbnails of large photographs (JPEG) and PNGs the way the volume thumbnail builder does:
// LoadPictureFileIntoSquare, then the JPEG encode at quality 70. The baseline is vipsthumbnail over the same
// files in one invocation, with the same box and quality.
//
// Then the peak memory of one large picture (6000 x 4000 as PNG, LZW TIFF and JPEG): the largest resident size
// of a process that fits that one file into 250 x 250 and encodes it (this program started again with --one),
// against vipsthumbnail's for the same file.
//
// Prints the time ratio ours/vipsthumbnail (target at most 1) and the largest peak memory ratio (target at most
// 2), and, last, "ratio: X" with X the larger of the two ratios divided by its target.
//
//   thumbnails [--photos N] [--pngs N] [--runs N] [--large WxH] [--smoke] [--keep DIR]
//   thumbnails --one FILE OUTPUT      (used by the memory measurement)
// --smoke makes two small files of each kind, small large pictures and one run, to prove the program still works.

#include "catalogue/PictureFiles.h"
#include "catalogue/PictureImage.h"

#include "platform/pictures/JpegCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct Options
{
    int photos = 20;
    int pngs = 20;
    int runs = 3;
    QSize photoSize{4000, 3000};
    QSize pngSize{2000, 1500};
    QSize largeSize{6000, 4000};
    QString keep;
};

constexpr double kTimeTarget = 1.0;
constexpr double kMemoryTarget = 2.0;

// Something like a photograph: broad soft shapes of colour, finer texture and a little sensor grain, so that
// the files have the size and entropy of real ones (a 12-megapixel JPEG at quality 90 of some 3 to 5 MB).
QImage photograph(QSize size, unsigned seed)
{
    QImage image(size, QImage::Format_RGB888);
    const int w = size.width();
    const int h = size.height();
    const double a = 0.7 + (seed % 7) * 0.1;
    std::vector<double> sx(std::size_t(w) * 3), sy(std::size_t(h) * 3);
    for (int x = 0; x < w; ++x)
        for (int c = 0; c < 3; ++c)
            sx[std::size_t(x) * 3 + c] =
                60 * std::sin(x * (0.002 + 0.001 * c) * a + seed) + 25 * std::sin(x * 0.031 * (c + 1) + seed * 0.3);
    for (int y = 0; y < h; ++y)
        for (int c = 0; c < 3; ++c)
            sy[std::size_t(y) * 3 + c] =
                55 * std::cos(y * (0.0025 + 0.0007 * c) * a + seed * 0.7) + 20 * std::sin(y * 0.027 * (c + 2) + seed);
    std::uint32_t state = 2463534242u + seed * 7919u;
    for (int y = 0; y < h; ++y) {
        std::uint8_t* out = image.scanLine(y);
        for (int x = 0; x < w; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const int grain = int(state & 15) - 8;
            for (int c = 0; c < 3; ++c) {
                const double v = 128 + sx[std::size_t(x) * 3 + c] + sy[std::size_t(y) * 3 + c] + grain;
                out[3 * x + c] = std::uint8_t(std::clamp(int(v), 0, 255));
            }
        }
    }
    return image;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

// Runs programs to their end and tells their largest resident size. A process that starts another passes its own
// resident size on as the other's starting peak, so the programs are started by a small process forked from this
// one before it holds any picture: the launcher. Requests and answers travel through two pipes.
class Launcher
{
public:
    Launcher()
    {
        int requests[2];
        int answers[2];
        if (pipe(requests) != 0 || pipe(answers) != 0)
            return;
        const pid_t pid = fork();
        if (pid == 0) {
            close(requests[1]);
            close(answers[0]);
            serve(requests[0], answers[1]);
            _exit(0);
        }
        close(requests[0]);
        close(answers[1]);
        m_requests = requests[1];
        m_answers = answers[0];
        m_pid = pid;
    }
    ~Launcher()
    {
        if (m_pid > 0) {
            close(m_requests);
            close(m_answers);
            waitpid(m_pid, nullptr, 0);
        }
    }

    /// The largest resident size of `command` in kB, or -1 when it could not run or failed.
    long peakKilobytes(const QStringList& command)
    {
        if (m_pid <= 0)
            return -1;
        QByteArray request;
        for (const QString& part : command)
            request += part.toLocal8Bit() + '\0';
        request += '\0';
        const std::uint32_t length = std::uint32_t(request.size());
        long answer = -1;
        if (write(m_requests, &length, sizeof length) != sizeof length ||
            write(m_requests, request.constData(), length) != ssize_t(length) ||
            read(m_answers, &answer, sizeof answer) != sizeof answer)
            return -1;
        return answer;
    }

private:
    static void serve(int requests, int answers)
    {
        std::uint32_t length = 0;
        while (read(requests, &length, sizeof length) == sizeof length) {
            std::vector<char> request(length);
            std::size_t got = 0;
            while (got < length) {
                const ssize_t n = read(requests, request.data() + got, length - got);
                if (n <= 0)
                    return;
                got += std::size_t(n);
            }
            std::vector<char*> argv;
            for (std::size_t at = 0; at < length && request[at]; at += std::strlen(&request[at]) + 1)
                argv.push_back(&request[at]);
            argv.push_back(nullptr);
            long answer = -1;
            const pid_t child = fork();
            if (child == 0) {
                execvp(argv[0], argv.data());
                _exit(127);
            }
            int status = 0;
            rusage usage{};
            if (child > 0 && wait4(child, &status, 0, &usage) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0)
                answer = usage.ru_maxrss;
            if (write(answers, &answer, sizeof answer) != sizeof answer)
                return;
        }
    }

    int m_requests = -1;
    int m_answers = -1;
    pid_t m_pid = -1;
};

// The job whose peak memory is measured: one file loaded into the square, fitted and encoded.
int fitOne(const QString& file, const QString& output)
{
    PictureFiles pictureFiles;
    if (!pictureFiles.LoadPictureFileIntoSquare(file)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
        return 1;
    }
    return writeFile(output, pictures::JpegCodec::encode(pictureFiles.ImageSquare()->bitmap(), 70)) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const bool one = argc == 4 && std::strcmp(argv[1], "--one") == 0;
    // Forked first, while this process is small (see Launcher).
    std::unique_ptr<Launcher> launcher(one ? nullptr : new Launcher);
    QCoreApplication app(argc, argv);
    Options o;
    const QStringList args = app.arguments();
    if (one)
        return fitOne(args[2], args[3]);
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--photos" && hasValue)
            o.photos = args[++i].toInt();
        else if (a == "--pngs" && hasValue)
            o.pngs = args[++i].toInt();
        else if (a == "--runs" && hasValue)
            o.runs = std::max(1, args[++i].toInt());
        else if (a == "--keep" && hasValue)
            o.keep = args[++i];
        else if (a == "--large" && hasValue) {
            const QStringList wh = args[++i].split('x');
            o.largeSize = wh.size() == 2 ? QSize(wh[0].toInt(), wh[1].toInt()) : QSize();
        } else if (a == "--smoke") {
            o.photos = o.pngs = 2;
            o.runs = 1;
            o.photoSize = QSize(800, 600);
            o.pngSize = QSize(400, 300);
            o.largeSize = QSize(600, 400);
        } else {
            std::fprintf(stderr, "usage: thumbnails [--photos N] [--pngs N] [--runs N] [--large WxH] [--smoke] "
                                 "[--keep DIR]\n");
            return 2;
        }
    }
    if (o.largeSize.isEmpty()) {
        std::fprintf(stderr, "--large takes WIDTHxHEIGHT\n");
        return 2;
    }

    QTemporaryDir temporary;
    const QString dir = o.keep.isEmpty() ? temporary.path() : o.keep;
    QDir().mkpath(dir + "/ours");
    QDir().mkpath(dir + "/vips");
    QStringList files;
    qint64 bytes = 0;
    for (int i = 0; i < o.photos; ++i) {
        const QString path = QStringLiteral("%1/photo%2.jpg").arg(dir).arg(i, 2, 10, QLatin1Char('0'));
        if (!QFile::exists(path)) {
            const pictures::Bitmap bitmap = pictures::Bitmap::fromImage(photograph(o.photoSize, unsigned(i)));
            if (!writeFile(path, pictures::JpegCodec::encode(bitmap, 90)))
                return 1;
        }
        files << path;
        bytes += QFile(path).size();
    }
    for (int i = 0; i < o.pngs; ++i) {
        const QString path = QStringLiteral("%1/picture%2.png").arg(dir).arg(i, 2, 10, QLatin1Char('0'));
        if (!QFile::exists(path) && !photograph(o.pngSize, unsigned(100 + i)).save(path, "PNG"))
            return 1;
        files << path;
        bytes += QFile(path).size();
    }
    std::printf("files: %d photographs %dx%d (JPEG, quality 90), %d PNGs %dx%d, %.1f MB in all\n", o.photos,
                o.photoSize.width(), o.photoSize.height(), o.pngs, o.pngSize.width(), o.pngSize.height(),
                double(bytes) / 1e6);

    // Ours: the loader and the encode, one file after the other in this thread, as the builder runs them.
    PictureFiles pictureFiles;
    qint64 oursBest = -1, photosBest = -1, pngsBest = -1;
    for (int run = 0; run < o.runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        qint64 photosTime = 0;
        for (int i = 0; i < files.size(); ++i) {
            if (!pictureFiles.LoadPictureFileIntoSquare(files[i])) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(files[i]));
                return 1;
            }
            const QByteArray jpeg = pictures::JpegCodec::encode(pictureFiles.ImageSquare()->bitmap(), 70);
            if (!writeFile(QStringLiteral("%1/ours/%2.jpg").arg(dir).arg(i), jpeg))
                return 1;
            if (i == o.photos - 1)
                photosTime = timer.nsecsElapsed();
        }
        const qint64 total = timer.nsecsElapsed();
        if (oursBest < 0 || total < oursBest) {
            oursBest = total;
            photosBest = o.photos ? photosTime : 0;
            pngsBest = total - photosBest;
        }
    }

    // vipsthumbnail: one invocation over all the files.
    qint64 vipsBest = -1;
    for (int run = 0; run < o.runs; ++run) {
        QProcess vips;
        QStringList vipsArgs{"--size", "250x250", "-o", dir + "/vips/%s.jpg[Q=70]"};
        vipsArgs += files;
        QElapsedTimer timer;
        timer.start();
        vips.start("vipsthumbnail", vipsArgs);
        if (!vips.waitForFinished(600000) || vips.exitStatus() != QProcess::NormalExit || vips.exitCode() != 0) {
            std::fprintf(stderr, "vipsthumbnail failed: %s\n", vips.readAllStandardError().constData());
            return 1;
        }
        const qint64 total = timer.nsecsElapsed();
        if (vipsBest < 0 || total < vipsBest)
            vipsBest = total;
    }

    const int n = int(files.size());
    std::printf("ours (LoadPictureFileIntoSquare + JPEG encode at 70), best of %d: %.1f ms, %.1f ms a file\n", o.runs,
                ms(oursBest), ms(oursBest) / n);
    if (o.photos)
        std::printf("  photographs: %.1f ms a file\n", ms(photosBest) / o.photos);
    if (o.pngs)
        std::printf("  PNGs: %.1f ms a file\n", ms(pngsBest) / o.pngs);
    std::printf("vipsthumbnail --size 250x250 [Q=70], one invocation, best of %d: %.1f ms, %.1f ms a file\n", o.runs,
                ms(vipsBest), ms(vipsBest) / n);
    const double timeRatio = double(oursBest) / double(vipsBest);
    std::printf("time ratio ours/vipsthumbnail: %.3f (target at most %.1f)\n", timeRatio, kTimeTarget);

    // Peak memory of one large picture, each kind in a process of its own.
    const QString largeName =
        QStringLiteral("%1/large_%2x%3").arg(dir).arg(o.largeSize.width()).arg(o.largeSize.height());
    const QString largePng = largeName + ".png";
    if (!QFile::exists(largePng) && !photograph(o.largeSize, 7u).save(largePng, "PNG"))
        return 1;
    const QStringList large{largePng, largeName + ".tif", largeName + ".jpg"};
    QProcess convert;
    if (!QFile::exists(large[1])) {
        convert.start("convert", {largePng, "-compress", "LZW", large[1]});
        if (!convert.waitForFinished(600000) || convert.exitCode() != 0) {
            std::fprintf(stderr, "convert failed: %s\n", convert.readAllStandardError().constData());
            return 1;
        }
    }
    if (!QFile::exists(large[2])) {
        convert.start("convert", {largePng, "-quality", "90", large[2]});
        if (!convert.waitForFinished(600000) || convert.exitCode() != 0)
            return 1;
    }
    double memoryRatio = 0;
    for (const QString& file : large) {
        const long ours =
            launcher->peakKilobytes({QCoreApplication::applicationFilePath(), "--one", file, dir + "/ours/one.jpg"});
        const long vips =
            launcher->peakKilobytes({"vipsthumbnail", "--size", "250x250", "-o", dir + "/vips/one.jpg[Q=70]", file});
        if (ours <= 0 || vips <= 0) {
            std::fprintf(stderr, "cannot measure the peak memory of %s\n", qPrintable(file));
            return 1;
        }
        const double ratio = double(ours) / double(vips);
        std::printf("peak memory, %dx%d %s (%.1f MB file): ours %.1f MB, vipsthumbnail %.1f MB, ratio %.2f\n",
                    o.largeSize.width(), o.largeSize.height(), qPrintable(file.section('.', -1).toUpper()),
                    double(QFile(file).size()) / 1e6, double(ours) / 1024, double(vips) / 1024, ratio);
        memoryRatio = std::max(memoryRatio, ratio);
    }
    std::printf("peak memory ratio ours/vipsthumbnail, largest: %.3f (target at most %.1f)\n", memoryRatio,
                kMemoryTarget);
    std::printf("ratio: %.3f\n", std::max(timeRatio / kTimeTarget, memoryRatio / kMemoryTarget));
    return 0;
}
