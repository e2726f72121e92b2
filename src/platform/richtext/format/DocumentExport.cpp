#include "platform/richtext/format/DocumentExport.h"

#include "platform/richtext/format/ZipArchive.h"
#include "platform/richtext/model/DocumentModel.h"

#include <QBuffer>
#include <QImageReader>
#include <QPixmap>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextList>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace richtext {

namespace {

// The thickness and colour of a line, kept on the paragraph that stands for it in a copy being written.
constexpr int kRuleWidthProperty = 0x100000 + 0x80;
constexpr int kRuleColorProperty = 0x100000 + 0x81;

/// The encoded bytes of a picture of a document and their MIME type: the bytes it came in where the document
/// keeps them (a JPEG stays that JPEG), else its image as PNG.
QByteArray pictureData(const QTextDocument& document, const QString& name, QByteArray& mimeType)
{
    QByteArray bytes = encodedPicture(document, name);
    if (!bytes.isEmpty()) {
        QBuffer buffer(&bytes);
        const QByteArray format = QImageReader(&buffer).format();
        if (!format.isEmpty()) {
            mimeType = "image/" + (format == "jpg" ? QByteArray("jpeg") : format);
            return bytes;
        }
    }
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(name));
    const QImage image =
        resource.typeId() == QMetaType::QPixmap ? resource.value<QPixmap>().toImage() : resource.value<QImage>();
    if (image.isNull())
        return {};
    bytes.clear();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    mimeType = "image/png";
    return bytes;
}

/// Makes each picture of `document` name its own data, so that a file written from it needs no other file.
void embedPictures(QTextDocument& document)
{
    renamePictures(document, [&](const QString& name) -> std::optional<QString> {
        QByteArray mimeType;
        const QByteArray data = pictureData(document, name, mimeType);
        if (data.isEmpty())
            return std::nullopt;
        return QStringLiteral("data:%1;base64,%2").arg(QLatin1String(mimeType), QLatin1String(data.toBase64()));
    });
}

/// Calls `replace` with a cursor selecting each character that stands for a horizontal line, from the document's
/// end to its start (so that what comes before stays where it was), and the line's properties.
void replaceLines(QTextDocument& document, const std::function<void(QTextCursor&, const HLineInfo&)>& replace)
{
    std::vector<int> positions;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (hlineInfoOf(it.fragment().charFormat()))
                for (int i = 0; i < it.fragment().length(); ++i)
                    positions.push_back(it.fragment().position() + i);
    QTextCursor edit(&document);
    for (auto at = positions.rbegin(); at != positions.rend(); ++at) {
        edit.setPosition(*at);
        edit.setPosition(*at + 1, QTextCursor::KeepAnchor);
        replace(edit, hlineInfoOf(edit.charFormat()).value_or(HLineInfo()));
    }
}

/// A copy of `document` in which every horizontal line is Qt's own rule: an empty paragraph of its own with a
/// trailing horizontal ruler, which the HTML writer writes as <hr> and the Markdown writer as a thematic break.
std::unique_ptr<QTextDocument> withRules(const QTextDocument& document)
{
    std::unique_ptr<QTextDocument> copy(document.clone());
    replaceLines(*copy, [](QTextCursor& edit, const HLineInfo& line) {
        edit.removeSelectedText();
        // A line sharing its paragraph with text gets a paragraph of its own.
        if (edit.block().length() > 1) {
            if (!edit.atBlockStart())
                edit.insertBlock();
            if (edit.block().length() > 1) {
                edit.insertBlock();
                edit.movePosition(QTextCursor::PreviousBlock);
            }
        }
        if (QTextList* list = edit.currentList())
            list->remove(edit.block());
        QTextBlockFormat rule = edit.blockFormat();
        rule.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                         QTextLength(QTextLength::PercentageLength, 100));
        rule.setProperty(kRuleWidthProperty, std::max(1, line.Width));
        rule.setProperty(kRuleColorProperty, line.color);
        edit.setBlockFormat(rule);
    });
    return copy;
}

/// `text` with each match of `pattern` replaced by what `replacement` makes of it.
QString replaced(const QString& text, const QRegularExpression& pattern,
                 const std::function<QString(const QRegularExpressionMatch&)>& replacement)
{
    QString result;
    qsizetype done = 0;
    for (QRegularExpressionMatchIterator it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += QStringView(text).mid(done, match.capturedStart() - done);
        result += replacement(match);
        done = match.capturedEnd();
    }
    result += QStringView(text).mid(done);
    return result;
}

// ---------------------------------------------------------------- HTML

/// Qt writes a list item's own paragraph properties as a second style attribute of its <li>: one attribute of
/// both, so that a reader sees them all.
QString withOneStyleAttribute(const QString& html)
{
    static const QRegularExpression twoStyles(
        QStringLiteral("(<li\\b[^>]*?) style=\"([^\"]*)\"([^>]*?) style=\"([^\"]*)\""));
    return replaced(html, twoStyles, [](const QRegularExpressionMatch& match) {
        QString first = match.captured(2).trimmed();
        if (!first.isEmpty() && !first.endsWith(QLatin1Char(';')))
            first += QLatin1Char(';');
        return match.captured(1) + QStringLiteral(" style=\"") + first + QLatin1Char(' ') +
               match.captured(4).trimmed() + QLatin1Char('"') + match.captured(3);
    });
}

// ---------------------------------------------------------------- Markdown

/// Emphasis kinds in the order they are opened; they are closed in the reverse order.
enum Emphasis
{
    emBold,
    emItalic,
    emStrike,
    emUnderline,
    emCount
};

const char* const kMarkers[emCount] = {"**", "*", "~~", "_"};

bool hasEmphasis(const QTextCharFormat& format, int kind)
{
    switch (kind) {
    case emBold:
        return format.fontWeight() >= QFont::Bold;
    case emItalic:
        return format.fontItalic();
    case emStrike:
        return format.fontStrikeOut();
    default:
        return format.fontUnderline();
    }
}

/// Text with the characters Markdown would read as markup escaped.
QString escapedMarkdown(const QString& text, bool atLineStart)
{
    static const QString special = QStringLiteral("\\`*_[]<>!|~&");
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QChar::LineSeparator) {
            out += QStringLiteral("<br/>");
            atLineStart = false;
            continue;
        }
        bool escape = special.contains(c);
        if (atLineStart && i == 0) {
            // What would begin a heading, a quotation, a list item or a numbered item at a line's start.
            escape = escape || c == QLatin1Char('#') || c == QLatin1Char('>') || c == QLatin1Char('-') ||
                     c == QLatin1Char('+') || c == QLatin1Char('=');
            if (c.isDigit()) {
                qsizetype end = i;
                while (end < text.size() && text[end].isDigit())
                    ++end;
                out += text.mid(i, end - i);
                if (end < text.size() && (text[end] == QLatin1Char('.') || text[end] == QLatin1Char(')')))
                    out += QLatin1Char('\\');
                i = end - 1;
                continue;
            }
        }
        if (escape)
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

/// The contents of a paragraph as Markdown inline text: emphasis opened in a fixed order and closed in the reverse
/// order, blanks kept outside the markers (a marker next to a blank does not count), links, pictures by their data.
QString inlineMarkdown(const QTextBlock& block)
{
    QString out;
    std::vector<int> open; // the emphasis kinds open, innermost last
    QString link;          // the target of the link open, empty when none
    const auto moveBlanksBehind = [&out](const QString& markers) {
        qsizetype blanks = 0;
        while (blanks < out.size() && out[out.size() - 1 - blanks].isSpace())
            ++blanks;
        out.insert(out.size() - blanks, markers);
    };
    const auto closeTo = [&](std::size_t keep) {
        QString markers;
        while (open.size() > keep) {
            markers += QLatin1String(kMarkers[open.back()]);
            open.pop_back();
        }
        moveBlanksBehind(markers);
    };
    const auto closeLink = [&] {
        if (link.isEmpty())
            return;
        closeTo(0);
        moveBlanksBehind(QStringLiteral("](") + link + QLatin1Char(')'));
        link.clear();
    };
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        const QString target = format.isAnchor() ? QString::fromUtf8(QUrl(format.anchorHref()).toEncoded())
                                                       .replace(QLatin1Char('('), QStringLiteral("%28"))
                                                       .replace(QLatin1Char(')'), QStringLiteral("%29"))
                                                 : QString();
        if (target != link)
            closeLink();
        // Close back to the first kind open that this run does not have; the runs within stay open.
        std::size_t keep = 0;
        while (keep < open.size() && hasEmphasis(format, open[keep]))
            ++keep;
        closeTo(keep);
        QString text = fragment.text();
        if (format.isImageFormat()) {
            text = QStringLiteral("![](") + format.toImageFormat().name() + QLatin1Char(')');
        } else {
            // Objects Markdown cannot hold (a picture's place without one, a line) leave nothing behind.
            text.remove(QChar::ObjectReplacementCharacter);
            if (text.isEmpty())
                continue;
            text = escapedMarkdown(text, out.isEmpty());
        }
        if (!target.isEmpty() && link.isEmpty()) {
            out += QLatin1Char('[');
            link = target;
        }
        // Blanks go before the markers that open here.
        qsizetype blanks = 0;
        while (blanks < text.size() && text[blanks].isSpace())
            ++blanks;
        out += text.left(blanks);
        for (int kind = 0; kind < emCount; ++kind)
            if (hasEmphasis(format, kind) && std::find(open.begin(), open.end(), kind) == open.end()) {
                out += QLatin1String(kMarkers[kind]);
                open.push_back(kind);
            }
        out += text.mid(blanks);
    }
    closeLink();
    closeTo(0);
    return out;
}

// ---------------------------------------------------------------- OpenDocument

/// Gives the paragraph style of each line of the copy a bottom border of the line's thickness and colour; and line
/// spacing the name OpenDocument gives it (Qt's writer names a proportional spacing style:line-height, which no
/// reader takes).
QString withParagraphProperties(QString content, const QTextDocument& copy)
{
    static const QRegularExpression spacing(QStringLiteral("(<style:paragraph-properties[^>]*\\s)style:line-height="));
    content.replace(spacing, QStringLiteral("\\1fo:line-height="));
    std::map<int, QString> borders;
    for (QTextBlock block = copy.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        if (!format.hasProperty(kRuleWidthProperty))
            continue;
        // Points as Qt's writer counts them, 96 pixels to the inch.
        borders[block.blockFormatIndex()] =
            QStringLiteral(" fo:border-bottom=\"%1pt solid %2\" fo:padding=\"0pt\"")
                .arg(format.intProperty(kRuleWidthProperty) * 72.0 / 96.0)
                .arg(toQColor(static_cast<Color>(format.property(kRuleColorProperty).toUInt())).name());
    }
    for (const auto& [index, border] : borders) {
        const QRegularExpression style(
            QStringLiteral(
                "(<style:style style:name=\"p%1\" style:family=\"paragraph\">\\s*<style:paragraph-properties)")
                .arg(index));
        content.replace(style, QStringLiteral("\\1") + border);
    }
    return content;
}

/// The picture name (draw:name of its frame) of each file of the package that content.xml shows.
std::map<QString, QString> pictureFiles(const QByteArray& content)
{
    std::map<QString, QString> files;
    QXmlStreamReader xml(content);
    QString frame;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("frame"))
            frame = xml.attributes().value(QLatin1String("draw:name")).toString();
        else if (xml.name() == QLatin1String("image"))
            files[xml.attributes().value(QLatin1String("xlink:href")).toString()] = frame;
    }
    return files;
}

} // namespace

QString htmlExport(const QTextDocument& document)
{
    const std::unique_ptr<QTextDocument> copy = withRules(document);
    embedPictures(*copy);
    return withOneStyleAttribute(copy->toHtml());
}

QString markdownExport(const QTextDocument& document)
{
    const std::unique_ptr<QTextDocument> copy = withRules(document);
    embedPictures(*copy);
    // Qt's writer lays out paragraphs, lists, tables and rules; the contents of each paragraph are written here, where
    // a word of letters and digits stands in for them, as Qt nests no two emphasis markers properly.
    std::vector<QTextBlock> blocks;
    for (QTextBlock block = copy->begin(); block.isValid(); block = block.next())
        if (block.length() > 1)
            blocks.push_back(block);
    std::vector<QString> contents(blocks.size());
    QTextCursor edit(copy.get());
    for (std::size_t i = blocks.size(); i-- > 0;) {
        contents[i] = inlineMarkdown(blocks[i]);
        edit.setPosition(blocks[i].position());
        edit.setPosition(blocks[i].position() + blocks[i].length() - 1, QTextCursor::KeepAnchor);
        edit.insertText(QStringLiteral("tbxparagraph%1x").arg(i), QTextCharFormat());
    }
    static const QRegularExpression standIn(QStringLiteral("tbxparagraph(\\d+)x"));
    return replaced(copy->toMarkdown(), standIn, [&contents](const QRegularExpressionMatch& match) {
        const std::size_t index = match.captured(1).toULongLong();
        return index < contents.size() ? contents[index] : match.captured();
    });
}

QByteArray openDocumentExport(const QTextDocument& document)
{
    const std::unique_ptr<QTextDocument> copy = withRules(document);
    QByteArray package;
    {
        QBuffer buffer(&package);
        buffer.open(QIODevice::WriteOnly);
        QTextDocumentWriter writer(&buffer, "ODF");
        if (!writer.write(copy.get()))
            throw std::runtime_error("The document cannot be written as OpenDocument text.");
    }
    // Qt's writer draws no paragraph borders and stores every picture anew as PNG: the package is mended here.
    std::vector<ZipEntry> parts = readZip(package);
    std::map<QString, QString> pictures;
    for (ZipEntry& part : parts)
        if (part.name == QLatin1String("content.xml")) {
            pictures = pictureFiles(part.data);
            part.data = withParagraphProperties(QString::fromUtf8(part.data), *copy).toUtf8();
        }
    std::map<QString, QByteArray> mimeTypes;
    for (ZipEntry& part : parts) {
        const auto picture = pictures.find(part.name);
        if (picture == pictures.end())
            continue;
        QByteArray mimeType;
        const QByteArray data = pictureData(*copy, picture->second, mimeType);
        if (data.isEmpty())
            continue;
        part.data = data;
        mimeTypes[part.name] = mimeType;
    }
    for (ZipEntry& part : parts)
        if (part.name == QLatin1String("META-INF/manifest.xml"))
            for (const auto& [name, mimeType] : mimeTypes) {
                const QRegularExpression entry(
                    QStringLiteral("manifest:media-type=\"[^\"]*\"(\\s+manifest:full-path=\"%1\")")
                        .arg(QRegularExpression::escape(name)));
                part.data =
                    QString::fromUtf8(part.data)
                        .replace(entry, QStringLiteral("manifest:media-type=\"%1\"\\1").arg(QLatin1String(mimeType)))
                        .toUtf8();
            }
    return writeZip(parts);
}

QString plainTextExport(const QTextDocument& document)
{
    std::unique_ptr<QTextDocument> copy(document.clone());
    replaceLines(*copy, [](QTextCursor& edit, const HLineInfo&) {
        edit.insertText(QString(kPlainTextLineWidth, QLatin1Char('-')), QTextCharFormat());
    });
    // Each list item starts with its bullet or number as the editor draws it, indented by its level. Marked from the
    // end, so that the numbers are taken before any text moves.
    QTextCursor edit(copy.get());
    for (QTextBlock block = copy->lastBlock(); block.isValid(); block = block.previous()) {
        const QTextList* list = block.textList();
        if (!list)
            continue;
        const QTextListFormat format = list->format();
        QString marker;
        switch (format.style()) {
        case QTextListFormat::ListDisc:
            marker = QStringLiteral("\u2022");
            break;
        case QTextListFormat::ListCircle:
            marker = QStringLiteral("\u25E6");
            break;
        case QTextListFormat::ListSquare:
            marker = QStringLiteral("\u25AA");
            break;
        default:
            marker = list->itemText(block);
            break;
        }
        edit.setPosition(block.position());
        edit.insertText(QString(kPlainTextListIndent * std::max(0, format.indent() - 1), QLatin1Char(' ')) + marker +
                            QLatin1Char(' '),
                        QTextCharFormat());
    }
    return copy->toPlainText().remove(QChar::ObjectReplacementCharacter);
}

} // namespace richtext
