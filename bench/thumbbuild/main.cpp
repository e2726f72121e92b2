// The volume thumbnail builder ("Build") over a catalogued volume of photographs and PNGs, against a plain loop
// that loads, fits and encodes the same files by their paths, in the same run. The difference is what the
// builder adds: the file rows, the disk path of every file (one query per folder level) and the two statements
// per file with the picture as a blob. Prints both and, last, "ratio: builder/loop".
//
//   thumbbuild [--photos N] [--pngs N] [--runs N] [--smoke]
// --smoke makes two small files of each kind and one run, to prove the program still works.

#include "common/CatalogueGenerator.h"

#include "catalogue/JpegPicture.h"
#include "catalogue/PictureFiles.h"
#include "catalogue/PictureImage.h"
#include "catalogue/ThumbnailBuilder.h"
#include "datastore/TdmMain.h"
#include "platform/pictures/JpegCodec.h"

#include <QDir>
#include <QElapsedTimer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Options
{
    int photos = 40;
    int pngs = 20;
    int runs = 3;
    QSize photoSize{3000, 2000};
    QSize pngSize{1600, 1200};
};

/// Soft colour shapes with some grain, so that the files have the size of real pictures.
QImage picture(QSize size, unsigned seed)
{
    QImage image(size, QImage::Format_RGB888);
    std::uint32_t state = 2463534242u + seed * 7919u;
    for (int y = 0; y < size.height(); ++y) {
        std::uint8_t* out = image.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const int grain = int(state & 15) - 8;
            for (int c = 0; c < 3; ++c) {
                const double v = 128 + 60 * std::sin(x * (0.003 + 0.001 * c) + seed) +
                                 50 * std::cos(y * (0.004 + 0.0007 * c) + seed * 0.5) + grain;
                out[3 * x + c] = std::uint8_t(std::clamp(int(v), 0, 255));
            }
        }
    }
    return image;
}

/// One catalogued file: its TREEID, its folder node and its path.
struct File
{
    int treeId;
    int folder;
    QString path;
};

/// Writes the pictures into four folders of `root` and returns them; PNGs every third file while they last.
std::vector<File> makeFiles(const QString& root, const Options& o)
{
    std::vector<File> files;
    const int total = o.photos + o.pngs;
    int photos = 0, pngs = 0;
    for (int i = 0; i < total; ++i) {
        const int folder = i % 4;
        QDir(root).mkpath(QStringLiteral("folder %1").arg(folder));
        const bool png = pngs < o.pngs && (i % 3 == 2 || photos >= o.photos);
        const QString name = QStringLiteral("folder %1/picture %2.%3").arg(folder).arg(i).arg(png ? "png" : "jpg");
        const QString path = root + name;
        if (png) {
            picture(o.pngSize, i).save(path, "PNG");
            ++pngs;
        } else {
            const pictures::Bitmap bitmap = pictures::Bitmap::fromImage(picture(o.photoSize, i));
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly) || out.write(pictures::JpegCodec::encode(bitmap, 90)) < 0) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                std::exit(1);
            }
            ++photos;
        }
        files.push_back({10000 + i, 9001 + folder, path});
    }
    return files;
}

/// Catalogues the volume: node 9000 (volume 1, located at `root`), its four folders and the files.
void addCatalogueRows(const std::vector<File>& files, const QString& root)
{
    db::Query* q = dmMain->IBQuery1;
    auto exec = [q](const QString& sql) {
        q->setSql(sql);
        q->execSql();
    };
    exec(QStringLiteral("insert into treedb values (9000, 210, 'Pictures', 212, 1, 14, '1', '0')"));
    for (int folder = 0; folder < 4; ++folder)
        exec(QStringLiteral("insert into treedb values (%1, 9000, 'folder %2', 213, 1, 14, '1', '0')")
                 .arg(9001 + folder)
                 .arg(folder));
    exec(QStringLiteral("insert into volumes values (1, 1, 'bench', '01.01.2024', 0, 0, 0, '/', '%1', 0)").arg(root));
    for (const File& f : files)
        exec(QStringLiteral("insert into treefiles values (%1, %2, '%3', 1, '01.01.2024', 10, 2, 1, '', '', '')")
                 .arg(f.treeId)
                 .arg(f.folder)
                 .arg(f.path.section(QLatin1Char('/'), -1)));
    dmMain->SaveAndOpenTreeDatabase();
}

double seconds(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Options o;
    for (int i = 1; i < argc; ++i) {
        auto number = [&] { return i + 1 < argc ? std::max(0, std::atoi(argv[++i])) : 0; };
        if (!std::strcmp(argv[i], "--photos"))
            o.photos = number();
        else if (!std::strcmp(argv[i], "--pngs"))
            o.pngs = number();
        else if (!std::strcmp(argv[i], "--runs"))
            o.runs = std::max(1, number());
        else if (!std::strcmp(argv[i], "--smoke")) {
            o.photos = o.pngs = 2;
            o.runs = 1;
            o.photoSize = QSize(640, 480);
            o.pngSize = QSize(320, 240);
        }
    }

    QTemporaryDir dataDir, diskDir;
    bench::makeEmptyPair(dataDir.path());
    const QString root = diskDir.path() + QLatin1Char('/');
    const std::vector<File> files = makeFiles(root, o);

    datastore::DataSettings settings = datastore::DataSettings::load();
    settings.dataFolder = dataDir.path();
    TdmMain dm(settings);
    dmMain = &dm;
    dm.StartDatabases();
    addCatalogueRows(files, root);

    PictureFiles pictures;
    const catalogue::ThumbnailBuildProgress progress{[](int) {}, [](int) {}};
    const int quality = 70;
    // Runs taken in turn, each figure the best of its runs: other work on the machine only slows.
    double builder = 1e9, loop = 1e9, commit = 1e9;
    qint64 loopBytes = 0;
    for (int run = 0; run < o.runs; ++run) {
        QElapsedTimer t;
        t.start();
        qint64 bytes = 0;
        for (const File& f : files)
            if (pictures.LoadPictureFileIntoSquare(f.path))
                bytes += JpegPicture::compress(pictures.ImageSquare()->bitmap(), quality).data().size();
        loop = std::min(loop, seconds(t));
        loopBytes = bytes;

        if (!dm.ftbTree->locate(QStringLiteral("TREEID"), 9001)) { // a folder: the whole volume is built
            std::fprintf(stderr, "volume node not found\n");
            return 1;
        }
        t.restart();
        catalogue::BuildVolumeThumbnails(pictures, quality, progress);
        builder = std::min(builder, seconds(t));
        t.restart();
        dm.SaveAndOpenTreeDatabase();
        commit = std::min(commit, seconds(t));
    }

    db::Query* check = dm.fqryMany;
    check->setSql(QStringLiteral("select count(*) n, sum(octet_length(imagedata)) b from treeimagefiles"));
    check->open();
    const qint64 stored = check->fieldByName(QStringLiteral("n"))->asInteger();
    const qint64 storedBytes = check->fieldByName(QStringLiteral("b"))->asInteger();
    check->close();
    dmMain = nullptr;

    const int n = int(files.size());
    std::printf("volume: %d photographs %dx%d (JPEG) and %d PNGs %dx%d in 4 folders; quality %d; best of %d runs\n",
                o.photos, o.photoSize.width(), o.photoSize.height(), o.pngs, o.pngSize.width(), o.pngSize.height(),
                quality, o.runs);
    std::printf("plain loop (load, fit, encode by path): %.3f s, %.2f ms per file, %lld bytes of JPEG\n", loop,
                1000 * loop / n, static_cast<long long>(loopBytes));
    std::printf("builder (rows, disk paths, load, fit, encode, delete and insert): %.3f s, %.2f ms per file\n", builder,
                1000 * builder / n);
    std::printf("rows stored: %lld of %d files, %lld bytes; commit-and-reopen after a build: %.3f s\n",
                static_cast<long long>(stored), n, static_cast<long long>(storedBytes), commit);
    if (stored != n) {
        std::fprintf(stderr, "expected one stored thumbnail per file\n");
        return 1;
    }
    std::printf("ratio: %.2f\n", builder / loop);
    return 0;
}
