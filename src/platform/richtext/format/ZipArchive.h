#pragma once

// The ZIP archives of OpenDocument files: read whole and written whole, in memory.

#include <QByteArray>
#include <QString>

#include <vector>

namespace richtext {

/// One file of a ZIP archive.
struct ZipEntry
{
    QString name;
    QByteArray data;
    /// Deflated when written; off for a file kept as it is (an OpenDocument package's "mimetype").
    bool compressed = true;
};

/// The files of a ZIP archive, in the order of its central directory. Reads stored and deflated files; throws
/// std::runtime_error for bytes that are no such archive, or a file whose checksum does not match.
std::vector<ZipEntry> readZip(const QByteArray& archive);

/// A ZIP archive holding `entries` in their order.
QByteArray writeZip(const std::vector<ZipEntry>& entries);

} // namespace richtext
