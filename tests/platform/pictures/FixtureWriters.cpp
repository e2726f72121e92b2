/*
 * Builds picture files byte by byte from a picture whose channels are all 0 or 255. Each writer
 * appends little- or big-endian fields through the put helpers of PictureFixtures. Where a format
 * stores colour indices, pixels map to the eight pure colours through pureIndex and pureColour.
 * Rows are compressed through encodeRuns, which passes every run or literal to two callbacks so
 * that each format picks its own packet bytes. The Paint Shop Pro writers share pspBlock, pspFile
 * and pspChannel, which nest channel blocks inside an attribute block inside a bank block.
 */
#include "FixtureWriters.h"

#include "PictureFixtures.h"

#include <QByteArray>

namespace fixtures {

// Each channel is thresholded at 127, so any colour maps to one of the eight indices: yellow (255,
// 255, 0) gives 1 | 2 = 3, and a grey of 128 counts as white, 7.
int pureIndex(QRgb c)
{
    return (qRed(c) > 127 ? 1 : 0) | (qGreen(c) > 127 ? 2 : 0) | (qBlue(c) > 127 ? 4 : 0);
}

// The inverse of pureIndex for 0 to 7. Only the low three bits count, so index 13 gives the same
// magenta (255, 0, 255) as index 5.
QRgb pureColour(int index)
{
    return qRgb(index & 1 ? 255 : 0, index & 2 ? 255 : 0, index & 4 ? 255 : 0);
}

namespace {

// Runs of equal values and literals, as a list of (is run, values).
template <typename EmitRun, typename EmitLiteral>
void encodeRuns(const QByteArray& values, int maxRun, int maxLiteral, EmitRun run, EmitLiteral literal)
{
    // Greedy scan from i. A stretch of at least two equal values becomes a run of at most maxRun.
    // Otherwise a literal grows until it holds maxLiteral values or the next two values are equal,
    // so that pair can start the next run. For the values A A B C C this emits run(2, A),
    // literal(B), run(2, C). Runs have 2 values or more, literals 1 or more.
    int i = 0;
    const int n = int(values.size());
    while (i < n) {
        int j = i + 1;
        while (j < n && values[j] == values[i] && j - i < maxRun)
            ++j;
        if (j - i >= 2) {
            run(j - i, char(values[i]));
            i = j;
            continue;
        }
        // The test looks one value past k, so a literal stops just before a pair such as C C
        // instead of taking its first C. A lone value at the end still joins the literal.
        int k = i + 1;
        while (k < n && k - i < maxLiteral && !(k + 1 < n && values[k] == values[k + 1]))
            ++k;
        literal(values.mid(i, k - i));
        i = k;
    }
}

// One byte per pixel of row y: red for channel 0, green for 1 and blue for any other value. This
// is the planar layout the RLA and Paint Shop Pro writers store.
QByteArray channelRow(const QImage& image, int y, int channel)
{
    QByteArray row;
    for (int x = 0; x < image.width(); ++x) {
        const QRgb c = image.pixel(x, y);
        row.append(char(channel == 0 ? qRed(c) : channel == 1 ? qGreen(c) : qBlue(c)));
    }
    return row;
}

// The block header is ten bytes, all little-endian: the four-byte marker, the 16-bit id and the
// 32-bit body length. The body follows it.
QByteArray pspBlock(int id, const QByteArray& body)
{
    QByteArray b("~BK\0", 4);
    putU16le(b, id);
    putU32le(b, quint32(body.size()));
    return b + body;
}

// The 27-byte signature is padded with five zero bytes to 32, followed by the 16-bit fields 5 and
// 0. Then come a block of id 0 and a block of id 16, whose body holds two 32-bit fields and one
// block of id 17. compositeParts goes at the end of that inner block, so its channel blocks are
// counted in the inner block's length.
QByteArray pspFile(int width, int height, int depth, const QByteArray& compositeParts, int compression)
{
    QByteArray file("Paint Shop Pro Image File\n\x1a", 27);
    file.append(QByteArray(5, '\0'));
    putU16le(file, 5);
    putU16le(file, 0);

    QByteArray general; // general image attributes; not needed by the reader, there for a realistic file
    putU32le(general, 46);
    putU32le(general, quint32(width));
    putU32le(general, quint32(height));
    general.append(QByteArray(8, '\0'));
    general.append(char(0));
    putU16le(general, compression);
    putU16le(general, depth);
    putU16le(general, 1);
    putU32le(general, depth == 24 ? 1u << 24 : 256);
    general.append(char(0));
    putU32le(general, 0);
    putU32le(general, 0);
    putU16le(general, 1);
    file += pspBlock(0, general);

    QByteArray attributes;
    putU32le(attributes, 24);
    putU32le(attributes, quint32(width));
    putU32le(attributes, quint32(height));
    putU16le(attributes, depth);
    putU16le(attributes, compression);
    putU16le(attributes, 1);
    putU32le(attributes, depth == 24 ? 1u << 24 : 256);
    putU16le(attributes, 0); // the full composite
    attributes += compositeParts;

    QByteArray bank;
    putU32le(bank, 8);
    putU32le(bank, 1);
    bank += pspBlock(17, attributes);
    file += pspBlock(16, bank);
    return file;
}

// Wraps one plane of bytes as a channel block of id 5. Compression 1 packs runs of 2 to 127 as 128
// + n then the value, giving header bytes 130 to 255. It packs literals of 1 to 128 as their
// length then the bytes, so a header byte above 128 always marks a run. Any compression other than
// 0 and 1 gives a zlib stream.
QByteArray pspChannel(const QByteArray& plain, int compression, int channelType)
{
    QByteArray packed;
    if (compression == 0) {
        packed = plain;
    } else if (compression == 1) {
        encodeRuns(
            plain, 127, 128,
            [&](int n, char v) {
                packed.append(char(128 + n));
                packed.append(v);
            },
            [&](const QByteArray& lit) {
                packed.append(char(lit.size()));
                packed.append(lit);
            });
    } else {
        packed = qCompress(plain).mid(4); // a zlib stream after Qt's four-byte length
    }
    QByteArray body;
    // Sixteen is the byte count of the five header fields written here. The packed size and the
    // unpacked size follow; a 37 x 23 plane has 851 unpacked bytes whatever the compression.
    putU32le(body, 16);
    putU32le(body, quint32(packed.size()));
    putU32le(body, quint32(plain.size()));
    putU16le(body, 0);
    putU16le(body, channelType);
    return pspBlock(5, body + packed);
}

} // namespace

// Writes the 18-byte header, the optional identifier, an 8-entry colour map for types 1 and 9, the
// pixels and the footer. Rows go bottom up unless topDown, and columns go right to left when
// rightToLeft. The descriptor bits 0x20 and 0x10 are set to match, so every combination describes
// the same picture. Mapped pixels store pureIndex + 2 because the map starts at index 2, so red is
// stored as 3.
QByteArray writeTga(const QImage& image, int imageType, int depth, bool topDown, bool rightToLeft, bool withId)
{
    const bool mapped = imageType == 1 || imageType == 9;
    const bool grey = imageType == 3 || imageType == 11;
    // Bytes per stored pixel: 1 for mapped and grey, 2, 3 or 4 for true colour. The run-length
    // packets below step by this size.
    const int bytes = depth / 8;
    QByteArray b;
    b.append(char(withId ? 3 : 0));
    b.append(char(mapped ? 1 : 0));
    b.append(char(imageType));
    putU16le(b, mapped ? 2 : 0); // the map starts at index 2
    putU16le(b, mapped ? 8 : 0);
    b.append(char(mapped ? 24 : 0));
    putU16le(b, 0);
    putU16le(b, 0);
    putU16le(b, image.width());
    putU16le(b, image.height());
    b.append(char(depth));
    // The low bits give 8 alpha bits only for 32-bit pixels, whose fourth byte is written as 255
    // below.
    b.append(char((topDown ? 0x20 : 0) | (rightToLeft ? 0x10 : 0) | (depth == 32 ? 8 : 0)));
    if (withId)
        b.append("id!");
    if (mapped) {
        for (int i = 0; i < 8; ++i) {
            const QRgb c = pureColour(i);
            b.append(char(qBlue(c)));
            b.append(char(qGreen(c)));
            b.append(char(qRed(c)));
        }
    }
    QByteArray pixels;
    for (int row = 0; row < image.height(); ++row) {
        const int y = topDown ? row : image.height() - 1 - row;
        for (int col = 0; col < image.width(); ++col) {
            const QRgb c = image.pixel(rightToLeft ? image.width() - 1 - col : col, y);
            if (mapped) {
                pixels.append(char(pureIndex(c) + 2));
            } else if (grey) {
                pixels.append(char(qGray(c)));
            } else if (depth == 16) {
                // Five bits per channel, with red highest and the top bit 0: full red gives 31 <<
                // 10 = 0x7C00, and white gives 0x7FFF.
                putU16le(pixels, ((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3));
            } else {
                pixels.append(char(qBlue(c)));
                pixels.append(char(qGreen(c)));
                pixels.append(char(qRed(c)));
                if (depth == 32)
                    pixels.append(char(255));
            }
        }
    }
    if (imageType < 9) {
        b += pixels;
    } else {
        // Packets of whole pixels: runs of equal pixels, raw packets of the rest; they may cross rows.
        const int count = int(pixels.size()) / bytes;
        // The low seven bits of a packet header hold the pixel count minus one. Five equal pixels
        // become 0x84 and one pixel. A pixel unlike the next becomes a raw packet of just that
        // pixel under header 0. Runs stop at 128 pixels, the most that seven bits can count.
        int i = 0;
        while (i < count) {
            int n = 1;
            while (i + n < count && n < 128 && pixels.mid((i + n) * bytes, bytes) == pixels.mid(i * bytes, bytes))
                ++n;
            if (n >= 2) {
                b.append(char(0x80 | (n - 1)));
                b += pixels.mid(i * bytes, bytes);
            } else {
                b.append(char(0));
                b += pixels.mid(i * bytes, bytes);
            }
            i += n;
        }
    }
    // The eight zero bytes fill the two 32-bit offsets before the signature. The signature's
    // terminating zero is appended on its own because appending a C string stops before it.
    b.append(QByteArray(8, '\0'));
    b.append("TRUEVISION-XFILE.");
    b.append(char(0));
    return b;
}

// Writes a 740-byte big-endian header, a table of one 32-bit offset per row, then the rows from
// the bottom up. Each row holds three channel records (red, green, blue), each a 16-bit packed
// length and the packed bytes. A run of n equal bytes (2 to 128) is stored as n - 1 then the
// value, and a literal of length L as -L then the bytes. The sign of the header byte tells the two
// apart; a three-byte literal starts with 0xFD.
QByteArray writeRla(const QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    QByteArray header(740, '\0');
    auto set16 = [&](int at, int v) {
        header[at] = char((v >> 8) & 0xFF);
        header[at + 1] = char(v & 0xFF);
    };
    // The rectangles at offsets 0 and 8 both span the whole picture: columns 0 to w - 1 and rows 0
    // to h - 1.
    for (int base : {0, 8}) {
        set16(base + 0, 0);
        set16(base + 2, w - 1);
        set16(base + 4, 0);
        set16(base + 6, h - 1);
    }
    set16(16, 1);      // frame
    set16(18, 0);      // byte channels
    set16(20, 3);      // colour channels
    set16(26, 0xFFFE); // revision
    set16(658, 8);     // bits per channel

    QByteArray lines;
    QByteArray offsets;
    // Row data begins after the header and the offset table. For 23 rows that is 740 + 92 = 832,
    // so the first offset is 832, and each later offset adds the bytes of the rows before it.
    const int dataStart = 740 + 4 * h;
    for (int row = 0; row < h; ++row) {
        putU32be(offsets, quint32(dataStart + lines.size()));
        const int y = h - 1 - row;
        for (int c = 0; c < 3; ++c) {
            QByteArray packed;
            encodeRuns(
                channelRow(image, y, c), 128, 128,
                [&](int n, char v) {
                    packed.append(char(n - 1));
                    packed.append(v);
                },
                [&](const QByteArray& lit) {
                    packed.append(char(-int(lit.size())));
                    packed.append(lit);
                });
            putU16be(lines, int(packed.size()));
            lines += packed;
        }
    }
    return header + offsets + lines;
}

// Writes a six-byte header (width, height, a zero field), then each row from the top as a 16-bit
// length followed by packets of indexOf's indices. A run of 2 to 127 is 0x80 | n then the value; a
// literal of 1 to 127 is its length then the values. Each row ends with a zero byte, counted in
// its length, which no packet header can be.
QByteArray writeCut(const QImage& image, int (*indexOf)(QRgb))
{
    QByteArray b;
    putU16le(b, image.width());
    putU16le(b, image.height());
    putU16le(b, 0);
    for (int y = 0; y < image.height(); ++y) {
        QByteArray indices;
        for (int x = 0; x < image.width(); ++x)
            indices.append(char(indexOf(image.pixel(x, y))));
        QByteArray row;
        encodeRuns(
            indices, 127, 127,
            [&](int n, char v) {
                row.append(char(0x80 | n));
                row.append(v);
            },
            [&](const QByteArray& lit) {
                row.append(char(lit.size()));
                row.append(lit);
            });
        row.append(char(0));
        putU16le(b, int(row.size()));
        b += row;
    }
    return b;
}

// Writes a 32-byte header, a 256-entry palette and one index byte per pixel from the top row. The
// header holds the field 0x9119, width, height, two zero fields, the depth 8, a zero byte, the
// pixel byte count and 16 zero bytes. Palette levels run 0 to 63, not 255. Entry i repeats the
// pure colour of i & 7, so entries 8 and 16 are black again, while pixels use only indices 0 to 7.
QByteArray writeAutodesk(const QImage& image)
{
    QByteArray b;
    putU16le(b, 0x9119);
    putU16le(b, image.width());
    putU16le(b, image.height());
    putU16le(b, 0);
    putU16le(b, 0);
    b.append(char(8));
    b.append(char(0));
    putU32le(b, quint32(image.width() * image.height()));
    b.append(QByteArray(16, '\0'));
    for (int i = 0; i < 256; ++i) {
        const QRgb c = pureColour(i & 7);
        b.append(char(qRed(c) ? 63 : 0));
        b.append(char(qGreen(c) ? 63 : 0));
        b.append(char(qBlue(c) ? 63 : 0));
    }
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            b.append(char(pureIndex(image.pixel(x, y))));
    return b;
}

// Stores three planes, each holding every row of one channel from the top, in channel blocks of
// types 1, 2 and 3 for red, green and blue. The file carries the same compression value as its
// channels.
QByteArray writePsp24(const QImage& image, int compression)
{
    QByteArray channels;
    for (int c = 0; c < 3; ++c) {
        QByteArray plain;
        for (int y = 0; y < image.height(); ++y)
            plain += channelRow(image, y, c);
        channels += pspChannel(plain, compression, c + 1);
    }
    return pspFile(image.width(), image.height(), 24, channels, compression);
}

// Puts a colour table block (id 2) before a single index channel of type 0, always run-length
// packed. The table is two 32-bit fields of 8, then eight entries in blue, green, red, zero order,
// so index 3 is yellow just as pureIndex gives it.
QByteArray writePsp8(const QImage& image)
{
    QByteArray colours;
    putU32le(colours, 8);
    putU32le(colours, 8);
    for (int i = 0; i < 8; ++i) {
        const QRgb c = pureColour(i);
        colours.append(char(qBlue(c)));
        colours.append(char(qGreen(c)));
        colours.append(char(qRed(c)));
        colours.append(char(0));
    }
    QByteArray plain;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            plain.append(char(pureIndex(image.pixel(x, y))));
    return pspFile(image.width(), image.height(), 8, pspBlock(2, colours) + pspChannel(plain, 1, 0), 1);
}

// Writes each row from the bottom as one absolute packet of its first three pixels: escape 0,
// count 3, then two bytes of nibbles whose last nibble is zero. Encoded runs of up to 255 equal
// pixels follow, and the end-of-line escape 0 0 closes the row. The bitmap ends with 0 1. The
// picture must be at least three pixels wide.
QByteArray writeBmpRle4(const QImage& image)
{
    QByteArray pixels;
    for (int y = image.height() - 1; y >= 0; --y) {
        QByteArray indices;
        for (int x = 0; x < image.width(); ++x)
            indices.append(char(pureIndex(image.pixel(x, y))));
        int x = 0;
        // One absolute run of three pixels first, then encoded runs.
        pixels.append(char(0));
        pixels.append(char(3));
        pixels.append(char((indices[0] << 4) | indices[1]));
        pixels.append(char(indices[2] << 4));
        x = 3;
        while (x < indices.size()) {
            int n = 1;
            while (x + n < indices.size() && indices[x + n] == indices[x] && n < 255)
                ++n;
            pixels.append(char(n));
            // Both nibbles hold the index, so a run of 5 reds (index 1) is the two bytes 05 11.
            pixels.append(char((indices[x] << 4) | indices[x]));
            x += n;
        }
        pixels.append(char(0));
        pixels.append(char(0));
    }
    pixels.append(char(0));
    pixels.append(char(1));

    QByteArray b("BM");
    // Pixels start after the 14-byte file header, the 40-byte info header and 16 four-byte palette
    // entries, at 118.
    const int offset = 14 + 40 + 16 * 4;
    putU32le(b, quint32(offset + pixels.size()));
    putU32le(b, 0);
    putU32le(b, offset);
    putU32le(b, 40);
    putU32le(b, quint32(image.width()));
    putU32le(b, quint32(image.height()));
    putU16le(b, 1);
    putU16le(b, 4);
    putU32le(b, 2); // RLE4
    putU32le(b, quint32(pixels.size()));
    putU32le(b, 2835);
    putU32le(b, 2835);
    putU32le(b, 16);
    putU32le(b, 0);
    // A 4-bit picture gets sixteen palette entries; the upper eight repeat the pure colours and
    // are never indexed.
    for (int i = 0; i < 16; ++i) {
        const QRgb c = pureColour(i & 7);
        b.append(char(qBlue(c)));
        b.append(char(qGreen(c)));
        b.append(char(qRed(c)));
        b.append(char(0));
    }
    return b + pixels;
}

// Writes a 30-byte header (a 4-byte marker, six 32-bit fields and one 16-bit field), then the
// PostScript and the TIFF back to back. The PostScript starts at 30 and the TIFF at 30 plus the
// PostScript's length. The two zero fields leave out a third section.
QByteArray writeEps(const QByteArray& tiff)
{
    // The bounding box matches the 37 x 23 pattern that the tests pass in as the TIFF.
    const QByteArray postscript("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 37 23\nshowpage\n%%EOF\n");
    QByteArray b("\xC5\xD0\xD3\xC6", 4);
    putU32le(b, 30);
    putU32le(b, quint32(postscript.size()));
    putU32le(b, 0);
    putU32le(b, 0);
    putU32le(b, quint32(30 + postscript.size()));
    putU32le(b, quint32(tiff.size()));
    putU16le(b, 0xFFFF);
    return b + postscript + tiff;
}

// Builds a 26-byte TIFF structure in the chosen byte order: a header with 42 and a first directory
// at 8, one directory entry, and a next-directory offset of 0. It wraps this in an APP1 segment
// spliced in right after the stream's first two bytes, the start marker. The segment length 6 + 26
// + 2 = 34 counts the identifier, the TIFF bytes and the length field itself, but not the marker.
QByteArray withExifOrientation(const QByteArray& jpeg, int orientation, bool bigEndian)
{
    QByteArray tiff(bigEndian ? "MM" : "II");
    auto u16 = [&](int v) { bigEndian ? putU16be(tiff, v) : putU16le(tiff, v); };
    auto u32 = [&](quint32 v) { bigEndian ? putU32be(tiff, v) : putU32le(tiff, v); };
    u16(42);
    u32(8);      // the first directory follows the header
    u16(1);      // one entry:
    u16(0x0112); // orientation,
    u16(3);      // a short,
    u32(1);      // one of them,
    // The short fills the first two bytes of the four-byte value field in either byte order; the
    // zero pads the rest.
    u16(orientation);
    u16(0);
    u32(0); // no further directory
    QByteArray app1("\xFF\xE1", 2);
    putU16be(app1, int(6 + tiff.size() + 2));
    app1 += QByteArray("Exif\0\0", 6) + tiff;
    return jpeg.left(2) + app1 + jpeg.mid(2);
}

} // namespace fixtures
