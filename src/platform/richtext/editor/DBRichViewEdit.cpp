#include "platform/richtext/editor/DBRichViewEdit.h"

#include "platform/richtext/format/DocumentFormat.h"

#include "platform/db/Field.h"
#include "platform/widgets/FieldDataLink.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

#include <map>
#include <vector>

namespace richtext {

namespace {

struct Piece
{
    int from;
    int to;
    int styleNo;
    QTextCharFormat format;
};

/// The text runs (pictures left out) of [start, end), in document order.
std::vector<Piece> textPieces(const QTextDocument* document, int start, int end)
{
    std::vector<Piece> pieces;
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (from >= to || fragment.charFormat().isImageFormat())
                continue;
            pieces.push_back(
                {from, to, fragment.charFormat().property(kTextStyleProperty).toInt(), fragment.charFormat()});
        }
    }
    return pieces;
}

} // namespace

DBRichViewEdit::DBRichViewEdit(QWidget* parent) : QTextEdit(parent), BoundControl(this)
{
    setAcceptRichText(true);
    connect(document(), &QTextDocument::contentsChanged, this, &DBRichViewEdit::onContentsChanged);
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] { updateCurrentStyles(false); });
    connect(this, &QTextEdit::currentCharFormatChanged, this, [this] { updateCurrentStyles(false); });
    Clear();
}

void DBRichViewEdit::setRVStyle(RVStyle* style)
{
    m_style = style ? style : &m_ownStyle;
    Clear();
}

int DBRichViewEdit::currentTextStyleNo() const
{
    const int no = textCursor().charFormat().property(kTextStyleProperty).toInt();
    return no >= 0 && no < static_cast<int>(m_style->TextStyles.size()) ? no : 0;
}

int DBRichViewEdit::currentParaStyleNo() const
{
    const int no = textCursor().blockFormat().property(kParaStyleProperty).toInt();
    return no >= 0 && no < static_cast<int>(m_style->ParaStyles.size()) ? no : 0;
}

void DBRichViewEdit::ApplyStyleConversion(int code)
{
    applyTextStyleMapping([this, code](int styleNo) {
        int result = styleNo;
        if (OnStyleConversion)
            OnStyleConversion(this, styleNo, code, true, result);
        return result;
    });
}

void DBRichViewEdit::ApplyParaStyleConversion(int code)
{
    applyParaStyleMapping([this, code](int styleNo) {
        int result = styleNo;
        if (OnParaStyleConversion)
            OnParaStyleConversion(this, styleNo, code, false, result);
        return result;
    });
}

void DBRichViewEdit::applyTextStyleMapping(const std::function<int(int)>& convert)
{
    if (isReadOnly())
        return;
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) {
        // Nothing selected: the caret's style changes, for the text typed next.
        QTextCharFormat format = m_style->charFormat(convert(currentTextStyleNo()));
        setCurrentCharFormat(format);
        if (cursor.block().length() == 1)
            cursor.setBlockCharFormat(format);
        updateCurrentStyles(true);
        return;
    }
    const std::vector<Piece> pieces = textPieces(document(), cursor.selectionStart(), cursor.selectionEnd());
    std::map<int, int> answers;
    for (const Piece& piece : pieces)
        if (!answers.count(piece.styleNo))
            answers[piece.styleNo] = convert(piece.styleNo);
    QTextCursor edit(document());
    edit.beginEditBlock();
    for (const Piece& piece : pieces) {
        QTextCharFormat format = m_style->charFormat(answers[piece.styleNo]);
        if (piece.format.isAnchor()) {
            format.setAnchor(true);
            format.setAnchorHref(piece.format.anchorHref());
        }
        edit.setPosition(piece.from);
        edit.setPosition(piece.to, QTextCursor::KeepAnchor);
        edit.setCharFormat(format);
    }
    edit.endEditBlock();
    updateCurrentStyles(true);
}

void DBRichViewEdit::applyParaStyleMapping(const std::function<int(int)>& convert)
{
    if (isReadOnly())
        return;
    const QTextCursor cursor = textCursor();
    const QTextBlock last = document()->findBlock(cursor.selectionEnd());
    std::map<int, int> answers;
    std::vector<QTextBlock> blocks;
    for (QTextBlock block = document()->findBlock(cursor.selectionStart()); block.isValid(); block = block.next()) {
        blocks.push_back(block);
        const int no = block.blockFormat().property(kParaStyleProperty).toInt();
        if (!answers.count(no))
            answers[no] = convert(no);
        if (block == last)
            break;
    }
    QTextCursor edit(document());
    edit.beginEditBlock();
    for (const QTextBlock& block : blocks) {
        edit.setPosition(block.position());
        edit.setBlockFormat(m_style->blockFormat(answers[block.blockFormat().property(kParaStyleProperty).toInt()]));
    }
    edit.endEditBlock();
    updateCurrentStyles(true);
}

void DBRichViewEdit::Clear()
{
    {
        QScopedValueRollback<bool> loading(m_loading, true);
        document()->clear();
        QTextCursor cursor(document());
        cursor.setBlockFormat(m_style->blockFormat(0));
        cursor.setBlockCharFormat(m_style->charFormat(0));
        setTextCursor(cursor);
        setCurrentCharFormat(m_style->charFormat(0));
        document()->clearUndoRedoStacks();
    }
    updateCurrentStyles(true);
}

void DBRichViewEdit::Format()
{
    document()->markContentsDirty(0, document()->characterCount());
    viewport()->update();
}

QByteArray DBRichViewEdit::saveDocument() const
{
    return DocumentFormat::write(DocumentFormat::capture(*document(), *m_style, DocProperties));
}

void DBRichViewEdit::loadDocument(const QByteArray& bytes)
{
    if (bytes.isEmpty()) {
        Clear();
        DocProperties.clear();
        return;
    }
    // Read whole before anything changes: a damaged document leaves the editor and the table as they are.
    const RichDocument stored = DocumentFormat::read(bytes);
    {
        QScopedValueRollback<bool> loading(m_loading, true);
        DocumentFormat::insertMerged(stored, *document(), *m_style);
        DocProperties = stored.properties;
        QTextCursor cursor(document());
        setTextCursor(cursor);
        document()->clearUndoRedoStacks();
    }
    updateCurrentStyles(true);
}

void DBRichViewEdit::insertPicture(const QImage& picture)
{
    if (isReadOnly() || picture.isNull())
        return;
    int index = 0;
    QString name;
    do
        name = QStringLiteral("picture:%1").arg(index++);
    while (document()->resource(QTextDocument::ImageResource, QUrl(name)).isValid());
    document()->addResource(QTextDocument::ImageResource, QUrl(name), picture);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(picture.width());
    format.setHeight(picture.height());
    textCursor().insertImage(format);
}

void DBRichViewEdit::makeLink(int from, int to, const QString& target, int styleNo)
{
    if (isReadOnly() || from >= to)
        return;
    QTextCharFormat format = m_style->charFormat(styleNo);
    format.setAnchor(true);
    format.setAnchorHref(target);
    QTextCursor edit(document());
    edit.setPosition(from);
    edit.setPosition(to, QTextCursor::KeepAnchor);
    edit.setCharFormat(format);
    updateCurrentStyles(true);
}

QString DBRichViewEdit::currentLinkTarget() const
{
    const QTextCharFormat format = textCursor().charFormat();
    return format.isAnchor() ? format.anchorHref() : QString();
}

void DBRichViewEdit::displayField(db::Field* field)
{
    m_error.clear();
    setReadOnly(false);
    const QByteArray bytes = field ? field->asBytes() : QByteArray();
    try {
        loadDocument(bytes);
        return;
    } catch (const DocumentError& error) {
        m_error = error.message();
    }
    // The document stays in the field as it is: shown as an error, read-only, so nothing writes over it.
    Clear();
    {
        QScopedValueRollback<bool> loading(m_loading, true);
        QTextCharFormat format = m_style->charFormat(0);
        format.setForeground(Qt::red);
        textCursor().insertText(m_error + QStringLiteral("\nThe stored text is kept unchanged and cannot be edited."),
                                format);
        document()->clearUndoRedoStacks();
    }
    setReadOnly(true);
}

void DBRichViewEdit::storeField(db::Field* field)
{
    if (!m_error.isEmpty())
        return;
    field->setAsBytes(saveDocument());
}

void DBRichViewEdit::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly())
        return;
    if (source->hasImage() && !source->hasHtml() && !source->hasText()) {
        insertPicture(qvariant_cast<QImage>(source->imageData()));
        return;
    }
    if (source->hasUrls() && !source->hasHtml()) {
        // Addresses come in as links, each in the style and with the target the handler gives.
        QTextCursor cursor = textCursor();
        cursor.beginEditBlock();
        for (const QUrl& url : source->urls()) {
            const QString address = url.toString();
            int styleNo = currentTextStyleNo();
            QString target = address;
            if (OnReadHyperlink)
                OnReadHyperlink(this, address, kDroppedAddress, styleNo, target);
            QTextCharFormat format = m_style->charFormat(styleNo);
            format.setAnchor(true);
            format.setAnchorHref(target);
            cursor.insertText(address, format);
        }
        cursor.endEditBlock();
        return;
    }
    QTextEdit::insertFromMimeData(source);
    adoptForeignFormats();
}

void DBRichViewEdit::keyPressEvent(QKeyEvent* event)
{
    emit keyDown(event->key());
    QTextEdit::keyPressEvent(event);
}

void DBRichViewEdit::mouseReleaseEvent(QMouseEvent* event)
{
    const QString target = anchorAt(event->position().toPoint());
    QTextEdit::mouseReleaseEvent(event);
    if (!target.isEmpty() && event->button() == Qt::LeftButton &&
        (isReadOnly() || event->modifiers().testFlag(Qt::ControlModifier)))
        emit jump(target);
}

void DBRichViewEdit::onContentsChanged()
{
    if (m_loading || link()->displaying())
        return;
    // Unbound, the editor edits its own document; bound, a change goes to the field or is refused.
    if (!dataSource()) {
        emit changed();
        return;
    }
    contentsChangedByUser();
    if (link()->modified())
        emit changed();
}

void DBRichViewEdit::updateCurrentStyles(bool force)
{
    const int text = currentTextStyleNo();
    const int para = currentParaStyleNo();
    if (force || text != m_lastTextStyle) {
        m_lastTextStyle = text;
        emit curTextStyleChanged();
    }
    if (force || para != m_lastParaStyle) {
        m_lastParaStyle = para;
        emit curParaStyleChanged();
    }
}

void DBRichViewEdit::adoptForeignFormats()
{
    QTextCursor edit(document());
    edit.beginEditBlock();
    for (const Piece& piece : textPieces(document(), 0, document()->characterCount())) {
        if (piece.format.hasProperty(kTextStyleProperty))
            continue;
        const FontInfo w = fontInfoOf(piece.format);
        QTextCharFormat format = m_style->charFormat(m_style->findOrAddTextStyle(w, 0));
        if (piece.format.isAnchor()) {
            format.setAnchor(true);
            format.setAnchorHref(piece.format.anchorHref());
        }
        edit.setPosition(piece.from);
        edit.setPosition(piece.to, QTextCursor::KeepAnchor);
        edit.setCharFormat(format);
    }
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat current = block.blockFormat();
        if (current.hasProperty(kParaStyleProperty))
            continue;
        const ParaInfo w = paraInfoOf(current);
        edit.setPosition(block.position());
        edit.setBlockFormat(m_style->blockFormat(m_style->findOrAddParaStyle(w, 0)));
    }
    edit.endEditBlock();
}

} // namespace richtext
