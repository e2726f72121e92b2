/*
 * Supplies the US English texts of the interface as one LanguageTable, the one Languages.cpp puts
 * first in tables(); table() returns it for any unknown language name, and text() falls back to it
 * for any key another language lacks.
 */
#include "platform/richtext/languages/Languages.h"

namespace richtext::languages {

// Returns a fresh table on each call; tables() builds it once into its static vector.
LanguageTable englishUS()
{
    // Keyed as in deutsch(): message numbers, then action names, each with a caption whose "&"
    // marks the mnemonic letter and a hint split at "|" into a short and a long part. Writing
    // system 0 is Qt's Any, asking no particular script of a font. With no dialog or ruler texts
    // listed here, text() returns the key itself for any key the chosen language lacks.
    return {
        "English (US)",
        0,
        {{1, "&File"},
         {2, "&Edit"},
         {3, "F&ormat"},
         {4, "Fo&nt"},
         {5, "&Paragraph"},
         {6, "&Insert"},
         {7, "&Table"},
         {10, "E&xit"},
         {13, "Size"},
         {14, "Style"},
         {15, "Selec&t"},
         {16, "Alig&n Cell Contents"},
         {17, "C&ell Borders"}},
        {{"rvActionNew1", {"&New", "New|Creates a new document"}},
         {"rvActionUndo1", {"&Undo", "Undo|Reverts the last action"}},
         {"rvActionRedo1", {"&Redo", "Redo|Redoes the last undone action"}},
         {"rvActionCut1", {"Cu&t", "Cut|Cuts the selection and puts it on the Clipboard"}},
         {"rvActionCopy1", {"&Copy", "Copy|Copies the selection and puts it on the Clipboard"}},
         {"rvActionPaste1", {"&Paste", "Paste|Inserts the Clipboard contents"}},
         {"rvActionSelectAll1", {"Select &All", "Select All|Selects the whole document"}},
         {"rvActionFonts1", {"&Font...", "Font|Changes the font of the selected text"}},
         {"rvActionFontEx1", {"&Font...", "Font|Changes the font of the selected text"}},
         {"rvActionFontBold1", {"&Bold", "Bold|Makes the selected text bold"}},
         {"rvActionFontItalic1", {"&Italic", "Italic|Makes the selected text italic"}},
         {"rvActionFontUnderline1", {"&Underline", "Underline|Underlines the selected text"}},
         {"rvActionFontStrikeout1", {"&Strikeout", "Strikeout|Strikes out the selected text"}},
         {"rvActionFontGrowOnePoint1", {"Grow One Point", "Grow One Point|Increases the font size by 1 point"}},
         {"rvActionFontShrinkOnePoint1", {"Shrink One Point", "Shrink One Point|Decreases the font size by 1 point"}},
         {"rvActionFontColor1", {"Text &Color...", "Text Color|Changes the color of the selected text"}},
         {"rvActionFontBackColor1",
          {"Text Bac&kground Color...", "Text Background Color|Changes the background of the selected text"}},
         {"rvActionAlignLeft1", {"Align &Left", "Align Left|Aligns the selected text to the left"}},
         {"rvActionAlignCenter", {"Align C&enter", "Center|Centers the selected text"}},
         {"rvActionAlignRight1", {"Align &Right", "Align Right|Aligns the selected text to the right"}},
         {"rvActionAlignJustify1", {"&Justify", "Justify|Aligns the selected text to both margins"}},
         {"rvActionIndentInc1", {"&Increase Indent", "Increase Indent|Increases the left indent"}},
         {"rvActionIndentDec1", {"&Decrease Indent", "Decrease Indent|Decreases the left indent"}},
         {"rvActionParaColor1",
          {"Paragraph &Background...", "Paragraph Background|Changes the background of the paragraphs"}},
         {"rvActionInsertPicture1", {"&Picture...", "Insert Picture|Inserts a picture"}},
         {"rvActionInsertHyperlink1", {"&Hypertext Link", "Insert Link|Makes the selected address a link"}}}};
}

} // namespace richtext::languages
