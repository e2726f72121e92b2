/*
 * Reads and writes ZIP archives in memory. readZip finds the end record, walks the central
 * directory and follows each entry's offset to its local header to take stored or raw-deflated
 * data, checking size and CRC-32. writeZip appends each local header and its data to the output
 * while building the directory in a second buffer, then adds the directory and an end record
 * pointing at it.
 */
#include "platform/richtext/format/ZipArchive.h"

#include <zlib.h>

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace richtext {

namespace {

// Record signatures, compared as little-endian 32-bit values read through Bytes.
constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50;
constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
// Fixed lengths of those records before their variable name, extra and comment fields.
constexpr int kLocalHeaderSize = 30;
constexpr int kCentralHeaderSize = 46;
constexpr int kEndOfDirectorySize = 22;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kUtf8Names = 0x0800;
constexpr std::uint16_t kVersion = 20;
// DOS date layout: day in bits 0-4, month in bits 5-8, years since 1980 above them, so here day 1,
// month 1, year 0.
constexpr std::uint16_t kDosDate = (1 << 5) | 1; // 1 January 1980: no file of the archive has a date of its own

[[noreturn]] void fail(const char* what)
{
    throw std::runtime_error(std::string("Not a readable ZIP archive: ") + what + '.');
}

/// Little-endian numbers at a position of the archive, every read checked against its end.
class Bytes
{
public:
    // Holds a reference, so the QByteArray must outlive this object.
    explicit Bytes(const QByteArray& bytes) : m_bytes(bytes) {}

    // Least significant byte first: bytes 0x34 0x12 give 0x1234. Each byte read is checked against
    // the end, so a field running past it fails.
    std::uint32_t u16(qsizetype at) const { return byte(at) | byte(at + 1) << 8; }
    std::uint32_t u32(qsizetype at) const { return u16(at) | u16(at + 2) << 16; }
    QByteArray slice(qsizetype at, qsizetype size) const
    {
        // Compares size with size() - at rather than adding the two, so a huge size taken from the
        // archive cannot overflow the sum.
        if (at < 0 || size < 0 || at > m_bytes.size() || size > m_bytes.size() - at)
            fail("a part lies beyond its end");
        return m_bytes.mid(at, size);
    }

private:
    std::uint32_t byte(qsizetype at) const
    {
        if (at < 0 || at >= m_bytes.size())
            fail("a part lies beyond its end");
        return static_cast<unsigned char>(m_bytes[at]);
    }

    const QByteArray& m_bytes;
};

void put16(QByteArray& out, std::uint32_t value)
{
    out.append(char(value & 0xFF)).append(char(value >> 8 & 0xFF));
}

void put32(QByteArray& out, std::uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

std::uint32_t checksum(const QByteArray& data)
{
    // crc32 takes a uInt length, which may be narrower than qsizetype, so long data is fed in
    // chunks, continuing the running value.
    uLong crc = crc32(0, nullptr, 0);
    for (qsizetype at = 0; at < data.size();) {
        const auto size = static_cast<uInt>(std::min<qsizetype>(data.size() - at, std::numeric_limits<uInt>::max()));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data.constData() + at), size);
        at += size;
    }
    return static_cast<std::uint32_t>(crc);
}

QByteArray inflated(const QByteArray& deflated, std::uint32_t size)
{
    // Sized to the stated size; one Z_FINISH call must fill exactly that, so longer data ends
    // without Z_STREAM_END and shorter leaves total_out short, both failing.
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    z_stream stream{};
    // -MAX_WBITS selects raw deflate with no zlib header or trailer, the form ZIP stores.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        fail("no decompressor");
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.constData()));
    stream.avail_in = static_cast<uInt>(deflated.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    if (result != Z_STREAM_END || stream.total_out != size)
        fail("a compressed file does not decompress to its size");
    return out;
}

QByteArray deflated(const QByteArray& data)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("No compressor for the ZIP archive.");
    // deflateBound is the largest possible output for this length, so one Z_FINISH call has room;
    // out is then truncated to what was written.
    QByteArray out(qsizetype(deflateBound(&stream, static_cast<uLong>(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("A file cannot be compressed into the ZIP archive.");
    out.truncate(qsizetype(stream.total_out));
    return out;
}

} // namespace

std::vector<ZipEntry> readZip(const QByteArray& archive)
{
    const Bytes bytes(archive);
    // The end record, found from the archive's end back over a comment of up to 64 KB.
    qsizetype end = -1;
    // Starts where the last 22-byte record fits and gives up once a full 65535-byte comment lies
    // behind; an archive under 22 bytes skips the loop and fails.
    for (qsizetype at = archive.size() - kEndOfDirectorySize; at >= 0 && at >= archive.size() - 0xFFFF - 22; --at)
        if (bytes.u32(at) == kEndOfDirectory) {
            end = at;
            break;
        }
    if (end < 0)
        fail("no end record");
    // The directory is walked by this entry count from its stated start offset, not by the
    // record's stated directory size.
    const std::uint32_t count = bytes.u16(end + 10);
    qsizetype central = bytes.u32(end + 16);
    std::vector<ZipEntry> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (bytes.u32(central) != kCentralHeader)
            fail("a damaged directory");
        const std::uint32_t method = bytes.u16(central + 10);
        const std::uint32_t crc = bytes.u32(central + 16);
        const std::uint32_t packedSize = bytes.u32(central + 20);
        const std::uint32_t size = bytes.u32(central + 24);
        const std::uint32_t nameSize = bytes.u16(central + 28);
        const std::uint32_t extraSize = bytes.u16(central + 30);
        const std::uint32_t commentSize = bytes.u16(central + 32);
        const qsizetype local = bytes.u32(central + 42);
        ZipEntry entry;
        entry.name = QString::fromUtf8(bytes.slice(central + kCentralHeaderSize, nameSize));
        central += kCentralHeaderSize + nameSize + extraSize + commentSize;

        if (bytes.u32(local) != kLocalHeader)
            fail("a damaged file header");
        // Uses the local header's own name and extra lengths, which may differ from the
        // directory's: a local header at 0 with an 8-byte name and no extra puts the data at 38.
        const qsizetype data = local + kLocalHeaderSize + bytes.u16(local + 26) + bytes.u16(local + 28);
        const QByteArray packed = bytes.slice(data, packedSize);
        if (method == kStored) {
            entry.data = packed;
            entry.compressed = false;
        } else if (method == kDeflated) {
            entry.data = inflated(packed, size);
        } else {
            fail("a file compressed in a way this does not read");
        }
        // Stored entries are checked too, against the directory's uncompressed size and CRC-32.
        if (entry.data.size() != qsizetype(size) || checksum(entry.data) != crc)
            fail("a file whose checksum does not match");
        entries.push_back(std::move(entry));
    }
    return entries;
}

QByteArray writeZip(const std::vector<ZipEntry>& entries)
{
    QByteArray out;
    QByteArray directory;
    for (const ZipEntry& entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        const QByteArray data = entry.compressed ? deflated(entry.data) : entry.data;
        // The CRC-32 and the uncompressed size are of the original data; the compressed size is of
        // what is actually written.
        const std::uint32_t crc = checksum(entry.data);
        const auto offset = static_cast<std::uint32_t>(out.size());
        // Fields the local and directory headers share, from the flags through the extra length,
        // written identically into both.
        const auto head = [&](QByteArray& to) {
            put16(to, kUtf8Names);
            put16(to, entry.compressed ? kDeflated : kStored);
            put16(to, 0); // time
            put16(to, kDosDate);
            put32(to, crc);
            put32(to, static_cast<std::uint32_t>(data.size()));
            put32(to, static_cast<std::uint32_t>(entry.data.size()));
            put16(to, static_cast<std::uint32_t>(name.size()));
            put16(to, 0); // extra field
        };
        put32(out, kLocalHeader);
        put16(out, kVersion);
        head(out);
        out += name;
        out += data;

        put32(directory, kCentralHeader);
        put16(directory, kVersion); // made by
        put16(directory, kVersion); // needed
        head(directory);
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, 0); // external attributes
        // Where this entry's local header starts, read back by readZip at offset 42 of the
        // directory header.
        put32(directory, offset);
        directory += name;
    }
    const auto directoryOffset = static_cast<std::uint32_t>(out.size());
    out += directory;
    put32(out, kEndOfDirectory);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put32(out, static_cast<std::uint32_t>(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0); // comment
    return out;
}

} // namespace richtext
