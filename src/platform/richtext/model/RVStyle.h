#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class QTextBlockFormat;
class QTextCharFormat;

namespace richtext {

/// A colour value of the style tables: 0xRRGGBB, or one of the two special values below.
using Color = std::uint32_t;
/// No colour: a back colour or paragraph background of this value is transparent.
constexpr Color kNoColor = 0x1FFFFFFF;
/// The system's window-text colour (the palette's text colour when shown).
constexpr Color kWindowText = 0x80000008;

/// The colour as Qt shows it; an invalid QColor for kNoColor, the palette's text colour for kWindowText.
QColor toQColor(Color color);
/// The colour value of a Qt colour (an invalid colour gives kNoColor).
Color fromQColor(const QColor& color);

/// Font style bits of a text style.
enum FontStyleBit : std::uint8_t
{
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};

/// Further font style bits of a text style, kept apart from the set a font dialog gives.
enum FontStyleExBit : std::uint8_t
{
    fsOverline = 1,
    fsAllCaps = 2,
};

/// Where the text of a text style sits on its line.
enum ScriptPosition : std::uint8_t
{
    spNormal = 0,
    spSubscript = 1,
    spSuperscript = 2,
};

/// One text style of a style table.
struct FontInfo
{
    QString StyleName;
    QString FontName = QStringLiteral("Arial");
    int Size = 10;
    std::uint8_t Style = 0; ///< FontStyleBit set
    Color color = kWindowText;
    Color BackColor = kNoColor;
    int Charset = 1; ///< the default character set
    bool Jump = false;
    bool Standard = true;
    std::uint8_t StyleEx = 0;       ///< FontStyleExBit set
    std::uint8_t Script = spNormal; ///< ScriptPosition
    int CharSpacing = 0;            ///< pixels added after each character (negative: narrower)

    bool has(FontStyleBit bit) const { return (Style & bit) != 0; }
    void set(FontStyleBit bit, bool on) { Style = on ? (Style | bit) : (Style & ~bit); }
    bool has(FontStyleExBit bit) const { return (StyleEx & bit) != 0; }
    void set(FontStyleExBit bit, bool on) { StyleEx = on ? (StyleEx | bit) : (StyleEx & ~bit); }
    /// Equal over every formatting property; the name and the Standard flag are not compared.
    bool isSameFormatting(const FontInfo& other) const;
    /// A hash over the properties isSameFormatting compares.
    std::size_t formattingHash() const;
    /// Font name, size, style set of the style as a Qt font.
    QFont font() const;
    /// Takes font name, size and style set from a Qt font.
    void assignFont(const QFont& font);
};

/// Sides of a paragraph border or a table cell border.
enum BorderSide : std::uint8_t
{
    bsLeft = 1,
    bsTop = 2,
    bsRight = 4,
    bsBottom = 8,
    bsAll = 15,
};

/// The border drawn around a paragraph: which sides, line width, colour and the space between the text and
/// the line (all in pixels).
struct ParaBorder
{
    std::uint8_t Sides = 0; ///< BorderSide set; none: no border
    int Width = 1;
    Color color = 0x000000;
    int Padding = 0;

    bool operator==(const ParaBorder&) const = default;
};

/// One paragraph style of a style table. Lengths are in pixels.
struct ParaInfo
{
    QString StyleName;
    int Alignment = 0; ///< 0 left, 1 right, 2 centre, 3 justify
    int LeftIndent = 0;
    Color Background = kNoColor;
    bool Standard = true;
    int RightIndent = 0;
    int FirstIndent = 0; ///< of the first line, from the left indent (negative: hanging)
    int SpaceBefore = 0;
    int SpaceAfter = 0;
    int LineSpacing = 100; ///< percent of the single line height
    ParaBorder Border;
    bool NoWrap = false;
    bool PageBreakBefore = false;
    std::vector<int> Tabs; ///< tab stops from the left indent, ascending

    /// Equal over every formatting property; the name and the Standard flag are not compared.
    bool isSameFormatting(const ParaInfo& other) const;
    /// A hash over the properties isSameFormatting compares.
    std::size_t formattingHash() const;
};

/// The numbers of the styles of a list by their formatting, kept up with the styles appended to the list, so that
/// finding an equal style takes a time that does not grow with the list.
template <typename Info> class StyleIndex
{
public:
    StyleIndex() = default;
    // A copy of a table starts without an index, made when it is first searched: most copies never are.
    StyleIndex(const StyleIndex&) {}
    StyleIndex& operator=(const StyleIndex&)
    {
        m_numbers.clear();
        m_indexed = 0;
        return *this;
    }

    /// The first style of `styles` equal in formatting to `w`, or -1. A list that became shorter than the part
    /// indexed (replaced) is indexed anew.
    int find(const std::vector<Info>& styles, const Info& w)
    {
        if (styles.size() < m_indexed) {
            m_numbers.clear();
            m_indexed = 0;
        }
        for (; m_indexed < styles.size(); ++m_indexed)
            m_numbers[styles[m_indexed].formattingHash()].push_back(int(m_indexed));
        const auto bucket = m_numbers.find(w.formattingHash());
        if (bucket == m_numbers.end())
            return -1;
        for (int no : bucket->second)
            if (styles[no].isSameFormatting(w))
                return no;
        return -1;
    }

private:
    std::unordered_map<std::size_t, std::vector<int>> m_numbers;
    std::size_t m_indexed = 0;
};

/// The style table of a rich-text editor: a list of text styles and a list of paragraph styles, referred
/// to by number. It only grows: documents and conversions add styles, nothing removes them. Styles are appended to
/// the lists, or changed in place only before the table is first searched (findOrAdd...).
class RVStyle
{
public:
    /// A table with one text style and one paragraph style of the given names.
    explicit RVStyle(const QString& textStyleName = QStringLiteral("Normal text"),
                     const QString& paraStyleName = QStringLiteral("Paragraph Style"));

    std::vector<FontInfo> TextStyles;
    std::vector<ParaInfo> ParaStyles;
    /// The colour a link under the mouse is shown in; kNoColor: as it is.
    Color HoverColor = kNoColor;

    /// The text style of a number; style 0 for a number out of range.
    const FontInfo& textStyle(int no) const;
    /// The paragraph style of a number; style 0 for a number out of range.
    const ParaInfo& paraStyle(int no) const;

    /// The number of a text style with the formatting of `w`, its values brought into the ranges a document
    /// keeps (every style enters the table here): `preferred` when that one is equal, else the first equal style
    /// from 0 upward, else a new style appended with every property of `w` and Standard off.
    int findOrAddTextStyle(const FontInfo& w, int preferred);
    /// The same for paragraph styles.
    int findOrAddParaStyle(const ParaInfo& w, int preferred);

    /// The character format that shows a text style (carrying its number).
    QTextCharFormat charFormat(int no) const;
    /// The block format that shows a paragraph style (carrying its number).
    QTextBlockFormat blockFormat(int no) const;

private:
    StyleIndex<FontInfo> m_textIndex;
    StyleIndex<ParaInfo> m_paraIndex;
};

/// The character format that shows a text style, without a style number.
QTextCharFormat toCharFormat(const FontInfo& style);
/// The block format that shows a paragraph style, without a style number.
QTextBlockFormat toBlockFormat(const ParaInfo& style);
/// The text style a character format shows (text brought in from outside); name and Standard flag left at
/// their defaults.
FontInfo fontInfoOf(const QTextCharFormat& format);
/// The paragraph style a block format shows.
ParaInfo paraInfoOf(const QTextBlockFormat& format);

/// The property of a character format that holds its text style number.
constexpr int kTextStyleProperty = 0x100000 + 1;
/// The property of a block format that holds its paragraph style number.
constexpr int kParaStyleProperty = 0x100000 + 2;
/// Properties of a block format that hold its paragraph border (BorderSide set, width, colour, padding).
constexpr int kParaBorderSidesProperty = 0x100000 + 3;
constexpr int kParaBorderWidthProperty = 0x100000 + 4;
constexpr int kParaBorderColorProperty = 0x100000 + 5;
constexpr int kParaBorderPaddingProperty = 0x100000 + 6;
/// The property of a character format that holds its letter spacing in whole pixels, as the style gave it.
constexpr int kCharSpacingProperty = 0x100000 + 7;

} // namespace richtext
