#include "platform/richtext/editor/IncomingContent.h"

#include "platform/richtext/languages/Languages.h"
#include "platform/richtext/model/DocumentModel.h"
#include "platform/files/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextList>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace richtext {

namespace {

/// Marks the number a list starts with in the lists' number prefix while Qt reads the HTML, which keeps no start.
/// A character for private use: no prefix of a real list holds it.
constexpr QChar kStartMark(0xE000);

/// The HTML with the first number of each `<ol start="n">` carried where Qt's reader keeps it.
QString markListStarts(const QString& html)
{
    static const QRegularExpression list(QStringLiteral(R"(<ol(\s[^>]*)>)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression start(QStringLiteral(R"((?:^|\s)start\s*=\s*["']?\s*([+-]?\d{1,9})\b)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression style(QStringLiteral(R"((?:^|\s)style\s*=\s*(["']))"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString result;
    qsizetype done = 0;
    for (auto it = list.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch tag = it.next();
        const QString attributes = tag.captured(1);
        const QRegularExpressionMatch number = start.match(attributes);
        if (!number.hasMatch())
            continue;
        // The declaration goes last into a style of the tag's own, quoted with the quote that style does not use.
        const QRegularExpressionMatch styled = style.match(attributes);
        const QChar quote = styled.hasMatch() ? styled.captured(1).at(0) : QLatin1Char('"');
        const qsizetype close = styled.hasMatch() ? attributes.indexOf(quote, styled.capturedEnd()) : -1;
        const QChar inner = quote == QLatin1Char('"') ? QLatin1Char('\'') : QLatin1Char('"');
        const QString declaration = QStringLiteral(";-qt-list-number-prefix:%1%2%3%2%1")
                                        .arg(inner, kStartMark, QString::number(number.captured(1).toInt()));
        QString marked = attributes;
        if (close >= 0)
            marked.insert(close, declaration);
        else
            marked += QStringLiteral(" style=\"%1\"").arg(declaration);
        result += QStringView(html).mid(done, tag.capturedStart(1) - done);
        result += marked;
        done = tag.capturedEnd(1);
    }
    if (done == 0)
        return html;
    result += QStringView(html).mid(done);
    return result;
}

/// The bytes of the picture a name points to: data in the name, or a file (a relative name from `folder`).
std::optional<QByteArray> pictureBytes(const QString& name, const QString& folder)
{
    if (name.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) {
        const qsizetype comma = name.indexOf(QLatin1Char(','));
        if (comma < 0)
            return std::nullopt;
        const QString payload = name.mid(comma + 1);
        if (name.left(comma).endsWith(QLatin1String(";base64"), Qt::CaseInsensitive))
            return QByteArray::fromBase64(payload.toLatin1());
        return QByteArray::fromPercentEncoding(payload.toUtf8());
    }
    const QUrl url(name);
    QString path;
    if (url.isLocalFile())
        path = url.toLocalFile();
    else if (url.scheme().isEmpty())
        path = url.path(QUrl::FullyDecoded);
    else
        return std::nullopt; // an address on the net: nothing is fetched
    if (path.isEmpty())
        return std::nullopt;
    if (QDir::isRelativePath(path)) {
        if (folder.isEmpty())
            return std::nullopt;
        path = QDir(folder).filePath(path);
    }
    QFile file;
    if (!files::openRegularFile(file, path))
        return std::nullopt;
    return file.readAll();
}

/// The first picture type (image/...) of clipboard data that holds bytes, and those bytes.
std::optional<std::pair<QString, QByteArray>> encodedPictureIn(const QMimeData& data)
{
    for (const QString& format : data.formats())
        if (format.startsWith(QLatin1String("image/"), Qt::CaseInsensitive)) {
            QByteArray bytes = data.data(format);
            if (!bytes.isEmpty())
                return std::make_pair(format, std::move(bytes));
        }
    return std::nullopt;
}

/// A picture taken into a document: its name there and its own size.
struct TakenPicture
{
    QString name;
    QSize size;
};

std::optional<TakenPicture> takePicture(const QString& name, QTextDocument& target, const QString& folder)
{
    const std::optional<QByteArray> bytes = pictureBytes(name, folder);
    if (!bytes)
        return std::nullopt;
    const PictureData picture = readPictureData(*bytes);
    if (picture.image.isNull())
        return std::nullopt;
    return TakenPicture{addPicture(target, picture), picture.image.size()};
}

/// The size a picture is shown at: as its format gives it (one side alone keeps the proportions), else its own.
void setShownSize(QTextImageFormat& format, QSize own)
{
    qreal width = format.hasProperty(QTextFormat::ImageWidth) ? format.width() : 0;
    qreal height = format.hasProperty(QTextFormat::ImageHeight) ? format.height() : 0;
    if (width <= 0 && height <= 0) {
        width = own.width();
        height = own.height();
    } else if (height <= 0) {
        height = width * own.height() / std::max(1, own.width());
    } else if (width <= 0) {
        width = height * own.width() / std::max(1, own.height());
    }
    format.setWidth(limits::pictureSideInRange(limits::rounded(width)));
    format.setHeight(limits::pictureSideInRange(limits::rounded(height)));
}

} // namespace

std::optional<FormattedContent> readFormattedContent(const QMimeData& data, qint64 styleRoom, QString* refusal)
{
    if (data.hasFormat(QLatin1String(DocumentFormat::kMimeType))) {
        try {
            auto document = std::make_shared<RichDocument>(
                DocumentFormat::read(data.data(QLatin1String(DocumentFormat::kMimeType))));
            const limits::TableLoad tables = DocumentFormat::tableLoad(*document);
            return FormattedContent{{}, tables, std::move(document), {}, {}, false};
        } catch (const DocumentError& error) {
            // Not readable here (of a later version of the format, say): its other forms carry it as far as they can.
            if (refusal)
                *refusal = error.message();
        }
    }
    // Read into a document of its own, where its tables and styles are measured before anything goes in.
    auto measured = [](const std::function<void(QTextDocument&)>& read) {
        QTextDocument document;
        document.setUndoRedoEnabled(false);
        read(document);
        FormattedContent content{
            QTextDocumentFragment(&document), limits::tableLoad(document.rootFrame()), nullptr, {}, {}, true};
        StyleIndex<FontInfo> texts;
        StyleIndex<ParaInfo> paras;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            ParaInfo para = paraInfoOf(block.blockFormat());
            limits::bringIntoRange(para);
            if (paras.find(content.paraStyles, para) < 0)
                content.paraStyles.push_back(std::move(para));
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (format.objectType() != QTextFormat::NoObject)
                    continue;
                FontInfo text = fontInfoOf(format);
                limits::bringIntoRange(text);
                if (texts.find(content.textStyles, text) < 0)
                    content.textStyles.push_back(std::move(text));
            }
        }
        return content;
    };
    const QStringList formats = data.formats();
    if (!formats.isEmpty() && formats.first() == QLatin1String("text/markdown")) {
        const QString markdown = QString::fromUtf8(data.data(QStringLiteral("text/markdown")));
        return measured([&](QTextDocument& document) { document.setMarkdown(markdown); });
    }
    QString html;
    if (data.hasFormat(QStringLiteral("application/x-qrichtext")))
        html = QStringLiteral("<meta name=\"qrichtext\" content=\"1\" />") +
               QString::fromUtf8(data.data(QStringLiteral("application/x-qrichtext")));
    else if (data.hasHtml())
        html = data.html();
    else
        return std::nullopt;
    html = markListStarts(html);
    // Without a table, and with room for a style per tag, Qt's reading is all there is to it (a large text goes in
    // no slower than Qt pastes it).
    static const QRegularExpression table(QStringLiteral(R"(<\s*table\b)"), QRegularExpression::CaseInsensitiveOption);
    if (html.count(QLatin1Char('<')) < styleRoom && !table.match(html).hasMatch())
        return FormattedContent{QTextDocumentFragment::fromHtml(html), {}, nullptr, {}, {}, false};
    return measured([&](QTextDocument& document) { document.setHtml(html); });
}

QTextDocumentFragment fragmentFor(QTextDocument& content, QTextDocument& target)
{
    renamePictures(content, [&](const QString& name) -> std::optional<QString> {
        const PictureData picture{pictureImage(content, name), encodedPicture(content, name)};
        if (picture.image.isNull())
            return std::nullopt;
        return addPicture(target, picture);
    });
    QTextCursor all(&content);
    all.select(QTextCursor::Document);
    return all.selection();
}

void adoptLists(QTextDocument& document, int from, int to)
{
    std::set<QTextList*> lists;
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to; block = block.next())
        if (QTextList* list = block.textList())
            lists.insert(list);
    for (QTextList* list : lists) {
        const QTextListFormat format = list->format();
        ListInfo info = listInfoOf(format);
        const QString prefix = format.numberPrefix();
        const qsizetype opening = prefix.indexOf(kStartMark);
        const qsizetype closing = prefix.indexOf(kStartMark, opening + 1);
        if (opening >= 0 && closing > opening)
            info.Start = prefix.mid(opening + 1, closing - opening - 1).toInt();
        list->setFormat(toListFormat(info));
    }
}

QStringList takePictures(QTextDocument& document, int from, int to, const QString& folder)
{
    struct Place
    {
        int position;
        int length;
        QTextImageFormat format;
    };
    std::vector<Place> places;
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() < to; block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat() && fragment.position() >= from && fragment.position() < to)
                places.push_back({fragment.position(), fragment.length(), fragment.charFormat().toImageFormat()});
        }
    std::map<QString, std::optional<TakenPicture>> taken;
    QStringList unreadable;
    for (const Place& place : places) {
        const QString name = place.format.name();
        if (taken.count(name))
            continue;
        const std::optional<TakenPicture> picture = takePicture(name, document, folder);
        taken.emplace(name, picture);
        if (!picture)
            unreadable << name;
    }
    // From the end, so that taking a picture out moves none of those still to come.
    QTextCursor edit(&document);
    for (auto place = places.rbegin(); place != places.rend(); ++place) {
        edit.setPosition(place->position);
        edit.setPosition(place->position + place->length, QTextCursor::KeepAnchor);
        const std::optional<TakenPicture>& picture = taken[place->format.name()];
        if (!picture) {
            edit.removeSelectedText();
            continue;
        }
        QTextImageFormat format = place->format;
        format.setName(picture->name);
        setShownSize(format, picture->size);
        edit.setCharFormat(format);
    }
    return unreadable;
}

bool holdsPicture(const QMimeData& data)
{
    return data.hasImage() || encodedPictureIn(data);
}

PictureData pictureIn(const QMimeData& data, QString& name)
{
    // Never Qt's own reading of the picture types (imageData()): it decodes whatever size the header claims.
    if (const auto encoded = encodedPictureIn(data)) {
        name = encoded->first;
        return readPictureData(encoded->second);
    }
    name = QStringLiteral("application/x-qt-image");
    const QImage image = qvariant_cast<QImage>(data.imageData());
    if (!pictureWithinLimits(image.size()))
        return {};
    return pictureDataOf(image);
}

void copyPicture(const QMimeData& data, QMimeData& target)
{
    if (const auto encoded = encodedPictureIn(data))
        target.setData(encoded->first, encoded->second);
    else
        target.setImageData(data.imageData());
}

QString tableLimitMessage(limits::TableLimit limit, const QString& language)
{
    switch (limit) {
    case limits::TableLimit::Columns:
        return languages::text(language, QStringLiteral("limits.columns")).arg(limits::kMaxTableColumns);
    case limits::TableLimit::Nesting:
        return languages::text(language, QStringLiteral("limits.nesting")).arg(limits::kMaxNesting);
    case limits::TableLimit::Cells:
        return languages::text(language, QStringLiteral("limits.cells")).arg(limits::kMaxTableCells);
    case limits::TableLimit::None:
        break;
    }
    return {};
}

QString unreadablePicturesMessage(const QStringList& names, const QString& language)
{
    // A picture given as data has a name as long as the picture.
    QStringList shown;
    for (const QString& name : names)
        shown << (name.size() > 100 ? name.left(60) + QChar(0x2026) + name.right(20) : name);
    return languages::text(language, QStringLiteral("incoming.pictures")).arg(shown.join(QLatin1Char('\n')));
}

} // namespace richtext
