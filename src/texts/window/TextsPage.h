#pragma once

#include "platform/richtext/model/RVStyle.h"

#include <QObject>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QToolButton;
class TForm1;

namespace richtext {
class DBRichViewEdit;
class RVRuler;
} // namespace richtext

/// The "Full Text" page of the Texts category: the rich-text editor rve on the current text record, the
/// formatting bar LMDGroupBox35 whose buttons ask the editor for style conversions, and the status bar with
/// "FS", which opens the text editor window.
class TextsPage : public QObject
{
    Q_OBJECT
public:
    /// Builds the page onto the main window's tsFullText, taking its font box cmbFont into the bar.
    explicit TextsPage(TForm1* form);

    /// Panel 0 empty, an empty document, the bar showing the caret's styles.
    void InitTextEditor();
    /// Binds the editor to the text records of the data module (once the module exists).
    void BindDataControls();

    // ---- editor events
    void rveChange(QObject* Sender);
    void rveCurTextStyleChanged(QObject* Sender);
    void rveCurParaStyleChanged(QObject* Sender);
    void rveStyleConversion(richtext::DBRichViewEdit* Sender, int StyleNo, int UserData, bool AppliedToText,
                            int& NewStyleNo);
    void rveParaStyleConversion(richtext::DBRichViewEdit* Sender, int StyleNo, int UserData, bool AppliedToText,
                                int& NewStyleNo);

    // ---- control handlers
    void btnLeftClick(QObject* Sender);
    void btnCenterClick(QObject* Sender);
    void btnRightClick(QObject* Sender);
    void btnJustifyClick(QObject* Sender);
    void btnBoldClick(QObject* Sender);
    void btnItalicClick(QObject* Sender);
    void btnUnderlineClick(QObject* Sender);
    void btnIdentIncClick(QObject* Sender);
    void btnIdentDecClick(QObject* Sender);
    void TextColorClick(QObject* Sender);
    void btnFontClick(QObject* Sender);
    void btnFontColorClick(QObject* Sender);
    void btnFontBackColorClick(QObject* Sender);
    void cmbFontClick(QObject* Sender);
    void cmbFontSizeClick(QObject* Sender);
    void cmbFontSizeExit(QObject* Sender);
    /// Returns true when the key was swallowed.
    bool cmbFontSizeKeyPress(QObject* Sender, int Key);
    void LbButton1Click(QObject* Sender);

    /// The text of a panel of StatusBar1 (0 or 1).
    QString panelText(int panel) const;

    bool UpdatingStyleControls = false;
    QString FontNameToApply;
    int FontSizeToApply = 10;
    /// The current font of the font dialog fd and colour of the colour dialog cd.
    richtext::FontInfo fdFont;
    richtext::Color cdColor = 0;

    richtext::RVStyle rvs;
    richtext::RVRuler* RVRuler1;
    richtext::DBRichViewEdit* rve;
    QGroupBox* LMDGroupBox35;
    QComboBox* cmbFont;
    QComboBox* cmbFontSize;
    QToolButton* btnLeft;
    QToolButton* btnCenter;
    QToolButton* btnRight;
    QToolButton* btnJustify;
    QToolButton* btnBold;
    QToolButton* btnItalic;
    QToolButton* btnUnderline;
    QToolButton* btnIdentDec;
    QToolButton* btnIdentInc;
    QToolButton* TextColor;
    QToolButton* btnFont;
    QToolButton* btnFontColor;
    QToolButton* btnFontBackColor;
    QStatusBar* StatusBar1;
    QPushButton* LbButton1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetAlignmentButtons(int alignment);
    int GetAlignmentFromButtons() const;
    /// The question of the background buttons; true when a colour to apply was set into cdColor.
    bool chooseBackground(const QString& question, richtext::Color current);
    void focusEditor();

    TForm1* m_form;
    QLabel* m_panels[2];
    bool m_bound = false;
};
