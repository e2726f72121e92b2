// Writes a small seed corpus for every fuzz target: files of each format made by ImageMagick or by the test
// fixture writers, so that fuzzing starts from valid structure.
//   make_seeds DIR

#include "FixtureWriters.h"
#include "PictureFixtures.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

struct Seed
{
    const char* target;
    const char* name;
    QStringList options; // for ImageMagick; empty name prefix "=" marks a fixture writer
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Exactly one argument, the corpus root, is accepted; otherwise the usage is printed and 2 is
    // returned.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds DIR\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    // One 13 by 7 pattern, written as a PPM file in the root, is the input of every ImageMagick
    // conversion.
    const QImage image = fixtures::pattern(13, 7);
    const QString input = root + "/pattern.ppm";
    QDir().mkpath(root);
    fixtures::writePpm(input, image);

    // Stores bytes from a fixture writer as root/target/name, creating the target's folder first.
    auto write = [&](const char* target, const QString& name, const QByteArray& bytes) {
        QDir().mkpath(root + "/" + target);
        fixtures::writeBytes(root + "/" + target + "/" + name, bytes);
    };
    // Runs ImageMagick on the pattern file. The options come after "-depth 8", so an option such
    // as "-depth 16" is the one applied. A prefix such as "BMP3:" goes before the output path to
    // pick the variant written. A failed conversion is reported and skipped, so the other seeds
    // are still written.
    auto made = [&](const char* target, const QString& name, QStringList options, const QString& prefix = {}) {
        QDir().mkpath(root + "/" + target);
        QStringList args{input, "-depth", "8"};
        args += options;
        args << prefix + root + "/" + target + "/" + name;
        if (!fixtures::convert(args))
            std::fprintf(stderr, "convert failed for %s\n", qPrintable(name));
    };

    made("bmp", "rgb.bmp", {"-type", "TrueColor"}, "BMP3:");
    made("bmp", "palette.bmp", {"-type", "Palette"}, "BMP3:");
    made("bmp", "rle8.bmp", {"-type", "Palette", "-compress", "RLE"}, "BMP3:");
    made("bmp", "fields.bmp", {"-define", "bmp:subtype=RGB565"}, "BMP:");
    made("bmp", "os2.bmp", {}, "BMP2:");
    write("bmp", "rle4.bmp", fixtures::writeBmpRle4(image));
    // The "!" in 16x16! forces exactly 16 by 16 pixels, ignoring the pattern's aspect ratio.
    made("icon", "icon.ico", {"-resize", "16x16!"});
    write("targa", "rgb.tga", fixtures::writeTga(image, 2, 24, false, false, true));
    write("targa", "rle.tga", fixtures::writeTga(image, 10, 32, true, true, false));
    write("targa", "mapped.tga", fixtures::writeTga(image, 9, 8, false, false, true));
    write("targa", "grey.tga", fixtures::writeTga(image, 11, 8, false, false, false));
    write("targa", "words.tga", fixtures::writeTga(image, 2, 16, false, false, false));
    made("pcx", "rgb.pcx", {"-type", "TrueColor"});
    made("pcx", "palette.pcx", {"-type", "Palette"});
    made("pcx", "mono.pcx", {"-monochrome"});
    write("rla", "picture.rla", fixtures::writeRla(image));
    made("sgi", "rle.sgi", {"-compress", "RLE"});
    made("sgi", "verbatim.sgi", {"-compress", "none"});
    made("sgi", "deep.sgi", {"-depth", "16"});
    made("psd", "packed.psd", {});
    made("psd", "raw.psd", {"-compress", "none"});
    made("psd", "cmyk.psd", {"-colorspace", "CMYK"});
    made("pnm", "raw.ppm", {});
    made("pnm", "plain.ppm", {"-compress", "none"});
    made("pnm", "plain.pbm", {"-compress", "none"});
    made("pnm", "raw.pbm", {});
    made("pnm", "deep.pgm", {"-depth", "16"});
    write("autodesk", "picture.cel", fixtures::writeAutodesk(image));
    made("photocd", "photo.pcd", {});
    write("paintshoppro", "raw.psp", fixtures::writePsp24(image, 0));
    write("paintshoppro", "rle.psp", fixtures::writePsp24(image, 1));
    write("paintshoppro", "lz77.psp", fixtures::writePsp24(image, 2));
    write("paintshoppro", "palette.psp", fixtures::writePsp8(image));
    write("halocut", "picture.cut", fixtures::writeCut(image, fixtures::pureIndex));
    made("tiff", "lzw.tif", {"-compress", "LZW"});
    made("tiff", "raw.tif", {"-compress", "none"});
    made("tiff", "jpeg.tif", {"-compress", "JPEG"});
    made("tiff", "palette.tif", {"-type", "Palette"});
    // Reads the raw TIFF written by the conversion just before it, so this call must stay after
    // that one.
    write("eps", "picture.eps", fixtures::writeEps(fixtures::readBytes(root + "/tiff/raw.tif")));
    made("gif", "picture.gif", {});
    made("gif", "interlaced.gif", {"-interlace", "GIF"});
    made("png", "palette.png", {});
    made("png", "rgb.png", {}, "PNG24:");
    made("png", "alpha.png", {}, "PNG32:");
    made("png", "interlaced.png", {"-interlace", "PNG"});
    made("jpeg", "baseline.jpg", {});
    made("jpeg", "progressive.jpg", {"-interlace", "JPEG"});
    made("jpeg", "cmyk.jpg", {"-colorspace", "CMYK"});

    // The lookup starts from every format it can find.
    const QDir top(root);
    // Every file of every other target folder is copied into lookup as target_file, so seeds with
    // the same name from different targets do not clash. The photocd folder is left out, and the
    // pattern file at the root is not a folder, so it is not listed. QFile::copy keeps any lookup
    // file that already exists.
    QDir().mkpath(root + "/lookup");
    for (const QString& target : top.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (target == "lookup" || target == "photocd")
            continue;
        const QDir sub(root + "/" + target);
        for (const QString& file : sub.entryList(QDir::Files))
            QFile::copy(sub.filePath(file), root + "/lookup/" + target + "_" + file);
    }
    return 0;
}
