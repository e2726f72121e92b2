/*
 * Converts between the style table's values (colours, text styles, paragraph styles) and Qt's
 * colours, fonts and text formats, and runs the table's find-or-add of styles. A style enters the
 * table through findOrAddTextStyle or findOrAddParaStyle: its values are first brought into range,
 * then the preferred number, an equal style found through the StyleIndex, or a newly appended
 * style is returned. charFormat and blockFormat build the Qt format of a style and tag it with the
 * style's number, while fontInfoOf and paraInfoOf read a format back into a style.
 * isSameFormatting and formattingHash must cover the same properties, because the index looks a
 * style up by hash and then confirms it with the comparison.
 */
#include "platform/richtext/model/RVStyle.h"

#include "platform/richtext/model/DocumentLimits.h"

#include <QGuiApplication>
#include <QHash>
#include <QPalette>
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <algorithm>

namespace richtext {

// The special values are tested before the masking, so that kNoColor and kWindowText are not read
// as plain RGB. Any other value is made opaque, e.g. 0x123456 becomes 0xFF123456.
QColor toQColor(Color color)
{
    if (color == kNoColor)
        return {};
    if (color == kWindowText)
        return QGuiApplication::palette().color(QPalette::WindowText);
    return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | (color & 0xFFFFFFu)));
}

// Alpha is dropped. A palette colour comes back as its plain RGB, so kWindowText does not survive
// a round trip through toQColor and this function.
Color fromQColor(const QColor& color)
{
    if (!color.isValid())
        return kNoColor;
    return static_cast<Color>(color.rgb() & 0xFFFFFFu);
}

bool FontInfo::isSameFormatting(const FontInfo& other) const
{
    return FontName == other.FontName && Size == other.Size && Style == other.Style && color == other.color &&
           BackColor == other.BackColor && Charset == other.Charset && Jump == other.Jump && StyleEx == other.StyleEx &&
           Script == other.Script && CharSpacing == other.CharSpacing;
}

namespace {

/// Folds a value into a hash (the combination of Boost's hash_combine).
template <typename T> void mix(std::size_t& seed, const T& value)
{
    seed ^= std::size_t(qHash(value)) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

} // namespace

// Hashes the same ten properties that isSameFormatting compares; the name and Standard are left
// out, so styles that differ only in those share a hash.
std::size_t FontInfo::formattingHash() const
{
    std::size_t seed = 0;
    mix(seed, FontName);
    mix(seed, Size);
    mix(seed, Style);
    mix(seed, color);
    mix(seed, BackColor);
    mix(seed, Charset);
    mix(seed, Jump);
    mix(seed, StyleEx);
    mix(seed, Script);
    mix(seed, CharSpacing);
    return seed;
}

// The integers are mixed in a fixed order, so two styles that swap, for instance, LeftIndent and
// RightIndent get different hashes. The tab stops are mixed one by one, so their count and their
// order both count.
std::size_t ParaInfo::formattingHash() const
{
    std::size_t seed = 0;
    for (int value : {Alignment, LeftIndent, RightIndent, FirstIndent, SpaceBefore, SpaceAfter, LineSpacing,
                      Border.Width, Border.Padding})
        mix(seed, value);
    mix(seed, Background);
    mix(seed, Border.Sides);
    mix(seed, Border.color);
    mix(seed, NoWrap);
    mix(seed, PageBreakBefore);
    for (int tab : Tabs)
        mix(seed, tab);
    return seed;
}

namespace {

/// The point size a style is shown in: its size, within what a font can take.
int shownSize(int size)
{
    // Clamps only the size that is shown; the style's own Size is left as it is.
    return std::clamp(size, limits::kMinFontSize, limits::kMaxFontSize);
}

} // namespace

QFont FontInfo::font() const
{
    // Only the four FontStyleBit flags are carried over; overline, capitals, script, colours and
    // spacing are not part of a QFont here.
    QFont f(FontName, shownSize(Size));
    f.setBold(has(fsBold));
    f.setItalic(has(fsItalic));
    f.setUnderline(has(fsUnderline));
    f.setStrikeOut(has(fsStrikeOut));
    return f;
}

void FontInfo::assignFont(const QFont& font)
{
    FontName = font.family();
    // pointSize() is -1 for a font sized in pixels; in that case the style keeps its previous
    // Size.
    if (font.pointSize() > 0)
        Size = font.pointSize();
    set(fsBold, font.bold());
    set(fsItalic, font.italic());
    set(fsUnderline, font.underline());
    set(fsStrikeOut, font.strikeOut());
}

bool ParaInfo::isSameFormatting(const ParaInfo& other) const
{
    return Alignment == other.Alignment && LeftIndent == other.LeftIndent && Background == other.Background &&
           RightIndent == other.RightIndent && FirstIndent == other.FirstIndent && SpaceBefore == other.SpaceBefore &&
           SpaceAfter == other.SpaceAfter && LineSpacing == other.LineSpacing && Border == other.Border &&
           NoWrap == other.NoWrap && PageBreakBefore == other.PageBreakBefore && Tabs == other.Tabs;
}

RVStyle::RVStyle(const QString& textStyleName, const QString& paraStyleName)
{
    FontInfo text;
    text.StyleName = textStyleName;
    TextStyles.push_back(text);
    ParaInfo para;
    para.StyleName = paraStyleName;
    ParaStyles.push_back(para);
}

const FontInfo& RVStyle::textStyle(int no) const
{
    // The constructor puts one style in each list, and the table only grows, so front() is there
    // to fall back on.
    return no >= 0 && no < static_cast<int>(TextStyles.size()) ? TextStyles[no] : TextStyles.front();
}

const ParaInfo& RVStyle::paraStyle(int no) const
{
    return no >= 0 && no < static_cast<int>(ParaStyles.size()) ? ParaStyles[no] : ParaStyles.front();
}

namespace {

template <typename Info> int findOrAdd(std::vector<Info>& styles, StyleIndex<Info>& index, const Info& w, int preferred)
{
    // The preferred number is checked first, so that when several styles are equal a paragraph
    // keeps the number it already has rather than the first match.
    if (preferred >= 0 && preferred < static_cast<int>(styles.size()) && styles[preferred].isSameFormatting(w))
        return preferred;
    if (const int found = index.find(styles, w); found >= 0)
        return found;
    Info added = w;
    added.Standard = false;
    styles.push_back(added);
    return static_cast<int>(styles.size()) - 1;
}

} // namespace

int RVStyle::findOrAddTextStyle(const FontInfo& w, int preferred)
{
    FontInfo inRange = w;
    // The values are clamped before the search, so two requests that clamp to the same stored
    // values find one style instead of adding two.
    limits::bringIntoRange(inRange);
    return findOrAdd(TextStyles, m_textIndex, inRange, preferred);
}

int RVStyle::findOrAddParaStyle(const ParaInfo& w, int preferred)
{
    ParaInfo inRange = w;
    limits::bringIntoRange(inRange);
    return findOrAdd(ParaStyles, m_paraIndex, inRange, preferred);
}

QTextCharFormat RVStyle::charFormat(int no) const
{
    QTextCharFormat format = toCharFormat(textStyle(no));
    // Stores the number on the format, so the style can be recovered from the document text.
    format.setProperty(kTextStyleProperty, no);
    return format;
}

QTextBlockFormat RVStyle::blockFormat(int no) const
{
    QTextBlockFormat format = toBlockFormat(paraStyle(no));
    format.setProperty(kParaStyleProperty, no);
    return format;
}

QTextCharFormat toCharFormat(const FontInfo& s)
{
    QTextCharFormat format;
    format.setFontFamilies({s.FontName});
    format.setFontPointSize(shownSize(s.Size));
    format.setFontWeight(s.has(fsBold) ? QFont::Bold : QFont::Normal);
    format.setFontItalic(s.has(fsItalic));
    format.setFontUnderline(s.has(fsUnderline));
    format.setFontStrikeOut(s.has(fsStrikeOut));
    format.setFontOverline(s.has(fsOverline));
    format.setFontCapitalization(s.has(fsAllCaps) ? QFont::AllUppercase : QFont::MixedCase);
    format.setVerticalAlignment(s.Script == spSubscript     ? QTextCharFormat::AlignSubScript
                                : s.Script == spSuperscript ? QTextCharFormat::AlignSuperScript
                                                            : QTextCharFormat::AlignNormal);
    // The whole-pixel value is also kept as a property, so that fontInfoOf reads back exactly the
    // int rather than a rounded qreal.
    if (s.CharSpacing != 0) {
        format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        format.setFontLetterSpacing(s.CharSpacing);
        format.setProperty(kCharSpacingProperty, s.CharSpacing);
    }
    // For kWindowText no foreground is set, so the text follows the editor's palette; fontInfoOf
    // maps the missing brush back to kWindowText.
    if (s.color != kWindowText)
        format.setForeground(toQColor(s.color));
    if (s.BackColor != kNoColor)
        format.setBackground(toQColor(s.BackColor));
    return format;
}

QTextBlockFormat toBlockFormat(const ParaInfo& p)
{
    QTextBlockFormat format;
    static const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
    // An alignment outside 0 to 3 is shown as left.
    format.setAlignment(p.Alignment >= 0 && p.Alignment <= 3 ? alignments[p.Alignment] : Qt::AlignLeft);
    // A border's padding and line lie outside the text, in the paragraph's margins.
    const int left = p.Border.Sides & bsLeft ? p.Border.Width + p.Border.Padding : 0;
    // Example: sides bsLeft|bsTop, Width 1, Padding 3 and LeftIndent 10 give a left margin of 14.
    // paraInfoOf subtracts the same 4 when it reads the margin back.
    const int top = p.Border.Sides & bsTop ? p.Border.Width + p.Border.Padding : 0;
    const int right = p.Border.Sides & bsRight ? p.Border.Width + p.Border.Padding : 0;
    const int bottom = p.Border.Sides & bsBottom ? p.Border.Width + p.Border.Padding : 0;
    format.setLeftMargin(p.LeftIndent + left);
    format.setRightMargin(p.RightIndent + right);
    format.setTextIndent(p.FirstIndent);
    format.setTopMargin(p.SpaceBefore + top);
    format.setBottomMargin(p.SpaceAfter + bottom);
    // 100 percent is left unset, so a plain paragraph carries no line height, and paraInfoOf reads
    // the missing value back as 100.
    if (p.LineSpacing != 100)
        format.setLineHeight(p.LineSpacing, QTextBlockFormat::ProportionalHeight);
    if (p.Background != kNoColor)
        format.setBackground(toQColor(p.Background));
    if (p.NoWrap)
        format.setNonBreakableLines(true);
    if (p.PageBreakBefore)
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (!p.Tabs.empty()) {
        QList<QTextOption::Tab> tabs;
        for (int position : p.Tabs)
            tabs << QTextOption::Tab(position, QTextOption::LeftTab);
        format.setTabPositions(tabs);
    }
    // The border properties are written only when some side is set. paraInfoOf reads them only
    // when they are present; otherwise the ParaBorder defaults apply.
    if (p.Border.Sides != 0) {
        format.setProperty(kParaBorderSidesProperty, int(p.Border.Sides));
        format.setProperty(kParaBorderWidthProperty, p.Border.Width);
        format.setProperty(kParaBorderColorProperty, p.Border.color);
        format.setProperty(kParaBorderPaddingProperty, p.Border.Padding);
    }
    return format;
}

namespace {

Color colorOf(const QBrush& brush, Color none)
{
    return brush.style() == Qt::NoBrush ? none : fromQColor(brush.color());
}

} // namespace

FontInfo fontInfoOf(const QTextCharFormat& format)
{
    FontInfo w;
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty())
        w.FontName = families.first();
    if (format.hasProperty(QTextFormat::FontSizeAdjustment)) {
        // A heading from HTML or Markdown: Qt shows it at a size relative to the normal text's (and this one before a
        // point size the format may also have).
        static constexpr qreal kScales[] = {0.7, 0.8, 1.0, 1.2, 1.5, 2.0, 2.4};
        // w.Size is still the default 10 at this point. The adjustment runs from -2 to 4 and the
        // clamp keeps other values at the ends; e.g. an adjustment of 1 gives index 3, scale 1.2
        // and size 12.
        w.Size = qRound(w.Size * kScales[std::clamp(format.intProperty(QTextFormat::FontSizeAdjustment) + 2, 0, 6)]);
    } else if (format.fontPointSize() > 0) {
        w.Size = limits::rounded(format.fontPointSize());
    }
    // Only a weight of Bold or heavier counts as bold, so a demibold weight reads as not bold.
    w.set(fsBold, format.fontWeight() >= QFont::Bold);
    w.set(fsItalic, format.fontItalic());
    w.set(fsUnderline, format.fontUnderline());
    w.set(fsStrikeOut, format.fontStrikeOut());
    w.set(fsOverline, format.fontOverline());
    w.set(fsAllCaps, format.fontCapitalization() == QFont::AllUppercase);
    w.Script = format.verticalAlignment() == QTextCharFormat::AlignSubScript     ? spSubscript
               : format.verticalAlignment() == QTextCharFormat::AlignSuperScript ? spSuperscript
                                                                                 : spNormal;
    // The stored property wins over Qt's letter spacing. That spacing is used only for formats
    // from outside, and only when it is absolute.
    if (format.hasProperty(kCharSpacingProperty))
        w.CharSpacing = format.intProperty(kCharSpacingProperty);
    else if (format.fontLetterSpacingType() == QFont::AbsoluteSpacing)
        w.CharSpacing = limits::rounded(format.fontLetterSpacing());
    w.color = colorOf(format.foreground(), kWindowText);
    w.BackColor = colorOf(format.background(), kNoColor);
    return w;
}

ParaInfo paraInfoOf(const QTextBlockFormat& format)
{
    ParaInfo w;
    // Vertical alignment flags are masked off. AlignRight is tested before the others, and any
    // alignment not tested becomes left (0).
    const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
    w.Alignment = align.testFlag(Qt::AlignRight)     ? 1
                  : align.testFlag(Qt::AlignHCenter) ? 2
                  : align.testFlag(Qt::AlignJustify) ? 3
                                                     : 0;
    if (format.hasProperty(kParaBorderSidesProperty)) {
        w.Border.Sides = std::uint8_t(format.intProperty(kParaBorderSidesProperty) & bsAll);
        w.Border.Width = format.intProperty(kParaBorderWidthProperty);
        w.Border.color = static_cast<Color>(format.property(kParaBorderColorProperty).toUInt());
        w.Border.Padding = format.intProperty(kParaBorderPaddingProperty);
    }
    // Without border properties Sides is 0, so side() returns 0 and the margins are taken whole.
    // max(0, ...) keeps an indent from going negative when a margin is smaller than the border's
    // edge. FirstIndent is not clamped, since a hanging indent is negative.
    const int edge = w.Border.Width + w.Border.Padding;
    auto side = [&w, edge](BorderSide s) { return w.Border.Sides & s ? edge : 0; };
    w.LeftIndent = std::max(0, limits::rounded(format.leftMargin()) - side(bsLeft));
    w.RightIndent = std::max(0, limits::rounded(format.rightMargin()) - side(bsRight));
    w.FirstIndent = limits::rounded(format.textIndent());
    w.SpaceBefore = std::max(0, limits::rounded(format.topMargin()) - side(bsTop));
    w.SpaceAfter = std::max(0, limits::rounded(format.bottomMargin()) - side(bsBottom));
    // Fixed, minimum and other line-height types are ignored and leave LineSpacing at 100.
    if (format.lineHeightType() == QTextBlockFormat::ProportionalHeight && format.lineHeight() > 0)
        w.LineSpacing = limits::rounded(format.lineHeight());
    w.Background = colorOf(format.background(), kNoColor);
    w.NoWrap = format.nonBreakableLines();
    w.PageBreakBefore = format.pageBreakPolicy().testFlag(QTextFormat::PageBreak_AlwaysBefore);
    // Stops at 0 or before are dropped, and the rest are sorted to keep the ascending order that
    // ParaInfo::Tabs requires.
    for (const QTextOption::Tab& tab : format.tabPositions())
        if (tab.position > 0)
            w.Tabs.push_back(limits::rounded(tab.position));
    std::sort(w.Tabs.begin(), w.Tabs.end());
    return w;
}

} // namespace richtext
