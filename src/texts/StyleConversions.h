#pragma once

#include "platform/richtext/model/RVStyle.h"

#include <QString>

/// What the formatting bar's conversions read besides the style they convert: the toggle buttons, the font
/// name and size to apply, the font of the font dialog and the colour of the colour dialog.
struct TextConversionInputs
{
    bool boldDown = false;
    bool italicDown = false;
    bool underlineDown = false;
    QString FontNameToApply;
    int FontSizeToApply = 10;
    richtext::FontInfo fdFont;
    richtext::Color cdColor = 0;
};

/// Changes a working copy of a text style by a conversion code of the Texts page's bar (1 bold, 2 italic,
/// 3 underline, 4 font name, 5 font of the font dialog, 6 size, 7 colour, 8 back colour); other codes
/// change nothing.
void ConvertTextStyle(richtext::FontInfo& w, int code, const TextConversionInputs& in);

/// Changes a working copy of a paragraph style by a paragraph conversion code (1 alignment, 2 indent up by
/// 20 to at most 200, 3 indent down by 20 to at least 0, 4 background colour); other codes change nothing.
void ConvertParaStyle(richtext::ParaInfo& w, int code, int alignment, richtext::Color cdColor);

/// The font size typed into a size box: the text as a whole number, 10 when it is not one.
int FontSizeFromText(const QString& text);

/// The style table of the Texts page's editor at start.
richtext::RVStyle MakeTextsPageStyles();
/// The style table of the text editor window's editor at start.
richtext::RVStyle MakeEditorWindowStyles();
