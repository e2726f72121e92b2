// Builds 250 x 250 thumbnails of large photographs (JPEG) and PNGs the way the volume thumbnail builder does:
// LoadPictureFileIntoSquare, then the JPEG encode at quality 70. The baseline is vipsthumbnail over the same
// files in one invocation, with the same box and quality. Prints both and, last, "ratio: ours/vipsthumbnail".
//
//   thumbnails [--photos N] [--pngs N] [--runs N] [--smoke] [--keep DIR]
// --smoke makes two small files of each kind and one run, to prove the program still works.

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

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <vector>

namespace {

struct Options
{
    int photos = 20;
    int pngs = 20;
    int runs = 3;
    QSize photoSize{4000, 3000};
    QSize pngSize{2000, 1500};
    QString keep;
};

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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Options o;
    const QStringList args = app.arguments();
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
        else if (a == "--smoke") {
            o.photos = o.pngs = 2;
            o.runs = 1;
            o.photoSize = QSize(800, 600);
            o.pngSize = QSize(400, 300);
        } else {
            std::fprintf(stderr, "usage: thumbnails [--photos N] [--pngs N] [--runs N] [--smoke] [--keep DIR]\n");
            return 2;
        }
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
    std::printf("ratio: %.3f\n", double(oursBest) / double(vipsBest));
    return 0;
}
