#include "platform/richtext/model/RVStyle.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <algorithm>

namespace richtext {

QColor toQColor(Color color)
{
    if (color == kNoColor)
        return {};
    if (color == kWindowText)
        return QGuiApplication::palette().color(QPalette::WindowText);
    return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | (color & 0xFFFFFFu)));
}

Color fromQColor(const QColor& color)
{
    if (!color.isValid())
        return kNoColor;
    return static_cast<Color>(color.rgb() & 0xFFFFFFu);
}

bool FontInfo::isSameFormatting(const FontInfo& other) const
{
    return FontName == other.FontName && Size == other.Size && Style == other.Style && color == other.color &&
           BackColor == other.BackColor && Charset == other.Charset && Jump == other.Jump;
}

namespace {

/// The point size a style is shown in: its size, within what a font can take.
int shownSize(int size)
{
    return std::clamp(size, 1, 1638);
}

} // namespace

QFont FontInfo::font() const
{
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
    if (font.pointSize() > 0)
        Size = font.pointSize();
    set(fsBold, font.bold());
    set(fsItalic, font.italic());
    set(fsUnderline, font.underline());
    set(fsStrikeOut, font.strikeOut());
}

bool ParaInfo::isSameFormatting(const ParaInfo& other) const
{
    return Alignment == other.Alignment && LeftIndent == other.LeftIndent && Background == other.Background;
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
    return no >= 0 && no < static_cast<int>(TextStyles.size()) ? TextStyles[no] : TextStyles.front();
}

const ParaInfo& RVStyle::paraStyle(int no) const
{
    return no >= 0 && no < static_cast<int>(ParaStyles.size()) ? ParaStyles[no] : ParaStyles.front();
}

namespace {

template <typename Info> int findOrAdd(std::vector<Info>& styles, const Info& w, int preferred)
{
    if (preferred >= 0 && preferred < static_cast<int>(styles.size()) && styles[preferred].isSameFormatting(w))
        return preferred;
    for (int i = 0; i < static_cast<int>(styles.size()); ++i)
        if (styles[i].isSameFormatting(w))
            return i;
    Info added = w;
    added.Standard = false;
    styles.push_back(added);
    return static_cast<int>(styles.size()) - 1;
}

} // namespace

int RVStyle::findOrAddTextStyle(const FontInfo& w, int preferred)
{
    return findOrAdd(TextStyles, w, preferred);
}

int RVStyle::findOrAddParaStyle(const ParaInfo& w, int preferred)
{
    return findOrAdd(ParaStyles, w, preferred);
}

QTextCharFormat RVStyle::charFormat(int no) const
{
    const FontInfo& s = textStyle(no);
    QTextCharFormat format;
    format.setFontFamilies({s.FontName});
    format.setFontPointSize(shownSize(s.Size));
    format.setFontWeight(s.has(fsBold) ? QFont::Bold : QFont::Normal);
    format.setFontItalic(s.has(fsItalic));
    format.setFontUnderline(s.has(fsUnderline));
    format.setFontStrikeOut(s.has(fsStrikeOut));
    if (s.color != kWindowText)
        format.setForeground(toQColor(s.color));
    if (s.BackColor != kNoColor)
        format.setBackground(toQColor(s.BackColor));
    format.setProperty(kTextStyleProperty, no);
    return format;
}

QTextBlockFormat RVStyle::blockFormat(int no) const
{
    const ParaInfo& p = paraStyle(no);
    QTextBlockFormat format;
    static const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
    format.setAlignment(p.Alignment >= 0 && p.Alignment <= 3 ? alignments[p.Alignment] : Qt::AlignLeft);
    format.setLeftMargin(p.LeftIndent);
    if (p.Background != kNoColor)
        format.setBackground(toQColor(p.Background));
    format.setProperty(kParaStyleProperty, no);
    return format;
}

} // namespace richtext
