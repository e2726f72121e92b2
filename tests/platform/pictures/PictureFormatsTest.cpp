// Every reader against files made by ImageMagick (compared with ImageMagick's own decoding) or written byte by
// byte; the content lookup and its order; damaged, truncated and oversized files.

#include "FixtureWriters.h"
#include "PictureFixtures.h"

#include "platform/pictures/GifReader.h"
#include "platform/pictures/PictureError.h"
#include "platform/pictures/PictureFormats.h"
#include "platform/pictures/PictureLimits.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

using namespace pictures;

namespace {

// What the loader does with a non-GIF file: the content lookup, else the reader of the extension.
Picture readAny(const QString& path, const PictureFormat** used = nullptr)
{
    const PictureFormat* format = PictureFormats::findByContent(path);
    if (used)
        *used = format;
    return format ? PictureFormats::load(path, *format) : PictureFormats::loadByExtension(path);
}

class PictureFormatsTest : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // The test pattern as an 8-bit pixmap, the input of every conversion.
    QString patternFile(int width = 37, int height = 23)
    {
        const QString file = path(QStringLiteral("pattern_%1x%2.ppm").arg(width).arg(height));
        fixtures::writePpm(file, fixtures::pattern(width, height));
        return file;
    }

    QString made(const QStringList& options, const QString& output, int width = 37, int height = 23)
    {
        QStringList args{patternFile(width, height), QStringLiteral("-depth"), QStringLiteral("8")};
        args += options;
        const QString name = output.section(QLatin1Char(':'), -1);
        const QString prefix =
            output.contains(QLatin1Char(':')) ? output.section(QLatin1Char(':'), 0, 0) + ':' : QString();
        args << prefix + path(name);
        EXPECT_TRUE(fixtures::convert(args)) << "convert " << args.join(' ').toStdString();
        return path(name);
    }

    QString written(const QString& name, const QByteArray& bytes)
    {
        fixtures::writeBytes(path(name), bytes);
        return path(name);
    }

    QTemporaryDir m_dir;
};

constexpr int kNoReference = -1;

struct MadeCase
{
    const char* label;
    QStringList options;
    const char* output;
    const char* reader; // the reader the content lookup finds; null: none, read by extension
    int tolerance;      // against ImageMagick's decoding; kNoReference: ImageMagick cannot read it back
    bool lossless;      // also equal to the pattern
};

TEST_F(PictureFormatsTest, ReadsWhatImageMagickWritesAsImageMagickReadsIt)
{
    const MadeCase cases[] = {
        {"BMP 24 bits", {"-type", "TrueColor"}, "BMP3:rgb.bmp", nullptr, 0, true},
        {"BMP 4-bit palette", {"-type", "Palette"}, "BMP3:palette.bmp", nullptr, 0, true},
        {"BMP RLE8", {"-type", "Palette", "-compress", "RLE"}, "BMP3:rle8.bmp", nullptr, 0, true},
        {"BMP 32-bit bit fields", {"-type", "TrueColorAlpha"}, "BMP:alpha.bmp", nullptr, 0, true},
        {"BMP 16-bit 565", {"-define", "bmp:subtype=RGB565"}, "BMP:565.bmp", nullptr, 0, true},
        {"BMP OS/2 header", {}, "BMP2:os2.bmp", nullptr, 0, true},
        {"DIB extension", {"-type", "TrueColor"}, "BMP3:picture.dib", nullptr, 0, true},
        {"PCX true colour", {"-type", "TrueColor"}, "rgb.pcx", "ZSoft Paintbrush", 0, true},
        {"PCX 256 colours", {"-type", "Palette"}, "palette.pcx", "ZSoft Paintbrush", 0, true},
        {"PCX monochrome", {"-monochrome"}, "mono.pcx", "ZSoft Paintbrush", 0, false},
        {"PPM raw", {}, "raw.ppm", "portable map", 0, true},
        {"PPM plain", {"-compress", "none"}, "plain.ppm", "portable map", 0, true},
        {"PPM 16 bits", {"-depth", "16"}, "deep.ppm", "portable map", 0, true},
        {"PGM raw", {}, "raw.pgm", "portable map", 0, false},
        {"PGM plain", {"-compress", "none"}, "plain.pgm", "portable map", 0, false},
        {"PBM raw", {}, "raw.pbm", "portable map", 0, false},
        {"PBM plain", {"-compress", "none"}, "plain.pbm", "portable map", 0, false},
        {"SGI run-length", {"-compress", "RLE"}, "rle.sgi", "SGI", 0, true},
        {"SGI verbatim", {"-compress", "none"}, "SGI:verbatim.rgb", "SGI", 0, true},
        {"SGI 16 bits", {"-depth", "16"}, "deep.sgi", "SGI", 0, true},
        {"SGI grey", {"-type", "Grayscale"}, "SGI:grey.bw", "SGI", 0, false},
        {"PSD packed", {}, "packed.psd", "Photoshop", 0, true},
        {"PSD raw", {"-compress", "none"}, "raw.psd", "Photoshop", 0, true},
        {"PSD 16 bits", {"-depth", "16"}, "deep.psd", "Photoshop", 0, true},
        {"PSD grey", {"-type", "Grayscale"}, "PSD:grey.pdd", "Photoshop", 0, false},
        {"PSD indexed", {"-type", "Palette"}, "indexed.psd", "Photoshop", kNoReference, true},
        {"PSD CMYK", {"-colorspace", "CMYK"}, "cmyk.psd", "Photoshop", 1, false},
        {"TIFF raw", {"-compress", "none"}, "raw.tif", "TIFF", 0, true},
        {"TIFF LZW", {"-compress", "LZW"}, "lzw.tiff", "TIFF", 0, true},
        {"TIFF palette", {"-type", "Palette"}, "palette.tif", "TIFF", 0, true},
        {"TIFF JPEG", {"-compress", "JPEG"}, "jpeg.tif", "TIFF", 3, false},
        {"FAX group 4", {"-monochrome", "-compress", "Group4"}, "TIFF:fax.fax", "TIFF", 0, false},
        {"PNG palette", {}, "palette.png", "PNG", 0, true},
        {"PNG true colour", {}, "PNG24:rgb.png", "PNG", 0, true},
        {"PNG 16 bits", {}, "PNG48:deep.png", "PNG", 0, true},
        {"PNG grey", {"-type", "Grayscale"}, "grey.png", "PNG", 0, false},
        {"PNG interlaced", {"-interlace", "PNG"}, "PNG24:interlaced.png", "PNG", 0, true},
        {"JPEG baseline", {"-quality", "90"}, "baseline.jpg", nullptr, 2, false},
        {"JPEG progressive", {"-interlace", "JPEG"}, "progressive.jpeg", nullptr, 2, false},
        {"JPEG grey", {"-type", "Grayscale"}, "grey.jpg", nullptr, 2, false},
        {"JPEG CMYK", {"-colorspace", "CMYK"}, "cmyk.jpg", nullptr, 2, false},
    };
    for (const MadeCase& c : cases) {
        SCOPED_TRACE(c.label);
        const QString file = made(c.options, QString::fromLatin1(c.output));
        const PictureFormat* format = nullptr;
        Picture picture;
        try {
            picture = readAny(file, &format);
        } catch (const PictureError& e) {
            ADD_FAILURE() << "cannot read: " << e.what();
            continue;
        }
        EXPECT_STREQ(format ? format->name : nullptr, c.reader);
        EXPECT_EQ(picture.size, picture.bitmap.size());
        if (c.tolerance != kNoReference) {
            const QImage reference = fixtures::decodeWithImageMagick(file);
            ASSERT_FALSE(reference.isNull());
            const int difference = fixtures::maxDifference(fixtures::toImage(picture.bitmap), reference);
            EXPECT_GE(difference, 0) << "size " << picture.bitmap.width() << "x" << picture.bitmap.height();
            EXPECT_LE(difference, c.tolerance);
        }
        if (c.lossless)
            EXPECT_EQ(fixtures::maxDifference(fixtures::toImage(picture.bitmap), fixtures::pattern(37, 23)), 0);
    }
}

TEST_F(PictureFormatsTest, PhotoCdGivesTheBaseImageUpright)
{
    // A Photo CD pack holds 768 x 512 pixels; ImageMagick turns a portrait picture and marks it so. The quadrant
    // centres must come back in their colours (PhotoYCC and its halved chroma leave a little tint).
    for (const QSize size : {QSize(768, 512), QSize(512, 768)}) {
        SCOPED_TRACE(size.width());
        const QString file = made({}, QStringLiteral("photo%1.pcd").arg(size.width()), size.width(), size.height());
        const PictureFormat* format = nullptr;
        const Picture picture = readAny(file, &format);
        ASSERT_NE(format, nullptr);
        EXPECT_STREQ(format->name, "Kodak Photo CD");
        ASSERT_EQ(picture.bitmap.size(), size);
        const QImage expected = fixtures::pattern(size.width(), size.height());
        for (int qy : {1, 3})
            for (int qx : {1, 3}) {
                const QPoint p(size.width() * qx / 4, size.height() * qy / 4);
                const QRgb got = picture.bitmap.pixel(p.x(), p.y());
                const QRgb want = expected.pixel(p);
                EXPECT_LE(std::abs(qRed(got) - qRed(want)) + std::abs(qGreen(got) - qGreen(want)) +
                              std::abs(qBlue(got) - qBlue(want)),
                          45)
                    << p.x() << "," << p.y() << " " << std::hex << got;
            }
    }
}

TEST_F(PictureFormatsTest, IconsGiveTheImageNearestTo32AndShowWhiteUnderTransparency)
{
    // Three sizes in one icon; the 32 x 32 image is read at its own size.
    QStringList args;
    for (int size : {16, 48, 32})
        args << patternFile(size, size);
    args << path(QStringLiteral("three.ico"));
    ASSERT_TRUE(fixtures::convert(args));
    Picture picture = readAny(path(QStringLiteral("three.ico")));
    EXPECT_EQ(picture.bitmap.size(), QSize(32, 32));
    EXPECT_EQ(fixtures::maxDifference(fixtures::toImage(picture.bitmap), fixtures::pattern(32, 32)), 0);

    // A transparent corner shows white: a 32 x 32 icon whose top-left quarter is transparent.
    QImage half = fixtures::pattern(32, 32).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            half.setPixel(x, y, qRgba(0, 0, 0, 0));
    ASSERT_TRUE(half.save(path(QStringLiteral("half.png"))));
    ASSERT_TRUE(fixtures::convert({path(QStringLiteral("half.png")), path(QStringLiteral("transparent.ico"))}));
    picture = readAny(path(QStringLiteral("transparent.ico")));
    ASSERT_EQ(picture.bitmap.size(), QSize(32, 32));
    EXPECT_EQ(picture.bitmap.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(picture.bitmap.pixel(20, 5), qRgb(0, 255, 0));
    EXPECT_EQ(picture.bitmap.pixel(5, 20), qRgb(0, 0, 255));
}

TEST_F(PictureFormatsTest, ReadsFormatsWrittenByteByByte)
{
    const QImage image = fixtures::pattern(37, 23);
    QImage cutGreys(image.size(), QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int grey = fixtures::pureIndex(image.pixel(x, y)) * 255 / 7;
            cutGreys.setPixel(x, y, qRgb(grey, grey, grey));
        }
    QImage greys(image.size(), QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(image.pixel(x, y));
            greys.setPixel(x, y, qRgb(grey, grey, grey));
        }
    const QString tiff = made({"-compress", "none"}, QStringLiteral("preview.tif"));
    struct Case
    {
        const char* label;
        QString file;
        const char* reader;
        QImage expected;
        bool imageMagickReads;
    } cases[] = {
        {"RLA", written("picture.rla", fixtures::writeRla(image)), "Alias/Wavefront RLA", image, false},
        {"RPF extension", written("picture.rpf", fixtures::writeRla(image)), "Alias/Wavefront RLA", image, false},
        {"Dr. Halo CUT", written("picture.cut", fixtures::writeCut(image, fixtures::pureIndex)), nullptr, cutGreys,
         false},
        {"Autodesk CEL", written("picture.cel", fixtures::writeAutodesk(image)), "Autodesk", image, false},
        {"Autodesk PIC", written("picture.pic", fixtures::writeAutodesk(image)), "Autodesk", image, false},
        {"PSP raw", written("raw.psp", fixtures::writePsp24(image, 0)), "Paint Shop Pro", image, false},
        {"PSP run-length", written("rle.psp", fixtures::writePsp24(image, 1)), "Paint Shop Pro", image, false},
        {"PSP LZ77", written("lz77.psp", fixtures::writePsp24(image, 2)), "Paint Shop Pro", image, false},
        {"PSP 8 bits", written("palette.psp", fixtures::writePsp8(image)), "Paint Shop Pro", image, false},
        {"BMP RLE4", written("rle4.rle", fixtures::writeBmpRle4(image)), nullptr, image, true},
        {"TGA true colour", written("rgb.tga", fixtures::writeTga(image, 2, 24, false, false, false)),
         "Truevision Targa", image, false},
        {"TGA 32 bits from the top", written("top.icb", fixtures::writeTga(image, 2, 32, true, false, true)),
         "Truevision Targa", image, false},
        {"TGA 16 bits right to left", written("mirror.vst", fixtures::writeTga(image, 2, 16, false, true, true)),
         "Truevision Targa", image, false},
        {"TGA colour-mapped", written("mapped.win", fixtures::writeTga(image, 1, 8, false, false, true)),
         "Truevision Targa", image, false},
        {"TGA run-length", written("rle.tga", fixtures::writeTga(image, 10, 24, false, false, true)),
         "Truevision Targa", image, false},
        {"TGA mapped run-length", written("rle.vda", fixtures::writeTga(image, 9, 8, true, true, true)),
         "Truevision Targa", image, false},
        {"TGA grey run-length", written("grey.tga", fixtures::writeTga(image, 11, 8, false, false, true)),
         "Truevision Targa", greys, false},
        {"EPS with TIFF preview", written("picture.eps", fixtures::writeEps(fixtures::readBytes(tiff))),
         "Encapsulated PostScript", image, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const PictureFormat* format = nullptr;
        Picture picture;
        try {
            picture = readAny(c.file, &format);
        } catch (const PictureError& e) {
            ADD_FAILURE() << "cannot read: " << e.what();
            continue;
        }
        EXPECT_STREQ(format ? format->name : nullptr, c.reader);
        EXPECT_EQ(fixtures::maxDifference(fixtures::toImage(picture.bitmap), c.expected), 0);
        if (c.imageMagickReads) // our bytes are what an independent reader takes them for
            EXPECT_EQ(fixtures::maxDifference(fixtures::decodeWithImageMagick(c.file), c.expected), 0);
    }
    // ImageMagick writes Targa rows in the wrong order; Qt's reader checks our true-colour fixture instead (it
    // knows no identifier field, so that fixture has none).
    EXPECT_EQ(
        fixtures::maxDifference(QImage(path(QStringLiteral("rgb.tga"))).convertToFormat(QImage::Format_RGB888), image),
        0);
}

TEST_F(PictureFormatsTest, ContentDecidesBeforeTheExtension)
{
    const QString png = made({}, QStringLiteral("PNG24:really_png.tga"));
    const PictureFormat* format = nullptr;
    const Picture picture = readAny(png, &format);
    ASSERT_NE(format, nullptr);
    EXPECT_STREQ(format->name, "PNG");
    EXPECT_EQ(fixtures::maxDifference(fixtures::toImage(picture.bitmap), fixtures::pattern(37, 23)), 0);

    // Bitmaps, icons, JPEG, GIF and Dr. Halo pictures are never found by content.
    for (const QString& name :
         {QStringLiteral("BMP3:x.bmp"), QStringLiteral("x.ico"), QStringLiteral("x.jpg"), QStringLiteral("x.gif")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(PictureFormats::findByContent(made({}, name)), nullptr);
    }
    EXPECT_EQ(PictureFormats::findByContent(
                  written("x.cut", fixtures::writeCut(fixtures::pattern(37, 23), fixtures::pureIndex))),
              nullptr);

    // A file that no test accepts goes to the reader of its extension, which refuses what it cannot read.
    const QString bmpAsTga = path(QStringLiteral("bitmap.tga"));
    fixtures::writeBytes(bmpAsTga, fixtures::readBytes(made({"-type", "TrueColor"}, QStringLiteral("BMP3:b.bmp"))));
    EXPECT_EQ(PictureFormats::findByContent(bmpAsTga), nullptr);
    EXPECT_THROW(PictureFormats::loadByExtension(bmpAsTga), PictureError);

    // An extension no reader has is an error of the general loader, as is a missing file of the lookup.
    const QString junk = written("junk.pal", QByteArray("just some text, no picture at all"));
    EXPECT_EQ(PictureFormats::findByContent(junk), nullptr);
    try {
        PictureFormats::loadByExtension(junk);
        ADD_FAILURE() << "no error";
    } catch (const PictureError& e) {
        EXPECT_STREQ(e.what(), "Unknown picture file extension (.pal)");
    }
    EXPECT_THROW(PictureFormats::findByContent(path(QStringLiteral("missing.png"))), PictureError);
    EXPECT_THROW(PictureFormats::findByContent(m_dir.path()), PictureError);
}

TEST_F(PictureFormatsTest, TruncatedFilesOfOurOwnReadersAreRefused)
{
    const QImage image = fixtures::pattern(37, 23);
    const QString tiff = made({"-compress", "none"}, QStringLiteral("preview.tif"));
    const QString files[] = {
        made({"-type", "TrueColor"}, QStringLiteral("BMP3:rgb.bmp")),
        made({"-type", "Palette", "-compress", "RLE"}, QStringLiteral("BMP3:rle8.bmp")),
        written("rle4.bmp", fixtures::writeBmpRle4(image)),
        made({}, QStringLiteral("icon.ico"), 32, 32),
        made({"-type", "TrueColor"}, QStringLiteral("rgb.tga")),
        made({"-type", "TrueColor", "-compress", "RLE"}, QStringLiteral("rle.tga")),
        made({"-type", "TrueColor"}, QStringLiteral("rgb.pcx")),
        written("picture.rla", fixtures::writeRla(image)),
        made({"-compress", "RLE"}, QStringLiteral("rle.sgi")),
        made({"-compress", "none"}, QStringLiteral("verbatim.sgi")),
        made({}, QStringLiteral("packed.psd")),
        made({"-compress", "none"}, QStringLiteral("raw.psd")),
        made({}, QStringLiteral("raw.ppm")),
        made({"-compress", "none"}, QStringLiteral("plain.ppm")),
        made({"-compress", "none"}, QStringLiteral("plain.pbm")),
        written("picture.cel", fixtures::writeAutodesk(image)),
        made({}, QStringLiteral("photo.pcd")),
        written("rle.psp", fixtures::writePsp24(image, 1)),
        written("lz77.psp", fixtures::writePsp24(image, 2)),
        written("picture.cut", fixtures::writeCut(image, fixtures::pureIndex)),
        written("picture.eps", fixtures::writeEps(fixtures::readBytes(tiff))),
    };
    for (const QString& file : files) {
        const QByteArray whole = fixtures::readBytes(file);
        ASSERT_NO_THROW(readAny(file)) << file.toStdString();
        const QString suffix = file.section(QLatin1Char('.'), -1);
        for (qsizetype keep : {qsizetype(20), whole.size() / 2, whole.size() * 9 / 10}) {
            SCOPED_TRACE(file.toStdString() + " cut to " + std::to_string(keep));
            const QString cut = path(QStringLiteral("cut.") + suffix);
            fixtures::writeBytes(cut, whole.left(keep));
            EXPECT_THROW(readAny(cut), PictureError);
        }
    }
}

TEST_F(PictureFormatsTest, SizesPastTheLimitsAreRefusedWithoutAllocating)
{
    // Headers that claim 60000 x 60000 pixels in a few bytes.
    QByteArray bmp("BM");
    fixtures::putU32le(bmp, 200);
    fixtures::putU32le(bmp, 0);
    fixtures::putU32le(bmp, 54);
    fixtures::putU32le(bmp, 40);
    fixtures::putU32le(bmp, 60000);
    fixtures::putU32le(bmp, 60000);
    fixtures::putU16le(bmp, 1);
    fixtures::putU16le(bmp, 24);
    bmp.append(QByteArray(24, '\0'));
    QByteArray sgi;
    fixtures::putU16be(sgi, 474);
    sgi.append(char(1));
    sgi.append(char(1));
    fixtures::putU16be(sgi, 3);
    fixtures::putU16be(sgi, 60000);
    fixtures::putU16be(sgi, 60000);
    fixtures::putU16be(sgi, 3);
    sgi.append(QByteArray(500, '\0'));
    const QByteArray files[] = {bmp, QByteArray("P6\n60000 60000\n255\n") + QByteArray(100, 'x'), sgi};
    const auto start = std::chrono::steady_clock::now();
    for (const QByteArray& bytes : files) {
        const QString file = written("huge.bmp", bytes);
        EXPECT_THROW(readAny(file), PictureError);
    }
    // Lowered limits refuse a picture that is otherwise fine.
    const PictureLimits saved = pictureLimits();
    setPictureLimits(PictureLimits{100, saved.maxWorkBytes});
    EXPECT_THROW(readAny(made({}, QStringLiteral("small.ppm"))), PictureError);
    setPictureLimits(saved);
    EXPECT_NO_THROW(readAny(path(QStringLiteral("small.ppm"))));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(PictureFormatsTest, GifReportsItsFramesAndShowsTheFirstOnWhite)
{
    const QString single = made({}, QStringLiteral("single.gif"));
    GifPicture gif = GifReader::read(ByteView(PictureFormats::readFile(single)));
    EXPECT_EQ(gif.frameCount, 1);
    EXPECT_EQ(fixtures::maxDifference(fixtures::toImage(gif.bitmap), fixtures::pattern(37, 23)), 0);

    const QString animated = path(QStringLiteral("animated.gif"));
    ASSERT_TRUE(fixtures::convert({"-delay", "10", patternFile(37, 23), patternFile(23, 37), animated}));
    gif = GifReader::read(ByteView(PictureFormats::readFile(animated)));
    EXPECT_EQ(gif.frameCount, 2);

    const QString interlaced = made({"-interlace", "GIF"}, QStringLiteral("interlaced.gif"));
    gif = GifReader::read(ByteView(PictureFormats::readFile(interlaced)));
    EXPECT_EQ(fixtures::maxDifference(fixtures::toImage(gif.bitmap), fixtures::pattern(37, 23)), 0);

    const QString transparent = path(QStringLiteral("transparent.gif"));
    ASSERT_TRUE(fixtures::convert({patternFile(37, 23), "-transparent", "red", transparent}));
    gif = GifReader::read(ByteView(PictureFormats::readFile(transparent)));
    EXPECT_EQ(gif.bitmap.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(gif.bitmap.pixel(30, 5), qRgb(0, 255, 0));

    const std::vector<std::uint8_t> whole = PictureFormats::readFile(animated);
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() * 3 / 4));
    EXPECT_THROW(GifReader::read(ByteView(cut)), PictureError);
}

TEST_F(PictureFormatsTest, DamagedPngIsRefused)
{
    std::vector<std::uint8_t> png = PictureFormats::readFile(made({}, QStringLiteral("PNG24:good.png")));
    png[png.size() / 2] ^= 0x55; // inside the image data: its checksum no longer holds
    EXPECT_THROW(PictureFormats::findByContent(ByteView(png))->read(ByteView(png), {}), PictureError);
}

} // namespace
