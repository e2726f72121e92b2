#pragma once

#include <QPointer>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolButton;

namespace richtext {
class DBRichViewEdit;
class FontSizeComboBox;
class RVActionsResource;
class RVAPopupMenu;
class RVRuler;
class RVStyle;
} // namespace richtext

/// The text editor window: the current text record in a large editor with the ready-made editing actions.
/// Created hidden at start; the Texts page's "FS" shows it, closing it hides it and restores the main
/// window. Its menus and its three rows of command buttons are built from the names of the actions
/// (kEditorMenus, kCommandRows), so that each appears wherever the window lists it.
class TEditTexts : public QWidget
{
    Q_OBJECT
public:
    explicit TEditTexts(QWidget* parent = nullptr);
    ~TEditTexts() override;

    /// The window that closing this one restores.
    void setMainWindow(QWidget* window) { m_mainWindow = window; }

    /// The main window is closing: what was typed here goes into the record before the main window
    /// commits.
    void MainWindowClosing();
    /// The main window closed: this window goes with it, restoring nothing.
    void MainWindowClosed();

    /// The names listed in the menus and the command rows that no action of the module carries.
    QStringList missingActions() const { return m_missing; }

    // ---- window events
    void FormResize(QObject* Sender);
    void FormClose(QObject* Sender);

    // ---- editor events
    void FullDBRVECurTextStyleChanged(QObject* Sender);
    void FullDBRVECurParaStyleChanged(QObject* Sender);
    void FullDBRVEKeyDown(QObject* Sender, int Key);
    void FullDBRVEJump(QObject* Sender, const QString& target);
    /// A link read into the editor: an address dropped on it takes the link style of the caret's style; every
    /// target is stored encoded.
    void FullDBRVEReadHyperlink(QObject* Sender, const QString& Target, int DocFormat, int& StyleNo, QString& ItemTag);

    // ---- control handlers
    void cmbFontClick(QObject* Sender);
    void cmbFontExit(QObject* Sender);
    /// Returns true when the key was swallowed.
    bool cmbFontKeyPress(QObject* Sender, int Key);
    void cmbFontSizeClick(QObject* Sender);
    void cmbFontSizeExit(QObject* Sender);
    bool cmbFontSizeKeyPress(QObject* Sender, int Key);
    void lbtnLangClick(QObject* Sender);
    void bSaveRichEditClick(QObject* Sender);

    bool FontComboBusy = false;

    richtext::RVStyle* RVStyle1;
    QMenuBar* MainMenu1;
    QMenu* mitFile;
    QMenu* mitEdit;
    QMenu* mitFont;
    QMenu* mitFontStyle;
    QMenu* mitFontSize;
    QMenu* mitPara;
    QMenu* mitFormat;
    QMenu* mitInsert;
    QMenu* mitTable;
    QMenu* mitTableSelect;
    QMenu* mitTableAlignCellContents;
    QMenu* mitTableCellBorders;
    QAction* mitExit;
    richtext::RVAPopupMenu* RVAPopupMenu1;
    richtext::RVRuler* RVRuler1;
    richtext::DBRichViewEdit* FullDBRVE;
    QGroupBox* TextFormatCommands;
    QToolButton* btnLeft;
    QToolButton* btnCenter;
    QToolButton* btnRight;
    QToolButton* btnJustify;
    QToolButton* btnBold;
    QToolButton* btnItalic;
    QToolButton* btnUnderline;
    QToolButton* btnFontColor;
    QToolButton* btnFontBackColor;
    QToolButton* btnIdentInc;
    QComboBox* cmbFont;
    richtext::FontSizeComboBox* cmbFontSize;
    QToolButton* lbtnLang;
    QToolButton* bSaveRichEdit;
    QStatusBar* StatusBar1;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildMenu();
    void BuildCommands();
    void SetShortcuts();
    void SetEditorAlignmentButtons(int alignment);
    void ApplyEditorLanguage();
    /// Runs the font action without its dialog, applying only `property`.
    void applyFontAction(int property, const QString& name, int size);
    /// The action of the module named `name`, or nullptr (noted as missing).
    QAction* namedAction(const char* name);

    QPointer<QWidget> m_mainWindow;
    QStringList m_missing;
    bool m_shownBefore = false;
};

/// The single text editor window of the program.
extern TEditTexts* EditTexts;
/// The editing-actions module whose actions the text editor window offers.
extern richtext::RVActionsResource* rvActionsResource;
