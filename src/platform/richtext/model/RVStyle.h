#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <cstdint>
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

    bool has(FontStyleBit bit) const { return (Style & bit) != 0; }
    void set(FontStyleBit bit, bool on) { Style = on ? (Style | bit) : (Style & ~bit); }
    /// Equal over every formatting property; the name and the Standard flag are not compared.
    bool isSameFormatting(const FontInfo& other) const;
    /// Font name, size, style set of the style as a Qt font.
    QFont font() const;
    /// Takes font name, size and style set from a Qt font.
    void assignFont(const QFont& font);
};

/// One paragraph style of a style table.
struct ParaInfo
{
    QString StyleName;
    int Alignment = 0; ///< 0 left, 1 right, 2 centre, 3 justify
    int LeftIndent = 0;
    Color Background = kNoColor;
    bool Standard = true;

    /// Equal over every formatting property; the name and the Standard flag are not compared.
    bool isSameFormatting(const ParaInfo& other) const;
};

/// The style table of a rich-text editor: a list of text styles and a list of paragraph styles, referred
/// to by number. It only grows: documents and conversions add styles, nothing removes them.
class RVStyle
{
public:
    /// A table with one text style and one paragraph style of the given names.
    explicit RVStyle(const QString& textStyleName = QStringLiteral("Normal text"),
                     const QString& paraStyleName = QStringLiteral("Paragraph Style"));

    std::vector<FontInfo> TextStyles;
    std::vector<ParaInfo> ParaStyles;

    /// The text style of a number; style 0 for a number out of range.
    const FontInfo& textStyle(int no) const;
    /// The paragraph style of a number; style 0 for a number out of range.
    const ParaInfo& paraStyle(int no) const;

    /// The number of a text style with the formatting of `w`: `preferred` when that one is equal, else the
    /// first equal style from 0 upward, else a new style appended with every property of `w` and Standard
    /// off.
    int findOrAddTextStyle(const FontInfo& w, int preferred);
    /// The same for paragraph styles.
    int findOrAddParaStyle(const ParaInfo& w, int preferred);

    /// The character format that shows a text style (carrying its number).
    QTextCharFormat charFormat(int no) const;
    /// The block format that shows a paragraph style (carrying its number).
    QTextBlockFormat blockFormat(int no) const;
};

/// The property of a character format that holds its text style number.
constexpr int kTextStyleProperty = 0x100000 + 1;
/// The property of a block format that holds its paragraph style number.
constexpr int kParaStyleProperty = 0x100000 + 2;

} // namespace richtext
