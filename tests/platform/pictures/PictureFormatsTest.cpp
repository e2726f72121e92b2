// Every reader against files made by ImageMagick (compared with ImageMagick's own decoding) or written byte by
// byte; the content lookup and its order; damaged, truncated and oversized files.

#include "FixtureWriters.h"
#include "PictureFixtures.h"

#include "platform/pictures/BitmapScaling.h"
#include "platform/pictures/GifReader.h"
#include "platform/pictures/PictureError.h"
#include "platform/pictures/PictureFormats.h"
#include "platform/pictures/PictureLimits.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

using namespace pictures;

namespace {

// What the loader does with a non-GIF file: the content lookup, else the reader of the extension.
Picture readAny(const QString& path, const PictureFormat** used = nullptr)
{
    // The lookup throws PictureError when the file cannot be opened, as for a missing path or a
    // folder, before any reader runs. A null result falls through to the reader chosen by
    // extension.
    const PictureFormat* format = PictureFormats::findByContent(path);
    if (used)
        *used = format;
    return format ? PictureFormats::load(path, *format) : PictureFormats::loadByExtension(path);
}

// readAny, with a file that cannot be read reported as a failure of the test: nothing then.
std::optional<Picture> readReported(const QString& path, const PictureFormat** used = nullptr)
{
    // Catching here lets a table of cases report the failing case and go on to the next instead of
    // ending the test at the first exception.
    try {
        return readAny(path, used);
    } catch (const PictureError& e) {
        ADD_FAILURE() << "cannot read: " << e.what();
        return std::nullopt;
    }
}

// Each test gets its own QTemporaryDir, removed with the fixture. Files of the same name within
// one test overwrite each other.
class PictureFormatsTest : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // The test pattern as an 8-bit pixmap, the input of every conversion.
    QString patternFile(int width = 37, int height = 23)
    {
        // The size is part of the name, so patterns of several sizes can coexist in one folder, as
        // the icon and animation tests need.
        const QString file = path(QStringLiteral("pattern_%1x%2.ppm").arg(width).arg(height));
        fixtures::writePpm(file, fixtures::pattern(width, height));
        return file;
    }

    // ImageMagick's conversion of `input` into `output` in the temporary folder ("KIND:name" or "name").
    QString converted(const QString& input, const QStringList& options, const QString& output)
    {
        // The options come after '-depth 8', so an option such as '-depth 16' overrides it. A
        // 'KIND:' prefix such as 'BMP3:' in 'BMP3:rgb.bmp' is passed to convert, but the returned
        // path is the folder plus 'rgb.bmp'. A failed conversion is reported, yet the path is
        // still returned, so the read that follows fails as well.
        QStringList args{input, QStringLiteral("-depth"), QStringLiteral("8")};
        args += options;
        const QString name = output.section(QLatin1Char(':'), -1);
        const QString prefix =
            output.contains(QLatin1Char(':')) ? output.section(QLatin1Char(':'), 0, 0) + ':' : QString();
        args << prefix + path(name);
        EXPECT_TRUE(fixtures::convert(args)) << "convert " << args.join(' ').toStdString();
        return path(name);
    }

    QString made(const QStringList& options, const QString& output, int width = 37, int height = 23)
    {
        return converted(patternFile(width, height), options, output);
    }

    QString written(const QString& name, const QByteArray& bytes)
    {
        fixtures::writeBytes(path(name), bytes);
        return path(name);
    }

    QTemporaryDir m_dir;
};

// Marks a MadeCase whose tolerance is not checked because ImageMagick gives no reference decoding.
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
    // Each case writes the pattern with ImageMagick and reads it back with the loader. It compares
    // the result with ImageMagick's own decoding within the tolerance: 0 for exact kinds, 1 for
    // PSD CMYK, 2 or 3 for JPEG data. When the case is lossless, it also compares with the pattern
    // itself. Grey, monochrome and CMYK kinds change the pure colours, so only the reference check
    // applies to them.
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
        const std::optional<Picture> read = readReported(file, &format);
        if (!read)
            continue;
        const Picture& picture = *read;
        // Also checks which reader the content lookup chose; null means none did and the extension
        // decided, as for bitmaps and JPEG.
        EXPECT_STREQ(format ? format->name : nullptr, c.reader);
        EXPECT_EQ(picture.size, picture.bitmap.size());
        if (c.tolerance != kNoReference) {
            const QImage reference = fixtures::decodeWithImageMagick(file);
            ASSERT_FALSE(reference.isNull());
            const int difference = fixtures::maxDifference(fixtures::toImage(picture.bitmap), reference);
            // A negative difference means the sizes differ, so the message adds the size that was
            // read.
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
                // Samples the middle of each quadrant, such as (192, 128) and (576, 384) for 768 x
                // 512. The limit of 45 applies to the sum of the three channel differences.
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
    // The three patterns go into one icon in the order 16, 48, 32, so the 32 x 32 image is neither
    // the first nor the last one stored.
    for (int size : {16, 48, 32})
        args << patternFile(size, size);
    args << path(QStringLiteral("three.ico"));
    ASSERT_TRUE(fixtures::convert(args));
    Picture picture = readAny(path(QStringLiteral("three.ico")));
    EXPECT_EQ(picture.bitmap.size(), QSize(32, 32));
    EXPECT_EQ(fixtures::maxDifference(fixtures::toImage(picture.bitmap), fixtures::pattern(32, 32)), 0);

    // A transparent corner shows white: a 32 x 32 icon whose top-left quarter is transparent.
    QImage half = fixtures::pattern(32, 32).convertToFormat(QImage::Format_ARGB32);
    // Clears the red top-left quadrant, white corner included, to alpha 0. The other quadrants
    // keep their colours, as the checks at (20, 5) for green and (5, 20) for blue expect.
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
            // The CUT file holds only indices, and the reader is expected to show index i as grey
            // i * 255 / 7: index 1 (red) gives 36, 3 (yellow) gives 109 and 7 (white) gives 255.
            const int grey = fixtures::pureIndex(image.pixel(x, y)) * 255 / 7;
            cutGreys.setPixel(x, y, qRgb(grey, grey, grey));
        }
    QImage greys(image.size(), QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Grey Targa stores qGray of each pixel, so the expected picture carries that grey in
            // all three channels.
            const int grey = qGray(image.pixel(x, y));
            greys.setPixel(x, y, qRgb(grey, grey, grey));
        }
    // An uncompressed TIFF made by ImageMagick becomes the preview inside the EPS case.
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
    // Every case must match its expected picture exactly. The uncommon extensions (.rpf, .pic,
    // .icb, .vst, .win, .vda) still get their reader from the content lookup, as the reader names
    // expect. The CUT and RLE4 files rely on their extensions.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const PictureFormat* format = nullptr;
        const std::optional<Picture> read = readReported(c.file, &format);
        if (!read)
            continue;
        const Picture& picture = *read;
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
    // ImageMagick writes PNG data under a .tga name. The lookup must pick PNG from the content,
    // and the pixels must equal the pattern.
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
    // These are bitmap bytes under a .tga name. No content test claims them, so the Targa reader
    // gets them and must throw PictureError rather than return a picture.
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
        // The message must name the extension with its dot, word for word.
        EXPECT_STREQ(e.what(), "Unknown picture file extension (.pal)");
    }
    // The lookup opens the file itself, so a missing path and a folder both throw before any
    // reader is chosen.
    EXPECT_THROW(PictureFormats::findByContent(path(QStringLiteral("missing.png"))), PictureError);
    EXPECT_THROW(PictureFormats::findByContent(m_dir.path()), PictureError);
}

TEST_F(PictureFormatsTest, TruncatedFilesOfOurOwnReadersAreRefused)
{
    const QImage image = fixtures::pattern(37, 23);
    const QString tiff = made({"-compress", "none"}, QStringLiteral("preview.tif"));
    // Each file must first read whole, then throw PictureError when cut to 20 bytes, to half and
    // to nine tenths. The cut copy keeps the suffix, so a file not found by content still reaches
    // the same reader by extension.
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
        // ASSERT stops the whole test at the first file that cannot be read whole, since refusing
        // its truncations would prove nothing.
        ASSERT_NO_THROW(readAny(file)) << file.toStdString();
        const QString suffix = file.section(QLatin1Char('.'), -1);
        for (qsizetype keep : {qsizetype(20), whole.size() / 2, whole.size() * 9 / 10}) {
            SCOPED_TRACE(file.toStdString() + " cut to " + std::to_string(keep));
            // One name per suffix is reused, and each cut overwrites it.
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
    // A 54-byte bitmap header: file size 200, pixel offset 54, a 40-byte info header, 60000 x
    // 60000, one plane, 24 bits, and 24 zero bytes for the remaining fields.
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
    // A big-endian SGI header that claims 60000 x 60000 pixels in three channels, padded with 500
    // zero bytes.
    fixtures::putU16be(sgi, 474);
    sgi.append(char(1));
    sgi.append(char(1));
    fixtures::putU16be(sgi, 3);
    fixtures::putU16be(sgi, 60000);
    fixtures::putU16be(sgi, 60000);
    fixtures::putU16be(sgi, 3);
    sgi.append(QByteArray(500, '\0'));
    // The PPM claims 60000 x 60000 pixels, about 10.8 GB at three bytes a pixel, but holds only
    // 100 bytes of raster. It must be refused from its header.
    const QByteArray files[] = {bmp, QByteArray("P6\n60000 60000\n255\n") + QByteArray(100, 'x'), sgi};
    const auto start = std::chrono::steady_clock::now();
    for (const QByteArray& bytes : files) {
        // All three are written under the same name 'huge.bmp'. Whichever reader takes them, by
        // content or by the .bmp extension, must refuse them.
        const QString file = written("huge.bmp", bytes);
        EXPECT_THROW(readAny(file), PictureError);
    }
    // Lowered limits refuse a picture that is otherwise fine.
    const PictureLimits saved = pictureLimits();
    // Only the first field is lowered, to 100. The 37 x 23 pattern must then be refused and read
    // again once the saved limits are back. The limits are global, so they are restored right
    // after the refused read; otherwise later reads would run under them.
    setPictureLimits(PictureLimits{100, saved.maxWorkBytes});
    EXPECT_THROW(readAny(made({}, QStringLiteral("small.ppm"))), PictureError);
    setPictureLimits(saved);
    EXPECT_NO_THROW(readAny(path(QStringLiteral("small.ppm"))));
    // The five seconds cover the three refused headers as well as the conversion and both reads of
    // the small pattern.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(PictureFormatsTest, GifReportsItsFramesAndShowsTheFirstOnWhite)
{
    const QString single = made({}, QStringLiteral("single.gif"));
    GifPicture gif = GifReader::read(ByteView(PictureFormats::readFile(single)));
    EXPECT_EQ(gif.frameCount, 1);
    EXPECT_EQ(fixtures::maxDifference(fixtures::toImage(gif.bitmap), fixtures::pattern(37, 23)), 0);

    const QString animated = path(QStringLiteral("animated.gif"));
    // Two frames of different sizes, 37 x 23 then 23 x 37; only the frame count is checked here.
    ASSERT_TRUE(fixtures::convert({"-delay", "10", patternFile(37, 23), patternFile(23, 37), animated}));
    gif = GifReader::read(ByteView(PictureFormats::readFile(animated)));
    EXPECT_EQ(gif.frameCount, 2);

    const QString interlaced = made({"-interlace", "GIF"}, QStringLiteral("interlaced.gif"));
    gif = GifReader::read(ByteView(PictureFormats::readFile(interlaced)));
    EXPECT_EQ(fixtures::maxDifference(fixtures::toImage(gif.bitmap), fixtures::pattern(37, 23)), 0);

    const QString transparent = path(QStringLiteral("transparent.gif"));
    // ImageMagick makes the red quadrant transparent. (5, 5) lies in it and must show white, while
    // (30, 5) in the green quadrant keeps its colour.
    ASSERT_TRUE(fixtures::convert({patternFile(37, 23), "-transparent", "red", transparent}));
    gif = GifReader::read(ByteView(PictureFormats::readFile(transparent)));
    EXPECT_EQ(gif.bitmap.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(gif.bitmap.pixel(30, 5), qRgb(0, 255, 0));

    const std::vector<std::uint8_t> whole = PictureFormats::readFile(animated);
    // The animated file cut to three quarters must throw, not return the frames read so far.
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() * 3 / 4));
    EXPECT_THROW(GifReader::read(ByteView(cut)), PictureError);
}

TEST_F(PictureFormatsTest, TransparentPartsReadWhite)
{
    // A red picture made transparent (alpha 0) or half transparent, written by ImageMagick in every kind that
    // carries alpha: transparent reads white, half transparent red reads as red laid over white.
    struct Kind
    {
        const char* label;
        QStringList options;
        const char* output;
        const char* reader;
    };
    const Kind kinds[] = {
        {"PNG", {}, "PNG32:alpha.png", "PNG"},
        {"TIFF", {}, "alpha.tif", "TIFF"},
        {"TGA 32 bits", {}, "alpha.tga", "Truevision Targa"},
        {"TGA 32 bits run-length", {"-compress", "RLE"}, "rle.tga", "Truevision Targa"},
        {"BMP version 5", {}, "BMP:alpha.bmp", nullptr},
        {"ICO 32 bits", {}, "alpha.ico", nullptr},
        {"SGI RGBA", {}, "alpha.sgi", "SGI"},
        {"SGI RGBA run-length", {"-compress", "RLE"}, "SGI:rle.rgba", "SGI"},
        {"PCX four planes", {}, "alpha.pcx", "ZSoft Paintbrush"},
        {"PSD merged image", {}, "alpha.psd", "Photoshop"},
    };
    for (const char* alpha : {"0", "50%"}) {
        const QString source = path(QStringLiteral("red.png"));
        // A 64 x 48 red canvas with its alpha set to 0 or to 50%, saved as PNG; each kind then
        // converts this one source.
        ASSERT_TRUE(fixtures::convert({"-size", "64x48", "xc:red", "-alpha", "set", "-channel", "A", "-evaluate", "set",
                                       alpha, "+channel", source}));
        const bool transparent = alpha == std::string("0");
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(kind.label) + " alpha " + alpha);
            const QString file = converted(source, kind.options, QString::fromLatin1(kind.output));
            const PictureFormat* format = nullptr;
            const std::optional<Picture> read = readReported(file, &format);
            if (!read)
                continue;
            const Picture& picture = *read;
            EXPECT_STREQ(format ? format->name : nullptr, kind.reader);
            ASSERT_EQ(picture.bitmap.size(), QSize(64, 48));
            int wrong = 0;
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x) {
                    const QRgb c = picture.bitmap.pixel(x, y);
                    // Half-transparent red over white gives red 255 with green and blue near
                    // 127.5, so values from 126 to 128 pass. Fully transparent must be exactly
                    // white.
                    const bool right =
                        transparent ? c == qRgb(255, 255, 255)
                                    : qRed(c) == 255 && std::abs(qGreen(c) - 127) <= 1 && std::abs(qBlue(c) - 127) <= 1;
                    wrong += right ? 0 : 1;
                }
            // Counting the wrong pixels instead of failing on each one keeps the output to one
            // line per kind, with the first pixel's colour as a hint.
            EXPECT_EQ(wrong, 0) << "first pixel " << std::hex << picture.bitmap.pixel(0, 0);
        }
    }
}

TEST_F(PictureFormatsTest, TiffGreyWithAlphaDeepCmykAndFloatingPoint)
{
    // Grey 54 at half alpha over white is 154, whether the alpha stands apart or is multiplied into the grey.
    const QStringList greyKinds[] = {
        {"-depth", "8"},
        {"-depth", "16"},
        {"-depth", "8", "-define", "tiff:alpha=associated"},
        {"-depth", "16", "-define", "tiff:alpha=associated"},
        {"-depth", "8", "-define", "tiff:alpha=unassociated", "-interlace", "plane"},
    };
    // Alpha 0.50196 is 128 / 255: 54 × 128 / 255 + 255 × 127 / 255 ≈ 27.1 + 127, which rounds to
    // 154.
    for (const QStringList& options : greyKinds) {
        SCOPED_TRACE(options.join(' ').toStdString());
        const QString file = path(QStringLiteral("grey.tif"));
        ASSERT_TRUE(
            fixtures::convert(QStringList{"-size", "5x3", "xc:graya(54,0.50196)"} + options + QStringList{file}));
        const Picture picture = readAny(file);
        ASSERT_EQ(picture.bitmap.size(), QSize(5, 3));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(picture.bitmap.pixel(x, y), qRgb(154, 154, 154)) << x << "," << y;
    }

    // Kinds the library's own RGBA reading refuses, read as ImageMagick reads them (floating-point greys that fall
    // between two bytes may round the other way).
    const struct
    {
        const char* label;
        QStringList options;
        int tolerance;
    } kinds[] = {
        {"CMYK 16 bits", {"-colorspace", "CMYK", "-depth", "16"}, 0},
        {"CMYK 16 bits in tiles", {"-colorspace", "CMYK", "-depth", "16", "-define", "tiff:tile-geometry=16x16"}, 0},
        {"RGB 32-bit floating point",
         {"-depth", "32", "-define", "quantum:format=floating-point", "-compress", "Zip"},
         0},
        {"RGB 16-bit floating point",
         {"-depth", "16", "-define", "quantum:format=floating-point", "-compress", "LZW"},
         0},
        {"RGB 64-bit floating point, planes apart",
         {"-depth", "64", "-define", "quantum:format=floating-point", "-interlace", "plane", "-compress", "Zip"},
         0},
        {"grey 32-bit floating point",
         {"-type", "Grayscale", "-depth", "32", "-define", "quantum:format=floating-point", "-compress", "Zip"},
         1},
    };
    // Both bounds are checked: at most the tolerance, and not -1, the size mismatch that the upper
    // bound alone would let through.
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.label);
        const QString file = made(kind.options, QStringLiteral("kind.tif"));
        const std::optional<Picture> read = readReported(file);
        if (!read)
            continue;
        const Picture& picture = *read;
        const QImage reference = fixtures::decodeWithImageMagick(file);
        EXPECT_LE(fixtures::maxDifference(fixtures::toImage(picture.bitmap), reference), kind.tolerance);
        EXPECT_GE(fixtures::maxDifference(fixtures::toImage(picture.bitmap), reference), 0);
    }
}

TEST_F(PictureFormatsTest, OrientationTurnsThePictureUpright)
{
    // The eight orientations: TIFF's tag as ImageMagick writes it, and the EXIF segment of a camera's JPEG.
    const char* names[] = {"TopLeft", "TopRight", "BottomRight", "BottomLeft",
                           "LeftTop", "RightTop", "RightBottom", "LeftBottom"};
    const QByteArray jpeg = fixtures::readBytes(made({"-quality", "95"}, QStringLiteral("stored.jpg")));
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(names[orientation - 1]);
        // Orientations 5 to 8 swap width and height, so their upright picture is 23 x 37.
        const QSize shown = orientation >= 5 ? QSize(23, 37) : QSize(37, 23);
        const QString tiff = made({"-orient", names[orientation - 1]}, QStringLiteral("turned%1.tif").arg(orientation));
        // Odd orientations get little-endian EXIF data and even ones big-endian, so both byte
        // orders are covered across the eight cases.
        const QString photo = written(QStringLiteral("turned%1.jpg").arg(orientation),
                                      fixtures::withExifOrientation(jpeg, orientation, orientation % 2 == 0));
        for (const QString& file : {tiff, photo}) {
            const QImage expected = fixtures::decodeWithImageMagick(file, {"-auto-orient"});
            ASSERT_EQ(expected.size(), shown);
            const Picture picture = readAny(file);
            EXPECT_EQ(picture.size, shown);
            // The TIFF must match ImageMagick's upright decoding exactly; the JPEG may differ by
            // up to 2.
            EXPECT_LE(fixtures::maxDifference(fixtures::toImage(picture.bitmap), expected), file == tiff ? 0 : 2);
        }
    }
    // The pattern's white corner (top left as stored) lies top right once turned a quarter clockwise.
    const Picture turned = readAny(path(QStringLiteral("turned6.tif")));
    // The black corner, bottom right as stored, ends up bottom left.
    EXPECT_EQ(turned.bitmap.pixel(22, 0), qRgb(255, 255, 255));
    EXPECT_EQ(turned.bitmap.pixel(0, 36), qRgb(0, 0, 0));
}

TEST_F(PictureFormatsTest, ReadingReducedGivesThePixelsOfScalingTheFullPicture)
{
    // Noise, so that any difference in how the pixels are averaged shows.
    QImage noise(1003, 701, QImage::Format_RGB888);
    // A fixed seed and a linear congruential step, keeping the top byte of each state, give the
    // same noise on every run.
    std::uint32_t state = 12345;
    for (int y = 0; y < noise.height(); ++y) {
        std::uint8_t* row = noise.scanLine(y);
        for (int i = 0; i < noise.width() * 3; ++i) {
            state = state * 1664525u + 1013904223u;
            row[i] = std::uint8_t(state >> 24);
        }
    }
    const QString source = path(QStringLiteral("noise.ppm"));
    fixtures::writePpm(source, noise);
    const struct
    {
        const char* label;
        QStringList options;
        const char* output;
    } cases[] = {
        {"PNG", {}, "PNG24:rows.png"},
        {"PNG interlaced", {"-interlace", "PNG"}, "PNG24:interlaced.png"},
        {"TIFF strips", {"-compress", "LZW"}, "strips.tif"},
        {"TIFF tiles", {"-define", "tiff:tile-geometry=64x64"}, "tiles.tif"},
        {"TIFF one strip", {"-define", "tiff:rows-per-strip=701"}, "one.tif"},
        {"TIFF planes apart", {"-interlace", "plane"}, "planes.tif"},
        {"TIFF grey with alpha", {"-type", "GrayscaleAlpha"}, "greyalpha.tif"},
        {"TIFF turned", {"-orient", "RightTop"}, "right.tif"},
        {"TIFF mirrored", {"-orient", "TopRight"}, "mirrored.tif"},
        {"TIFF upside down", {"-orient", "BottomLeft"}, "flipped.tif"},
        {"TIFF transposed", {"-orient", "LeftTop"}, "transposed.tif"},
        {"TIFF transversed", {"-orient", "RightBottom"}, "transversed.tif"},
        {"TIFF turned back", {"-orient", "LeftBottom"}, "left.tif"},
    };
    ReadOptions thumbnail;
    // The longer side becomes 250. A 1003 x 701 picture is shown as 250 x 174 (250 × 701 / 1003 =
    // 174.7, cut to 174), and the turned cases, with full size 701 x 1003, as 174 x 250.
    thumbnail.shownSize = [](QSize full) {
        return full.width() >= full.height() ? QSize(250, 250 * full.height() / full.width())
                                             : QSize(250 * full.width() / full.height(), 250);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString file = converted(source, c.options, QString::fromLatin1(c.output));
        const PictureFormat* format = PictureFormats::findByContent(file);
        ASSERT_NE(format, nullptr);
        const Picture full = PictureFormats::load(file, *format);
        const Picture reduced = PictureFormats::load(file, *format, thumbnail);
        // The reduced read must keep the full size, decode fewer pixels and report a block width
        // above 1. Scaling it to the shown size must give exactly the pixels of scaling the full
        // bitmap, compared with ==.
        EXPECT_EQ(reduced.size, full.size);
        EXPECT_EQ(full.bitmap.size(), full.size);
        EXPECT_GT(reduced.block.width(), 1);
        EXPECT_LT(reduced.bitmap.width(), full.bitmap.width());
        const QSize shown = thumbnail.shownSize(full.size);
        EXPECT_TRUE(scalePicture(reduced, shown) == scaleBitmap(full.bitmap, shown));
    }
}

TEST_F(PictureFormatsTest, DamagedPngIsRefused)
{
    std::vector<std::uint8_t> png = PictureFormats::readFile(made({}, QStringLiteral("PNG24:good.png")));
    png[png.size() / 2] ^= 0x55; // inside the image data: its checksum no longer holds
    // The test relies on the lookup still finding a reader, which it dereferences at once; the
    // read must then throw.
    EXPECT_THROW(PictureFormats::findByContent(ByteView(png))->read(ByteView(png), {}), PictureError);
}

} // namespace

TEST_F(PictureFormatsTest, ATruncatedTiffNamesTheRowsItCouldNotRead)
{
    // 4 x 8 greys in two strips of four rows, cut short by the end of the file in one strip or the other.
    QByteArray tiff("II");
    fixtures::putU16le(tiff, 42);
    fixtures::putU32le(tiff, 8);
    // The directory starts at 8. Its two-byte count, nine 12-byte entries and 4-byte next offset
    // end at 122, where the two strip offsets go. The two byte counts follow at 130 and the strip
    // data at 138, so the file ends at 170.
    const quint32 offsets = 8 + 2 + 9 * 12 + 4;
    const quint32 counts = offsets + 8;
    const quint32 strips = counts + 8;
    fixtures::putU16le(tiff, 9);
    // Each entry is tag, type, count and value, and a short's value sits in the first two bytes of
    // the little-endian 32-bit field. Two 32-bit values do not fit in four bytes, so the offsets
    // and counts entries hold the addresses 122 and 130.
    auto entry = [&tiff](int tag, int type, quint32 count, quint32 value) {
        fixtures::putU16le(tiff, tag);
        fixtures::putU16le(tiff, type);
        fixtures::putU32le(tiff, count);
        fixtures::putU32le(tiff, value);
    };
    entry(256, 3, 1, 4);       // width
    entry(257, 3, 1, 8);       // height
    entry(258, 3, 1, 8);       // bits per sample
    entry(259, 3, 1, 1);       // no compression
    entry(262, 3, 1, 1);       // black is zero
    entry(273, 4, 2, offsets); // strip offsets
    entry(277, 3, 1, 1);       // samples per pixel
    entry(278, 3, 1, 4);       // rows per strip
    entry(279, 4, 2, counts);  // strip byte counts
    fixtures::putU32le(tiff, 0);
    fixtures::putU32le(tiff, strips);
    fixtures::putU32le(tiff, strips + 16);
    fixtures::putU32le(tiff, 16);
    fixtures::putU32le(tiff, 16);
    // Strip 0 (rows 0 to 3) is 16 bytes of 0x40 at 138; strip 1 (rows 4 to 7) is 16 bytes of 0x80
    // at 154.
    tiff.append(QByteArray(16, '\x40'));
    tiff.append(QByteArray(16, '\x80'));
    struct Cut
    {
        qsizetype missing; // bytes cut from the end of the file
        const char* told;
    };
    // Cutting 10 bytes leaves 160, so only strip 1 is short. Cutting 26 leaves 144, so strip 0
    // keeps 6 of its 16 bytes and strip 1 none, and the message must name strip 0's rows.
    for (const Cut& cut : {Cut{10, "rows 4 to 7"}, Cut{26, "rows 0 to 3"}}) {
        SCOPED_TRACE(cut.told);
        const QString file = written(QStringLiteral("cut.tif"), tiff.left(tiff.size() - cut.missing));
        try {
            readAny(file);
            ADD_FAILURE() << "no error";
        } catch (const PictureError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(cut.told), std::string::npos) << text;
            // 4294967295 is the largest 32-bit unsigned value. The message must not contain it,
            // such as a row number that wrapped below zero.
            EXPECT_EQ(text.find("4294967295"), std::string::npos) << text;
        }
    }
}
