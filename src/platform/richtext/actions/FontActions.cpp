// The Font menu's actions.

#include "platform/richtext/actions/RVActionsResource.h"

#include "platform/richtext/actions/ActionIcons.h"
#include "platform/richtext/editor/DBRichViewEdit.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QPainter>

#include <algorithm>

namespace richtext {

void RVActionsResource::createFontActions()
{
    rvActionFonts1 = add("rvActionFonts1");
    rvActionFontEx1 = add("rvActionFontEx1");
    rvActionFontBold1 = add("rvActionFontBold1", true);
    rvActionFontItalic1 = add("rvActionFontItalic1", true);
    rvActionFontUnderline1 = add("rvActionFontUnderline1", true);
    rvActionFontStrikeout1 = add("rvActionFontStrikeout1", true);
    rvActionFontGrowOnePoint1 = add("rvActionFontGrowOnePoint1");
    rvActionFontShrinkOnePoint1 = add("rvActionFontShrinkOnePoint1");
    rvActionFontColor1 = add("rvActionFontColor1");
    rvActionFontBackColor1 = add("rvActionFontBackColor1");
    rvActionFontAllCaps1 = add("rvActionFontAllCaps1", true);
    rvActionFontOverline1 = add("rvActionFontOverline1", true);
    rvActionFontShrink1 = add("rvActionFontShrink1");
    rvActionFontGrow1 = add("rvActionFontGrow1");
    rvActionFontAllCaps1->setIcon(
        themedIcon({}, [](QPainter& p) { draw::letters(p, QRectF(0.5, 2, 15, 12), QStringLiteral("AA")); }));
    rvActionFontOverline1->setIcon(themedIcon({}, [](QPainter& p) {
        draw::letters(p, QRectF(2, 4, 12, 11), QStringLiteral("O"));
        p.drawLine(QPointF(3, 2.5), QPointF(13, 2.5));
    }));
    rvActionFontShrink1->setIcon(themedIcon(QStringLiteral("zoom-out"), [](QPainter& p) {
        draw::letters(p, QRectF(0, 5, 9, 10), QStringLiteral("A"));
        draw::arrow(p, QPointF(12.5, 2), QPointF(12.5, 11));
    }));
    rvActionFontGrow1->setIcon(themedIcon(QStringLiteral("zoom-in"), [](QPainter& p) {
        draw::letters(p, QRectF(0, 2, 10, 13), QStringLiteral("A"));
        draw::arrow(p, QPointF(12.5, 11), QPointF(12.5, 2));
    }));
    // Not working yet: enabled as they gain their handlers.
    for (QAction* a : {rvActionFontAllCaps1, rvActionFontOverline1, rvActionFontShrink1, rvActionFontGrow1})
        a->setEnabled(false);
    rvActionFontColor1->setIcon(themedIcon({}, [](QPainter& p) { draw::textColor(p, QColor(0xcc, 0, 0)); }));
    rvActionFontBackColor1->setIcon(
        themedIcon({}, [](QPainter& p) { draw::textBackground(p, QColor(0xff, 0xee, 0x58)); }));
    setIcons({
        {rvActionFontBold1, "format-text-bold"},
        {rvActionFontItalic1, "format-text-italic"},
        {rvActionFontUnderline1, "format-text-underline"},
        {rvActionFontStrikeout1, "format-text-strikethrough"},
    });

    auto fontDialog = [this] {
        const bool ui = FontExUserInterface;
        const int valid = FontExValidProperties;
        FontExUserInterface = true;
        FontExValidProperties = fpAll;
        executeFontEx();
        FontExUserInterface = ui;
        FontExValidProperties = valid;
    };
    connect(rvActionFonts1, &QAction::triggered, this, fontDialog);
    connect(rvActionFontEx1, &QAction::triggered, this, [this] { executeFontEx(); });
    auto toggle = [this](QAction* action, FontStyleBit bit) {
        connect(action, &QAction::triggered, this,
                [this, bit](bool on) { fontConversion([bit, on](FontInfo& w) { w.set(bit, on); }); });
    };
    toggle(rvActionFontBold1, fsBold);
    toggle(rvActionFontItalic1, fsItalic);
    toggle(rvActionFontUnderline1, fsUnderline);
    toggle(rvActionFontStrikeout1, fsStrikeOut);
    connect(rvActionFontGrowOnePoint1, &QAction::triggered, this,
            [this] { fontConversion([](FontInfo& w) { w.Size = std::min(w.Size + 1, 1638); }); });
    connect(rvActionFontShrinkOnePoint1, &QAction::triggered, this,
            [this] { fontConversion([](FontInfo& w) { w.Size = std::max(w.Size - 1, 1); }); });
    connect(rvActionFontColor1, &QAction::triggered, this, [this] { chooseColor(false); });
    connect(rvActionFontBackColor1, &QAction::triggered, this, [this] { chooseColor(true); });
}

void RVActionsResource::chooseColor(bool background)
{
    if (!m_editor)
        return;
    const FontInfo& t = m_editor->rvStyle()->textStyle(m_editor->currentTextStyleNo());
    const Color current = background ? t.BackColor : t.color;
    const QColor initial = current == kNoColor ? QColor(Qt::white) : toQColor(current);
    const std::optional<QColor> chosen = ui::dialogs().chooseColor(initial);
    if (!chosen)
        return;
    const Color value = fromQColor(*chosen);
    fontConversion([background, value](FontInfo& w) { (background ? w.BackColor : w.color) = value; });
}

void RVActionsResource::executeFontEx()
{
    if (!m_editor)
        return;
    QFont font = FontExFont;
    int valid = FontExValidProperties;
    if (FontExUserInterface) {
        const std::optional<QFont> chosen =
            ui::dialogs().chooseFont(m_editor->rvStyle()->textStyle(m_editor->currentTextStyleNo()).font());
        if (!chosen)
            return;
        font = *chosen;
        valid = fpAll;
    }
    fontConversion([&font, valid](FontInfo& w) {
        if (valid & fpName)
            w.FontName = font.family();
        if ((valid & fpSize) && font.pointSize() > 0)
            w.Size = font.pointSize();
        if (valid & fpStyle) {
            w.set(fsBold, font.bold());
            w.set(fsItalic, font.italic());
            w.set(fsUnderline, font.underline());
            w.set(fsStrikeOut, font.strikeOut());
        }
    });
}

} // namespace richtext
