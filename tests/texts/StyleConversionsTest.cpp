/*
 * Unit tests of the style conversions, independent of any window. Each case copies a starting
 * style, applies one code with fixed inputs, and compares the result to the same start changed by
 * hand, so a conversion that touches more than its own property fails. The other tests check how
 * codes keep the left indent within its range, how size text is parsed, and what the starting
 * style tables hold.
 */
#include "texts/StyleConversions.h"

#include <gtest/gtest.h>

using namespace richtext;

TEST(StyleConversionsTest, EachTextCodeChangesItsPropertyOnly)
{
    // Every input differs from the starting style, so a code that reads the wrong input shows up
    // in the comparison.
    TextConversionInputs in;
    in.boldDown = true;
    in.italicDown = true;
    in.underlineDown = true;
    in.FontNameToApply = QStringLiteral("Verdana");
    in.FontSizeToApply = 36;
    in.fdFont.FontName = QStringLiteral("Courier");
    in.fdFont.Size = 7;
    in.fdFont.color = 0x112233;
    in.fdFont.Style = fsStrikeOut | fsItalic;
    in.fdFont.Charset = 204;
    in.cdColor = 0x00FF00;
    const FontInfo start = MakeTextsPageStyles().TextStyles[1]; // "Heading": Arial, bold, blue

    // Each case pairs a code with the change it alone may make to the start.
    const struct
    {
        int code;
        std::function<void(FontInfo&)> expected;
    } cases[] = {
        {1, [](FontInfo& w) { w.set(fsBold, true); }},
        {2, [](FontInfo& w) { w.set(fsItalic, true); }},
        {3, [](FontInfo& w) { w.set(fsUnderline, true); }},
        {4, [](FontInfo& w) { w.FontName = QStringLiteral("Verdana"); }},
        {5,
         [](FontInfo& w) {
             // Code 5 takes the whole font from fdFont. Style is replaced, not merged, so the
             // start's bold is gone from the expected style.
             w.FontName = QStringLiteral("Courier");
             w.Size = 7;
             w.color = 0x112233;
             w.Style = fsStrikeOut | fsItalic;
             w.Charset = 204;
         }},
        {6, [](FontInfo& w) { w.Size = 36; }},
        {7, [](FontInfo& w) { w.color = 0x00FF00; }},
        {8, [](FontInfo& w) { w.BackColor = 0x00FF00; }},
        {9, [](FontInfo&) {}},
        {0, [](FontInfo&) {}},
    };
    // Each case starts from its own copy of the start, so cases cannot leak into each other.
    for (const auto& c : cases) {
        FontInfo w = start;
        ConvertTextStyle(w, c.code, in);
        FontInfo expected = start;
        c.expected(expected);
        // On failure the message names the code, since all cases share one loop.
        EXPECT_TRUE(w.isSameFormatting(expected)) << "code " << c.code;
    }
    // A released toggle switches its attribute off.
    FontInfo w = start;
    // Default inputs have boldDown false, so code 1 switches bold off on a style that had it,
    // rather than flipping it.
    ConvertTextStyle(w, 1, TextConversionInputs{});
    EXPECT_FALSE(w.has(fsBold));
}

TEST(StyleConversionsTest, IndentsStayBetweenZeroAndTwoHundred)
{
    const struct
    {
        int code;
        int from;
        int to;
    } cases[] = {{2, 0, 20}, {2, 190, 200}, {2, 200, 200}, {2, 250, 200}, {3, 10, 0}, {3, 0, 0}, {3, 60, 40}};
    for (const auto& c : cases) {
        ParaInfo w;
        w.LeftIndent = c.from;
        // Codes 2 and 3 use neither the alignment nor the colour argument, so both are 0.
        ConvertParaStyle(w, c.code, 0, 0);
        EXPECT_EQ(w.LeftIndent, c.to) << "code " << c.code << " from " << c.from;
    }
    ParaInfo w;
    ConvertParaStyle(w, 1, 3, 0);
    EXPECT_EQ(w.Alignment, 3);
    // kNoColor is stored as the background as it is, not skipped or turned into a colour.
    ConvertParaStyle(w, 4, 0, kNoColor);
    EXPECT_EQ(w.Background, kNoColor);
    ConvertParaStyle(w, 4, 0, 0xABCDEF);
    EXPECT_EQ(w.Background, 0xABCDEFu);
}

TEST(StyleConversionsTest, SizeTextsThatAreNoWholeNumberGiveTen)
{
    // Only whole numbers count, with surrounding spaces trimmed: " 9 " gives 9, while "12.5",
    // "abc" and the empty text give 10. Nothing caps the result, so 500 stays 500.
    const std::pair<const char*, int> cases[] = {{"12", 12},   {" 9 ", 9}, {"abc", 10},
                                                 {"12.5", 10}, {"", 10},   {"500", 500}};
    for (auto [text, size] : cases)
        EXPECT_EQ(FontSizeFromText(QLatin1String(text)), size) << text;
}

TEST(StyleConversionsTest, TheStartingTables)
{
    // The texts page starts with six text styles and two paragraph styles. All six text styles
    // share one family, size 10 and the Standard flag, and differ by name and attributes.
    const RVStyle rvs = MakeTextsPageStyles();
    ASSERT_EQ(rvs.TextStyles.size(), 6u);
    ASSERT_EQ(rvs.ParaStyles.size(), 2u);
    const char* const names[] = {"Normal text", "Heading", "Subheading", "Keywords", "Jump 1", "Jump 2"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(rvs.TextStyles[i].StyleName, QLatin1String(names[i]));
        EXPECT_EQ(rvs.TextStyles[i].FontName, QStringLiteral("Arial"));
        EXPECT_EQ(rvs.TextStyles[i].Size, 10);
        EXPECT_TRUE(rvs.TextStyles[i].Standard);
    }
    // "Jump 1" is the link style: a jump, underlined.
    EXPECT_TRUE(rvs.TextStyles[4].Jump && rvs.TextStyles[4].has(fsUnderline));
    EXPECT_EQ(rvs.TextStyles[2].color, 0x000080u);
    EXPECT_EQ(rvs.ParaStyles[1].Alignment, 2);
    // The editor window starts from its own, smaller table.
    const RVStyle window = MakeEditorWindowStyles();
    EXPECT_EQ(window.TextStyles.size(), 1u);
    EXPECT_EQ(window.TextStyles[0].StyleName, QStringLiteral("Normal"));
    EXPECT_EQ(window.ParaStyles[0].StyleName, QStringLiteral("Left"));
}
