// The Insert menu's actions and the hyperlink handling of the editor.

#include "platform/richtext/actions/RVActionsResource.h"

#include "platform/richtext/actions/ActionIcons.h"
#include "platform/richtext/editor/DBRichViewEdit.h"
#include "platform/shell/AddressOpener.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>

namespace richtext {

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
    // Not working yet: enabled as they gain their handlers.
    for (QAction* a : {rvActionInsertFile1, rvActionInsertHLine1, rvActionInsertSymbol1})
        a->setEnabled(false);

    connect(rvActionInsertPicture1, &QAction::triggered, this, [this] {
        if (!m_editor || m_editor->isReadOnly())
            return;
        const QString file = ui::dialogs().openPicture(QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp *.gif)"));
        if (file.isEmpty())
            return;
        // The file's own bytes are kept; a picture beyond what a text keeps comes in scaled down.
        if (!m_editor->insertPictureFile(file))
            ui::dialogs().showError(QStringLiteral("Cannot read the picture \"%1\".").arg(file));
    });
    connect(rvActionInsertHyperlink1, &QAction::triggered, this, [this] {
        if (!m_editor || !m_editor->textCursor().hasSelection())
            return;
        const QTextCursor c = m_editor->textCursor();
        const QString target = EncodeTarget(c.selectedText().trimmed());
        if (!target.isEmpty())
            m_editor->makeLink(c.selectionStart(), c.selectionEnd(), target,
                               GetHyperlinkStyleNo(m_editor->currentTextStyleNo()));
    });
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
