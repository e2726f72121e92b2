#pragma once

// The files the File menu's commands read and write, apart from any editor.

#include <QByteArray>
#include <QString>

#include <memory>
#include <utility>

class QMimeData;
class QTextDocument;

namespace richtext {

/// The kinds of file the editor opens.
enum class FileKind
{
    Document, ///< the stored document format
    Html,
    Markdown,
    PlainText,
    Unknown
};

/// What a file holds, by the extension of its name (`documentExt` being the document format's). An HTML,
/// Markdown or plain-text file holding a zero byte outside UTF-16 is no text and of no known kind.
FileKind fileKindOf(const QString& path, const QByteArray& bytes, const QString& documentExt);

/// The text of a text file: UTF-8 or UTF-16 with a byte order mark, else UTF-8, else Latin-1 when the bytes
/// are not valid UTF-8.
QString decodeText(const QByteArray& bytes);

/// An HTML, Markdown or plain-text file as clipboard data: what a paste of it inserts. Nothing for the
/// other kinds.
std::unique_ptr<QMimeData> importedData(FileKind kind, const QByteArray& bytes);

/// The formats Export writes.
enum class ExportFormat
{
    Html,
    OpenDocument,
    Markdown,
    PlainText,
    Pdf
};

/// The extension of an export format's files, without the dot.
QString exportExtension(ExportFormat format);

/// `path`, with the extension of `format` appended when it has another one (or none).
QString withExportExtension(const QString& path, ExportFormat format);

/// Where and in which format Export writes what the user named `path` having chosen the format `chosen`: in the
/// format its extension names, where it names one Export writes; else in `chosen`, its extension appended. A
/// file's name never names another format than its content.
std::pair<QString, ExportFormat> exportTarget(const QString& path, ExportFormat chosen);

/// Writes `document` as HTML, OpenDocument text, Markdown or plain text (PDF is printed, not written here), as
/// DocumentExport makes them: pictures inside the file with the bytes they came in (plain text leaves them out),
/// horizontal lines as each format's rule. Throws std::runtime_error with the system's reason when the file
/// cannot be written.
void writeExport(const QTextDocument& document, const QString& path, ExportFormat format);

/// Writes `bytes` to `path` whole, or throws std::runtime_error with the system's reason; a file already
/// there is replaced only once the new one is complete.
void writeFileBytes(const QString& path, const QByteArray& bytes);

} // namespace richtext
