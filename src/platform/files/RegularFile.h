#pragma once

#include <QFile>
#include <QString>

namespace files {

/// Opens the file at `path` for reading into `file` (which must not be open), when the path names a regular file
/// or a link to one. The open never waits: a named pipe, a device, a socket or a folder of that name is refused
/// without being read, where an ordinary open of a pipe would wait for a writer without end. Returns false when
/// the file is not open, with the reason in `reason` when given: the system's text, or "Not a regular file".
bool openRegularFile(QFile& file, const QString& path, QString* reason = nullptr);

} // namespace files
