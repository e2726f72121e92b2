/*
 * Builds the "Full Text" page of the main window and wires the rich-text editor rve to its
 * formatting bar and status panels. Each bar button or combo box stores what it needs (a font
 * name, a size, a dialog's font or colour, or the toggles' own state) into members of the page,
 * then asks the editor for a text or paragraph style conversion with a numeric code. The editor
 * calls back into rveStyleConversion or rveParaStyleConversion, which copy the style, convert it
 * from those members and find or add the result in rvs. When the caret's styles change, the
 * editor's signals set the bar back from rvs, guarded by UpdatingStyleControls. The editor is
 * bound to the data module on the main window's first show, since the module is created after the
 * window.
 */
#include "TextsPage.h"

#include "app/TForm1.h"
#include "datastore/TdmMain.h"
#include "platform/richtext/actions/ActionIcons.h"
#include "platform/richtext/editor/ComboBoxEvents.h"
#include "platform/richtext/editor/FontSizeComboBox.h"
#include "platform/richtext/editor/DBRichViewEdit.h"
#include "platform/richtext/editor/RVRuler.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/widgets/FieldDataLink.h"
#include "texts/StyleConversions.h"
#include "texts/TEditTexts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

/// A button of the bar showing the theme's picture `icon` where the theme has one, else `drawing`; decided
/// when it is drawn, since the bar is built before the window sets the icon theme up.
QToolButton* barButton(QWidget* parent, const char* name, const char* icon, richtext::IconDrawing drawing,
                       const QString& hint, bool checkable = false)
{
    // The button is parented to the bar and added to its layout here, so callers only keep the
    // returned pointer.
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(richtext::themedIcon(QLatin1String(icon), std::move(drawing)));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setToolTip(hint);
    button->setCheckable(checkable);
    // The bar never takes the focus from the editor, whose selection the buttons change.
    button->setFocusPolicy(Qt::NoFocus);
    parent->layout()->addWidget(button);
    return button;
}

/// The letters of a command as its picture where the theme has none.
richtext::IconDrawing lettersOf(const char* text)
{
    // The letters are drawn into a 14 by 14 square inset by one from the 16 by 16 picture.
    return [text](QPainter& p) { richtext::draw::letters(p, QRectF(1, 1, 14, 14), QLatin1String(text), true); };
}

/// Lines of text aligned left (0), right (1), centred (2) or justified (3): the alignment commands' picture
/// where the theme has none.
richtext::IconDrawing alignedLines(int alignment)
{
    return [alignment](QPainter& p) {
        // Lengths of the four lines, longest first; justified text ignores them and draws every
        // line the full width of 14.
        const double widths[] = {14, 9, 12, 7};
        for (int i = 0; i < 4; ++i) {
            const double w = alignment == 3 ? 14 : widths[i];
            // Worked example: centred (2), second line of width 9, gives x = 8 - 4.5 = 3.5, so the
            // line runs from 3.5 to 12.5; right (1) ends every line at 15; the lines sit at
            // heights 2.5, 6, 9.5 and 13.
            const double x = alignment == 1 ? 15 - w : alignment == 2 ? 8 - w / 2 : 1;
            p.drawLine(QPointF(x, 2.5 + i * 3.5), QPointF(x + w, 2.5 + i * 3.5));
        }
    };
}

/// An arrow over lines: the indent commands' picture where the theme has none.
richtext::IconDrawing indentArrow(bool more)
{
    return [more](QPainter& p) {
        // The lines fill the right part of the picture and leave x from 1 to 5.5 for the arrow,
        // which points right for more indent and left for less.
        richtext::draw::textLines(p, QRectF(7, 2, 8, 12), 4);
        if (more)
            richtext::draw::arrow(p, QPointF(1, 8), QPointF(5.5, 8));
        else
            richtext::draw::arrow(p, QPointF(5.5, 8), QPointF(1, 8));
    };
}

// Title and second line of the question that chooseBackground asks for both background buttons.
const QString kBackgroundTitle = QStringLiteral("Text Background");
const QString kTransparentChoice = QStringLiteral("(YES - make transparent; NO - choose color)");

} // namespace

// rvs is built before the editor, which is given its address, so it must outlive rve; both belong
// to this page.
TextsPage::TextsPage(TForm1* form) : QObject(form), rvs(MakeTextsPageStyles()), m_form(form)
{
    setObjectName(QStringLiteral("textsPage"));
    QWidget* page = form->tsFullText;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);

    rve = new richtext::DBRichViewEdit(page);
    rve->setObjectName(QStringLiteral("rve"));
    // The editor's style numbers are indices into rvs, the same table the conversion handlers read
    // and extend.
    rve->setRVStyle(&rvs);
    // Out of sight (the "All Texts" page, the main window minimized under the editor window), the editor does not
    // read every text the dataset passes or another editor saves: it reads the current one when shown.
    rve->setLoadWhenShown(true);
    RVRuler1 = new richtext::RVRuler(page);
    RVRuler1->setObjectName(QStringLiteral("RVRuler1"));
    RVRuler1->setEditor(rve);
    column->addWidget(RVRuler1);
    column->addWidget(rve, 1);

    LMDGroupBox35 = new QGroupBox(page);
    LMDGroupBox35->setObjectName(QStringLiteral("LMDGroupBox35"));
    auto* bar = new QHBoxLayout(LMDGroupBox35);
    bar->setContentsMargins(4, 2, 4, 2);
    bar->setSpacing(1);
    // The font box belongs to the main window and is moved into this bar; it keeps the main
    // window's item list.
    cmbFont = form->cmbFont;
    cmbFont->setParent(LMDGroupBox35);
    cmbFont->setMaximumWidth(130);
    bar->addWidget(cmbFont);
    cmbFont->show();
    cmbFontSize = new QComboBox(LMDGroupBox35);
    cmbFontSize->setObjectName(QStringLiteral("cmbFontSize"));
    cmbFontSize->setEditable(true);
    // With NoInsert, a size typed into the box is applied without being added to the list of
    // sizes.
    cmbFontSize->setInsertPolicy(QComboBox::NoInsert);
    cmbFontSize->setMaxVisibleItems(20);
    cmbFontSize->addItems(
        {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"});
    cmbFontSize->setMaximumWidth(48);
    bar->addWidget(cmbFontSize);
    btnLeft = barButton(LMDGroupBox35, "btnLeft", "format-justify-left", alignedLines(0), QStringLiteral("Left"), true);
    btnCenter = barButton(LMDGroupBox35, "btnCenter", "format-justify-center", alignedLines(2),
                          QStringLiteral("Center"), true);
    btnRight =
        barButton(LMDGroupBox35, "btnRight", "format-justify-right", alignedLines(1), QStringLiteral("Right"), true);
    btnJustify = barButton(LMDGroupBox35, "btnJustify", "format-justify-fill", alignedLines(3),
                           QStringLiteral("Justify"), true);
    // The group is exclusive, so checking one alignment button unchecks the others;
    // GetAlignmentFromButtons relies on at most one being down.
    auto* alignment = new QButtonGroup(this); // exactly one stays down
    for (QToolButton* b : {btnLeft, btnCenter, btnRight, btnJustify})
        alignment->addButton(b);
    btnBold = barButton(LMDGroupBox35, "btnBold", "format-text-bold", lettersOf("B"), QStringLiteral("Bold"), true);
    btnItalic =
        barButton(LMDGroupBox35, "btnItalic", "format-text-italic", lettersOf("I"), QStringLiteral("Italic"), true);
    btnUnderline = barButton(LMDGroupBox35, "btnUnderline", "format-text-underline", lettersOf("U"),
                             QStringLiteral("Underline"), true);
    // Each toggle's Tag is the code its handler sends to ApplyStyleConversion, so the three
    // handlers share one body.
    btnBold->setProperty("Tag", 1);
    btnItalic->setProperty("Tag", 2);
    btnUnderline->setProperty("Tag", 3);
    btnIdentDec = barButton(LMDGroupBox35, "btnIdentDec", "format-indent-less", indentArrow(false), QString());
    btnIdentInc = barButton(LMDGroupBox35, "btnIdentInc", "format-indent-more", indentArrow(true), QString());
    // The three colour buttons pass no theme name and show a drawn swatch of their colour.
    TextColor = barButton(
        LMDGroupBox35, "TextColor", "",
        [](QPainter& p) { richtext::draw::paragraphBackground(p, QColor(0xbb, 0xde, 0xfb)); },
        QStringLiteral("Paragraph Background Color"));
    btnFont = barButton(LMDGroupBox35, "btnFont", "preferences-desktop-font", lettersOf("F"),
                        QStringLiteral("Apply Font"));
    btnFontColor = barButton(
        LMDGroupBox35, "btnFontColor", "", [](QPainter& p) { richtext::draw::textColor(p, QColor(0xcc, 0, 0)); },
        QStringLiteral("Text Color"));
    btnFontBackColor = barButton(
        LMDGroupBox35, "btnFontBackColor", "",
        [](QPainter& p) { richtext::draw::textBackground(p, QColor(0xff, 0xee, 0x58)); },
        QStringLiteral("Text Background Color"));
    bar->addStretch();
    column->addWidget(LMDGroupBox35);

    auto* statusRow = new QHBoxLayout;
    StatusBar1 = new QStatusBar(page);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // Two fixed-width panels: the first shows "Modified" after an edit, the second the caret's
    // text style number.
    for (QLabel*& panel : m_panels) {
        panel = new QLabel(StatusBar1);
        panel->setFixedWidth(200);
        StatusBar1->addWidget(panel);
    }
    statusRow->addWidget(StatusBar1, 1);
    LbButton1 = new QPushButton(QStringLiteral("FS"), page);
    LbButton1->setObjectName(QStringLiteral("LbButton1"));
    LbButton1->setToolTip(QStringLiteral("All functions editor - new window"));
    statusRow->addWidget(LbButton1);
    column->addLayout(statusRow);

    // ---- editor events
    rve->OnStyleConversion = [this](richtext::DBRichViewEdit* s, int no, int code, bool text, int& result) {
        rveStyleConversion(s, no, code, text, result);
    };
    rve->OnParaStyleConversion = [this](richtext::DBRichViewEdit* s, int no, int code, bool text, int& result) {
        rveParaStyleConversion(s, no, code, text, result);
    };
    // handlerSlot passes rve as the Sender of each handler.
    connect(rve, &richtext::DBRichViewEdit::changed, this, ui::handlerSlot(this, &TextsPage::rveChange, rve));
    connect(rve, &richtext::DBRichViewEdit::curTextStyleChanged, this,
            ui::handlerSlot(this, &TextsPage::rveCurTextStyleChanged, rve));
    connect(rve, &richtext::DBRichViewEdit::curParaStyleChanged, this,
            ui::handlerSlot(this, &TextsPage::rveCurParaStyleChanged, rve));

    // ---- the bar: each button asks a conversion; the toggles have changed state when their handler runs
    const std::pair<QToolButton*, void (TextsPage::*)(QObject*)> clicks[] = {
        {btnLeft, &TextsPage::btnLeftClick},
        {btnCenter, &TextsPage::btnCenterClick},
        {btnRight, &TextsPage::btnRightClick},
        {btnJustify, &TextsPage::btnJustifyClick},
        {btnBold, &TextsPage::btnBoldClick},
        {btnItalic, &TextsPage::btnItalicClick},
        {btnUnderline, &TextsPage::btnUnderlineClick},
        {btnIdentInc, &TextsPage::btnIdentIncClick},
        {btnIdentDec, &TextsPage::btnIdentDecClick},
        {TextColor, &TextsPage::TextColorClick},
        {btnFont, &TextsPage::btnFontClick},
        {btnFontColor, &TextsPage::btnFontColorClick},
        {btnFontBackColor, &TextsPage::btnFontBackColorClick},
    };
    // Each handler gets its own button as Sender; the Tag-based handlers read their code from it.
    for (auto [button, handler] : clicks)
        connect(button, &QToolButton::clicked, this, ui::handlerSlot(this, handler, button));
    connect(cmbFont, &QComboBox::activated, this, ui::handlerSlot(this, &TextsPage::cmbFontClick, cmbFont));
    connect(cmbFontSize, &QComboBox::activated, this, ui::handlerSlot(this, &TextsPage::cmbFontSizeClick, cmbFontSize));
    // The size box also applies on Return or Enter and when it is left.
    new richtext::ComboBoxEvents(
        cmbFontSize, [this](int key) { return cmbFontSizeKeyPress(cmbFontSize, key); },
        [this] { cmbFontSizeExit(cmbFontSize); });
    connect(LbButton1, &QPushButton::clicked, this, ui::handlerSlot(this, &TextsPage::LbButton1Click, LbButton1));
    // The data module comes after the window: the editor binds itself before the window's first show.
    form->installEventFilter(this);
}

void TextsPage::BindDataControls()
{
    // A second call, or a call before the data module exists, does nothing; in the latter case the
    // next show tries again.
    if (m_bound || !dmMain)
        return;
    m_bound = true;
    rve->setDataSource(dmMain->dsTreeTexts);
    rve->setDataField(QStringLiteral("TEXTS"));
}

bool TextsPage::eventFilter(QObject* watched, QEvent* event)
try {
    if (watched == m_form && event->type() == QEvent::Show)
        BindDataControls();
    return QObject::eventFilter(watched, event);
} catch (...) {
    ui::reportCaught(ui::Report::Later);
    return false;
}

// The two feedback handlers are called directly because the bar must show the caret style of the
// empty, freshly formatted document.
void TextsPage::InitTextEditor()
{
    m_panels[0]->clear();
    rve->Clear();
    rve->Format();
    rveCurTextStyleChanged(rve);
    rveCurParaStyleChanged(rve);
}

QString TextsPage::panelText(int panel) const
{
    // panel must be 0 or 1, the two entries of m_panels.
    return m_panels[panel]->text();
}

// ---------------------------------------------------------------- conversions

void TextsPage::rveStyleConversion(richtext::DBRichViewEdit*, int StyleNo, int UserData, bool, int& NewStyleNo)
{
    // The conversion works on a copy; rvs is only changed through findOrAddTextStyle.
    richtext::FontInfo w = rvs.textStyle(StyleNo);
    TextConversionInputs in;
    // All inputs are gathered from the bar and the members set by the handlers; UserData alone
    // tells ConvertTextStyle which command was asked for (1 to 3 the toggles, 4 font name, 5 font
    // dialog, 6 size, 7 colour, 8 background).
    in.boldDown = btnBold->isChecked();
    in.italicDown = btnItalic->isChecked();
    in.underlineDown = btnUnderline->isChecked();
    in.FontNameToApply = FontNameToApply;
    in.FontSizeToApply = FontSizeToApply;
    in.fdFont = fdFont;
    in.cdColor = cdColor;
    ConvertTextStyle(w, UserData, in);
    // The number returned is the style the editor gives that run; StyleNo is passed along as the
    // style converted from.
    NewStyleNo = rvs.findOrAddTextStyle(w, StyleNo);
}

void TextsPage::rveParaStyleConversion(richtext::DBRichViewEdit*, int StyleNo, int UserData, bool, int& NewStyleNo)
{
    richtext::ParaInfo w = rvs.paraStyle(StyleNo);
    // Alignment comes from the buttons, already toggled when the click handler runs; codes are 1
    // alignment, 2 and 3 indent more and less, 4 background from cdColor.
    ConvertParaStyle(w, UserData, GetAlignmentFromButtons(), cdColor);
    NewStyleNo = rvs.findOrAddParaStyle(w, StyleNo);
}

int TextsPage::GetAlignmentFromButtons() const
{
    // Codes match SetAlignmentButtons: left 0, right 1, centre 2, anything else justified 3.
    if (btnLeft->isChecked())
        return 0;
    if (btnRight->isChecked())
        return 1;
    if (btnCenter->isChecked())
        return 2;
    return 3;
}

void TextsPage::SetAlignmentButtons(int alignment)
{
    // Indexed by alignment code, so the order is left, right, centre, justify and not the bar's
    // order.
    QToolButton* const byAlignment[] = {btnLeft, btnRight, btnCenter, btnJustify};
    // Codes outside 0 to 3 leave the buttons as they are.
    if (alignment >= 0 && alignment <= 3)
        byAlignment[alignment]->setChecked(true);
}

// ---------------------------------------------------------------- feedback into the bar

void TextsPage::rveChange(QObject*)
{
    m_panels[0]->setText(QStringLiteral("Modified"));
}

void TextsPage::rveCurTextStyleChanged(QObject*)
{
    // Setting the combo boxes below must not apply a font or size to the text; the combo handlers
    // skip their conversion while this is true.
    UpdatingStyleControls = true;
    const int no = rve->currentTextStyleNo();
    m_panels[1]->setText(QStringLiteral("Style : ") + QString::number(no));
    const richtext::FontInfo& t = rvs.textStyle(no);
    // The font box shows the index fontBoxIndex finds for the style's font name.
    cmbFont->setCurrentIndex(richtext::fontBoxIndex(*cmbFont, t.FontName));
    richtext::showBoxText(*cmbFontSize, QString::number(t.Size));
    btnBold->setChecked(t.has(richtext::fsBold));
    btnItalic->setChecked(t.has(richtext::fsItalic));
    btnUnderline->setChecked(t.has(richtext::fsUnderline));
    UpdatingStyleControls = false;
}

void TextsPage::rveCurParaStyleChanged(QObject*)
{
    SetAlignmentButtons(rvs.paraStyle(rve->currentParaStyleNo()).Alignment);
}

// ---------------------------------------------------------------- handlers of the bar

void TextsPage::btnLeftClick(QObject*)
{
    // All four alignment buttons send code 1; the alignment itself is read from the group at
    // conversion time.
    rve->ApplyParaStyleConversion(1);
}

void TextsPage::btnCenterClick(QObject*)
{
    rve->ApplyParaStyleConversion(1);
}

void TextsPage::btnRightClick(QObject*)
{
    rve->ApplyParaStyleConversion(1);
}

void TextsPage::btnJustifyClick(QObject*)
{
    rve->ApplyParaStyleConversion(1);
}

void TextsPage::btnBoldClick(QObject* Sender)
{
    // The toggle is already checked or unchecked here, and the conversion reads that state from
    // the button.
    rve->ApplyStyleConversion(Sender->property("Tag").toInt());
}

void TextsPage::btnItalicClick(QObject* Sender)
{
    rve->ApplyStyleConversion(Sender->property("Tag").toInt());
}

void TextsPage::btnUnderlineClick(QObject* Sender)
{
    rve->ApplyStyleConversion(Sender->property("Tag").toInt());
}

void TextsPage::btnIdentIncClick(QObject*)
{
    rve->ApplyParaStyleConversion(2);
}

void TextsPage::btnIdentDecClick(QObject*)
{
    rve->ApplyParaStyleConversion(3);
}

void TextsPage::focusEditor()
{
    // Focus is only moved while the main window is visible.
    if (m_form->isVisible())
        rve->setFocus();
}

void TextsPage::cmbFontClick(QObject*)
{
    // An index below 0 means no font is chosen; nothing is applied then, but focus still returns
    // to the editor.
    if (cmbFont->currentIndex() >= 0 && !UpdatingStyleControls) {
        FontNameToApply = cmbFont->currentText();
        rve->ApplyStyleConversion(4);
    }
    focusEditor();
}

void TextsPage::cmbFontSizeClick(QObject*)
{
    if (!cmbFontSize->currentText().isEmpty() && !UpdatingStyleControls) {
        // Example: typing "0" gives a size isValidSize refuses, so the box beeps and rvs is not
        // touched.
        const int size = FontSizeFromText(cmbFontSize->currentText());
        // A size no font can take (0, say) applies nothing.
        if (richtext::FontSizeComboBox::isValidSize(size)) {
            FontSizeToApply = size;
            rve->ApplyStyleConversion(6);
        } else {
            QApplication::beep();
        }
    }
    focusEditor();
}

void TextsPage::cmbFontSizeExit(QObject* Sender)
{
    // Leaving the size box applies what was typed, as a click would.
    cmbFontSizeClick(Sender);
}

bool TextsPage::cmbFontSizeKeyPress(QObject* Sender, int Key)
{
    // Only Return and Enter are swallowed; every other key goes on to the box.
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter)
        return false;
    cmbFontSizeClick(Sender);
    return true;
}

void TextsPage::btnFontClick(QObject*)
{
    // The dialog opens on the caret's current font; every field it can change is copied first so
    // the conversion sees a full font.
    const richtext::FontInfo& t = rvs.textStyle(rve->currentTextStyleNo());
    fdFont.FontName = t.FontName;
    fdFont.Size = t.Size;
    fdFont.color = t.color;
    fdFont.Style = t.Style;
    fdFont.Charset = t.Charset;
    // The dialog shows the text's colour among its effects; a colour left as it was stays the style's own
    // (the window-text colour included).
    const QColor shownColor = richtext::toQColor(fdFont.color);
    const std::optional<std::pair<QFont, QColor>> chosen = ui::dialogs().chooseFontAndColor(fdFont.font(), shownColor);
    // Cancelling leaves the text unchanged.
    if (!chosen)
        return;
    fdFont.assignFont(chosen->first);
    if (chosen->second != shownColor)
        fdFont.color = richtext::fromQColor(chosen->second);
    rve->ApplyStyleConversion(5);
}

void TextsPage::btnFontColorClick(QObject*)
{
    // The colour dialog starts on the caret's text colour; cancelling applies nothing.
    cdColor = rvs.textStyle(rve->currentTextStyleNo()).color;
    const std::optional<QColor> chosen = ui::dialogs().chooseColor(richtext::toQColor(cdColor));
    if (!chosen)
        return;
    cdColor = richtext::fromQColor(*chosen);
    rve->ApplyStyleConversion(7);
}

bool TextsPage::chooseBackground(const QString& question, richtext::Color current)
{
    const ui::Answer answer = ui::dialogs().askQuestion(
        kBackgroundTitle, question + QLatin1Char('\r') + kTransparentChoice, ui::Buttons::YesNoCancel);
    // Yes stores kNoColor, which the conversion applies as transparency.
    if (answer == ui::Answer::Yes) {
        cdColor = richtext::kNoColor;
        return true;
    }
    // Cancel, or any answer other than No, applies nothing.
    if (answer != ui::Answer::No)
        return false;
    // With no colour yet, the dialog starts on white.
    cdColor = current == richtext::kNoColor ? 0xFFFFFF : current;
    const std::optional<QColor> chosen = ui::dialogs().chooseColor(richtext::toQColor(cdColor));
    if (!chosen)
        return false;
    cdColor = richtext::fromQColor(*chosen);
    return true;
}

void TextsPage::btnFontBackColorClick(QObject*)
{
    // Code 8 applies cdColor as the text's background.
    if (chooseBackground(QStringLiteral("Make the selected text background transparent?"),
                         rvs.textStyle(rve->currentTextStyleNo()).BackColor))
        rve->ApplyStyleConversion(8);
}

void TextsPage::TextColorClick(QObject*)
{
    // Code 4 applies cdColor as the paragraph's background.
    if (chooseBackground(QStringLiteral("Make the selected paragraph background transparent?"),
                         rvs.paraStyle(rve->currentParaStyleNo()).Background))
        rve->ApplyParaStyleConversion(4);
}

void TextsPage::LbButton1Click(QObject*)
{
    // What was typed here goes into the record first: the window shows it, and its own post cannot drop it.
    rve->link()->updateRecord();
    // The main window is minimized even when the editor window does not exist.
    m_form->showMinimized();
    // EditTexts can be null, as after a start that failed before the editor window was made.
    if (EditTexts) {
        EditTexts->setMainWindow(m_form);
        EditTexts->show();
    }
}
