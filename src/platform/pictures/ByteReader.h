#pragma once

#include "PictureError.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace pictures {

/// Bytes of a picture file.
using ByteView = std::span<const std::uint8_t>;

/// A cursor over file bytes that checks every read: reading past the end raises PictureError ("truncated").
class ByteReader
{
public:
    explicit ByteReader(ByteView data, std::size_t pos = 0) : m_data(data), m_pos(pos)
    {
        if (pos > data.size())
            cannotRead("truncated");
    }

    std::size_t pos() const { return m_pos; }
    std::size_t size() const { return m_data.size(); }
    std::size_t remaining() const { return m_data.size() - m_pos; }
    bool atEnd() const { return m_pos >= m_data.size(); }
    ByteView data() const { return m_data; }

    /// Moves to an absolute offset, which may be the end but not past it.
    void seek(std::uint64_t pos)
    {
        if (pos > m_data.size())
            cannotRead("truncated");
        m_pos = std::size_t(pos);
    }
    void skip(std::uint64_t count)
    {
        if (count > remaining())
            cannotRead("truncated");
        m_pos += std::size_t(count);
    }
    /// The next `count` bytes.
    ByteView bytes(std::uint64_t count)
    {
        if (count > remaining())
            cannotRead("truncated");
        ByteView result = m_data.subspan(m_pos, std::size_t(count));
        m_pos += std::size_t(count);
        return result;
    }

    std::uint8_t u8()
    {
        if (m_pos >= m_data.size())
            cannotRead("truncated");
        return m_data[m_pos++];
    }
    std::uint16_t u16le()
    {
        ByteView b = bytes(2);
        return std::uint16_t(b[0] | (b[1] << 8));
    }
    std::uint16_t u16be()
    {
        ByteView b = bytes(2);
        return std::uint16_t((b[0] << 8) | b[1]);
    }
    std::uint32_t u32le()
    {
        ByteView b = bytes(4);
        return std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) |
               (std::uint32_t(b[3]) << 24);
    }
    std::uint32_t u32be()
    {
        ByteView b = bytes(4);
        return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) |
               std::uint32_t(b[3]);
    }
    std::int16_t i16le() { return std::int16_t(u16le()); }
    std::int16_t i16be() { return std::int16_t(u16be()); }
    std::int32_t i32le() { return std::int32_t(u32le()); }

private:
    ByteView m_data;
    std::size_t m_pos;
};

/// Little- and big-endian values at a fixed offset of a view the caller has checked to be long enough.
inline std::uint16_t peekU16le(ByteView b, std::size_t at)
{
    return std::uint16_t(b[at] | (b[at + 1] << 8));
}
inline std::uint16_t peekU16be(ByteView b, std::size_t at)
{
    return std::uint16_t((b[at] << 8) | b[at + 1]);
}
inline std::uint32_t peekU32le(ByteView b, std::size_t at)
{
    return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16) |
           (std::uint32_t(b[at + 3]) << 24);
}
inline std::uint32_t peekU32be(ByteView b, std::size_t at)
{
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) |
           std::uint32_t(b[at + 3]);
}

} // namespace pictures
