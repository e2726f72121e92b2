/*
 * Classifies files that are opened, turns their bytes into clipboard-style data for the editor,
 * and writes the document out in export formats. fileKindOf picks a kind by extension and rejects
 * binary content. decodeText and importedData then build the QMimeData to insert. exportTarget and
 * withExportExtension settle the file name and format. writeExport serialises the document and
 * writeFileBytes stores it through QSaveFile, so the target is replaced only on commit. Failures
 * throw std::runtime_error carrying the error text.
 */
#include "platform/richtext/actions/DocumentFiles.h"

#include "platform/richtext/format/DocumentExport.h"

#include "platform/richtext/model/DocumentModel.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QPixmap>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

#include <optional>
#include <stdexcept>

namespace richtext {

namespace {

// UTF-16 text holds zero bytes for ASCII characters, so a UTF-16 byte order mark is accepted
// before the zero-byte test. Without one, any zero byte marks the data as binary, and empty data
// counts as text.
bool looksLikeText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return true;
    return !bytes.contains('\0');
}

[[noreturn]] void fail(const QString& reason)
{
    throw std::runtime_error(reason.toStdString());
}

} // namespace

// The application's own extension wins and skips the content check. Comparisons ignore case, so
// "Notes.HTML" is Html unless its bytes contain a zero.
FileKind fileKindOf(const QString& path, const QByteArray& bytes, const QString& documentExt)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (!documentExt.isEmpty() && ext == documentExt.toLower())
        return FileKind::Document;
    FileKind kind = FileKind::Unknown;
    if (ext == QLatin1String("htm") || ext == QLatin1String("html"))
        kind = FileKind::Html;
    else if (ext == QLatin1String("md") || ext == QLatin1String("markdown"))
        kind = FileKind::Markdown;
    else if (ext == QLatin1String("txt") || ext == QLatin1String("text"))
        kind = FileKind::PlainText;
    return kind != FileKind::Unknown && looksLikeText(bytes) ? kind : FileKind::Unknown;
}

QString decodeText(const QByteArray& bytes)
{
    // A byte order mark settles the encoding. Otherwise UTF-8 is tried, and Latin-1 is the
    // fallback because it accepts every byte: a lone 0xE9 is invalid UTF-8 and becomes "é".
    if (std::optional<QStringConverter::Encoding> bom = QStringConverter::encodingForData(bytes))
        return QStringDecoder(*bom).decode(bytes);
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

std::unique_ptr<QMimeData> importedData(FileKind kind, const QByteArray& bytes)
{
    auto data = std::make_unique<QMimeData>();
    switch (kind) {
    case FileKind::Html: {
        // An HTML file may name its encoding itself.
        QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
        // decoderForHtml reads a byte order mark or a declared charset. When it yields no valid
        // decoder, the general rules apply.
        data->setHtml(decoder.isValid() ? decoder.decode(bytes) : decodeText(bytes));
        break;
    }
    case FileKind::Markdown:
        // As Markdown, which the editor reads as Qt does (headings, lists, code), not in a font of HTML's.
        data->setData(QStringLiteral("text/markdown"), decodeText(bytes).toUtf8());
        break;
    case FileKind::PlainText:
        data->setText(decodeText(bytes));
        break;
    // Document and Unknown give nullptr, which callers must check.
    default:
        return nullptr;
    }
    return data;
}

QString exportExtension(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Html:
        return QStringLiteral("html");
    case ExportFormat::OpenDocument:
        return QStringLiteral("odt");
    case ExportFormat::Markdown:
        return QStringLiteral("md");
    case ExportFormat::PlainText:
        return QStringLiteral("txt");
    case ExportFormat::Pdf:
        return QStringLiteral("pdf");
    }
    // Reached only for a value outside the listed formats.
    return {};
}

namespace {

/// The export format a file's extension names, if any.
std::optional<ExportFormat> exportFormatNamed(const QString& path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    // The canonical extensions are checked first, then the alternate spellings "htm" and
    // "markdown".
    for (ExportFormat format : {ExportFormat::Html, ExportFormat::OpenDocument, ExportFormat::Markdown,
                                ExportFormat::PlainText, ExportFormat::Pdf})
        if (ext == exportExtension(format))
            return format;
    if (ext == QLatin1String("htm"))
        return ExportFormat::Html;
    if (ext == QLatin1String("markdown"))
        return ExportFormat::Markdown;
    return std::nullopt;
}

} // namespace

QString withExportExtension(const QString& path, ExportFormat format)
{
    // "a.HTM" with Html is returned unchanged, while "a.txt" with Pdf becomes "a.txt.pdf".
    if (exportFormatNamed(path) == format)
        return path;
    return path + QLatin1Char('.') + exportExtension(format);
}

std::pair<QString, ExportFormat> exportTarget(const QString& path, ExportFormat chosen)
{
    // An extension that names a format overrides the chosen one. "report.md" with Html chosen
    // gives ("report.md", Markdown), and "report" with Pdf gives ("report.pdf", Pdf).
    if (const std::optional<ExportFormat> named = exportFormatNamed(path))
        return {path, *named};
    return {withExportExtension(path, chosen), chosen};
}

void writeExport(const QTextDocument& document, const QString& path, ExportFormat format)
{
    QByteArray bytes;
    // PDF reaches the final branch and throws, so nothing is written for it.
    if (format == ExportFormat::PlainText)
        bytes = plainTextExport(document).toUtf8();
    else if (format == ExportFormat::OpenDocument)
        bytes = openDocumentExport(document);
    else if (format == ExportFormat::Html)
        bytes = htmlExport(document).toUtf8();
    else if (format == ExportFormat::Markdown)
        bytes = markdownExport(document).toUtf8();
    else
        fail(QStringLiteral("PDF is printed, not written."));
    writeFileBytes(path, bytes);
}

void writeFileBytes(const QString& path, const QByteArray& bytes)
{
    // QSaveFile writes to a temporary file and replaces the target only at commit. When any step
    // throws, the uncommitted data is discarded and the old file stays.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(file.errorString());
    if (file.write(bytes) != bytes.size())
        fail(file.errorString());
    if (!file.commit())
        fail(file.errorString());
}

} // namespace richtext
