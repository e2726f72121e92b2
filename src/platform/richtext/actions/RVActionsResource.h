#pragma once

#include "platform/richtext/model/RVStyle.h"

#include <QFont>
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

namespace richtext {

class DBRichViewEdit;

/// The ready-made editing actions over a rich-text editor, each named as its command (rvActionFontBold1...),
/// with captions and hints in the current language. Formatting actions are style conversions of the
/// editor's table.
class RVActionsResource : public QObject
{
    Q_OBJECT
public:
    explicit RVActionsResource(QObject* parent = nullptr);

    /// The editor the actions work on.
    void setEditor(DBRichViewEdit* editor);
    DBRichViewEdit* editor() const { return m_editor; }

    /// Every action of the module.
    QList<QAction*> actions() const { return m_actions; }

    // ---- file and edit
    QAction* rvActionNew1;
    QAction* rvActionUndo1;
    QAction* rvActionRedo1;
    QAction* rvActionCut1;
    QAction* rvActionCopy1;
    QAction* rvActionPaste1;
    QAction* rvActionSelectAll1;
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
    /// The character set of the current language.
    int LanguageCharset() const;
    /// The current language's message of a number; empty for an unknown number.
    QString Message(int number) const;
    /// The current language's text of a dialog or the ruler by key (see languages::text).
    QString Text(const QString& key) const;
    /// Re-captions every action in the current language.
    void Localize();
    /// The choose-language dialog: the chosen language, nothing on Cancel. Tests replace it.
    std::function<std::optional<QString>(const QStringList& languages, const QString& current)> ChooseLanguage;
    /// Shows the choose-language dialog; on OK switches the language and returns true.
    bool ExecuteChooseLanguage();

private:
    // One per menu, each in the actions file of that menu.
    void createFileActions();
    void createEditActions();
    void createFontActions();
    void createParagraphActions();
    void createParagraphIcons();
    void createInsertActions();
    void createFormatActions();
    void createTableActions();
    void connectTableActions();

    /// Enables each command where it can act (an editable editor; table commands inside a table...) and checks the
    /// toggles that show the caret's state.
    void updateActionStates();
    void updateTableActions(bool editable);
    /// Shows or hides the dotted grid of borderless tables over the editor.
    void showTableGrid(bool shown);

    QAction* add(const char* name, bool checkable = false);
    void setIcons(std::initializer_list<std::pair<QAction*, const char*>> icons);
    void fontConversion(const std::function<void(FontInfo&)>& change);
    void paraConversion(const std::function<void(ParaInfo&)>& change);
    void updateChecks();
    void chooseColor(bool background);

    QPointer<DBRichViewEdit> m_editor;
    QList<QAction*> m_actions;
    QActionGroup* m_alignment;
    QList<QMetaObject::Connection> m_editorConnections;
    QPointer<QWidget> m_tableGrid;
};

} // namespace richtext
