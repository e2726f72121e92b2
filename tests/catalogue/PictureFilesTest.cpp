// Picture loading and fitting: the extensions and their SQL clause, the fitting geometry, loading catalogued
// files into the working square and loading a file the user picked.

#include "FixtureWriters.h"
#include "PictureFixtures.h"

#include "catalogue/FillShape.h"
#include "catalogue/GifAnimator.h"
#include "catalogue/PictureFiles.h"
#include "catalogue/PictureFitting.h"
#include "catalogue/PictureImage.h"

#include "platform/pictures/PictureError.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Background colour that fitting paints wherever the source does not cover the target; each test
// compares untouched pixels against it.
const QRgb kMoneyGreen = qRgb(192, 220, 192);

// Each test gets its own temporary folder and a fresh PictureFiles. m_dir is declared first, so it
// is built before m_files and destroyed after it. Every helper below writes into that folder.
class PictureFilesTest : public ::testing::Test
{
protected:
    // Joins a bare file name to the temporary folder, so fixtures never touch the working
    // directory.
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // ImageMagick's conversion of a test pattern of the given size.
    QString made(const QStringList& options, const QString& output, int width = 37, int height = 23)
    {
        // The size is part of the input name, so patterns of different sizes do not overwrite one
        // another. The PPM is rewritten on every call.
        const QString input = path(QStringLiteral("pattern_%1x%2.ppm").arg(width).arg(height));
        fixtures::writePpm(input, fixtures::pattern(width, height));
        // "-depth 8" asks ImageMagick for 8 bits per channel, whatever the output format would
        // choose by default.
        QStringList args{input, "-depth", "8"};
        args += options;
        // The output may carry an ImageMagick format prefix before the last colon, and only the
        // part after it becomes a file in the folder. "BMP3:picture.bmp" gives "BMP3:" followed by
        // the full path of picture.bmp. "picture.jpg" has no colon, so the prefix is empty and no
        // colon is added.
        args << output.section(':', 0, -2) + (output.contains(':') ? ":" : "") + path(output.section(':', -1));
        // EXPECT rather than ASSERT, so a failed conversion is reported with the whole command
        // line while the helper still returns a path.
        EXPECT_TRUE(fixtures::convert(args)) << args.join(' ').toStdString();
        // Returns the path without the format prefix, so a caller can hand it straight to the
        // loader.
        return path(output.section(':', -1));
    }

    // Writes the bytes unchanged under the given name. This is for formats the fixture writers
    // build by hand, or for deliberately broken content.
    QString written(const QString& name, const QByteArray& bytes)
    {
        fixtures::writeBytes(path(name), bytes);
        return path(name);
    }

    // Keeps the first half of a file's bytes under "cut_" plus its name: a 1000-byte "cut.bmp"
    // becomes a 500-byte "cut_cut.bmp". The source file is left in place.
    QString truncated(const QString& file)
    {
        const QByteArray whole = fixtures::readBytes(file);
        return written(QStringLiteral("cut_") + file.section('/', -1), whole.left(whole.size() / 2));
    }

    QTemporaryDir m_dir;
    PictureFiles m_files;
};

// FitBitmapIntoImage must draw a solid blue source into the target at the rectangle the fit gives,
// paint everything else in kMoneyGreen and leave the source bitmap as it was.
TEST_F(PictureFilesTest, FittingDrawsOnMoneyGreenAndLeavesTheSource)
{
    // Built at 100 x 100 and then resized to 552 x 470. The fit is expected to use the size the
    // target has when it is called.
    PictureImage album(QStringLiteral("imgTempContactPic"), QSize(100, 100));
    album.setSize(QSize(552, 470));
    struct Case
    {
        PictureImage* target;
        QSize source;
        QRect inside;
    } cases[] = {
        {m_files.ImageSquare(), {250, 250}, QRect(0, 0, 250, 250)},
        {m_files.ImageSquare(), {100, 50}, QRect(75, 100, 100, 50)},
        {m_files.ImageSquare(), {500, 250}, QRect(0, 62, 250, 125)},
        {m_files.ImageSquare(), {250, 500}, QRect(62, 0, 125, 250)},
        {m_files.ImageSquare(), {251, 100}, QRect(0, 75, 250, 100)},
        {m_files.ImageSquare(), {500, 500}, QRect(0, 0, 250, 250)},
        {&album, {300, 200}, QRect(126, 135, 300, 200)},
    };
    for (const Case& c : cases) {
        // Labels each case by width*1000+height, so the 251 x 100 case shows as 251100.
        SCOPED_TRACE(c.source.width() * 1000 + c.source.height());
        pictures::Bitmap source(c.source.width(), c.source.height());
        source.fill(QColor(20, 40, 200));
        // Copy taken before fitting, so the comparison below proves the source was not drawn on or
        // converted.
        const pictures::Bitmap before = source;
        m_files.FitBitmapIntoImage(source, *c.target);
        EXPECT_TRUE(source == before);
        const pictures::Bitmap& fitted = c.target->bitmap();
        // ASSERT, so a target of the wrong size stops the case before the pixel loop reads outside
        // it.
        ASSERT_EQ(fitted.size(), c.target->size());
        EXPECT_EQ(fitted.image().format(), QImage::Format_RGB888);
        for (int y = 0; y < fitted.height(); ++y)
            for (int x = 0; x < fitted.width(); ++x)
                ASSERT_EQ(fitted.pixel(x, y), c.inside.contains(x, y) ? qRgb(20, 40, 200) : kMoneyGreen)
                    << x << "," << y;
    }
    // The fill shape's brush is expected to carry the same background colour the fitted images
    // use.
    EXPECT_EQ(m_files.ShapeFill()->brushColor(), QColor(kMoneyGreen));
}

TEST_F(PictureFilesTest, ExtensionsAndTheirClause)
{
    // Order matters: EXPECT_EQ compares the lists element by element.
    const QStringList expected{"BMP", "JPG",  "JPEG", "GIF", "PNG", "PSD", "PCD", "PDD", "TIF", "TIFF", "FAX", "BW",
                               "RGB", "RGBA", "SGI",  "PIC", "TGA", "VST", "ICB", "VDA", "WIN", "PCX",  "PCC", "PPM",
                               "PGM", "PBM",  "CUT",  "PAL", "RLA", "RPF", "RLE", "DIB", "PSP", "ICO"};
    EXPECT_EQ(PictureFiles::pictureExtensions(), expected);
    // The clause begins with " and ", so it can only be appended to an existing where condition.
    // It refers to the table by the alias t. Each extension is matched case-insensitively as a
    // filename suffix, and the terms are joined by or.
    EXPECT_EQ(
        PictureFiles::pictureExtensionClause(),
        QStringLiteral(
            " and ( upper ( t.filename ) like '%.BMP' or upper ( t.filename ) like '%.JPG' or upper ( t.filename ) "
            "like '%.JPEG' or upper ( t.filename ) like '%.GIF' or upper ( t.filename ) like '%.PNG' or upper ( "
            "t.filename ) like '%.PSD' or upper ( t.filename ) like '%.PCD' or upper ( t.filename ) like '%.PDD' or "
            "upper ( t.filename ) like '%.TIF' or upper ( t.filename ) like '%.TIFF' or upper ( t.filename ) like "
            "'%.FAX' or upper ( t.filename ) like '%.BW' or upper ( t.filename ) like '%.RGB' or upper ( t.filename "
            ") like '%.RGBA' or upper ( t.filename ) like '%.SGI' or upper ( t.filename ) like '%.PIC' or upper ( "
            "t.filename ) like '%.TGA' or upper ( t.filename ) like '%.VST' or upper ( t.filename ) like '%.ICB' or "
            "upper ( t.filename ) like '%.VDA' or upper ( t.filename ) like '%.WIN' or upper ( t.filename ) like "
            "'%.PCX' or upper ( t.filename ) like '%.PCC' or upper ( t.filename ) like '%.PPM' or upper ( t.filename "
            ") like '%.PGM' or upper ( t.filename ) like '%.PBM' or upper ( t.filename ) like '%.CUT' or upper ( "
            "t.filename ) like '%.PAL' or upper ( t.filename ) like '%.RLA' or upper ( t.filename ) like '%.RPF' or "
            "upper ( t.filename ) like '%.RLE' or upper ( t.filename ) like '%.DIB' or upper ( t.filename ) like "
            "'%.PSP' or upper ( t.filename ) like '%.ICO' )"));

    // The extension is the text after the last dot, upper-cased. A name with no dot gives an empty
    // string.
    EXPECT_EQ(PictureFiles::pictureFileExtension("/data/a.b.jpg"), "JPG");
    EXPECT_EQ(PictureFiles::pictureFileExtension("/data/Holiday.Gif"), "GIF");
    EXPECT_EQ(PictureFiles::pictureFileExtension("/data/noextension"), "");

    // What the clause admits, as Firebird evaluates it.
    const QString database = path("clause.fdb");
    // The scan table name and the alias t in the select below match what the clause expects, so
    // Firebird itself decides which names pass.
    QString script = QStringLiteral("create database '%1' user 'SYSDBA' password 'masterkey';\n"
                                    "create table treefiles (filename varchar(200));\n")
                         .arg(database);
    // Several names must be refused: "photo.jpg.bak" ends in .BAK, "x.jpe" is not listed, and
    // "jpg" and "bw" have no dot before the letters. "shot.png.PNG" and "mixed.Psd" check the last
    // suffix and case-insensitive matching.
    const QStringList names{"a.b.jpg", "photo.jpg.bak", "noextension", "SCAN.TIFF", "mixed.Psd",    "palette.pal",
                            "x.jpe",   "jpg",           "tiny.bw",     "bw",        "shot.png.PNG", "icon.ico"};
    for (const QString& name : names)
        script += QStringLiteral("insert into treefiles values ('%1');\n").arg(name);
    // "where 1 = 1" gives the clause's leading "and" a condition to attach to.
    script += QStringLiteral("commit;\nset list on;\nselect filename from treefiles t where 1 = 1") +
              PictureFiles::pictureExtensionClause() + QStringLiteral(" order by filename;\n");
    fixtures::writeBytes(path("clause.sql"), script.toUtf8());
    const QByteArray output = fixtures::runProgram("isql-fb", {"-q", "-i", path("clause.sql")});
    QStringList selected;
    // With "set list on", isql prints each row as the column name followed by its value. mid(8)
    // strips the eight characters of "FILENAME" before trimming.
    for (const QByteArray& line : output.split('\n'))
        if (line.startsWith("FILENAME"))
            selected << QString::fromUtf8(line.mid(8).trimmed());
    // The expected order is the one the query's "order by" gives, which puts "SCAN.TIFF" before
    // the lower-case names.
    EXPECT_EQ(selected,
              QStringList({"SCAN.TIFF", "a.b.jpg", "icon.ico", "mixed.Psd", "palette.pal", "shot.png.PNG", "tiny.bw"}));
}

TEST_F(PictureFilesTest, LoadsEveryKindIntoTheSquare)
{
    // The 37 x 23 pattern that the hand-written fixture formats encode.
    const QImage image = fixtures::pattern(37, 23);
    const QString tiff = made({"-compress", "none"}, "preview.tif");
    // Some files carry a format prefix that differs from their extension, such as PSD written as
    // .pdd, SGI as .rgb and BMP3 as .dib. The .pal file holds PNG bytes, written under a name with
    // no extension first, so the format comes from the prefix.
    const QString files[] = {
        made({"-type", "TrueColor"}, "BMP3:picture.bmp"),
        made({"-quality", "95"}, "picture.jpg"),
        made({"-quality", "95"}, "JPEG:picture.JPEG"),
        made({}, "picture.gif"),
        made({}, "GIF:mixed.Gif"),
        made({}, "picture.png"),
        made({}, "picture.psd"),
        made({}, "PSD:picture.pdd"),
        made({}, "picture.tif"),
        made({}, "TIFF:picture.tiff"),
        made({}, "SGI:picture.rgb"),
        made({}, "picture.sgi"),
        made({}, "picture.pcx"),
        made({}, "picture.ppm"),
        made({}, "picture.pgm"),
        made({}, "picture.pbm"),
        made({}, "BMP3:picture.dib"),
        written("picture.tga", fixtures::writeTga(image, 10, 24, false, false, true)),
        written("picture.rla", fixtures::writeRla(image)),
        written("picture.cut", fixtures::writeCut(image, fixtures::pureIndex)),
        written("picture.pic", fixtures::writeAutodesk(image)),
        written("picture.psp", fixtures::writePsp24(image, 2)),
        written("picture.rle", fixtures::writeBmpRle4(image)),
        written("picture.pal", fixtures::readBytes(made({}, "PNG:palette_png"))),
    };
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        // The square's picture is reset before each load, so a picture left over from the previous
        // file cannot make the checks pass.
        m_files.ImageSquare()->setPicture({});
        ASSERT_TRUE(m_files.LoadPictureFileIntoSquare(file));
        const pictures::Bitmap& square = m_files.ImageSquare()->bitmap();
        // The square keeps its 250 x 250 size, whatever the file's size.
        ASSERT_EQ(square.size(), QSize(250, 250));
        // The picture lies unscaled at ((250-37)/2, (250-23)/2) = (106, 113), with 106.5 and 113.5
        // truncated. Columns 105 and 143 (106+37), and rows 112 and 136 (113+23), are the first
        // background pixels around it.
        EXPECT_EQ(square.pixel(0, 0), kMoneyGreen);
        EXPECT_EQ(square.pixel(105, 113), kMoneyGreen);
        EXPECT_EQ(square.pixel(143, 113), kMoneyGreen);
        EXPECT_EQ(square.pixel(106, 112), kMoneyGreen);
        EXPECT_EQ(square.pixel(106, 136), kMoneyGreen);
        // The 37 x 23 picture lies unscaled at (106, 113): its bottom-right quadrant is yellow, or a grey.
        const QRgb inner = square.pixel(106 + 30, 113 + 18);
        // Yellow and any grey both have equal red and green, so a tolerance of 12 accepts lossy
        // and grey-only formats alike.
        EXPECT_NEAR(qRed(inner), qGreen(inner), 12);
        EXPECT_NE(inner, kMoneyGreen);
    }
    // None of the GIFs loaded here has more than one frame, so the animator is left with one frame
    // and does not animate.
    EXPECT_EQ(m_files.RxGIFAnimator1()->frameCount(), 1);
    EXPECT_FALSE(m_files.RxGIFAnimator1()->animate());
}

TEST_F(PictureFilesTest, IconLandsUnscaledInTheMiddle)
{
    // A 32 x 32 icon lands at (250-32)/2 = 109, covering 109 to 140 on both axes. Pixels 108 and
    // 141 are therefore background.
    ASSERT_TRUE(m_files.LoadPictureFileIntoSquare(made({}, "icon.ico", 32, 32)));
    const pictures::Bitmap& square = m_files.ImageSquare()->bitmap();
    EXPECT_EQ(square.pixel(109, 109), qRgb(255, 255, 255)); // the pattern's top-left corner
    EXPECT_EQ(square.pixel(140, 140), qRgb(0, 0, 0));       // and its bottom-right one
    EXPECT_EQ(square.pixel(108, 109), kMoneyGreen);
    EXPECT_EQ(square.pixel(141, 140), kMoneyGreen);
}

TEST_F(PictureFilesTest, LargePhotographIsReducedAndFittedExactly)
{
    // 2000 x 1000 fits the full width: height MulDiv(250, 1000, 2000) = 125, at top (250-125)/2 =
    // 62. Rows 62 to 186 are drawn, and 61 and 187 stay background.
    const QString photo = made({"-quality", "90"}, "photo.jpg", 2000, 1000);
    ASSERT_TRUE(m_files.LoadPictureFileIntoSquare(photo));
    // Decoded at a reduced scale for a 250 x 125 fit, yet with the full size kept for the geometry.
    EXPECT_EQ(m_files.ImageManyPicFormats()->picture().size, QSize(2000, 1000));
    // The held bitmap is the reduced 250 x 125 decode, while picture().size above keeps the file's
    // own size.
    EXPECT_EQ(m_files.ImageManyPicFormats()->bitmap().size(), QSize(250, 125));
    const pictures::Bitmap& square = m_files.ImageSquare()->bitmap();
    // The fit takes the whole width, so the picture's top and bottom edges are checked at the
    // left, the middle and the right columns.
    for (int x : {0, 100, 249}) {
        EXPECT_EQ(square.pixel(x, 61), kMoneyGreen);
        EXPECT_NE(square.pixel(x, 62), kMoneyGreen);
        EXPECT_NE(square.pixel(x, 186), kMoneyGreen);
        EXPECT_EQ(square.pixel(x, 187), kMoneyGreen);
    }
    // Column 60 is in the picture's left half. Row 90 is in its top half (rows 62 to 124) and row
    // 160 in its bottom half.
    EXPECT_NEAR(qRed(square.pixel(60, 90)), 255, 8);   // red quadrant
    EXPECT_NEAR(qBlue(square.pixel(60, 160)), 255, 8); // blue quadrant
}

TEST_F(PictureFilesTest, PortraitPhotographStandsUpright)
{
    // A camera's portrait photograph: stored 1200 x 800 on its side, with the EXIF orientation "turn a quarter
    // clockwise". It is fitted as the 800 x 1200 picture it shows, to the full height, its top (the stored left
    // side, red and blue) on the right.
    const QString stored = made({"-quality", "90"}, "stored.jpg", 1200, 800);
    // The same stored picture is loaded twice: without EXIF it stays landscape, and with
    // orientation 6 it is turned.
    for (const bool exif : {false, true}) {
        SCOPED_TRACE(exif);
        // photo.jpg is rewritten on each pass. The load after the loop therefore reads the EXIF
        // version.
        const QString photo =
            written("photo.jpg", exif ? fixtures::withExifOrientation(fixtures::readBytes(stored), 6, false)
                                      : fixtures::readBytes(stored));
        ASSERT_TRUE(m_files.LoadPictureFileIntoSquare(photo));
        // With EXIF, the reported size is already the turned 800 x 1200.
        EXPECT_EQ(m_files.ImageManyPicFormats()->picture().size, exif ? QSize(800, 1200) : QSize(1200, 800));
        const pictures::Bitmap& square = m_files.ImageSquare()->bitmap();
        // An 800 x 1200 picture fitted to height 250 gets width MulDiv(250, 800, 1200) = 167 (from
        // 166.7), at left (250-167)/2 = 41. The landscape case is the same rectangle transposed.
        const QRect drawn = exif ? QRect(41, 0, 167, 250) : QRect(0, 41, 250, 167);
        // One pixel before the drawn rectangle, taken halfway along the other axis.
        const QPoint margin = exif ? QPoint(drawn.left() - 1, 125) : QPoint(125, drawn.top() - 1);
        EXPECT_EQ(square.pixel(margin.x(), margin.y()), kMoneyGreen);
        // Points two pixels inside opposite corners must be covered by the picture.
        EXPECT_NE(square.pixel(drawn.left() + 2, drawn.top() + 2), kMoneyGreen);
        EXPECT_NE(square.pixel(drawn.right() - 2, drawn.bottom() - 2), kMoneyGreen);
        // Stored red top left, blue bottom left: shown red top right, blue top left.
        const QPoint red = exif ? QPoint(drawn.right() - 40, drawn.top() + 40) : QPoint(40, drawn.top() + 40);
        const QPoint blue = exif ? QPoint(drawn.left() + 40, drawn.top() + 40) : QPoint(40, drawn.bottom() - 40);
        EXPECT_NEAR(qRed(square.pixel(red.x(), red.y())), 255, 8);
        EXPECT_NEAR(qGreen(square.pixel(red.x(), red.y())), 0, 8);
        EXPECT_NEAR(qBlue(square.pixel(blue.x(), blue.y())), 255, 8);
        EXPECT_NEAR(qRed(square.pixel(blue.x(), blue.y())), 0, 8);
    }
    // Loaded for a contact picture, it stands upright too.
    const std::unique_ptr<pictures::Bitmap> chosen = PictureFiles::LoadGraphicsFileNew(path("photo.jpg"));
    ASSERT_NE(chosen, nullptr);
    // The returned bitmap is turned too and is not fitted, so it has the full 800 x 1200 size.
    EXPECT_EQ(chosen->size(), QSize(800, 1200));
}

TEST_F(PictureFilesTest, FilesThatCannotBeReadLeaveTheSquareAsItWas)
{
    // A real picture is loaded first, so "before" is a drawn square and not an empty one.
    ASSERT_TRUE(m_files.LoadPictureFileIntoSquare(made({}, "good.png")));
    const pictures::Bitmap before = m_files.ImageSquare()->bitmap();

    const QImage image = fixtures::pattern(37, 23);
    const QString animated = path("animated.gif");
    // Two frames, the second flipped, so the GIF is genuinely animated.
    ASSERT_TRUE(fixtures::convert({"-delay", "10", made({}, "one.ppm"), made({"-flip"}, "two.ppm"), animated}));
    QByteArray damaged = fixtures::readBytes(made({}, "PNG24:damaged.png"));
    // XOR with 0x55 changes bits of the middle byte, damaging the PNG's compressed data while
    // leaving its header intact.
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x55);
    const QString tiff = made({"-compress", "none"}, "preview.tif");
    // The cases cover an animated GIF, damaged data, an unknown extension, junk under known
    // extensions, missing files, a folder, and half-files in many formats.
    const QString failing[] = {
        animated,
        written("damaged.png", damaged),
        written("junk.xyz", QByteArray("no picture")),
        written("junk.pal", QByteArray("no picture either")),
        written("junk.gif", QByteArray("GIF89a, but nothing more")),
        path("missing.jpg"),
        path("missing.gif"),
        m_dir.path() + "/", // a folder
        truncated(made({"-type", "TrueColor"}, "BMP3:cut.bmp")),
        truncated(made({}, "cut.ico", 32, 32)),
        truncated(written("cut.tga", fixtures::writeTga(image, 2, 24, false, false, false))),
        truncated(made({"-type", "TrueColor"}, "cut.pcx")),
        truncated(written("cut.rla", fixtures::writeRla(image))),
        truncated(made({}, "cut.sgi")),
        truncated(made({}, "cut.psd")),
        truncated(made({}, "cut.ppm")),
        truncated(written("cut.cel", fixtures::writeAutodesk(image))),
        truncated(made({}, "cut.pcd")),
        truncated(written("cut.psp", fixtures::writePsp24(image, 1))),
        truncated(written("cut.cut", fixtures::writeCut(image, fixtures::pureIndex))),
        truncated(written("cut.eps", fixtures::writeEps(fixtures::readBytes(tiff)))),
    };
    for (const QString& file : failing) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_FALSE(m_files.LoadPictureFileIntoSquare(file));
        // Each failed load must leave the square pixel-for-pixel as the good PNG left it.
        EXPECT_TRUE(m_files.ImageSquare()->bitmap() == before);
    }
    // The animated GIF was read (two frames); a GIF that fails afterwards leaves that count, and still fails.
    EXPECT_FALSE(m_files.LoadPictureFileIntoSquare(animated));
    // Loading the animated GIF returns false, yet its two frames stay counted in the animator.
    EXPECT_EQ(m_files.RxGIFAnimator1()->frameCount(), 2);
    EXPECT_FALSE(m_files.LoadPictureFileIntoSquare(path("junk.gif")));
    // A GIF that cannot be read does not reset the count left by the previous one.
    EXPECT_EQ(m_files.RxGIFAnimator1()->frameCount(), 2);
}

TEST_F(PictureFilesTest, LoadGraphicsFileNewUsesTheExtension)
{
    // A missing file gives null rather than an exception.
    EXPECT_EQ(PictureFiles::LoadGraphicsFileNew(path("missing.bmp")), nullptr);
    const std::unique_ptr<pictures::Bitmap> bitmap =
        PictureFiles::LoadGraphicsFileNew(made({"-type", "TrueColor"}, "BMP3:chosen.bmp"));
    ASSERT_NE(bitmap, nullptr);
    // The BMP is decoded exactly, with no pixel differing from the pattern.
    EXPECT_EQ(fixtures::maxDifference(bitmap->image(), fixtures::pattern(37, 23)), 0);
    const std::unique_ptr<pictures::Bitmap> icon = PictureFiles::LoadGraphicsFileNew(made({}, "chosen.ico", 48, 48));
    ASSERT_NE(icon, nullptr);
    // The icon keeps its own 48 x 48 size, since this loader does not fit.
    EXPECT_EQ(icon->size(), QSize(48, 48));

    // The general loader goes by the extension alone: a PNG named .xyz is refused.
    const QString renamed = written("chosen.xyz", fixtures::readBytes(made({}, "chosen.png")));
    // The loader must throw a PictureError whose text names the extension, dot included.
    // ADD_FAILURE runs only if nothing was thrown.
    try {
        PictureFiles::LoadGraphicsFileNew(renamed);
        ADD_FAILURE() << "no error";
    } catch (const pictures::PictureError& e) {
        EXPECT_STREQ(e.what(), "Unknown picture file extension (.xyz)");
    }
    // A GIF gives its first frame, also when it has more.
    const std::unique_ptr<pictures::Bitmap> gif = PictureFiles::LoadGraphicsFileNew(made({}, "chosen.gif"));
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(fixtures::maxDifference(gif->image(), fixtures::pattern(37, 23)), 0);
    const QString animated = path("animated.gif");
    // The second frame is negated, so an exact match with the pattern proves the first frame was
    // returned.
    ASSERT_TRUE(fixtures::convert({"-delay", "10", made({}, "first.ppm"), made({"-negate"}, "second.ppm"), animated}));
    const std::unique_ptr<pictures::Bitmap> first = PictureFiles::LoadGraphicsFileNew(animated);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(fixtures::maxDifference(first->image(), fixtures::pattern(37, 23)), 0);
    // Unlike a missing file, an existing .jpg too short to decode throws a PictureError.
    EXPECT_THROW(PictureFiles::LoadGraphicsFileNew(written("broken.jpg", QByteArray("\xFF\xD8\xFF", 3))),
                 pictures::PictureError);
}

TEST_F(PictureFilesTest, HoldersCarryTheirDesignNamesAndSizes)
{
    // The holders are found by object name among m_files' children, each with a fixed size. The
    // animator does not size itself to its content.
    EXPECT_EQ(m_files.findChild<PictureImage*>("ImageSquare")->size(), QSize(250, 250));
    EXPECT_EQ(m_files.findChild<PictureImage*>("ImageManyPicFormats")->size(), QSize(250, 250));
    EXPECT_EQ(m_files.findChild<GifAnimator*>("RxGIFAnimator1")->size(), QSize(105, 105));
    EXPECT_FALSE(m_files.RxGIFAnimator1()->autoSize());
    EXPECT_EQ(m_files.findChild<FillShape*>("ShapeFill")->size(), QSize(41, 33));
}

} // namespace
