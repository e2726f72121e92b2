/*
 * Works out which forms Paste Special can offer for clipboard data, and builds a new QMimeData
 * that holds only the chosen form. pasteKinds and dataFor apply the same test for each kind, so
 * any kind listed by the one yields data from the other. Links come from real URLs first, and
 * otherwise from text made only of addresses.
 */
#include "platform/richtext/actions/PasteFormats.h"

#include "platform/richtext/editor/IncomingContent.h"

#include <QMimeData>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QUrl>

namespace richtext {

namespace {

/// The addresses a text consists of, or nothing when it holds anything else.
QList<QUrl> addressesIn(const QString& text)
{
    static const QRegularExpression address(QStringLiteral(R"(^(?:https?://|ftp://|mailto:|www\.)\S+$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QList<QUrl> urls;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString word = line.trimmed();
        if (word.isEmpty())
            continue;
        if (!address.match(word).hasMatch())
            return {};
        urls << QUrl::fromUserInput(word);
    }
    return urls;
}

QList<QUrl> linksOf(const QMimeData& data)
{
    // Real URLs take precedence; the text is scanned only when there are none.
    if (data.hasUrls())
        return data.urls();
    return data.hasText() ? addressesIn(data.text()) : QList<QUrl>();
}

} // namespace

std::vector<PasteKind> pasteKinds(const QMimeData& data)
{
    std::vector<PasteKind> kinds;
    if (data.hasHtml())
        kinds.push_back(PasteKind::Formatted);
    if (data.hasText() || data.hasHtml())
        kinds.push_back(PasteKind::PlainText);
    if (holdsPicture(data))
        kinds.push_back(PasteKind::Picture);
    if (!linksOf(data).isEmpty())
        kinds.push_back(PasteKind::Link);
    return kinds;
}

std::unique_ptr<QMimeData> dataFor(const QMimeData& data, PasteKind kind)
{
    auto result = std::make_unique<QMimeData>();
    switch (kind) {
    case PasteKind::Formatted:
        if (!data.hasHtml())
            return nullptr;
        // Everything but the addresses, which would make the paste a link.
        for (const QString& format : data.formats())
            if (format != QLatin1String("text/uri-list"))
                result->setData(format, data.data(format));
        break;
    case PasteKind::PlainText:
        // Plain text uses the given text when there is one, and otherwise strips the markup from
        // the HTML.
        if (data.hasText())
            result->setText(data.text());
        else if (data.hasHtml())
            result->setText(QTextDocumentFragment::fromHtml(data.html()).toPlainText());
        else
            return nullptr;
        break;
    case PasteKind::Picture:
        if (!holdsPicture(data))
            return nullptr;
        // As it came: its size is checked before it is decoded, where it goes in.
        copyPicture(data, *result);
        break;
    case PasteKind::Link: {
        const QList<QUrl> links = linksOf(data);
        if (links.isEmpty())
            return nullptr;
        // Passes every address as a URL list, so a text of three addresses pastes as three links.
        result->setUrls(links);
        break;
    }
    }
    return result;
}

} // namespace richtext
