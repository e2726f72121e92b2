#include "platform/richtext/editor/CopiedContent.h"

#include "platform/richtext/format/DocumentExport.h"
#include "platform/richtext/format/DocumentFormat.h"
#include "platform/richtext/model/DocumentModel.h"
#include "platform/ui/HandlerGuard.h"

#include <QMimeData>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QTextImageFormat>

namespace richtext {

namespace {

/// The selection in the forms that can be made of it. The stored form is made at once: content that the stored format
/// does not take is not offered in it (a paste here then reads its HTML, and says why it is refused), and no other
/// program's request meets a refusal inside Qt's clipboard handling. The forms for other programs are made when they
/// are first asked for, so that a large selection is copied or dragged without writing it three times over.
class CopiedData : public QMimeData
{
public:
    CopiedData(std::unique_ptr<QTextDocument> part, const RVStyle& table) : m_part(std::move(part))
    {
        const QString stored = QLatin1String(DocumentFormat::kMimeType);
        try {
            setData(stored, DocumentFormat::write(DocumentFormat::capture(*m_part, table, {})));
            m_offered << stored;
        } catch (const DocumentError&) {
            // Beyond what the stored format takes: offered in the other forms alone.
        }
        m_offered << QStringLiteral("text/html") << QStringLiteral("text/plain");
    }

    QStringList formats() const override { return m_offered; }
    bool hasFormat(const QString& mimeType) const override { return m_offered.contains(mimeType); }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override
    try {
        if (hasFormat(mimeType) && !QMimeData::formats().contains(mimeType))
            const_cast<CopiedData*>(this)->setData(mimeType, make(mimeType));
        return QMimeData::retrieveData(mimeType, type);
    } catch (...) {
        // Asked for by another program as much as by this one: a form that cannot be made is offered no more.
        m_offered.removeAll(mimeType);
        ui::reportCaught(ui::Report::Later);
        return {};
    }

private:
    QByteArray make(const QString& mimeType) const
    {
        if (mimeType == QLatin1String("text/html"))
            return htmlExport(*m_part).toUtf8();
        return plainTextExport(*m_part).toUtf8();
    }

    std::unique_ptr<QTextDocument> m_part;
    mutable QStringList m_offered;
};

} // namespace

std::unique_ptr<QMimeData> copiedContent(const QTextCursor& selection, const RVStyle& table)
{
    const QTextDocument& source = *selection.document();
    // The selection as a document of its own, which outlives the text it came from.
    auto part = std::make_unique<QTextDocument>();
    part->setUndoRedoEnabled(false);
    part->setDefaultFont(source.defaultFont());
    QTextCursor(part.get()).insertFragment(selection.selection());
    // A fragment names its pictures; their images and bytes stay with the text they came from.
    QSet<QString> pictures;
    for (QTextBlock block = part->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QString name = format.toImageFormat().name();
            if (!pictures.contains(name)) {
                pictures.insert(name);
                setPicture(*part, name, PictureData{pictureImage(source, name), encodedPicture(source, name)});
            }
        }
    return std::make_unique<CopiedData>(std::move(part), table);
}

} // namespace richtext
