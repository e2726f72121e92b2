#include "platform/richtext/editor/DBRichViewEdit.h"

#include "platform/richtext/editor/CopiedContent.h"
#include "platform/richtext/format/DocumentFormat.h"
#include "platform/richtext/languages/Languages.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/widgets/FieldDataLink.h"

#include "platform/ui/Dialogs.h"
#include "platform/files/RegularFile.h"
#include "platform/ui/HandlerGuard.h"

#include <QCoreApplication>
#include <QFile>
#include <QDropEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QTextTable>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QTextList>
#include <QTextImageFormat>
#include <QTextList>
#include <QUrl>

#include <map>
#include <utility>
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

/// The text runs (pictures and lines left out) of [start, end), in document order.
std::vector<Piece> textPieces(const QTextDocument* document, int start, int end)
{
    std::vector<Piece> pieces;
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            // Pictures and lines are objects, not text: they keep their own formats.
            if (from >= to || fragment.charFormat().objectType() != QTextFormat::NoObject)
                continue;
            pieces.push_back(
                {from, to, fragment.charFormat().property(kTextStyleProperty).toInt(), fragment.charFormat()});
        }
    }
    return pieces;
}

/// Sent to an editor that keeps its document while the dataset shows no row, at low priority: behind everything
/// the handler that closed the dataset set going, such as the keys of a walk back to the row.
const QEvent::Type kSettleEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

/// The events by which the user acts on an editor's document.
bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

DBRichViewEdit::DBRichViewEdit(QWidget* parent) : QTextEdit(parent), BoundControl(this)
{
    setAcceptRichText(true);
    connect(document(), &QTextDocument::contentsChanged, this,
            ui::guardedSlot(this, &DBRichViewEdit::onContentsChanged));
    connect(document(), &QTextDocument::contentsChange, this,
            ui::guardedSlot(this, &DBRichViewEdit::followListNumbers));
    connect(this, &QTextEdit::cursorPositionChanged, this, ui::guardedSlot([this] { updateCurrentStyles(false); }));
    connect(this, &QTextEdit::currentCharFormatChanged, this, ui::guardedSlot([this] { updateCurrentStyles(false); }));
    registerDocumentObjects(document());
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
        const int current = currentTextStyleNo();
        const int converted = convert(current);
        if (converted == current && currentCharFormat().hasProperty(kTextStyleProperty))
            return;
        if (!admitsStyles({}, {{converted}, {}}))
            return;
        QTextCharFormat format = m_style->charFormat(converted);
        setCurrentCharFormat(format);
        if (cursor.block().length() == 1)
            cursor.setBlockCharFormat(format);
        updateCurrentStyles(true);
        return;
    }
    // A cell selection changes the text of its cells only.
    std::vector<Piece> pieces;
    for (auto [from, to] : selectedRanges(cursor))
        for (Piece& piece : textPieces(document(), from, to))
            pieces.push_back(std::move(piece));
    std::map<int, int> answers;
    limits::StyleUse use;
    for (const Piece& piece : pieces)
        if (!answers.count(piece.styleNo))
            use.texts.insert(answers[piece.styleNo] = convert(piece.styleNo));
    if (!admitsStyles(selectedRanges(cursor), std::move(use)))
        return;
    QTextCursor edit(document());
    edit.beginEditBlock();
    for (const Piece& piece : pieces) {
        // A conversion that changes nothing takes no editing step (asked again, it leaves nothing to undo).
        if (answers[piece.styleNo] == piece.styleNo && piece.format.hasProperty(kTextStyleProperty))
            continue;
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
    const std::vector<QTextBlock> blocks = selectedBlocks(textCursor());
    std::map<int, int> answers;
    limits::StyleUse use;
    for (const QTextBlock& block : blocks) {
        const int no = block.blockFormat().property(kParaStyleProperty).toInt();
        if (!answers.count(no))
            use.paras.insert(answers[no] = convert(no));
    }
    if (!admitsStyles(selectedRanges(textCursor()), std::move(use)))
        return;
    QTextCursor edit(document());
    edit.beginEditBlock();
    for (const QTextBlock& block : blocks) {
        const QTextBlockFormat current = block.blockFormat();
        const int no = current.intProperty(kParaStyleProperty);
        if (answers[no] == no && current.hasProperty(kParaStyleProperty))
            continue;
        edit.setPosition(block.position());
        edit.setBlockFormat(paragraphFormat(answers[no], block));
    }
    edit.endEditBlock();
    updateCurrentStyles(true);
}

QTextBlockFormat DBRichViewEdit::paragraphFormat(int paraNo, const QTextBlock& block) const
{
    QTextBlockFormat format = m_style->blockFormat(paraNo);
    // A list item stays in its list: the list is Qt's object, referred to from the paragraph's format.
    if (const QTextList* list = block.textList())
        format.setObjectIndex(list->objectIndex());
    return format;
}

void DBRichViewEdit::Clear()
{
    m_held.reset();
    // Text that carries no style (the paragraph Qt makes after a table, new cells) is stored in style 0: it is drawn
    // so.
    document()->setDefaultFont(m_style->charFormat(0).font());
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

void DBRichViewEdit::clearAsChange()
{
    if (isReadOnly())
        return;
    QTextCursor edit = textCursor();
    edit.beginEditBlock();
    edit.select(QTextCursor::Document);
    edit.removeSelectedText();
    // What is left is the first paragraph emptied: it starts again in the first styles, outside any list.
    if (QTextList* list = edit.currentList())
        list->remove(edit.block());
    edit.setBlockFormat(m_style->blockFormat(0));
    edit.setBlockCharFormat(m_style->charFormat(0));
    edit.endEditBlock();
    setTextCursor(edit);
    setCurrentCharFormat(m_style->charFormat(0));
    updateCurrentStyles(true);
}

void DBRichViewEdit::Format()
{
    document()->markContentsDirty(0, document()->characterCount());
    viewport()->update();
}

QByteArray DBRichViewEdit::saveDocument() const
{
    // A document not read yet is still the one stored.
    if (m_pending && !m_gone)
        return m_pendingBytes;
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
    loadDocument(DocumentFormat::read(bytes));
}

void DBRichViewEdit::loadDocument(const RichDocument& stored)
{
    m_held.reset();
    {
        QScopedValueRollback<bool> loading(m_loading, true);
        // Nothing of the load is undone: no undo records are kept while it is built.
        document()->setUndoRedoEnabled(false);
        DocumentFormat::insertMerged(stored, *document(), *m_style);
        document()->setUndoRedoEnabled(true);
        DocProperties = stored.properties;
        QTextCursor cursor(document());
        setTextCursor(cursor);
    }
    chooseWrapMode();
    updateCurrentStyles(true);
}

void DBRichViewEdit::chooseWrapMode()
{
    int longest = 0;
    for (QTextBlock block = document()->begin(); block.isValid() && longest <= kLongRun; block = block.next()) {
        const QString text = block.text();
        if (text.size() <= kLongRun)
            continue;
        int run = 0;
        for (const QChar c : text) {
            run = c.isSpace() || c == QLatin1Char('-') ? 0 : run + 1;
            longest = std::max(longest, run);
        }
    }
    setWordWrapMode(longest > kLongRun ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void DBRichViewEdit::setLoadWhenShown(bool on)
{
    m_loadWhenShown = on;
    if (!on)
        loadPending();
}

void DBRichViewEdit::loadPending()
{
    if (!m_pending)
        return;
    if (m_parked) {
        m_parked = false;
        setReadOnly(false);
    }
    m_pending = false;
    m_gone = false;
    m_reopening = false;
    const QByteArray key = std::exchange(m_pendingKey, QByteArray());
    const QByteArray bytes = std::exchange(m_pendingBytes, QByteArray());
    {
        // Shown late, it is still the row's document shown, not a change of the user's.
        QScopedValueRollback<bool> loading(m_loading, true);
        display(bytes);
    }
    if (m_error.isEmpty())
        m_held = HeldRow{key, bytes};
}

bool DBRichViewEdit::onScreen() const
{
    return isVisible() && !window()->isMinimized();
}

void DBRichViewEdit::showEvent(QShowEvent* event)
try {
    loadPending();
    QTextEdit::showEvent(event);
} catch (...) {
    ui::reportCaught(ui::Report::Later);
}

bool DBRichViewEdit::event(QEvent* event)
try {
    if (event->type() == kSettleEvent) {
        m_settlePosted = false;
        settle();
        return true;
    }
    if (m_parked && isUserInput(event->type()))
        settle();
    return QTextEdit::event(event);
} catch (...) {
    ui::reportCaught(ui::Report::Now);
    return true;
}

bool DBRichViewEdit::viewportEvent(QEvent* event)
try {
    if (m_parked && isUserInput(event->type()))
        settle();
    return QTextEdit::viewportEvent(event);
} catch (...) {
    ui::reportCaught(ui::Report::Now);
    return true;
}

void DBRichViewEdit::paintEvent(QPaintEvent* event)
try {
    const QPointF offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    {
        QPainter painter(viewport());
        paintBackground(painter, *document(), viewport()->rect());
    }
    QTextEdit::paintEvent(event);
    QPainter painter(viewport());
    painter.translate(-offset);
    paintParagraphBorders(painter, *document(), QRectF(offset, QSizeF(viewport()->size())));
} catch (...) {
    ui::reportCaught(ui::Report::Later);
}

void DBRichViewEdit::insertPicture(const QImage& picture)
{
    if (isReadOnly() || picture.isNull())
        return;
    insertPicture(pictureDataOf(picture));
}

bool DBRichViewEdit::insertPictureFile(const QString& path)
{
    QFile file;
    if (!files::openRegularFile(file, path))
        return false;
    const PictureData picture = readPictureData(file.readAll());
    if (picture.image.isNull())
        return false;
    insertPicture(picture);
    return true;
}

void DBRichViewEdit::insertPicture(const PictureData& picture)
{
    if (isReadOnly() || picture.image.isNull())
        return;
    if (picture.scaled) {
        const QString key = QStringLiteral("insertpicture.scaled");
        ui::dialogs().showMessage(languages::text(Language, key)
                                      .arg(kMaxPicturePixels / 1000000)
                                      .arg(picture.image.width())
                                      .arg(picture.image.height()));
    }
    QTextImageFormat format;
    format.setName(addPicture(*document(), picture));
    format.setWidth(picture.image.width());
    format.setHeight(picture.image.height());
    textCursor().insertImage(format);
}

void DBRichViewEdit::makeLink(int from, int to, const QString& target, int styleNo)
{
    if (isReadOnly() || from >= to || !admitsStyles({{from, to}}, {{styleNo}, {}}))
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
    const db::DataSet* rows = field ? field->dataSet() : nullptr;
    // No field: the dataset closed, as a commit does before it opens the dataset again.
    if (!field && (m_held || m_gone))
        m_reopening = true;
    if (!rows || rows->isEmpty())
        displayRow({}, {}, true);
    else
        displayRow(rows->currentRowKey(), field->asBytes(), false);
}

void DBRichViewEdit::displayDocument(const QByteArray& bytes)
{
    displayRow({}, bytes, false);
}

void DBRichViewEdit::displayRow(const QByteArray& rowKey, const QByteArray& bytes, bool noRow)
{
    if (m_gone && m_reopening) {
        // Gone, it stays so through a commit and reopen: a row the user goes to, or being shown anew, ends it.
        m_pending = true;
        m_pendingKey = rowKey;
        m_pendingBytes = bytes;
        if (!m_loadWhenShown || onScreen())
            park();
        return;
    }
    m_gone = false;
    if (holdsRow(rowKey, bytes)) {
        // Its own row again, posted or back after a commit and reopen: the document stays as the user left it.
        m_reopening = false;
        m_pending = false;
        m_pendingKey.clear();
        m_pendingBytes.clear();
        if (m_parked) {
            m_parked = false;
            setReadOnly(false);
        }
        return;
    }
    const bool hidden = m_loadWhenShown && !onScreen();
    if (m_held && (hidden || noRow || m_parked)) {
        // The document's row may come back before it is seen or the dataset settles on a row (a walk back to it
        // passes other rows first): the document waits unchanged, out of sight or read-only, and what is current
        // now is read only when it is shown or the program has settled.
        m_pending = true;
        m_pendingKey = rowKey;
        m_pendingBytes = bytes;
        if (!hidden)
            park();
        return;
    }
    if (hidden) {
        m_error.clear();
        setReadOnly(false);
        Clear();
        m_pendingKey = rowKey;
        m_pendingBytes = bytes;
        m_pending = true;
        return;
    }
    m_pending = true;
    m_pendingKey = rowKey;
    m_pendingBytes = bytes;
    loadPending();
}

bool DBRichViewEdit::holdsRow(const QByteArray& rowKey, const QByteArray& bytes)
{
    if (!m_held || m_held->bytes.size() != bytes.size() || m_held->bytes != bytes)
        return false;
    if (m_held->keyFollows && !rowKey.isEmpty()) {
        m_held->key = rowKey;
        m_held->keyFollows = false;
    }
    if (m_held->key != rowKey)
        return false;
    // The row's own copy from now on: one copy of a large text is kept, not two.
    m_held->bytes = bytes;
    return true;
}

void DBRichViewEdit::park()
{
    if (!m_parked) {
        m_parked = true;
        setReadOnly(true);
    }
    if (!m_settlePosted) {
        m_settlePosted = true;
        QCoreApplication::postEvent(this, new QEvent(kSettleEvent), Qt::LowEventPriority);
    }
}

void DBRichViewEdit::settle()
{
    if (!m_parked)
        return;
    if (!m_loadWhenShown || onScreen()) {
        if (m_reopening && m_keepsItsRow)
            showGone();
        else
            loadPending();
        return;
    }
    // Out of sight by now: it reads the row when shown, keeping the document until then.
    m_parked = false;
    setReadOnly(false);
}

void DBRichViewEdit::showGone()
{
    // What was typed went into the row with the commit; the row now current waits, unread, for the editor to be
    // shown anew.
    m_parked = false;
    m_reopening = false;
    m_held.reset();
    m_gone = true;
    m_error.clear();
    setReadOnly(false);
    Clear();
    {
        QScopedValueRollback<bool> loading(m_loading, true);
        QTextCharFormat format = m_style->charFormat(0);
        format.setForeground(Qt::red);
        textCursor().insertText(languages::text(Language, QStringLiteral("editor.rowGone")), format);
        document()->clearUndoRedoStacks();
    }
    setReadOnly(true);
}

void DBRichViewEdit::display(const QByteArray& bytes)
{
    m_error.clear();
    setReadOnly(false);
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
    if (!m_error.isEmpty() || m_pending)
        return;
    const QByteArray bytes = saveDocument();
    field->setAsBytes(bytes);
    // What the row now holds is the document: shown again, it is not read again. A new row has its identity
    // only once it is posted.
    const QByteArray key = field->dataSet() ? field->dataSet()->currentRowKey() : QByteArray();
    m_held = HeldRow{key, bytes, key.isEmpty()};
}

bool DBRichViewEdit::pasteMimeData(const QMimeData* data, const QString& folder)
{
    QScopedValueRollback<QString> base(m_incomingFolder, folder);
    return insertIncoming(data);
}

bool DBRichViewEdit::replaceDocument(const QMimeData* data, const QString& folder)
{
    if (isReadOnly() || !data)
        return false;
    // Measured as what replaces every table there is; refused, the caret and the text stay as they were.
    const QTextCursor before = textCursor();
    selectAll();
    if (!readIncoming(data, textCursor())) {
        setTextCursor(before);
        return false;
    }
    QTextCursor step = textCursor();
    step.beginEditBlock();
    clearAsChange();
    pasteMimeData(data, folder); // read already: not read again
    step.endEditBlock();
    return true;
}

QMimeData* DBRichViewEdit::createMimeDataFromSelection() const
try {
    return copiedContent(textCursor(), *m_style).release();
} catch (...) {
    ui::reportCaught(ui::Report::Later);
    return new QMimeData;
}

void DBRichViewEdit::insertFromMimeData(const QMimeData* source)
try {
    insertIncoming(source);
} catch (...) {
    ui::reportCaught(ui::Report::Later);
}

bool DBRichViewEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasFormat(QLatin1String(DocumentFormat::kMimeType)) || QTextEdit::canInsertFromMimeData(source);
}

void DBRichViewEdit::dropEvent(QDropEvent* event)
try {
    // Qt's drop is an editing step of its own, which marks the text changed even when nothing goes in: a drop
    // that would be refused is refused before it.
    if (!isReadOnly() && !readIncoming(event->mimeData(), cursorForPosition(event->position().toPoint()))) {
        event->ignore();
        QDragLeaveEvent leave;
        QTextEdit::dragLeaveEvent(&leave);
        return;
    }
    {
        QScopedValueRollback<bool> dropping(m_dropping, true);
        QTextEdit::dropEvent(event);
    }
    m_incoming.reset();
    m_incomingSource = nullptr;
    showUnreadablePictures();
} catch (...) {
    ui::reportCaught(ui::Report::Later);
}

void DBRichViewEdit::showUnreadablePictures()
{
    // Once the editing step is over, so that the text shows what came in behind the message.
    if (!m_dropping && !m_unreadablePictures.isEmpty())
        ui::dialogs().showMessage(unreadablePicturesMessage(std::exchange(m_unreadablePictures, {}), Language));
}

namespace {

/// Data that is a picture and nothing else.
bool onlyAPicture(const QMimeData& data)
{
    return holdsPicture(data) && !data.hasHtml() && !data.hasText();
}

} // namespace

bool DBRichViewEdit::readIncoming(const QMimeData* source, const QTextCursor& at)
{
    m_incoming.reset();
    m_incomingSource = nullptr;
    QString unreadable;
    // Content that brings fewer new styles than the table has room for needs no count of them.
    const qint64 room = limits::kMaxStyles - qint64(std::max(m_style->TextStyles.size(), m_style->ParaStyles.size()));
    if (!onlyAPicture(*source) && !source->hasUrls())
        m_incoming = readFormattedContent(*source, room, &unreadable);
    if (!m_incoming && !unreadable.isEmpty() && !source->hasText() && !source->hasImage()) {
        // Our own content that cannot be read, and nothing else to take in its place: the reader says why.
        ui::dialogs().showError(languages::text(Language, QStringLiteral("incoming.unreadable")).arg(unreadable));
        return false;
    }
    if (m_incoming) {
        const limits::TableLimit limit = limits::limitOfInsert(at, m_incoming->tables);
        if (limit != limits::TableLimit::None) {
            m_incoming.reset();
            ui::dialogs().showError(tableLimitMessage(limit, Language));
            return false;
        }
        // The styles that show what comes in, as it will be given them.
        limits::StyleUse use;
        if (m_incoming->document) {
            const DocumentFormat::MergedStyles merged = DocumentFormat::mergeStyles(*m_incoming->document, *m_style);
            use.texts.insert(merged.text.begin(), merged.text.end());
            use.paras.insert(merged.para.begin(), merged.para.end());
            use.texts.erase(-1);
            use.paras.erase(-1);
        } else if (m_incoming->stylesCounted) {
            for (const FontInfo& w : m_incoming->textStyles)
                use.texts.insert(m_style->findOrAddTextStyle(w, 0));
            for (const ParaInfo& w : m_incoming->paraStyles)
                use.paras.insert(m_style->findOrAddParaStyle(w, 0));
        }
        if (!admitsStyles(selectedRanges(at), std::move(use))) {
            m_incoming.reset();
            return false;
        }
    }
    m_incomingSource = source;
    return true;
}

bool DBRichViewEdit::admitsStyles(const limits::Ranges& replaced, limits::StyleUse use)
{
    if (!limits::beyondStyleLimit(*document(), *m_style, replaced, use))
        return true;
    ui::dialogs().showError(languages::text(Language, QStringLiteral("limits.styles")).arg(limits::kMaxStyles));
    return false;
}

bool DBRichViewEdit::insertIncoming(const QMimeData* source)
{
    if (isReadOnly() || !source)
        return false;
    // Read whole first, unless a drop read it already: refused, nothing changes, not even the record's state.
    if (m_incomingSource != source && !readIncoming(source, textCursor()))
        return false;
    const std::optional<FormattedContent> incoming = std::move(m_incoming);
    m_incoming.reset();
    m_incomingSource = nullptr;
    // One editing step: what comes in together with the styles it is given.
    QTextCursor step = textCursor();
    step.beginEditBlock();
    insertMimeData(source, incoming ? &*incoming : nullptr);
    step.endEditBlock();
    showUnreadablePictures();
    return true;
}

void DBRichViewEdit::insertMimeData(const QMimeData* source, const FormattedContent* formatted)
{
    if (onlyAPicture(*source)) {
        QString name;
        const PictureData picture = pictureIn(*source, name);
        if (picture.image.isNull())
            m_unreadablePictures << name;
        else
            insertPicture(picture);
        return;
    }
    if (source->hasUrls()) {
        // Addresses come in as links, each in the style and with the target the handler gives; a link dragged
        // from a web browser comes with its HTML too, and is one of them.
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
    const int from = textCursor().selectionStart();
    if (formatted && formatted->document) {
        // Our own: whole, its styles merged into the table, its pictures with their bytes. Nothing is foreign in it.
        QTextDocument content;
        DocumentFormat::insertMerged(*formatted->document, content, *m_style);
        QTextCursor cursor = textCursor();
        cursor.insertFragment(fragmentFor(content, *document()));
        setTextCursor(cursor);
        ensureCursorVisible();
        if (cursor.position() - from > kLongRun)
            chooseWrapMode();
        return;
    }
    if (formatted) {
        QTextCursor cursor = textCursor();
        cursor.insertFragment(formatted->fragment);
        setTextCursor(cursor);
        adoptLists(*document(), from, cursor.position());
        m_unreadablePictures = takePictures(*document(), from, cursor.position(), m_incomingFolder);
        ensureCursorVisible();
    } else {
        QTextEdit::insertFromMimeData(source);
    }
    const int to = textCursor().position();
    adoptForeignFormats(from, to);
    if (to - from > kLongRun)
        chooseWrapMode();
}

void DBRichViewEdit::keyPressEvent(QKeyEvent* event)
try {
    emit keyDown(event->key());
    if (event->matches(QKeySequence::InsertParagraphSeparator) && !isReadOnly()) {
        // Qt's own Enter resets an empty paragraph to its default formats instead of starting a new one.
        event->accept();
        insertParagraph();
        return;
    }
    QTextEdit::keyPressEvent(event);
} catch (...) {
    ui::reportCaught(ui::Report::Now);
}

int DBRichViewEdit::followingParaStyleNo()
{
    const int paraNo = currentParaStyleNo();
    if (!m_style->paraStyle(paraNo).PageBreakBefore)
        return paraNo;
    ParaInfo w = m_style->paraStyle(paraNo);
    w.PageBreakBefore = false;
    return m_style->findOrAddParaStyle(w, paraNo);
}

QTextBlockFormat DBRichViewEdit::followingParagraphFormat()
{
    return paragraphFormat(followingParaStyleNo(), textCursor().block());
}

void DBRichViewEdit::insertParagraph()
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    if (cursor.hasSelection()) {
        cursor.removeSelectedText();
        setTextCursor(cursor);
    }
    // Enter in an empty list item ends the list there, as in every word processor, rather than adding items.
    if (cursor.block().textList() && cursor.block().length() == 1)
        leaveList(cursor.block());
    else
        cursor.insertBlock(followingParagraphFormat(), cursor.charFormat());
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

void DBRichViewEdit::mouseReleaseEvent(QMouseEvent* event)
try {
    const QString target = anchorAt(event->position().toPoint());
    QTextEdit::mouseReleaseEvent(event);
    if (!target.isEmpty() && event->button() == Qt::LeftButton &&
        (isReadOnly() || event->modifiers().testFlag(Qt::ControlModifier)))
        emit jump(target);
} catch (...) {
    ui::reportCaught(ui::Report::Now);
}

void DBRichViewEdit::onContentsChanged()
{
    if (m_loading)
        return;
    m_held.reset();
    if (link()->displaying())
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

void DBRichViewEdit::followListNumbers(int from, int, int added)
{
    if (m_loading || m_followingNumbers)
        return;
    QScopedValueRollback<bool> following(m_followingNumbers, true);
    QTextCursor edit(document());
    bool joined = false;
    const QTextBlock last = document()->findBlock(from + added);
    for (QTextBlock block = document()->findBlock(from); block.isValid(); block = block.next()) {
        if (block.textList() && !startsTableCell(block)) {
            const std::vector<Piece> pieces =
                textPieces(document(), block.position(), block.position() + block.length());
            if (!pieces.empty() &&
                block.charFormat().property(kTextStyleProperty) != QVariant(pieces.front().styleNo)) {
                // Part of the change that made them differ: Undo takes back both at once.
                if (!joined)
                    edit.joinPreviousEditBlock();
                joined = true;
                edit.setPosition(block.position());
                edit.setBlockCharFormat(m_style->charFormat(pieces.front().styleNo));
            }
        }
        if (block == last)
            break;
    }
    if (joined)
        edit.endEditBlock();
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

void DBRichViewEdit::adoptForeignFormats(int from, int to)
{
    QTextCursor edit(document());
    edit.beginEditBlock();
    // A line from outside becomes a line of ours, alone in its paragraph as the ruler was.
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        if (!format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
            continue;
        format.clearProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
        edit.setPosition(block.position());
        edit.setBlockFormat(format);
        if (block.length() == 1) {
            edit.insertText(QString(QChar::ObjectReplacementCharacter), toHLineFormat(HLineInfo()));
            ++to;
        }
    }
    // Tables from outside show and keep the properties of ours.
    QSet<QTextTable*> tables;
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next())
        if (QTextTable* table = QTextCursor(block).currentTable())
            tables.insert(table);
    for (QTextTable* table : std::as_const(tables)) {
        const TableInfo info = tableInfoOf(table->format());
        QTextTableFormat format = toTableFormat(info);
        format.setColumnWidthConstraints(table->format().columnWidthConstraints());
        table->setFormat(format);
        for (int row = 0; row < table->rows(); ++row)
            for (int column = 0; column < table->columns(); ++column) {
                QTextTableCell cell = table->cellAt(row, column);
                if (cell.row() == row && cell.column() == column)
                    cell.setFormat(toCellFormat(cellInfoOf(cell.format().toTableCellFormat(), info)));
            }
    }
    for (const Piece& piece : textPieces(document(), from, to)) {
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
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        const QTextBlockFormat current = block.blockFormat();
        if (current.hasProperty(kParaStyleProperty))
            continue;
        const ParaInfo w = paraInfoOf(current);
        const QTextBlockFormat format = paragraphFormat(m_style->findOrAddParaStyle(w, 0), block);
        edit.setPosition(block.position());
        edit.setBlockFormat(format);
    }
    edit.endEditBlock();
}

} // namespace richtext
