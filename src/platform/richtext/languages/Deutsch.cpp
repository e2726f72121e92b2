/*
 * Supplies the German texts of the editor's interface as one LanguageTable: numbered menu titles
 * and labels, then each action's caption and two-part hint keyed by action name. Languages.cpp
 * puts it second in tables(), after English (US), and matches languages by the name given here.
 */
#include "platform/richtext/languages/Languages.h"

namespace richtext::languages {

// Builds the table anew on each call; tables() calls it once and keeps the result in its static
// vector.
LanguageTable deutsch()
{
    // The name "Deutsch" is what table() and text() compare against. Writing system 0 is Qt's Any.
    // In the captions "&" marks the mnemonic letter, and each hint holds a short text before "|"
    // and a longer one after it. rvActionFonts1 and rvActionFontEx1 carry the same caption and
    // hint. No dialog or ruler texts are listed, so text() looks them up in the English (US)
    // table.
    return {"Deutsch",
            0,
            {{1, "&Datei"},
             {2, "&Bearbeiten"},
             {3, "F&ormat"},
             {4, "Schrift&art"},
             {5, "&Absatz"},
             {6, "&Einfügen"},
             {7, "&Tabelle"},
             {10, "&Beenden"},
             {13, "Größe"},
             {14, "Stil"},
             {15, "&Auswählen"},
             {16, "Zellinhalt a&usrichten"},
             {17, "Zell&rahmen"}},
            {{"rvActionNew1", {"&Neu", "Neu|Erstellt ein neues Dokument"}},
             {"rvActionUndo1", {"&Rückgängig", "Rückgängig|Nimmt die letzte Aktion zurück"}},
             {"rvActionRedo1", {"&Wiederholen", "Wiederholen|Wiederholt die letzte Aktion"}},
             {"rvActionCut1", {"&Ausschneiden", "Ausschneiden|Schneidet die Auswahl aus"}},
             {"rvActionCopy1", {"&Kopieren", "Kopieren|Kopiert die Auswahl"}},
             {"rvActionPaste1", {"&Einfügen", "Einfügen|Fügt den Inhalt der Zwischenablage ein"}},
             {"rvActionSelectAll1", {"&Alles auswählen", "Alles auswählen|Wählt das ganze Dokument aus"}},
             {"rvActionFonts1", {"&Schriftart...", "Schriftart|Ändert die Schrift der Auswahl"}},
             {"rvActionFontEx1", {"&Schriftart...", "Schriftart|Ändert die Schrift der Auswahl"}},
             {"rvActionFontBold1", {"&Fett", "Fett|Formatiert die Auswahl fett"}},
             {"rvActionFontItalic1", {"&Kursiv", "Kursiv|Formatiert die Auswahl kursiv"}},
             {"rvActionFontUnderline1", {"&Unterstrichen", "Unterstrichen|Unterstreicht die Auswahl"}},
             {"rvActionFontStrikeout1", {"&Durchgestrichen", "Durchgestrichen|Streicht die Auswahl durch"}},
             {"rvActionFontGrowOnePoint1", {"Um einen Punkt vergrößern", "Vergrößern|Schrift 1 Punkt größer"}},
             {"rvActionFontShrinkOnePoint1", {"Um einen Punkt verkleinern", "Verkleinern|Schrift 1 Punkt kleiner"}},
             {"rvActionFontColor1", {"Text&farbe...", "Textfarbe|Ändert die Farbe der Auswahl"}},
             {"rvActionFontBackColor1", {"Text&hintergrund...", "Texthintergrund|Ändert den Hintergrund"}},
             {"rvActionAlignLeft1", {"&Linksbündig", "Linksbündig|Richtet links aus"}},
             {"rvActionAlignCenter", {"&Zentriert", "Zentriert|Zentriert die Absätze"}},
             {"rvActionAlignRight1", {"&Rechtsbündig", "Rechtsbündig|Richtet rechts aus"}},
             {"rvActionAlignJustify1", {"&Blocksatz", "Blocksatz|Richtet an beiden Rändern aus"}},
             {"rvActionIndentInc1", {"Einzug ver&größern", "Einzug vergrößern|Vergrößert den Einzug"}},
             {"rvActionIndentDec1", {"Einzug ver&kleinern", "Einzug verkleinern|Verkleinert den Einzug"}},
             {"rvActionParaColor1", {"Absatz&hintergrund...", "Absatzhintergrund|Ändert den Hintergrund"}},
             {"rvActionInsertPicture1", {"&Bild...", "Bild einfügen|Fügt ein Bild ein"}},
             {"rvActionInsertHyperlink1", {"&Hyperlink", "Hyperlink|Macht die ausgewählte Adresse zum Link"}}}};
}

} // namespace richtext::languages
