#pragma once

#include "platform/richtext/actions/RVAControlPanel.h"
#include "platform/richtext/actions/DocumentFiles.h"
#include "platform/richtext/actions/EditCommands.h"
#include "platform/richtext/actions/PasteFormats.h"
#include "platform/richtext/model/DocumentLimits.h"
#include "platform/richtext/model/RVStyle.h"
#include "platform/ui/HandlerGuard.h" // every action's handler is connected through ui::guardedSlot()

#include <QFont>
#include <QFontDatabase>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

class QAction;
class QActionGroup;
class QMenu;
class QMimeData;
class QPrinter;

namespace richtext {

class DBRichViewEdit;
struct DialogContext;
struct SearchCommands;

/// The ready-made editing actions over a rich-text editor, each named as its command (rvActionFontBold1...),
/// with captions and hints in the current language. Formatting actions are style conversions of the
/// editor's table.
class RVActionsResource : public QObject
{
    Q_OBJECT
public:
    explicit RVActionsResource(QObject* parent = nullptr);
    ~RVActionsResource() override;

    /// The editor the actions work on.
    void setEditor(DBRichViewEdit* editor);
    DBRichViewEdit* editor() const { return m_editor; }

    /// Every action of the module.
    QList<QAction*> actions() const { return m_actions; }

    // ---- file
    QAction* rvActionNew1;
    QAction* rvActionOpen1;
    QAction* rvActionSave1;
    QAction* rvActionSaveAs1;
    QAction* rvActionExport1;
    QAction* rvActionPageSetup1;
    QAction* rvActionPrintPreview1;
    QAction* rvActionPrint1;
    QAction* rvActionQuickPrint1;
    // ---- edit
    QAction* rvActionUndo1;
    QAction* rvActionRedo1;
    QAction* rvActionCut1;
    QAction* rvActionCopy1;
    QAction* rvActionPaste1;
    QAction* rvActionPasteSpecial1;
    QAction* rvActionSelectAll1;
    QAction* rvActionFind1;
    QAction* rvActionFindNext1;
    QAction* rvActionReplace1;
    QAction* rvActionCharCase1;
    QAction* rvActionInsertPageBreak1;
    QAction* rvActionRemovePageBreak1;
    // ---- view
    QAction* rvActionShowSpecialCharacters1;
    // ---- font
    QAction* rvActionFonts1;
    QAction* rvActionFontEx1;
    QAction* rvActionFontBold1;
    QAction* rvActionFontItalic1;
    QAction* rvActionFontUnderline1;
    QAction* rvActionFontStrikeout1;
    QAction* rvActionFontGrowOnePoint1;
    QAction* rvActionFontShrinkOnePoint1;
    QAction* rvActionFontColor1;
    QAction* rvActionFontBackColor1;
    QAction* rvActionFontAllCaps1;
    QAction* rvActionFontOverline1;
    QAction* rvActionFontShrink1;
    QAction* rvActionFontGrow1;
    // ---- paragraph
    QAction* rvActionAlignLeft1;
    QAction* rvActionAlignCenter;
    QAction* rvActionAlignRight1;
    QAction* rvActionAlignJustify1;
    QAction* rvActionIndentInc1;
    QAction* rvActionIndentDec1;
    QAction* rvActionParaColor1;
    QAction* rvActionParagraph1;
    QAction* rvActionParaBorder1;
    QAction* rvActionParaList1;
    QAction* rvActionParaBullets1;
    QAction* rvActionParaNumbering1;
    QAction* rvActionWordWrap1;
    QAction* rvActionLineSpacing1001;
    QAction* rvActionLineSpacing1501;
    QAction* rvActionLineSpacing2001;
    // ---- format
    QAction* rvActionBackground1;
    QAction* rvActionColor1;
    QAction* rvActionFillColor1;
    QAction* rvActionItemProperties1;
    // ---- insert
    QAction* rvActionInsertPicture1;
    QAction* rvActionInsertHyperlink1;
    QAction* rvActionInsertFile1;
    QAction* rvActionInsertHLine1;
    QAction* rvActionInsertSymbol1;
    // ---- table
    QAction* rvActionInsertTable1;
    QAction* rvActionTableInsertColLeft1;
    QAction* rvActionTableInsertColRight1;
    QAction* rvActionTableInsertRowsAbove1;
    QAction* rvActionTableInsertRowsBelow1;
    QAction* rvActionTableDeleteRows1;
    QAction* rvActionTableDeleteCols1;
    QAction* rvActionTableDeleteTable1;
    QAction* rvActionTableSelectTable1;
    QAction* rvActionTableSelectCols1;
    QAction* rvActionTableSelectRows1;
    QAction* rvActionTableSelectCell1;
    QAction* rvActionTableCellVAlignTop1;
    QAction* rvActionTableCellVAlignMiddle1;
    QAction* rvActionTableCellVAlignBottom1;
    QAction* rvActionTableCellVAlignDefault1;
    QAction* rvActionTableCellLeftBorder1;
    QAction* rvActionTableCellTopBorder1;
    QAction* rvActionTableCellRightBorder1;
    QAction* rvActionTableCellBottomBorder1;
    QAction* rvActionTableCellAllBorders1;
    QAction* rvActionTableCellNoBorders1;
    QAction* rvActionTableSplitCells1;
    QAction* rvActionTableMergeCells1;
    QAction* rvActionTableGrid1;
    QAction* rvActionTableProperties1;

    /// The settings the actions share: file names and filters, dialogs' font, view and printing settings.
    RVAControlPanel ControlPanel;

    // ---- file commands (the actions run them after their dialogs)
    /// The file the document was last opened from or saved to in the document format; empty when none.
    QString FileName;
    /// Replaces the editor's document with a file: the document format, HTML, Markdown or plain text. Any
    /// other file, or one that cannot be read, is refused with a message and changes nothing.
    bool openFile(const QString& path);
    /// Writes the editor's document to a file in the document format; a failure is shown.
    bool saveFile(const QString& path);
    /// Writes the editor's document to a file in `format`; a failure is shown.
    bool exportFile(const QString& path, ExportFormat format);
    /// The printer of the print commands, with the control panel's margins.
    QPrinter& printer();
    /// Prints the editor's document on `target` within its margins; a printer that cannot start is shown.
    bool printTo(QPrinter& target);

    // ---- find and replace (the dialogs run these)
    /// The options of the last search, repeated by rvActionFindNext1, and the last replacement.
    FindOptions LastFind;
    QString LastReplacement;
    /// Selects the next match from the caret, going round the document once; says so when there is none.
    bool findNext(const FindOptions& options);
    /// Replaces the selected match, then selects the next one.
    bool replaceNext(const FindOptions& options, const QString& replacement);
    /// Replaces every match in the document as one editing step and reports how many.
    int replaceAll(const FindOptions& options, const QString& replacement);

    // ---- character case and page breaks
    /// Changes the case of the selected text (the word at the caret when nothing is selected), keeping its
    /// formatting, as one editing step.
    void changeCase(CharCase mode);
    /// Pastes the clipboard's contents in the format of `kind` (see pasteFormats()).
    void pasteAs(PasteKind kind);

    // ---- the font action (rvActionFontEx1): its dialog switch, the properties it applies and its font
    enum FontProperty
    {
        fpName = 1,
        fpSize = 2,
        fpStyle = 4,
        fpAll = 7
    };
    bool FontExUserInterface = true;
    int FontExValidProperties = fpAll;
    QFont FontExFont;
    /// Runs the font action on the editor: with its user interface on, the font dialog first.
    void executeFontEx();

    /// Inserts a file at the caret as one editing step: a document of the editor's own format, HTML, Markdown or
    /// plain text. A file that cannot be read gives an error with the reason and changes nothing.
    bool InsertFile(const QString& fileName);

    // ---- the hyperlink action (rvActionInsertHyperlink1)
    /// Put in place of blanks in a link target.
    QString SpaceFiller = QStringLiteral("%20");
    /// Opens a link target with the system; a target the system cannot open gives a warning.
    void GoToLink(const QString& target);
    /// Turns an address typed just before the caret (http://, https://, ftp://, mailto:, www.) into a link.
    void DetectURL();
    /// Ends the link style at the caret: the text typed next is plain.
    void TerminateHyperlink();
    /// The text style for links derived from a text style, appended to the table when new.
    int GetHyperlinkStyleNo(int styleNo);
    /// A link target as stored: line breaks removed, blanks replaced by SpaceFiller.
    QString EncodeTarget(const QString& target) const;

    // ---- languages
    /// The languages the module carries.
    static QStringList languages();
    QString Language = QStringLiteral("English (US)");
    /// The writing system of the current language, which the fonts of the window showing it are set for.
    QFontDatabase::WritingSystem LanguageWritingSystem() const;
    /// The current language's message of a number; empty for an unknown number.
    QString Message(int number) const;
    /// The current language's text of a dialog or the ruler by key (see languages::text).
    QString Text(const QString& key) const;
    /// Re-captions every action in the current language.
    void Localize();
    /// Shows the choose-language dialog; on OK switches the language and returns true.
    bool ExecuteChooseLanguage();

    /// Applies the view settings to the editor: special characters, soft page breaks.
    void applyViewSettings();

signals:
    /// A view setting changed (special characters shown, soft page breaks).
    void viewChanged();

private:
    // One per menu, each in the actions file of that menu.
    void createFileActions();
    void createEditActions();
    void createViewActions();
    void createFontActions();
    void createParagraphActions();
    void createParagraphIcons();
    void connectParagraphActions();
    void updateParagraphChecks();
    void createInsertActions();
    void createFormatActions();
    void createTableActions();
    void connectTableActions();

    /// Enables each command where it can act (an editable editor; table commands inside a table...) and checks the
    /// toggles that show the caret's state.
    void updateActionStates();
    void updateTableActions(bool editable);
    void updateFormatActions(bool editable);
    /// The fill colour of the selected text, paragraphs, cells or table, chosen in its dialog.
    void fillColor();
    /// Shows or hides the dotted grid of borderless tables over the editor.
    void showTableGrid(bool shown);
    /// Whether a table command is refused for going beyond a limit on tables, which a message then names.
    bool refusedBeyondLimit(limits::TableLimit limit);

    QAction* add(const char* name, bool checkable = false);
    /// Marks actions that edit the text: enabled only while the editor is editable.
    void editing(std::initializer_list<QAction*> actions) { m_editingActions.append(QList<QAction*>(actions)); }
    void setIcons(std::initializer_list<std::pair<QAction*, const char*>> icons);
    void fontConversion(const std::function<void(FontInfo&)>& change);
    void paraConversion(const std::function<void(ParaInfo&)>& change);
    void updateChecks();
    void chooseColor(bool background);
    void updateEditStates(bool editable);
    /// The search dialog's commands, over this module's find and replace.
    SearchCommands searchCommands();
    /// The search options the find and replace dialogs start with: the last ones, for the selected text.
    FindOptions startingSearch() const;
    /// Offers to print to a PDF file where no printer is installed.
    bool printToPdfFile();
    /// Shows a file error in the current language.
    void fileError(const char* key, const QString& path, const QString& reason);
    /// The texts of the dialogs in the current language.
    DialogContext texts() const;

    QPointer<DBRichViewEdit> m_editor;
    QList<QAction*> m_actions;
    QActionGroup* m_alignment;
    QList<QMetaObject::Connection> m_editorConnections;
    QPointer<QWidget> m_tableGrid;
    QPointer<QWidget> m_pageBreaks;
    QPrinter* m_printer = nullptr;
    QMenu* m_caseMenu = nullptr;
    CharCase m_lastCase = CharCase::Upper;
    QList<QAction*> m_editingActions;
};

} // namespace richtext
