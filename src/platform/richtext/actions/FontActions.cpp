// The Font menu's actions.

#include "platform/richtext/actions/RVActionsResource.h"

#include "platform/richtext/actions/ActionIcons.h"
#include "platform/richtext/actions/ChangedValues.h"
#include "platform/richtext/dialogs/RichDialogs.h"
#include "platform/richtext/editor/DBRichViewEdit.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QFontDatabase>
#include <QPainter>

#include <algorithm>

namespace richtext {

namespace {

/// Gives `w` every property in which `after` differs from `before`, so that a dialog changes only what the user
/// changed in it, over text of several styles.
void takeChanges(FontInfo& w, const FontInfo& before, const FontInfo& after)
{
    // Each plain field goes through takeChanged with the style's own value and the dialog's values
    // before and after, so a field the user left alone keeps whatever this style had.
    takeChanged(w.FontName, before.FontName, after.FontName);
    takeChanged(w.Size, before.Size, after.Size);
    // Only the bits that differ between before and after are taken from after, and every other bit
    // keeps this style's value; for example, before 0b01 and after 0b11 give the mask 0b10, so w
    // 0b100 becomes (0b100 & ~0b10) | (0b11 & 0b10) = 0b110, which adds italic and leaves w's bold
    // as it was.
    w.Style = std::uint8_t((w.Style & ~(before.Style ^ after.Style)) | (after.Style & (before.Style ^ after.Style)));
    // The same bit-by-bit rule applies to StyleEx, so setting one extended flag in the dialog does
    // not copy the others over a differently styled selection.
    w.StyleEx = std::uint8_t((w.StyleEx & ~(before.StyleEx ^ after.StyleEx)) |
                             (after.StyleEx & (before.StyleEx ^ after.StyleEx)));
    takeChanged(w.color, before.color, after.color);
    takeChanged(w.BackColor, before.BackColor, after.BackColor);
    takeChanged(w.Charset, before.Charset, after.Charset);
    takeChanged(w.Script, before.Script, after.Script);
    takeChanged(w.CharSpacing, before.CharSpacing, after.CharSpacing);
}

/// The next larger or smaller size of the sizes the style's font offers; beyond the largest, steps of ten points.
int nextFontSize(const FontInfo& w, bool larger)
{
    // The sizes come from the font database for this family and the style string of this style's
    // font.
    QList<int> sizes = QFontDatabase::smoothSizes(w.FontName, QFontDatabase::styleString(w.font()));
    // When the family offers no smooth sizes, the standard size list stands in, so the steps below
    // always have a list to walk.
    if (sizes.isEmpty())
        sizes = QFontDatabase::standardSizes();
    // The loops below rely on ascending order: the forward loop finds the first larger size and
    // the reverse loop finds the last smaller one.
    std::sort(sizes.begin(), sizes.end());
    // This is the same upper limit that the one-point grow action applies.
    constexpr int kLargest = 1638;
    if (larger) {
        for (int size : sizes)
            if (size > w.Size)
                return size;
        // Past the largest listed size, the size rises to the next multiple of ten; for example,
        // 80 gives (8 + 1) * 10 = 90, and 1635 gives 1640, which is cut to 1638.
        return std::min(kLargest, (w.Size / 10 + 1) * 10);
    }
    // Above the largest listed size, the size falls to the multiple of ten below it but never
    // under that largest size; for example, with 72 largest, 85 gives 84 / 10 * 10 = 80, while 75
    // gives 70 and so 72.
    if (w.Size > sizes.back())
        return std::max(sizes.back(), (w.Size - 1) / 10 * 10);
    for (auto it = sizes.crbegin(); it != sizes.crend(); ++it)
        if (*it < w.Size)
            return *it;
    // At or below the smallest listed size, the size drops by one point and never goes below 1.
    return std::max(1, w.Size - 1);
}

} // namespace

// This creates the fourteen font actions, gives them icons and connects their triggers; every
// change to the text's look goes through fontConversion with a lambda that edits a FontInfo.
void RVActionsResource::createFontActions()
{
    rvActionFonts1 = add("rvActionFonts1");
    rvActionFontEx1 = add("rvActionFontEx1");
    // The actions created with true are the ones whose handlers below read the on/off state passed
    // by triggered.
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
    editing({rvActionFonts1, rvActionFontEx1, rvActionFontBold1, rvActionFontItalic1, rvActionFontUnderline1,
             rvActionFontStrikeout1, rvActionFontGrowOnePoint1, rvActionFontShrinkOnePoint1, rvActionFontColor1,
             rvActionFontBackColor1, rvActionFontAllCaps1, rvActionFontOverline1, rvActionFontShrink1,
             rvActionFontGrow1});
    rvActionFontAllCaps1->setIcon(
        themedIcon({}, [](QPainter& p) { draw::letters(p, QRectF(0.5, 2, 15, 12), QStringLiteral("AA")); }));
    rvActionFontOverline1->setIcon(themedIcon({}, [](QPainter& p) {
        draw::letters(p, QRectF(2, 4, 12, 11), QStringLiteral("O"));
        p.drawLine(QPointF(3, 2.5), QPointF(13, 2.5));
    }));
    // The arrow for shrinking points down, from y 2 to y 11, and the arrow for growing points the
    // other way.
    rvActionFontShrink1->setIcon(themedIcon(QStringLiteral("zoom-out"), [](QPainter& p) {
        draw::letters(p, QRectF(0, 5, 9, 10), QStringLiteral("A"));
        draw::arrow(p, QPointF(12.5, 2), QPointF(12.5, 11));
    }));
    rvActionFontGrow1->setIcon(themedIcon(QStringLiteral("zoom-in"), [](QPainter& p) {
        draw::letters(p, QRectF(0, 2, 10, 13), QStringLiteral("A"));
        draw::arrow(p, QPointF(12.5, 11), QPointF(12.5, 2));
    }));
    // One point up or down: the letter with a plus or a minus.
    rvActionFontGrowOnePoint1->setIcon(themedIcon({}, [](QPainter& p) {
        draw::letters(p, QRectF(0, 3, 10, 12), QStringLiteral("A"));
        // The plus takes the pen's colour, so it matches the letter drawn before it.
        draw::plus(p, QRectF(10.5, 1.5, 4.5, 4.5), p.pen().color());
    }));
    rvActionFontShrinkOnePoint1->setIcon(themedIcon({}, [](QPainter& p) {
        draw::letters(p, QRectF(0, 3, 10, 12), QStringLiteral("A"));
        // The save and restore pair keeps the thicker, round-capped pen used for the minus from
        // affecting later drawing on this painter.
        p.save();
        p.setPen(QPen(p.pen().color(), 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10.5, 3.75), QPointF(15, 3.75));
        p.restore();
    }));
    rvActionFonts1->setIcon(
        themedIcon(QStringLiteral("preferences-desktop-font"), [](QPainter& p) { draw::font(p, false); }));
    rvActionFontEx1->setIcon(themedIcon({}, [](QPainter& p) { draw::font(p, true); }));
    rvActionFontColor1->setIcon(themedIcon({}, [](QPainter& p) { draw::textColor(p, QColor(0xcc, 0, 0)); }));
    rvActionFontBackColor1->setIcon(
        themedIcon({}, [](QPainter& p) { draw::textBackground(p, QColor(0xff, 0xee, 0x58)); }));
    setIcons({
        {rvActionFontBold1, "format-text-bold"},
        {rvActionFontItalic1, "format-text-italic"},
        {rvActionFontUnderline1, "format-text-underline"},
        {rvActionFontStrikeout1, "format-text-strikethrough"},
    });

    connect(rvActionFonts1, &QAction::triggered, this, ui::guardedSlot([this] {
        // The standard font dialog: name, size, style and colour.
        if (!m_editor || m_editor->isReadOnly())
            return;
        // The caret's style is both the dialog's starting value and the baseline that takeChanges
        // compares against.
        const FontInfo before = m_editor->rvStyle()->textStyle(m_editor->currentTextStyleNo());
        const QColor shown = toQColor(before.color);
        // With no value, the dialog gave no choice and nothing changes.
        const std::optional<std::pair<QFont, QColor>> chosen = ui::dialogs().chooseFontAndColor(before.font(), shown);
        if (!chosen)
            return;
        // Fields that assignFont does not set stay equal to before, so takeChanges leaves them as
        // each style has them.
        FontInfo after = before;
        after.assignFont(chosen->first);
        // A colour left as it was stays the style's own (the window-text colour included).
        if (chosen->second != shown)
            after.color = fromQColor(chosen->second);
        fontConversion([&](FontInfo& w) { takeChanges(w, before, after); });
    }));
    connect(rvActionFontEx1, &QAction::triggered, this, ui::guardedSlot([this] { executeFontEx(); }));
    // Each toggle passes the checked state from triggered into fontConversion, which sets or
    // clears the one style bit.
    auto toggle = [this](QAction* action, FontStyleBit bit) {
        connect(action, &QAction::triggered, this,
                ui::guardedSlot([this, bit](bool on) { fontConversion([bit, on](FontInfo& w) { w.set(bit, on); }); }));
    };
    toggle(rvActionFontBold1, fsBold);
    toggle(rvActionFontItalic1, fsItalic);
    toggle(rvActionFontUnderline1, fsUnderline);
    toggle(rvActionFontStrikeout1, fsStrikeOut);
    // The init-capture copies the bit out of the structured binding into the lambda, which then
    // does the same as toggle.
    for (auto [action, bit] :
         {std::pair(rvActionFontAllCaps1, fsAllCaps), std::pair(rvActionFontOverline1, fsOverline)})
        connect(action, &QAction::triggered, this,
                ui::guardedSlot([this, b = bit](bool on) { fontConversion([b, on](FontInfo& w) { w.set(b, on); }); }));
    connect(rvActionFontGrow1, &QAction::triggered, this,
            ui::guardedSlot([this] { fontConversion([](FontInfo& w) { w.Size = nextFontSize(w, true); }); }));
    connect(rvActionFontShrink1, &QAction::triggered, this,
            ui::guardedSlot([this] { fontConversion([](FontInfo& w) { w.Size = nextFontSize(w, false); }); }));
    // One-point steps are clamped to the range from 1 to 1638, the same bounds nextFontSize keeps.
    connect(rvActionFontGrowOnePoint1, &QAction::triggered, this,
            ui::guardedSlot([this] { fontConversion([](FontInfo& w) { w.Size = std::min(w.Size + 1, 1638); }); }));
    connect(rvActionFontShrinkOnePoint1, &QAction::triggered, this,
            ui::guardedSlot([this] { fontConversion([](FontInfo& w) { w.Size = std::max(w.Size - 1, 1); }); }));
    connect(rvActionFontColor1, &QAction::triggered, this, ui::guardedSlot([this] { chooseColor(false); }));
    connect(rvActionFontBackColor1, &QAction::triggered, this, ui::guardedSlot([this] { chooseColor(true); }));
}

void RVActionsResource::chooseColor(bool background)
{
    if (!m_editor)
        return;
    const FontInfo& t = m_editor->rvStyle()->textStyle(m_editor->currentTextStyleNo());
    const Color current = background ? t.BackColor : t.color;
    // A style with no colour starts the dialog at white, and any other colour starts it at that
    // colour.
    const QColor initial = current == kNoColor ? QColor(Qt::white) : toQColor(current);
    const std::optional<QColor> chosen = ui::dialogs().chooseColor(initial);
    if (!chosen)
        return;
    const Color value = fromQColor(*chosen);
    // The conditional picks which field is assigned, so one lambda serves both the text colour and
    // the background colour.
    fontConversion([background, value](FontInfo& w) { (background ? w.BackColor : w.color) = value; });
}

void RVActionsResource::executeFontEx()
{
    if (!m_editor)
        return;
    // With FontExUserInterface set, the advanced dialog runs; otherwise the stored FontExFont is
    // applied, limited by the FontExValidProperties mask.
    if (FontExUserInterface) {
        // The advanced dialog: what the user changed in it, over every style of the selection.
        if (m_editor->isReadOnly())
            return;
        const FontInfo before = m_editor->rvStyle()->textStyle(m_editor->currentTextStyleNo());
        const std::optional<FontInfo> after = richDialogs().advancedFont(before, Language);
        if (after)
            fontConversion([&](FontInfo& w) { takeChanges(w, before, *after); });
        return;
    }
    // The font and mask are copied to locals; the lambda uses the font by reference and the mask
    // by value.
    const QFont font = FontExFont;
    const int valid = FontExValidProperties;
    fontConversion([&font, valid](FontInfo& w) {
        // Each flag in the mask picks one group; for example, fpName | fpStyle sets the family and
        // the four style bits and leaves the size alone.
        if (valid & fpName)
            w.FontName = font.family();
        // QFont::pointSize gives -1 for a font sized in pixels, and such a size is skipped.
        if ((valid & fpSize) && font.pointSize() > 0)
            w.Size = font.pointSize();
        // All four bits are set to the font's values, so a style flag can be turned off as well as
        // on.
        if (valid & fpStyle) {
            w.set(fsBold, font.bold());
            w.set(fsItalic, font.italic());
            w.set(fsUnderline, font.underline());
            w.set(fsStrikeOut, font.strikeOut());
        }
    });
}

} // namespace richtext
