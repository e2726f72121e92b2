// The Insert menu's actions and the hyperlink handling of the editor.

#include "platform/richtext/actions/RVActionsResource.h"

#include "platform/richtext/actions/ActionIcons.h"
#include "platform/richtext/dialogs/RichDialogs.h"
#include "platform/richtext/editor/DBRichViewEdit.h"
#include "platform/richtext/editor/IncomingContent.h"
#include "platform/richtext/format/DocumentFormat.h"
#include "platform/richtext/languages/Languages.h"
#include "platform/shell/AddressOpener.h"
#include "platform/ui/Dialogs.h"
#include "platform/files/RegularFile.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QStringDecoder>
#include <QTextDocumentFragment>

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>

namespace richtext {

namespace {

enum class DocumentKind
{
    Own,
    Html,
    Markdown,
    PlainText,
    Unknown
};

/// What a file holds: a document of our own format (by its first bytes, whatever its name), else HTML or
/// Markdown by the file's extension, else plain text when it is text at all.
DocumentKind documentKind(const QString& fileName, const QByteArray& bytes)
{
    static const QByteArray own = DocumentFormat::write(RichDocument()).left(8);
    if (bytes.startsWith(own))
        return DocumentKind::Own;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError() || text.contains(QChar(0)))
        return DocumentKind::Unknown;
    const QString extension = QFileInfo(fileName).suffix().toLower();
    if (extension == QLatin1String("htm") || extension == QLatin1String("html"))
        return DocumentKind::Html;
    if (extension == QLatin1String("md") || extension == QLatin1String("markdown"))
        return DocumentKind::Markdown;
    return DocumentKind::PlainText;
}

/// An editor of its own over the target editor's style table, to read a file into before it goes in.
class Importer : public DBRichViewEdit
{
public:
    explicit Importer(RVStyle* style)
    {
        setRVStyle(style);
        registerDocumentObjects(document());
    }

    /// Reads the file's contents, pictures named relative to it from `folder`; throws DocumentError when a
    /// document of our format cannot be read. False when the contents are refused (with a message).
    bool read(DocumentKind kind, const QByteArray& bytes, const QString& folder)
    {
        if (kind == DocumentKind::Own) {
            loadDocument(bytes);
            return true;
        }
        // As pasted: formats from outside take the styles that show them.
        const std::unique_ptr<QMimeData> data =
            importedData(kind == DocumentKind::Markdown ? FileKind::Markdown : FileKind::Html, bytes);
        return pasteMimeData(data.get(), folder);
    }
};

} // namespace

void RVActionsResource::createInsertActions()
{
    rvActionInsertPicture1 = add("rvActionInsertPicture1");
    rvActionInsertHyperlink1 = add("rvActionInsertHyperlink1");
    rvActionInsertFile1 = add("rvActionInsertFile1");
    rvActionInsertHLine1 = add("rvActionInsertHLine1");
    rvActionInsertSymbol1 = add("rvActionInsertSymbol1");
    setIcons({
        {rvActionInsertPicture1, "insert-image"},
        {rvActionInsertHyperlink1, "insert-link"},
    });
    rvActionInsertFile1->setIcon(themedIcon(QStringLiteral("insert-text"), [](QPainter& p) {
        QPolygonF page({{3.5, 1.5}, {10, 1.5}, {12.5, 4}, {12.5, 14.5}, {3.5, 14.5}});
        p.drawPolygon(page);
        draw::textLines(p, QRectF(5.5, 6, 5, 6), 4);
    }));
    rvActionInsertHLine1->setIcon(themedIcon({}, [](QPainter& p) {
        draw::textLines(p, QRectF(1, 2.5, 14, 2), 2);
        p.save();
        p.setPen(QPen(p.pen().color(), 2.0));
        p.drawLine(QPointF(1, 8), QPointF(15, 8));
        p.restore();
        draw::textLines(p, QRectF(1, 11.5, 14, 2), 2);
    }));
    rvActionInsertSymbol1->setIcon(
        themedIcon({}, [](QPainter& p) { draw::letters(p, QRectF(1, 1, 14, 14), QString(QChar(0x03A9))); }));
    editing({rvActionInsertPicture1, rvActionInsertHyperlink1, rvActionInsertFile1, rvActionInsertHLine1,
             rvActionInsertSymbol1});

    connect(rvActionInsertHLine1, &QAction::triggered, this, ui::guardedSlot([this] {
        if (!m_editor || m_editor->isReadOnly())
            return;
        QTextCursor cursor = m_editor->textCursor();
        insertHLine(cursor, HLineInfo(), m_editor->followingParagraphFormat());
        m_editor->setTextCursor(cursor);
    }));
    connect(rvActionInsertSymbol1, &QAction::triggered, this, ui::guardedSlot([this] {
        if (!m_editor || m_editor->isReadOnly())
            return;
        RVStyle* style = m_editor->rvStyle();
        const int styleNo = m_editor->currentTextStyleNo();
        SymbolValues initial;
        initial.fontFamily = style->textStyle(styleNo).FontName;
        const std::optional<SymbolValues> v = richDialogs().symbol(initial, Language);
        if (!v || v->code == 0)
            return;
        // The symbol in the caret's style, in the symbol's font where that is another.
        FontInfo w = style->textStyle(styleNo);
        if (!v->fontFamily.isEmpty())
            w.FontName = v->fontFamily;
        QTextCursor cursor = m_editor->textCursor();
        const int symbolStyle = style->findOrAddTextStyle(w, styleNo);
        if (!m_editor->admitsStyles(selectedRanges(cursor), {{symbolStyle}, {}}))
            return;
        cursor.beginEditBlock();
        cursor.insertText(QString::fromUcs4(&v->code, 1), style->charFormat(symbolStyle));
        cursor.endEditBlock();
        m_editor->setTextCursor(cursor);
    }));
    connect(rvActionInsertFile1, &QAction::triggered, this, ui::guardedSlot([this] {
        if (!m_editor || m_editor->isReadOnly())
            return;
        const QString file =
            richDialogs().openDocument(languages::text(Language, QStringLiteral("insertfile.filter")), Language);
        if (!file.isEmpty())
            InsertFile(file);
    }));

    connect(rvActionInsertPicture1, &QAction::triggered, this, ui::guardedSlot([this] {
        if (!m_editor || m_editor->isReadOnly())
            return;
        const QString file =
            ui::dialogs().openPicture(Text(QStringLiteral("insertpicture.filter")) + QLatin1String(kPictureFiles));
        if (file.isEmpty())
            return;
        // The file's own bytes are kept; a picture beyond what a text keeps comes in scaled down.
        if (!m_editor->insertPictureFile(file))
            ui::dialogs().showError(Text(QStringLiteral("insertpicture.unreadable")).arg(file));
    }));
    connect(rvActionInsertHyperlink1, &QAction::triggered, this, ui::guardedSlot([this] {
        if (!m_editor || m_editor->isReadOnly())
            return;
        const QTextCursor c = m_editor->textCursor();
        if (c.hasSelection()) {
            // The selected address becomes a link to itself.
            const QString target = EncodeTarget(c.selectedText().trimmed());
            if (!target.isEmpty())
                m_editor->makeLink(c.selectionStart(), c.selectionEnd(), target,
                                   GetHyperlinkStyleNo(m_editor->currentTextStyleNo()));
            return;
        }
        const std::optional<HyperlinkValues> v = richDialogs().hyperlink(HyperlinkValues(), Language);
        if (!v || v->target.trimmed().isEmpty())
            return;
        const QString shown = v->text.isEmpty() ? v->target.trimmed() : v->text;
        RVStyle* style = m_editor->rvStyle();
        const int plainNo = m_editor->currentTextStyleNo();
        QTextCharFormat link = style->charFormat(GetHyperlinkStyleNo(plainNo));
        link.setAnchor(true);
        link.setAnchorHref(EncodeTarget(v->target.trimmed()));
        QTextCursor cursor = m_editor->textCursor();
        cursor.beginEditBlock();
        cursor.insertText(shown, link);
        cursor.endEditBlock();
        m_editor->setTextCursor(cursor);
        // What is typed after the link is plain again.
        m_editor->setCurrentCharFormat(style->charFormat(plainNo));
    }));
}

bool RVActionsResource::InsertFile(const QString& fileName)
{
    if (!m_editor || m_editor->isReadOnly())
        return false;
    auto refuse = [&](const QString& why) {
        ui::dialogs().showError(languages::text(Language, QStringLiteral("insertfile.error")).arg(fileName, why));
        return false;
    };
    QFile file;
    QString reason;
    if (!files::openRegularFile(file, fileName, &reason))
        return refuse(reason);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return refuse(file.errorString());

    // Plain text goes in at the caret in the caret's style.
    const DocumentKind kind = documentKind(fileName, bytes);
    if (kind == DocumentKind::Unknown)
        return refuse(languages::text(Language, QStringLiteral("insertfile.unknown")));
    if (kind == DocumentKind::PlainText) {
        QTextCursor cursor = m_editor->textCursor();
        cursor.beginEditBlock();
        cursor.insertText(QString::fromUtf8(bytes));
        cursor.endEditBlock();
        m_editor->setTextCursor(cursor);
        return true;
    }
    // The others are read into a document of their own first (styles merged into the editor's table, formats
    // from outside given styles), so that nothing changes when they cannot be read.
    Importer import(m_editor->rvStyle());
    import.Language = Language;
    try {
        if (!import.read(kind, bytes, QFileInfo(fileName).absolutePath()))
            return false;
    } catch (const DocumentError& error) {
        return refuse(error.message());
    }
    QTextCursor cursor = m_editor->textCursor();
    // What the file holds fits a document of its own; with what the text holds already it may not.
    const limits::TableLimit limit = limits::limitOfInsert(cursor, limits::tableLoad(import.document()->rootFrame()));
    if (limit != limits::TableLimit::None) {
        ui::dialogs().showError(tableLimitMessage(limit, Language));
        return false;
    }
    if (!m_editor->admitsStyles(selectedRanges(cursor), limits::styleUse(*import.document())))
        return false;
    cursor.beginEditBlock();
    cursor.insertFragment(fragmentFor(*import.document(), *m_editor->document()));
    cursor.endEditBlock();
    m_editor->setTextCursor(cursor);
    return true;
}

void RVActionsResource::GoToLink(const QString& target)
{
    if (!shell::addressOpener().openAddress(target))
        ui::dialogs().showError(QStringLiteral("Cannot navigate to \"%1\"").arg(target));
}

void RVActionsResource::DetectURL()
{
    if (!m_editor || m_editor->isReadOnly())
        return;
    const QTextCursor caret = m_editor->textCursor();
    if (caret.hasSelection() || !m_editor->currentLinkTarget().isEmpty())
        return;
    const QTextBlock block = caret.block();
    const QString before = block.text().left(caret.position() - block.position());
    static const QRegularExpression address(QStringLiteral(R"((?:https?://|ftp://|mailto:|www\.)[^\s]+$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = address.match(before);
    if (!match.hasMatch())
        return;
    const int start = block.position() + static_cast<int>(match.capturedStart());
    m_editor->makeLink(start, caret.position(), EncodeTarget(match.captured()),
                       GetHyperlinkStyleNo(m_editor->currentTextStyleNo()));
}

void RVActionsResource::TerminateHyperlink()
{
    if (!m_editor)
        return;
    RVStyle* style = m_editor->rvStyle();
    FontInfo w = style->textStyle(m_editor->currentTextStyleNo());
    const bool inLink = m_editor->textCursor().charFormat().isAnchor() || m_editor->currentCharFormat().isAnchor();
    if (!w.Jump && !inLink)
        return;
    if (w.Jump) {
        w.Jump = false;
        w.set(fsUnderline, false);
        w.color = kWindowText;
    }
    // A plain format for the text typed next: no anchor, the style without its link properties.
    m_editor->setCurrentCharFormat(style->charFormat(style->findOrAddTextStyle(w, 0)));
}

int RVActionsResource::GetHyperlinkStyleNo(int styleNo)
{
    RVStyle* style = m_editor ? m_editor->rvStyle() : nullptr;
    if (!style)
        return styleNo;
    FontInfo w = style->textStyle(styleNo);
    w.Jump = true;
    w.set(fsUnderline, true);
    w.color = 0x0000FF;
    return style->findOrAddTextStyle(w, styleNo);
}

QString RVActionsResource::EncodeTarget(const QString& target) const
{
    QString encoded = target;
    encoded.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    encoded.remove(QChar::LineSeparator).remove(QChar::ParagraphSeparator);
    return encoded.replace(QLatin1Char(' '), SpaceFiller);
}

} // namespace richtext
