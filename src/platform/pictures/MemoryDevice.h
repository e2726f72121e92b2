#pragma once

#include "ByteReader.h"
#include "Picture.h"

#include <QBuffer>
#include <QByteArray>

namespace pictures {

/// A read-only device over bytes that the caller keeps alive, without copying them: the readers that read from a
/// device (a file, so that they need not hold it whole) read bytes in memory through it.
class MemoryDevice : public QBuffer
{
public:
    explicit MemoryDevice(ByteView data)
        : m_bytes(QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()), qsizetype(data.size())))
    {
        setBuffer(&m_bytes);
        open(QIODevice::ReadOnly);
    }

private:
    QByteArray m_bytes;
};

/// Reads bytes in memory with a reader of devices.
inline Picture readFromMemory(ByteView data, const ReadOptions& options,
                              Picture (*read)(QIODevice& device, const ReadOptions& options))
{
    MemoryDevice device(data);
    return read(device, options);
}

/// True when the device's next `count` bytes (at most 16) pass a reader's first-bytes test; nothing is consumed.
inline bool nextBytesPass(QIODevice& device, std::size_t count, bool (*canRead)(ByteView head))
{
    std::uint8_t head[16];
    return count <= sizeof head && device.peek(reinterpret_cast<char*>(head), qint64(count)) == qint64(count) &&
           canRead(ByteView(head, count));
}

} // namespace pictures
