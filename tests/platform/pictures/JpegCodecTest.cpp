// The JPEG codec: what it writes, checked with independent tools, and decoding at reduced scales.

#include "PictureFixtures.h"

#include "platform/pictures/JpegCodec.h"
#include "platform/pictures/PictureError.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pictures;

namespace {

// Fills with (192, 220, 192) and stretches the 37 x 23 pattern over the full width between rows 62
// and 186. The frame so has flat bands above and below and sharp colour edges within.
Bitmap fittedLikeBitmap()
{
    // A 250 x 250 bitmap as picture fitting leaves it: a picture on money green.
    Bitmap b(250, 250);
    b.fill(QColor(192, 220, 192));
    b.drawStretched(Bitmap::fromImage(fixtures::pattern(37, 23)), QRect(0, 62, 250, 125));
    return b;
}

TEST(JpegCodecTest, StreamIsBaselineWithTheAskedQualityAndTheFloatingPointDct)
{
    QTemporaryDir dir;
    const Bitmap bitmap = fittedLikeBitmap();
    fixtures::writePpm(dir.filePath("in.ppm"), bitmap.image());
    // Each quality is checked three ways. djpeg must decode the stream at full size, and identify
    // must report the same quality. The bytes must equal cjpeg's floating-point DCT output and
    // differ from its integer one, which pins down the DCT the encoder uses.
    for (int quality : {70, 80, 90}) {
        SCOPED_TRACE(quality);
        const QByteArray stream = JpegCodec::encode(bitmap, quality);
        const QString file = dir.filePath(QStringLiteral("q%1.jpg").arg(quality));
        fixtures::writeBytes(file, stream);

        const QImage decoded = fixtures::parsePpm(fixtures::runProgram("djpeg", {"-pnm", file}));
        EXPECT_EQ(decoded.size(), QSize(250, 250));
        EXPECT_EQ(fixtures::runProgram("identify", {"-format", "%Q", file}).trimmed().toInt(), quality);
        EXPECT_TRUE(stream.contains(QByteArray("\xFF\xC0", 2)));  // baseline frame
        EXPECT_FALSE(stream.contains(QByteArray("\xFF\xC2", 2))); // no progressive frame

        // The library's defaults with the floating-point DCT are what cjpeg writes with "-dct float".
        const QByteArray reference = fixtures::runProgram(
            "cjpeg", {"-quality", QString::number(quality), "-dct", "float", dir.filePath("in.ppm")});
        EXPECT_EQ(stream, reference);
        const QByteArray integerDct = fixtures::runProgram(
            "cjpeg", {"-quality", QString::number(quality), "-dct", "int", dir.filePath("in.ppm")});
        EXPECT_NE(stream, integerDct);
    }
    // An empty bitmap must throw rather than give a stream.
    EXPECT_THROW(JpegCodec::encode(Bitmap(), 70), PictureError);
}

TEST(JpegCodecTest, DecodesAtTheSmallestScaleThatStillCoversTheShownSize)
{
    Bitmap big(1600, 1200);
    big.fill(QColor(200, 40, 40));
    const QByteArray stream = JpegCodec::encode(big, 90);
    const ByteView bytes(reinterpret_cast<const std::uint8_t*>(stream.constData()), std::size_t(stream.size()));

    const Picture whole = JpegCodec::decode(bytes);
    EXPECT_EQ(whole.bitmap.size(), QSize(1600, 1200));
    EXPECT_EQ(whole.size, QSize(1600, 1200));

    struct Case
    {
        QSize shown;
        QSize decoded;
    } cases[] = {{{250, 188}, {400, 300}},
                 {{100, 75}, {200, 150}},
                 {{1600, 1200}, {1600, 1200}},
                 {{1500, 1}, {1600, 1200}},
                 {{601, 100}, {800, 600}}};
    // The expected sizes follow the scales 1, 1/2, 1/4 and 1/8 of 1600 x 1200, taking the smallest
    // whose width and height both reach the shown size. For 250 x 188, 1/8 gives 200 x 150, which
    // is too narrow, so 400 x 300 is decoded. For 601 x 100, 1/4 gives 400, so 800 x 600 is
    // decoded. For 100 x 75, 1/8 suffices.
    for (const Case& c : cases) {
        ReadOptions options;
        options.shownSize = [&](QSize full) {
            EXPECT_EQ(full, QSize(1600, 1200));
            return c.shown;
        };
        const Picture reduced = JpegCodec::decode(bytes, options);
        EXPECT_EQ(reduced.bitmap.size(), c.decoded) << c.shown.width();
        // The reported size stays that of the full picture whatever scale was decoded. The centre
        // colour may be off by a few levels of JPEG error.
        EXPECT_EQ(reduced.size, QSize(1600, 1200));
        const QRgb centre = reduced.bitmap.pixel(reduced.bitmap.width() / 2, reduced.bitmap.height() / 2);
        EXPECT_NEAR(qRed(centre), 200, 4);
        EXPECT_NEAR(qGreen(centre), 40, 4);
    }
}

TEST(JpegCodecTest, RefusesWhatIsNoJpegStream)
{
    // Three inputs must be refused: a start marker with an APP0 segment that ends early, an empty
    // view, and the first 200 bytes of a valid stream.
    const std::uint8_t junk[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 2};
    EXPECT_THROW(JpegCodec::decode(ByteView(junk)), PictureError);
    EXPECT_THROW(JpegCodec::decode(ByteView()), PictureError);
    const QByteArray stream = JpegCodec::encode(fittedLikeBitmap(), 80);
    const ByteView header(reinterpret_cast<const std::uint8_t*>(stream.constData()), 200);
    EXPECT_THROW(JpegCodec::decode(header), PictureError);
}

} // namespace
