#include "platform/richtext/format/DocumentFormat.h"

#include <QBuffer>
#include <QDataStream>
#include <QImageReader>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>
#include <map>

namespace richtext {

DocumentError::DocumentError(const QString& message) : std::runtime_error(message.toStdString()) {}

QString DocumentError::message() const
{
    return QString::fromStdString(what());
}

namespace {

const char kMagic[8] = {'R', 'V', 'D', 'O', 'C', '\r', '\n', '\x1a'};
constexpr quint32 kMaxStyles = 1u << 16;
constexpr int kMaxPictureSide = 16384;

[[noreturn]] void damaged(const QString& what)
{
    throw DocumentError(QStringLiteral("The stored document is damaged: %1.").arg(what));
}

/// Reads with QDataStream, turning every short or failed read into a DocumentError.
class Reader
{
public:
    explicit Reader(const QByteArray& bytes) : m_bytes(bytes), m_stream(m_bytes)
    {
        m_stream.setVersion(QDataStream::Qt_6_0);
    }

    template <typename T> T get(const char* what)
    {
        T value{};
        m_stream >> value;
        if (m_stream.status() != QDataStream::Ok)
            damaged(QStringLiteral("it ends inside %1").arg(QLatin1String(what)));
        return value;
    }

    /// A count of elements of at least one byte each: never more than the bytes left.
    quint32 count(const char* what, quint32 limit)
    {
        quint32 n = get<quint32>(what);
        const auto left = static_cast<quint64>(m_stream.device()->bytesAvailable());
        if (n > limit || n > left)
            damaged(QStringLiteral("its count of %1 is impossible").arg(QLatin1String(what)));
        return n;
    }

    QDataStream& stream() { return m_stream; }

private:
    QByteArray m_bytes;
    QDataStream m_stream;
};

QDataStream& operator<<(QDataStream& s, const FontInfo& f)
{
    return s << f.StyleName << f.FontName << qint32(f.Size) << quint8(f.Style) << quint32(f.color)
             << quint32(f.BackColor) << qint32(f.Charset) << f.Jump << f.Standard;
}

FontInfo readFont(Reader& r)
{
    FontInfo f;
    f.StyleName = r.get<QString>("a text style");
    f.FontName = r.get<QString>("a text style");
    f.Size = r.get<qint32>("a text style");
    f.Style = r.get<quint8>("a text style");
    f.color = r.get<quint32>("a text style");
    f.BackColor = r.get<quint32>("a text style");
    f.Charset = r.get<qint32>("a text style");
    f.Jump = r.get<bool>("a text style");
    f.Standard = r.get<bool>("a text style");
    // Sizes are kept as they were given (the bars enforce no range); only the style set has a fixed range.
    if (f.Style > 15)
        damaged(QStringLiteral("a text style has impossible values"));
    return f;
}

ParaInfo readPara(Reader& r)
{
    ParaInfo p;
    p.StyleName = r.get<QString>("a paragraph style");
    p.Alignment = r.get<qint32>("a paragraph style");
    p.LeftIndent = r.get<qint32>("a paragraph style");
    p.Background = r.get<quint32>("a paragraph style");
    p.Standard = r.get<bool>("a paragraph style");
    if (p.Alignment < 0 || p.Alignment > 3)
        damaged(QStringLiteral("a paragraph style has impossible values"));
    return p;
}

QImage readPicture(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
        damaged(QStringLiteral("a picture has no readable size"));
    QImage image = reader.read();
    if (image.isNull())
        damaged(QStringLiteral("a picture cannot be read"));
    return image;
}

QString pictureName(int index)
{
    return QStringLiteral("rvpicture:%1").arg(index);
}

} // namespace

QByteArray DocumentFormat::write(const RichDocument& document)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_0);
    s.writeRawData(kMagic, sizeof kMagic);
    s << kVersion;
    s << quint32(document.styles.TextStyles.size());
    for (const FontInfo& f : document.styles.TextStyles)
        s << f;
    s << quint32(document.styles.ParaStyles.size());
    for (const ParaInfo& p : document.styles.ParaStyles)
        s << p.StyleName << qint32(p.Alignment) << qint32(p.LeftIndent) << quint32(p.Background) << p.Standard;
    s << quint32(document.properties.size());
    for (const QString& property : document.properties)
        s << property;
    s << quint32(document.pictures.size());
    for (const QImage& picture : document.pictures) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        s << png;
    }
    s << quint32(document.paragraphs.size());
    for (const DocumentParagraph& paragraph : document.paragraphs) {
        s << qint32(paragraph.paraNo) << quint32(paragraph.items.size());
        for (const DocumentItem& item : paragraph.items) {
            s << quint8(item.isPicture ? 1 : 0);
            if (item.isPicture)
                s << qint32(item.pictureIndex) << qint32(item.width) << qint32(item.height);
            else
                s << qint32(item.styleNo) << item.text << item.target;
        }
    }
    return bytes;
}

RichDocument DocumentFormat::read(const QByteArray& bytes)
{
    if (bytes.size() < static_cast<int>(sizeof kMagic) + 2 || !bytes.startsWith(QByteArray(kMagic, sizeof kMagic)))
        throw DocumentError(QStringLiteral("The stored document is not in a format this editor reads."));
    Reader r(bytes);
    r.stream().skipRawData(sizeof kMagic);
    const auto version = r.get<quint16>("its header");
    if (version == 0 || version > kVersion)
        throw DocumentError(
            QStringLiteral("The stored document has version %1, which this editor does not read.").arg(version));
    RichDocument document;
    document.styles.TextStyles.clear();
    document.styles.ParaStyles.clear();
    for (quint32 i = 0, n = r.count("text styles", kMaxStyles); i < n; ++i)
        document.styles.TextStyles.push_back(readFont(r));
    for (quint32 i = 0, n = r.count("paragraph styles", kMaxStyles); i < n; ++i)
        document.styles.ParaStyles.push_back(readPara(r));
    if (document.styles.TextStyles.empty() || document.styles.ParaStyles.empty())
        damaged(QStringLiteral("its style tables are empty"));
    for (quint32 i = 0, n = r.count("document properties", UINT32_MAX); i < n; ++i)
        document.properties << r.get<QString>("the document properties");
    for (quint32 i = 0, n = r.count("pictures", UINT32_MAX); i < n; ++i)
        document.pictures.push_back(readPicture(r.get<QByteArray>("a picture")));
    const auto textStyles = static_cast<qint32>(document.styles.TextStyles.size());
    const auto paraStyles = static_cast<qint32>(document.styles.ParaStyles.size());
    const auto pictures = static_cast<qint32>(document.pictures.size());
    for (quint32 i = 0, n = r.count("paragraphs", UINT32_MAX); i < n; ++i) {
        DocumentParagraph paragraph;
        paragraph.paraNo = r.get<qint32>("a paragraph");
        if (paragraph.paraNo < 0 || paragraph.paraNo >= paraStyles)
            damaged(QStringLiteral("a paragraph names a missing paragraph style"));
        for (quint32 j = 0, m = r.count("paragraph items", UINT32_MAX); j < m; ++j) {
            DocumentItem item;
            const auto kind = r.get<quint8>("a paragraph item");
            if (kind > 1)
                damaged(QStringLiteral("an item is of an unknown kind"));
            item.isPicture = kind == 1;
            if (item.isPicture) {
                item.pictureIndex = r.get<qint32>("a picture item");
                item.width = r.get<qint32>("a picture item");
                item.height = r.get<qint32>("a picture item");
                if (item.pictureIndex < 0 || item.pictureIndex >= pictures || item.width < 0 ||
                    item.width > kMaxPictureSide || item.height < 0 || item.height > kMaxPictureSide)
                    damaged(QStringLiteral("a picture item is inconsistent"));
            } else {
                item.styleNo = r.get<qint32>("a text item");
                item.text = r.get<QString>("a text item");
                item.target = r.get<QString>("a text item");
                if (item.styleNo < 0 || item.styleNo >= textStyles)
                    damaged(QStringLiteral("a text item names a missing text style"));
            }
            paragraph.items.push_back(std::move(item));
        }
        document.paragraphs.push_back(std::move(paragraph));
    }
    if (document.paragraphs.empty())
        damaged(QStringLiteral("it holds no paragraph"));
    return document;
}

RichDocument DocumentFormat::capture(const QTextDocument& document, const RVStyle& table, const QStringList& properties)
{
    RichDocument result;
    result.styles = table;
    result.properties = properties;
    std::map<QString, int> pictureIndexes;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        DocumentParagraph paragraph;
        paragraph.paraNo = block.blockFormat().property(kParaStyleProperty).toInt();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                const QTextImageFormat image = format.toImageFormat();
                auto found = pictureIndexes.find(image.name());
                if (found == pictureIndexes.end()) {
                    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(image.name()));
                    QImage picture = resource.value<QImage>();
                    if (picture.isNull())
                        picture = resource.value<QPixmap>().toImage();
                    // A picture whose data the document never had (a pasted reference) has nothing to keep.
                    if (picture.isNull())
                        continue;
                    // Kept within the sides a reader accepts.
                    if (picture.width() > kMaxPictureSide || picture.height() > kMaxPictureSide)
                        picture = picture.scaled(kMaxPictureSide, kMaxPictureSide, Qt::KeepAspectRatio,
                                                 Qt::SmoothTransformation);
                    found = pictureIndexes.emplace(image.name(), int(result.pictures.size())).first;
                    result.pictures.push_back(picture);
                }
                // One item per picture character: a fragment may hold the same picture several times.
                for (int k = 0; k < fragment.length(); ++k) {
                    DocumentItem item;
                    item.isPicture = true;
                    item.pictureIndex = found->second;
                    item.width = std::clamp(qRound(image.width()), 0, kMaxPictureSide);
                    item.height = std::clamp(qRound(image.height()), 0, kMaxPictureSide);
                    paragraph.items.push_back(item);
                }
                continue;
            }
            DocumentItem item;
            item.styleNo = format.property(kTextStyleProperty).toInt();
            item.text = fragment.text();
            if (format.isAnchor())
                item.target = format.anchorHref();
            paragraph.items.push_back(std::move(item));
        }
        result.paragraphs.push_back(std::move(paragraph));
    }
    return result;
}

void DocumentFormat::insertMerged(const RichDocument& document, QTextDocument& target, RVStyle& table)
{
    std::vector<int> textNumbers;
    for (int i = 0; i < static_cast<int>(document.styles.TextStyles.size()); ++i)
        textNumbers.push_back(table.findOrAddTextStyle(document.styles.TextStyles[i], i));
    std::vector<int> paraNumbers;
    for (int i = 0; i < static_cast<int>(document.styles.ParaStyles.size()); ++i)
        paraNumbers.push_back(table.findOrAddParaStyle(document.styles.ParaStyles[i], i));
    target.clear();
    for (int i = 0; i < static_cast<int>(document.pictures.size()); ++i)
        target.addResource(QTextDocument::ImageResource, QUrl(pictureName(i)), document.pictures[i]);
    QTextCursor cursor(&target);
    bool first = true;
    for (const DocumentParagraph& paragraph : document.paragraphs) {
        const QTextBlockFormat blockFormat = table.blockFormat(paraNumbers[paragraph.paraNo]);
        if (first)
            cursor.setBlockFormat(blockFormat);
        else
            cursor.insertBlock(blockFormat);
        first = false;
        for (const DocumentItem& item : paragraph.items) {
            if (item.isPicture) {
                QTextImageFormat image;
                image.setName(pictureName(item.pictureIndex));
                image.setWidth(item.width);
                image.setHeight(item.height);
                cursor.insertImage(image);
                continue;
            }
            QTextCharFormat format = table.charFormat(textNumbers[item.styleNo]);
            if (!item.target.isEmpty()) {
                format.setAnchor(true);
                format.setAnchorHref(item.target);
            }
            cursor.insertText(item.text, format);
        }
        if (paragraph.items.empty())
            cursor.setBlockCharFormat(table.charFormat(textNumbers[0]));
    }
}

} // namespace richtext
