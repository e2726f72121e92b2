#pragma once

#include <QPointer>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QToolButton;

namespace richtext {
class DBRichViewEdit;
class FontSizeComboBox;
class RVActionsResource;
class RVRuler;
class RVStyle;
} // namespace richtext

/// The text editor window: the current text record in a large editor with the ready-made editing actions.
/// Created hidden at start; the Texts page's "FS" shows it, closing it hides it and restores the main
/// window.
class TEditTexts : public QWidget
{
    Q_OBJECT
public:
    explicit TEditTexts(QWidget* parent = nullptr);
    ~TEditTexts() override;

    /// The window that closing this one restores.
    void setMainWindow(QWidget* window) { m_mainWindow = window; }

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
    QMenu* mitInsert;
    QAction* mitExit;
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
    QPushButton* lbtnLang;
    QPushButton* bSaveRichEdit;
    QStatusBar* StatusBar1;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildMenu();
    void BuildCommands();
    void SetEditorAlignmentButtons(int alignment);
    void ApplyEditorLanguage();
    /// Runs the font action without its dialog, applying only `property`.
    void applyFontAction(int property, const QString& name, int size);

    QPointer<QWidget> m_mainWindow;
    bool m_centred = false;
};

/// The single text editor window of the program.
extern TEditTexts* EditTexts;
/// The editing-actions module whose actions the text editor window offers.
extern richtext::RVActionsResource* rvActionsResource;
