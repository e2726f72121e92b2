#pragma once

#include "platform/richtext/model/RVStyle.h"

#include <QFont>
#include <QObject>
#include <QPointer>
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
    // ---- paragraph
    QAction* rvActionAlignLeft1;
    QAction* rvActionAlignCenter;
    QAction* rvActionAlignRight1;
    QAction* rvActionAlignJustify1;
    QAction* rvActionIndentInc1;
    QAction* rvActionIndentDec1;
    QAction* rvActionParaColor1;
    // ---- insert
    QAction* rvActionInsertPicture1;
    QAction* rvActionInsertHyperlink1;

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
    void createInsertActions();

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
};

} // namespace richtext
