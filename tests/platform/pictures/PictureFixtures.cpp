/*
 * Test helpers that make and check pictures without the readers under test. They provide a fixed
 * eight-colour pattern, a PPM writer and parser, runners for ImageMagick and other programs,
 * whole-file reads and writes, a per-channel comparison and byte-order field writers.
 * decodeWithImageMagick has convert write a PPM into a temporary folder and reads it back with
 * parsePpm, so reference pictures never pass through the code being tested.
 */
#include "PictureFixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>

namespace fixtures {

// The split is at width / 2 and height / 2, so for 37 x 23 the right half starts at column 18 and
// the bottom half at row 11. The corners are set last, over the quadrant colours.
QImage pattern(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2;
            const bool bottom = y >= height / 2;
            QRgb c =
                !bottom ? (right ? qRgb(0, 255, 0) : qRgb(255, 0, 0)) : (right ? qRgb(255, 255, 0) : qRgb(0, 0, 255));
            image.setPixel(x, y, c);
        }
    }
    image.setPixel(0, 0, qRgb(255, 255, 255));
    image.setPixel(width - 1, 0, qRgb(0, 255, 255));
    image.setPixel(0, height - 1, qRgb(255, 0, 255));
    image.setPixel(width - 1, height - 1, qRgb(0, 0, 0));
    return image;
}

void writePpm(const QString& path, const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray bytes = QStringLiteral("P6\n%1 %2\n255\n").arg(rgb.width()).arg(rgb.height()).toLatin1();
    for (int y = 0; y < rgb.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
    writeBytes(path, bytes);
}

QImage parsePpm(const QByteArray& bytes)
{
    int pos = 0;
    // Skips whitespace and '#' comments up to the end of their line, then returns the next run of
    // non-space bytes. At the end of the data it returns an empty array.
    auto token = [&]() -> QByteArray {
        while (pos < bytes.size()) {
            if (bytes[pos] == '#') {
                while (pos < bytes.size() && bytes[pos] != '\n')
                    ++pos;
            } else if (QChar(bytes[pos]).isSpace()) {
                ++pos;
            } else {
                break;
            }
        }
        const int start = pos;
        while (pos < bytes.size() && !QChar(bytes[pos]).isSpace())
            ++pos;
        return bytes.mid(start, pos - start);
    };
    if (token() != "P6")
        return QImage();
    const int w = token().toInt();
    const int h = token().toInt();
    const int max = token().toInt();
    // Skips the single whitespace byte between the maximum and the raster; a second whitespace
    // byte would be read as pixel data.
    ++pos;
    // The byte count is computed in qsizetype so that w * h * 3 cannot overflow int for large
    // headers. Bytes after the raster are ignored.
    if (w <= 0 || h <= 0 || max != 255 || bytes.size() - pos < qsizetype(w) * h * 3)
        return QImage();
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        memcpy(image.scanLine(y), bytes.constData() + pos + qsizetype(y) * w * 3, size_t(w) * 3);
    return image;
}

bool convert(const QStringList& arguments)
{
    QProcess p;
    p.start(QStringLiteral("convert"), arguments);
    // Waits up to 120 seconds. Success also needs the output file, taken as the last argument
    // after any 'KIND:' prefix, so 'PNG24:rgb.png' is checked as 'rgb.png'.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    return QFileInfo::exists(arguments.last().section(QLatin1Char(':'), -1));
}

QImage decodeWithImageMagick(const QString& path, const QStringList& options)
{
    // The folder and the PPM in it are removed when the function returns, after parsePpm has
    // copied the pixels.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("decoded.ppm"));
    // The first image of a file of several (a Photoshop document's merged image); for a Photo CD pack an index
    // would choose a smaller resolution.
    const QString first =
        path.endsWith(QLatin1String(".pcd"), Qt::CaseInsensitive) ? path : path + QStringLiteral("[0]");
    if (!convert(QStringList{first} + options +
                 QStringList{QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("PPM:") + out}))
        return QImage();
    return parsePpm(readBytes(out));
}

QByteArray runProgram(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QByteArray();
    return p.readAllStandardOutput();
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // Aborts the whole test program when the file cannot be written in full, so no test goes on
    // with a missing or partial fixture.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
}

int maxDifference(const QImage& a, const QImage& b)
{
    // With equal sizes both images are null or neither, so checking a alone is enough. Alpha is
    // ignored: (200, 40, 40) against (198, 43, 40) gives 3.
    if (a.size() != b.size() || a.isNull())
        return -1;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = std::max(
                {worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return worst;
}

QImage toImage(const pictures::Bitmap& bitmap)
{
    return bitmap.image();
}

void putU16le(QByteArray& b, int v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

// Low half first: 0x12345678 is written as 78 56 34 12.
void putU32le(QByteArray& b, quint32 v)
{
    putU16le(b, int(v & 0xFFFF));
    putU16le(b, int(v >> 16));
}

void putU16be(QByteArray& b, int v)
{
    b.append(char((v >> 8) & 0xFF));
    b.append(char(v & 0xFF));
}

// High half first: 0x12345678 is written as 12 34 56 78.
void putU32be(QByteArray& b, quint32 v)
{
    putU16be(b, int(v >> 16));
    putU16be(b, int(v & 0xFFFF));
}

} // namespace fixtures
