/*
 * Makes the editing actions for a DBRichViewEdit: it creates named QActions, gives them theme
 * icons and captions from built-in language tables, and connects each to the editor that setEditor
 * attached; while none is attached the actions do nothing. Font and paragraph changes go through
 * fontConversion and paraConversion, which have the editor map each style number it touches to a
 * style found or added in its RVStyle with the change applied. setEditor and updateChecks keep the
 * enabled and checked states in step with the editor. Localize must run again whenever Language
 * changes, as ExecuteChooseLanguage does.
 */
#include "RVActionsResource.h"

#include "DBRichViewEdit.h"

#include "platform/shell/AddressOpener.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QImageReader>
#include <QInputDialog>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>

#include <map>

namespace richtext {

namespace {

// caption is the menu text, with & before the mnemonic letter; hint is "short|long", split by
// Localize.
struct Caption
{
    const char* caption;
    const char* hint;
};

// One language: name is both shown and matched against Language, charset is returned by
// LanguageCharset, messages are looked up by number in Message, and actions are keyed by the
// object names given to add.
struct LanguageTable
{
    const char* name;
    int charset;
    std::map<int, const char*> messages;
    std::map<QString, Caption> actions;
};

// Built on first use and never changed; the first table is the fallback for an unknown language.
const std::vector<LanguageTable>& languageTables()
{
    static const std::vector<LanguageTable> tables = {
        {"English (US)",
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
          {"rvActionInsertHyperlink1", {"&Hypertext Link", "Insert Link|Makes the selected address a link"}}}},
        {"Deutsch",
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
          {"rvActionInsertHyperlink1", {"&Hyperlink", "Hyperlink|Macht die ausgewählte Adresse zum Link"}}}},
    };
    return tables;
}

// An exact match of the name is needed; any other Language, empty included, gets the first table.
const LanguageTable& table(const QString& language)
{
    for (const LanguageTable& t : languageTables())
        if (language == QLatin1String(t.name))
            return t;
    return languageTables().front();
}

} // namespace

RVActionsResource::RVActionsResource(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("rvActionsResource"));
    // Every action passes through add, which records it in m_actions; Localize looks each one up
    // in the table by its object name.
    rvActionNew1 = add("rvActionNew1");
    rvActionUndo1 = add("rvActionUndo1");
    rvActionRedo1 = add("rvActionRedo1");
    rvActionCut1 = add("rvActionCut1");
    rvActionCopy1 = add("rvActionCopy1");
    rvActionPaste1 = add("rvActionPaste1");
    rvActionSelectAll1 = add("rvActionSelectAll1");
    rvActionFonts1 = add("rvActionFonts1");
    rvActionFontEx1 = add("rvActionFontEx1");
    // Style and alignment actions are checkable so that their triggered signal carries the new
    // checked state.
    rvActionFontBold1 = add("rvActionFontBold1", true);
    rvActionFontItalic1 = add("rvActionFontItalic1", true);
    rvActionFontUnderline1 = add("rvActionFontUnderline1", true);
    rvActionFontStrikeout1 = add("rvActionFontStrikeout1", true);
    rvActionFontGrowOnePoint1 = add("rvActionFontGrowOnePoint1");
    rvActionFontShrinkOnePoint1 = add("rvActionFontShrinkOnePoint1");
    rvActionFontColor1 = add("rvActionFontColor1");
    rvActionFontBackColor1 = add("rvActionFontBackColor1");
    rvActionAlignLeft1 = add("rvActionAlignLeft1", true);
    rvActionAlignCenter = add("rvActionAlignCenter", true);
    rvActionAlignRight1 = add("rvActionAlignRight1", true);
    rvActionAlignJustify1 = add("rvActionAlignJustify1", true);
    rvActionIndentInc1 = add("rvActionIndentInc1");
    rvActionIndentDec1 = add("rvActionIndentDec1");
    rvActionParaColor1 = add("rvActionParaColor1");
    rvActionInsertPicture1 = add("rvActionInsertPicture1");
    rvActionInsertHyperlink1 = add("rvActionInsertHyperlink1");
    // Pictures from the desktop's icon theme; an action without one shows its caption.
    const std::pair<QAction*, const char*> icons[] = {
        {rvActionNew1, "document-new"},
        {rvActionUndo1, "edit-undo"},
        {rvActionRedo1, "edit-redo"},
        {rvActionCut1, "edit-cut"},
        {rvActionCopy1, "edit-copy"},
        {rvActionPaste1, "edit-paste"},
        {rvActionSelectAll1, "edit-select-all"},
        {rvActionFontBold1, "format-text-bold"},
        {rvActionFontItalic1, "format-text-italic"},
        {rvActionFontUnderline1, "format-text-underline"},
        {rvActionFontStrikeout1, "format-text-strikethrough"},
        {rvActionAlignLeft1, "format-justify-left"},
        {rvActionAlignCenter, "format-justify-center"},
        {rvActionAlignRight1, "format-justify-right"},
        {rvActionAlignJustify1, "format-justify-fill"},
        {rvActionIndentInc1, "format-indent-more"},
        {rvActionIndentDec1, "format-indent-less"},
        {rvActionInsertPicture1, "insert-image"},
        {rvActionInsertHyperlink1, "insert-link"},
    };
    // An icon name the current theme lacks gives a null icon.
    for (auto [action, name] : icons)
        action->setIcon(QIcon::fromTheme(QLatin1String(name)));
    // The group is exclusive, so checking one alignment unchecks the others.
    m_alignment = new QActionGroup(this);
    for (QAction* a : {rvActionAlignLeft1, rvActionAlignCenter, rvActionAlignRight1, rvActionAlignJustify1})
        m_alignment->addAction(a);
    // Runs once every action exists, so each gets its caption and tips from the current Language.
    Localize();

    // ---- file and edit
    connect(rvActionNew1, &QAction::triggered, this, [this] {
        // Empties the current document rather than opening another; a read-only editor is left as
        // it is.
        if (m_editor && !m_editor->isReadOnly()) {
            m_editor->selectAll();
            m_editor->textCursor().removeSelectedText();
        }
    });
    connect(rvActionUndo1, &QAction::triggered, this, [this] { m_editor ? m_editor->undo() : void(); });
    connect(rvActionRedo1, &QAction::triggered, this, [this] { m_editor ? m_editor->redo() : void(); });
    connect(rvActionCut1, &QAction::triggered, this, [this] { m_editor ? m_editor->cut() : void(); });
    connect(rvActionCopy1, &QAction::triggered, this, [this] { m_editor ? m_editor->copy() : void(); });
    connect(rvActionPaste1, &QAction::triggered, this, [this] { m_editor ? m_editor->paste() : void(); });
    connect(rvActionSelectAll1, &QAction::triggered, this, [this] { m_editor ? m_editor->selectAll() : void(); });

    // ---- font
    auto fontDialog = [this] {
        // Forces the dialog and all properties for one run, then restores both settings, so
        // rvActionFonts1 always asks while rvActionFontEx1 follows the current settings.
        const bool ui = FontExUserInterface;
        const int valid = FontExValidProperties;
        FontExUserInterface = true;
        FontExValidProperties = fpAll;
        executeFontEx();
        FontExUserInterface = ui;
        FontExValidProperties = valid;
    };
    connect(rvActionFonts1, &QAction::triggered, this, fontDialog);
    connect(rvActionFontEx1, &QAction::triggered, this, [this] { executeFontEx(); });
    // The checked state carried by triggered is written into each affected style, so the bit is
    // set or cleared over the selection.
    auto toggle = [this](QAction* action, FontStyleBit bit) {
        connect(action, &QAction::triggered, this,
                [this, bit](bool on) { fontConversion([bit, on](FontInfo& w) { w.set(bit, on); }); });
    };
    toggle(rvActionFontBold1, fsBold);
    toggle(rvActionFontItalic1, fsItalic);
    toggle(rvActionFontUnderline1, fsUnderline);
    toggle(rvActionFontStrikeout1, fsStrikeOut);
    connect(rvActionFontGrowOnePoint1, &QAction::triggered, this,
            [this] { fontConversion([](FontInfo& w) { w.Size = std::min(w.Size + 1, 1638); }); });
    connect(rvActionFontShrinkOnePoint1, &QAction::triggered, this,
            [this] { fontConversion([](FontInfo& w) { w.Size = std::max(w.Size - 1, 1); }); });
    connect(rvActionFontColor1, &QAction::triggered, this, [this] { chooseColor(false); });
    connect(rvActionFontBackColor1, &QAction::triggered, this, [this] { chooseColor(true); });

    // ---- paragraph
    const std::pair<QAction*, int> alignments[] = {
        {rvActionAlignLeft1, 0}, {rvActionAlignRight1, 1}, {rvActionAlignCenter, 2}, {rvActionAlignJustify1, 3}};
    for (auto [action, alignment] : alignments)
        connect(action, &QAction::triggered, this,
                [this, a = alignment] { paraConversion([a](ParaInfo& w) { w.Alignment = a; }); });
    connect(rvActionIndentInc1, &QAction::triggered, this,
            [this] { paraConversion([](ParaInfo& w) { w.LeftIndent += 24; }); });
    connect(rvActionIndentDec1, &QAction::triggered, this,
            [this] { paraConversion([](ParaInfo& w) { w.LeftIndent = std::max(0, w.LeftIndent - 24); }); });
    connect(rvActionParaColor1, &QAction::triggered, this, [this] {
        if (!m_editor)
            return;
        const ParaInfo& p = m_editor->rvStyle()->paraStyle(m_editor->currentParaStyleNo());
        // A paragraph without a background opens the dialog at white.
        const QColor initial = p.Background == kNoColor ? QColor(Qt::white) : toQColor(p.Background);
        if (const std::optional<QColor> c = ui::dialogs().chooseColor(initial))
            paraConversion([c](ParaInfo& w) { w.Background = fromQColor(*c); });
    });

    // ---- insert
    connect(rvActionInsertPicture1, &QAction::triggered, this, [this] {
        if (!m_editor || m_editor->isReadOnly())
            return;
        const QString file = ui::dialogs().openPicture(QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp *.gif)"));
        if (file.isEmpty())
            return;
        // The format is taken from the file's content by QImageReader; a null image means it could
        // not be read.
        QImageReader reader(file);
        const QImage picture = reader.read();
        if (picture.isNull())
            ui::dialogs().showError(QStringLiteral("Cannot read the picture \"%1\".").arg(file));
        else
            m_editor->insertPicture(picture);
    });
    connect(rvActionInsertHyperlink1, &QAction::triggered, this, [this] {
        if (!m_editor || !m_editor->textCursor().hasSelection())
            return;
        const QTextCursor c = m_editor->textCursor();
        // The trimmed selection is the target, and the link style is derived from the current text
        // style; an empty target makes no link.
        const QString target = EncodeTarget(c.selectedText().trimmed());
        if (!target.isEmpty())
            m_editor->makeLink(c.selectionStart(), c.selectionEnd(), target,
                               GetHyperlinkStyleNo(m_editor->currentTextStyleNo()));
    });
}

// The action is owned by this object; the order of m_actions is the order in which Localize visits
// them.
QAction* RVActionsResource::add(const char* name, bool checkable)
{
    auto* action = new QAction(this);
    action->setObjectName(QLatin1String(name));
    action->setCheckable(checkable);
    m_actions << action;
    return action;
}

// Only connections made by an earlier call are removed, so any made elsewhere stay. A null editor
// just detaches, leaving the actions' states as they were.
void RVActionsResource::setEditor(DBRichViewEdit* editor)
{
    for (const QMetaObject::Connection& c : m_editorConnections)
        disconnect(c);
    m_editorConnections.clear();
    m_editor = editor;
    if (!editor)
        return;
    m_editorConnections << connect(editor, &DBRichViewEdit::curTextStyleChanged, this, &RVActionsResource::updateChecks)
                        << connect(editor, &DBRichViewEdit::curParaStyleChanged, this, &RVActionsResource::updateChecks)
                        << connect(editor, &QTextEdit::undoAvailable, rvActionUndo1, &QAction::setEnabled)
                        << connect(editor, &QTextEdit::redoAvailable, rvActionRedo1, &QAction::setEnabled)
                        << connect(editor, &QTextEdit::copyAvailable, rvActionCut1, &QAction::setEnabled)
                        << connect(editor, &QTextEdit::copyAvailable, rvActionCopy1, &QAction::setEnabled);
    // The signals fire only on change, so the current states are read once here.
    rvActionUndo1->setEnabled(editor->document()->isUndoAvailable());
    rvActionRedo1->setEnabled(editor->document()->isRedoAvailable());
    rvActionCut1->setEnabled(editor->textCursor().hasSelection());
    rvActionCopy1->setEnabled(editor->textCursor().hasSelection());
    updateChecks();
}

// Checks reflect the style at the caret: the four style bits and, for an alignment code from 0 to
// 3, the matching action; any other code leaves the group as it was.
void RVActionsResource::updateChecks()
{
    if (!m_editor)
        return;
    const FontInfo& t = m_editor->rvStyle()->textStyle(m_editor->currentTextStyleNo());
    rvActionFontBold1->setChecked(t.has(fsBold));
    rvActionFontItalic1->setChecked(t.has(fsItalic));
    rvActionFontUnderline1->setChecked(t.has(fsUnderline));
    rvActionFontStrikeout1->setChecked(t.has(fsStrikeOut));
    const int alignment = m_editor->rvStyle()->paraStyle(m_editor->currentParaStyleNo()).Alignment;
    QAction* const byAlignment[] = {rvActionAlignLeft1, rvActionAlignRight1, rvActionAlignCenter,
                                    rvActionAlignJustify1};
    if (alignment >= 0 && alignment <= 3)
        byAlignment[alignment]->setChecked(true);
}

// The editor passes each text style number it changes to the lambda, which copies that style,
// applies change, and returns the number of an equal style, adding one if needed, with no as its
// base.
void RVActionsResource::fontConversion(const std::function<void(FontInfo&)>& change)
{
    if (!m_editor)
        return;
    RVStyle* style = m_editor->rvStyle();
    m_editor->applyTextStyleMapping([style, &change](int no) {
        FontInfo w = style->textStyle(no);
        change(w);
        return style->findOrAddTextStyle(w, no);
    });
}

// The same mapping as fontConversion, for paragraph styles.
void RVActionsResource::paraConversion(const std::function<void(ParaInfo&)>& change)
{
    if (!m_editor)
        return;
    RVStyle* style = m_editor->rvStyle();
    m_editor->applyParaStyleMapping([style, &change](int no) {
        ParaInfo w = style->paraStyle(no);
        change(w);
        return style->findOrAddParaStyle(w, no);
    });
}

void RVActionsResource::chooseColor(bool background)
{
    if (!m_editor)
        return;
    const FontInfo& t = m_editor->rvStyle()->textStyle(m_editor->currentTextStyleNo());
    // background picks the back colour, otherwise the text colour; a style without one opens the
    // dialog at white, and a cancelled dialog changes nothing.
    const Color current = background ? t.BackColor : t.color;
    const QColor initial = current == kNoColor ? QColor(Qt::white) : toQColor(current);
    const std::optional<QColor> chosen = ui::dialogs().chooseColor(initial);
    if (!chosen)
        return;
    const Color value = fromQColor(*chosen);
    fontConversion([background, value](FontInfo& w) { (background ? w.BackColor : w.color) = value; });
}

void RVActionsResource::executeFontEx()
{
    if (!m_editor)
        return;
    // Without the dialog, FontExFont is applied only in the properties FontExValidProperties
    // names; with it, the dialog starts from the caret's font and every property is applied.
    QFont font = FontExFont;
    int valid = FontExValidProperties;
    if (FontExUserInterface) {
        const std::optional<QFont> chosen =
            ui::dialogs().chooseFont(m_editor->rvStyle()->textStyle(m_editor->currentTextStyleNo()).font());
        if (!chosen)
            return;
        font = *chosen;
        valid = fpAll;
    }
    fontConversion([&font, valid](FontInfo& w) {
        if (valid & fpName)
            w.FontName = font.family();
        // A font sized in pixels reports a point size of −1, and the style keeps its size then.
        if ((valid & fpSize) && font.pointSize() > 0)
            w.Size = font.pointSize();
        if (valid & fpStyle) {
            w.set(fsBold, font.bold());
            w.set(fsItalic, font.italic());
            w.set(fsUnderline, font.underline());
            w.set(fsStrikeOut, font.strikeOut());
        }
    });
}

void RVActionsResource::GoToLink(const QString& target)
{
    // An address the opener cannot open is reported in an error dialog.
    if (!shell::addressOpener().openAddress(target))
        ui::dialogs().showError(QStringLiteral("Cannot navigate to \"%1\"").arg(target));
}

void RVActionsResource::DetectURL()
{
    if (!m_editor || m_editor->isReadOnly())
        return;
    const QTextCursor caret = m_editor->textCursor();
    if (caret.hasSelection() || !m_editor->currentLinkTarget().isEmpty())
        return;
    const QTextBlock block = caret.block();
    const QString before = block.text().left(caret.position() - block.position());
    static const QRegularExpression address(QStringLiteral(R"((?:https?://|ftp://|mailto:|www\.)[^\s]+$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = address.match(before);
    if (!match.hasMatch())
        return;
    const int start = block.position() + static_cast<int>(match.capturedStart());
    m_editor->makeLink(start, caret.position(), EncodeTarget(match.captured()),
                       GetHyperlinkStyleNo(m_editor->currentTextStyleNo()));
}

// Ends a link at the caret so that text typed next is plain: the link flag, underline and link
// colour are cleared, and the format comes from the style found or added for that, with 0 as base.
// Outside a link nothing happens.
void RVActionsResource::TerminateHyperlink()
{
    if (!m_editor)
        return;
    RVStyle* style = m_editor->rvStyle();
    FontInfo w = style->textStyle(m_editor->currentTextStyleNo());
    const bool inLink = m_editor->textCursor().charFormat().isAnchor() || m_editor->currentCharFormat().isAnchor();
    if (!w.Jump && !inLink)
        return;
    if (w.Jump) {
        w.Jump = false;
        w.set(fsUnderline, false);
        w.color = kWindowText;
    }
    // A plain format for the text typed next: no anchor, the style without its link properties.
    m_editor->setCurrentCharFormat(style->charFormat(style->findOrAddTextStyle(w, 0)));
}

// Without an editor the number comes back unchanged; otherwise the style gets the link flag,
// underline and colour 0x0000FF.
int RVActionsResource::GetHyperlinkStyleNo(int styleNo)
{
    RVStyle* style = m_editor ? m_editor->rvStyle() : nullptr;
    if (!style)
        return styleNo;
    FontInfo w = style->textStyle(styleNo);
    w.Jump = true;
    w.set(fsUnderline, true);
    w.color = 0x0000FF;
    return style->findOrAddTextStyle(w, styleNo);
}

// Line and paragraph breaks are removed, including the Unicode separators that selectedText uses
// for paragraph breaks, and each space becomes SpaceFiller: "a b\n" gives "a", SpaceFiller, "b".
QString RVActionsResource::EncodeTarget(const QString& target) const
{
    QString encoded = target;
    encoded.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    encoded.remove(QChar::LineSeparator).remove(QChar::ParagraphSeparator);
    return encoded.replace(QLatin1Char(' '), SpaceFiller);
}

// Table names in table order; the first is the fallback language.
QStringList RVActionsResource::languages()
{
    QStringList names;
    for (const LanguageTable& t : languageTables())
        names << QLatin1String(t.name);
    return names;
}

int RVActionsResource::LanguageCharset() const
{
    return table(Language).charset;
}

QString RVActionsResource::Message(int number) const
{
    // A number the table lacks gives an empty string.
    const auto& messages = table(Language).messages;
    auto it = messages.find(number);
    return it == messages.end() ? QString() : QString::fromUtf8(it->second);
}

void RVActionsResource::Localize()
{
    // Actions the table does not name keep their text. A hint without '|' becomes both tooltip and
    // status tip.
    const auto& captions = table(Language).actions;
    for (QAction* action : m_actions) {
        auto it = captions.find(action->objectName());
        if (it == captions.end())
            continue;
        const QString hint = QString::fromUtf8(it->second.hint);
        action->setText(QString::fromUtf8(it->second.caption));
        // "Short|long": the short part is the tooltip, the long one the status bar's text.
        action->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
        action->setStatusTip(hint.section(QLatin1Char('|'), -1));
    }
}

// Uses ChooseLanguage when it is set, otherwise a non-editable list with the current language
// preselected. A cancelled choice or a name not in the tables returns false and leaves Language
// unchanged; otherwise every caption is redone.
bool RVActionsResource::ExecuteChooseLanguage()
{
    std::optional<QString> chosen;
    if (ChooseLanguage) {
        chosen = ChooseLanguage(languages(), Language);
    } else {
        bool ok = false;
        const QString name =
            QInputDialog::getItem(nullptr, QStringLiteral("Choose Language"), QStringLiteral("&Language:"), languages(),
                                  static_cast<int>(languages().indexOf(Language)), false, &ok);
        if (ok)
            chosen = name;
    }
    if (!chosen || !languages().contains(*chosen))
        return false;
    Language = *chosen;
    Localize();
    return true;
}

} // namespace richtext
