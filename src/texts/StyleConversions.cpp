/*
 * Applies style codes to font and paragraph records and builds the two starting style sheets for
 * the texts page and the editor window. Each converter switches on a code and changes only the
 * fields that code names. An unknown code leaves the record as it was.
 */
#include "StyleConversions.h"

#include <algorithm>

using richtext::FontInfo;
using richtext::ParaInfo;

void ConvertTextStyle(FontInfo& w, int code, const TextConversionInputs& in)
{
    switch (code) {
    case 1:
        // Codes 1 to 3 set or clear one style flag to match whether its button is down.
        w.set(richtext::fsBold, in.boldDown);
        break;
    case 2:
        w.set(richtext::fsItalic, in.italicDown);
        break;
    case 3:
        w.set(richtext::fsUnderline, in.underlineDown);
        break;
    case 4:
        w.FontName = in.FontNameToApply;
        break;
    case 5:
        // Code 5 copies five attributes from fdFont, while BackColor and Jump keep their values.
        w.FontName = in.fdFont.FontName;
        w.Size = in.fdFont.Size;
        w.color = in.fdFont.color;
        w.Style = in.fdFont.Style;
        w.Charset = in.fdFont.Charset;
        break;
    case 6:
        w.Size = in.FontSizeToApply;
        break;
    case 7:
        w.color = in.cdColor;
        break;
    case 8:
        w.BackColor = in.cdColor;
        break;
    default:
        break;
    }
}

void ConvertParaStyle(ParaInfo& w, int code, int alignment, richtext::Color cdColor)
{
    switch (code) {
    case 1:
        w.Alignment = alignment;
        break;
    case 2:
        // Indents move in steps of 20 and stop at 200: 190 becomes 200, and 200 stays 200.
        w.LeftIndent = std::min(w.LeftIndent + 20, 200);
        break;
    case 3:
        // The indent never goes below 0, so an indent of 10 becomes 0.
        w.LeftIndent = std::max(w.LeftIndent - 20, 0);
        break;
    case 4:
        w.Background = cdColor;
        break;
    default:
        break;
    }
}

int FontSizeFromText(const QString& text)
{
    bool ok = false;
    const int size = text.trimmed().toInt(&ok);
    // Text that does not parse falls back to 10: "12pt" or an empty box gives 10, while " 14 "
    // gives 14 because it is trimmed first.
    return ok ? size : 10;
}

richtext::RVStyle MakeTextsPageStyles()
{
    richtext::RVStyle rvs(QStringLiteral("Normal text"), QStringLiteral("Paragraph Style"));
    // Each call appends one text style, in call order, after whatever the constructor set up.
    auto text = [&rvs](const char* name, std::uint8_t style, richtext::Color color, bool jump) {
        FontInfo f;
        f.StyleName = QLatin1String(name);
        f.Style = style;
        f.color = color;
        f.Jump = jump;
        rvs.TextStyles.push_back(f);
    };
    text("Heading", richtext::fsBold, 0x0000FF, false);
    text("Subheading", richtext::fsBold, 0x000080, false);
    text("Keywords", richtext::fsItalic, 0x800000, false);
    // Jump 1 and Jump 2 are identical, and both are marked as jumps.
    text("Jump 1", richtext::fsUnderline, 0x008000, true);
    text("Jump 2", richtext::fsUnderline, 0x008000, true);
    ParaInfo centered;
    centered.StyleName = QStringLiteral("Centered");
    centered.Alignment = 2;
    rvs.ParaStyles.push_back(centered);
    return rvs;
}

richtext::RVStyle MakeEditorWindowStyles()
{
    richtext::RVStyle table(QStringLiteral("Normal"), QStringLiteral("Left"));
    table.HoverColor = 0xFF0000; // red
    return table;
}
