#include "TEditTexts.h"

#include "StyleConversions.h"

#include "datastore/TdmMain.h"
#include "platform/db/Table.h"
#include "platform/richtext/editor/ComboBoxEvents.h"
#include "platform/richtext/editor/DBRichViewEdit.h"
#include "platform/richtext/editor/FontSizeComboBox.h"
#include "platform/richtext/actions/RVActionsResource.h"
#include "platform/richtext/editor/RVRuler.h"
#include "platform/richtext/model/RVStyle.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/widgets/FieldDataLink.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QVBoxLayout>

TEditTexts* EditTexts = nullptr;
richtext::RVActionsResource* rvActionsResource = nullptr;

namespace {

constexpr int kCommandsWidth = 785;
constexpr int kCommandsHeight = 113;

template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

TEditTexts::TEditTexts(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("EditTexts"));
    setWindowTitle(QStringLiteral("Edit Texts"));
    // The actions module comes with the first editor window that needs it.
    if (!rvActionsResource)
        rvActionsResource = new richtext::RVActionsResource(this);

    RVStyle1 = new richtext::RVStyle(MakeEditorWindowStyles());
    FullDBRVE = named(new richtext::DBRichViewEdit(this), "FullDBRVE");
    FullDBRVE->setRVStyle(RVStyle1);
    RVRuler1 = named(new richtext::RVRuler(this), "RVRuler1");
    RVRuler1->setEditor(FullDBRVE);
    FullDBRVE->setContextMenuPolicy(Qt::ActionsContextMenu);
    rvActionsResource->setEditor(FullDBRVE);
    for (QAction* a : {rvActionsResource->rvActionCut1, rvActionsResource->rvActionCopy1,
                       rvActionsResource->rvActionPaste1, rvActionsResource->rvActionFonts1,
                       rvActionsResource->rvActionParaColor1, rvActionsResource->rvActionInsertHyperlink1})
        FullDBRVE->addAction(a);

    BuildMenu();
    BuildCommands();
    StatusBar1 = named(new QStatusBar(this), "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);

    connect(FullDBRVE, &richtext::DBRichViewEdit::curTextStyleChanged, this,
            [this] { ui::guarded([this] { FullDBRVECurTextStyleChanged(FullDBRVE); }); });
    connect(FullDBRVE, &richtext::DBRichViewEdit::curParaStyleChanged, this,
            [this] { ui::guarded([this] { FullDBRVECurParaStyleChanged(FullDBRVE); }); });
    FullDBRVE->OnReadHyperlink = [this](richtext::DBRichViewEdit*, const QString& target, int format, int& styleNo,
                                        QString& tag) {
        FullDBRVEReadHyperlink(FullDBRVE, target, format, styleNo, tag);
    };
    connect(FullDBRVE, &richtext::DBRichViewEdit::keyDown, this,
            [this](int key) { ui::guarded([this, key] { FullDBRVEKeyDown(FullDBRVE, key); }); });
    connect(FullDBRVE, &richtext::DBRichViewEdit::jump, this,
            [this](const QString& target) { ui::guarded([this, &target] { FullDBRVEJump(FullDBRVE, target); }); });
    // Choosing an entry is the boxes' click; Enter and leaving them are events of their own.
    connect(cmbFont, &QComboBox::activated, this, [this] { ui::guarded([this] { cmbFontClick(cmbFont); }); });
    connect(cmbFontSize, &richtext::FontSizeComboBox::click, this,
            [this] { ui::guarded([this] { cmbFontSizeClick(cmbFontSize); }); });
    new richtext::ComboBoxEvents(
        cmbFont, [this](int key) { return cmbFontKeyPress(cmbFont, key); }, [this] { cmbFontExit(cmbFont); });
    new richtext::ComboBoxEvents(
        cmbFontSize, [this](int key) { return cmbFontSizeKeyPress(cmbFontSize, key); },
        [this] { cmbFontSizeExit(cmbFontSize); });
    connect(lbtnLang, &QPushButton::clicked, this, [this] { ui::guarded([this] { lbtnLangClick(lbtnLang); }); });
    connect(bSaveRichEdit, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { bSaveRichEditClick(bSaveRichEdit); }); });
    connect(mitExit, &QAction::triggered, this, &QWidget::close);

    // Hidden, the window does not read every text the tree passes: it reads the current one when shown.
    FullDBRVE->setLoadWhenShown(true);
    if (dmMain) {
        FullDBRVE->setDataSource(dmMain->dsTreeTexts);
        FullDBRVE->setDataField(QStringLiteral("TEXTS"));
    }
    resize(894, 734);
    FullDBRVECurTextStyleChanged(FullDBRVE);
    FullDBRVECurParaStyleChanged(FullDBRVE);
}

TEditTexts::~TEditTexts()
{
    if (rvActionsResource && rvActionsResource->parent() == this)
        rvActionsResource = nullptr;
    // The editor refers to the table until it goes.
    delete FullDBRVE;
    delete RVStyle1;
}

void TEditTexts::BuildMenu()
{
    richtext::RVActionsResource* r = rvActionsResource;
    MainMenu1 = named(new QMenuBar(this), "MainMenu1");
    mitFile = named(MainMenu1->addMenu(QStringLiteral("&File")), "mitFile");
    mitFile->addAction(r->rvActionNew1);
    mitFile->addSeparator();
    mitExit = mitFile->addAction(QStringLiteral("Exit"));
    mitExit->setObjectName(QStringLiteral("mitExit"));

    mitEdit = named(MainMenu1->addMenu(QStringLiteral("&Edit")), "mitEdit");
    mitEdit->addActions({r->rvActionUndo1, r->rvActionRedo1});
    mitEdit->addSeparator();
    mitEdit->addActions({r->rvActionCut1, r->rvActionCopy1, r->rvActionPaste1});
    mitEdit->addSeparator();
    mitEdit->addAction(r->rvActionSelectAll1);

    mitFont = named(MainMenu1->addMenu(QStringLiteral("&Font")), "mitFont");
    mitFont->addActions({r->rvActionFonts1, r->rvActionFontEx1});
    mitFontStyle = named(mitFont->addMenu(QStringLiteral("&Style")), "mitFontStyle");
    mitFontStyle->addActions(
        {r->rvActionFontBold1, r->rvActionFontItalic1, r->rvActionFontUnderline1, r->rvActionFontStrikeout1});
    mitFontSize = named(mitFont->addMenu(QStringLiteral("S&ize")), "mitFontSize");
    mitFontSize->addActions({r->rvActionFontShrinkOnePoint1, r->rvActionFontGrowOnePoint1});
    mitFont->addActions({r->rvActionFontColor1, r->rvActionFontBackColor1});

    mitPara = named(MainMenu1->addMenu(QStringLiteral("&Paragraph")), "mitPara");
    mitPara->addActions(
        {r->rvActionAlignLeft1, r->rvActionAlignCenter, r->rvActionAlignRight1, r->rvActionAlignJustify1});
    mitPara->addSeparator();
    mitPara->addActions({r->rvActionIndentDec1, r->rvActionIndentInc1});
    mitPara->addSeparator();
    mitPara->addAction(r->rvActionParaColor1);

    mitInsert = named(MainMenu1->addMenu(QStringLiteral("&Insert")), "mitInsert");
    mitInsert->addActions({r->rvActionInsertPicture1, r->rvActionInsertHyperlink1});
}

void TEditTexts::BuildCommands()
{
    richtext::RVActionsResource* r = rvActionsResource;
    TextFormatCommands = named(new QGroupBox(QStringLiteral("Text format commands"), this), "TextFormatCommands");
    TextFormatCommands->resize(kCommandsWidth, kCommandsHeight);
    auto* rows = new QVBoxLayout(TextFormatCommands);
    rows->setContentsMargins(6, 4, 6, 4);
    rows->setSpacing(2);
    QHBoxLayout* row = nullptr;
    auto newRow = [&] {
        row = new QHBoxLayout;
        row->setSpacing(2);
        rows->addLayout(row);
    };
    auto button = [&](QAction* action, const char* name = nullptr) {
        auto* b = new QToolButton(TextFormatCommands);
        b->setObjectName(name ? QLatin1String(name) : action->objectName());
        b->setDefaultAction(action);
        row->addWidget(b);
        return b;
    };
    newRow();
    button(r->rvActionInsertPicture1);
    button(r->rvActionInsertHyperlink1);
    button(r->rvActionParaColor1);
    button(r->rvActionNew1);
    btnLeft = button(r->rvActionAlignLeft1, "btnLeft");
    btnCenter = button(r->rvActionAlignCenter, "btnCenter");
    btnRight = button(r->rvActionAlignRight1, "btnRight");
    btnJustify = button(r->rvActionAlignJustify1, "btnJustify");
    row->addStretch();
    newRow();
    button(r->rvActionCut1);
    button(r->rvActionCopy1);
    button(r->rvActionPaste1);
    btnBold = button(r->rvActionFontBold1, "btnBold");
    btnItalic = button(r->rvActionFontItalic1, "btnItalic");
    btnUnderline = button(r->rvActionFontUnderline1, "btnUnderline");
    button(r->rvActionFontStrikeout1);
    row->addStretch();
    newRow();
    btnFontColor = button(r->rvActionFontColor1, "btnFontColor");
    btnFontBackColor = button(r->rvActionFontBackColor1, "btnFontBackColor");
    button(r->rvActionFontGrowOnePoint1);
    button(r->rvActionFontShrinkOnePoint1);
    button(r->rvActionIndentDec1);
    btnIdentInc = button(r->rvActionIndentInc1, "btnIdentInc");
    cmbFont = named(new QComboBox(TextFormatCommands), "cmbFont");
    cmbFont->setEditable(true);
    cmbFont->setInsertPolicy(QComboBox::NoInsert);
    cmbFont->setMaxVisibleItems(20);
    cmbFont->addItems(QFontDatabase::families());
    cmbFont->setCurrentIndex(-1);
    row->addWidget(cmbFont);
    cmbFontSize = named(new richtext::FontSizeComboBox(TextFormatCommands), "cmbFontSize");
    cmbFontSize->setMaxVisibleItems(20);
    row->addWidget(cmbFontSize);
    button(r->rvActionUndo1);
    button(r->rvActionRedo1);
    lbtnLang = named(new QPushButton(QStringLiteral("LNG"), TextFormatCommands), "lbtnLang");
    row->addWidget(lbtnLang);
    bSaveRichEdit = named(new QPushButton(QStringLiteral("Save"), TextFormatCommands), "bSaveRichEdit");
    row->addWidget(bSaveRichEdit);
    row->addStretch();
    // The buttons follow the caret and their actions; none keeps the focus from the editor.
    for (QToolButton* b : TextFormatCommands->findChildren<QToolButton*>()) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolButtonStyle(b->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    }
}

// ---------------------------------------------------------------- window events

bool TEditTexts::event(QEvent* event)
{
    // The status bar is one simple panel with the hint of the control under the mouse.
    if (event->type() == QEvent::StatusTip) {
        StatusBar1->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QWidget::event(event);
}

void TEditTexts::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize(this);
}

void TEditTexts::FormResize(QObject*)
{
    // The menu bar lies inside the window here (the design's menu is outside its client area): the ruler and
    // the editor start below it, and the editor is shorter by its height, so that it ends where it would.
    const int menuHeight = MainMenu1->sizeHint().height();
    MainMenu1->setGeometry(0, 0, width(), menuHeight);
    RVRuler1->setGeometry(0, menuHeight, width(), RVRuler1->sizeHint().height());
    FullDBRVE->setGeometry(8, menuHeight + RVRuler1->height(), width() - 24, height() - 215 - menuHeight);
    TextFormatCommands->move((width() - TextFormatCommands->width()) / 2, height() - 190);
    const int statusHeight = StatusBar1->sizeHint().height();
    StatusBar1->setGeometry(0, height() - statusHeight, width(), statusHeight);
}

void TEditTexts::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_centred && screen()) {
        m_centred = true;
        move(screen()->availableGeometry().center() - rect().center());
    }
}

void TEditTexts::closeEvent(QCloseEvent* event)
{
    ui::guarded([this] { FormClose(this); });
    event->accept();
}

void TEditTexts::FormClose(QObject*)
{
    // What was typed here goes into the record, which the Texts page then shows.
    FullDBRVE->link()->updateRecord();
    if (m_mainWindow)
        m_mainWindow->showNormal();
}

// ---------------------------------------------------------------- feedback into the bar

void TEditTexts::FullDBRVECurTextStyleChanged(QObject*)
{
    const richtext::FontInfo& t = RVStyle1->textStyle(FullDBRVE->currentTextStyleNo());
    const QSignalBlocker fontBlocker(cmbFont);
    const QSignalBlocker sizeBlocker(cmbFontSize);
    const int index = cmbFont->findText(t.FontName, Qt::MatchFixedString);
    cmbFont->setCurrentIndex(index);
    if (index < 0)
        cmbFont->setEditText(QString());
    cmbFontSize->setEditText(QString::number(t.Size));
    btnBold->defaultAction()->setChecked(t.has(richtext::fsBold));
    btnItalic->defaultAction()->setChecked(t.has(richtext::fsItalic));
    btnUnderline->defaultAction()->setChecked(t.has(richtext::fsUnderline));
}

void TEditTexts::FullDBRVECurParaStyleChanged(QObject*)
{
    SetEditorAlignmentButtons(RVStyle1->paraStyle(FullDBRVE->currentParaStyleNo()).Alignment);
}

void TEditTexts::SetEditorAlignmentButtons(int alignment)
{
    QToolButton* const byAlignment[] = {btnLeft, btnRight, btnCenter, btnJustify};
    if (alignment >= 0 && alignment <= 3)
        byAlignment[alignment]->defaultAction()->setChecked(true);
}

// ---------------------------------------------------------------- editor events

void TEditTexts::FullDBRVEKeyDown(QObject*, int Key)
{
    if (Key != Qt::Key_Tab && Key != Qt::Key_Return && Key != Qt::Key_Enter && Key != Qt::Key_Space)
        return;
    rvActionsResource->DetectURL();
    rvActionsResource->TerminateHyperlink();
}

void TEditTexts::FullDBRVEJump(QObject*, const QString& target)
{
    rvActionsResource->GoToLink(target);
}

void TEditTexts::FullDBRVEReadHyperlink(QObject*, const QString& Target, int DocFormat, int& StyleNo, QString& ItemTag)
{
    if (DocFormat == richtext::DBRichViewEdit::kDroppedAddress)
        StyleNo = rvActionsResource->GetHyperlinkStyleNo(FullDBRVE->currentTextStyleNo());
    ItemTag = rvActionsResource->EncodeTarget(Target);
}

// ---------------------------------------------------------------- font and size boxes

void TEditTexts::applyFontAction(int property, const QString& name, int size)
{
    richtext::RVActionsResource* r = rvActionsResource;
    r->FontExUserInterface = false;
    r->FontExValidProperties = property;
    if (property == richtext::RVActionsResource::fpName)
        r->FontExFont.setFamily(name);
    else
        r->FontExFont.setPointSize(size);
    r->setEditor(FullDBRVE);
    r->executeFontEx();
    r->FontExUserInterface = true;
    r->FontExValidProperties = richtext::RVActionsResource::fpAll;
}

void TEditTexts::cmbFontClick(QObject*)
{
    const int selected = cmbFont->currentIndex();
    const bool entrySelected = selected >= 0 && cmbFont->itemText(selected) == cmbFont->currentText();
    const QString name = cmbFont->currentText();
    if (FontComboBusy)
        return;
    FontComboBusy = true;
    cmbFontSize->setFontName(name);
    FontComboBusy = false;
    int index = entrySelected ? selected : -1;
    if (index < 0) {
        index = cmbFont->findText(name, Qt::MatchFixedString);
        const QSignalBlocker blocker(cmbFont);
        cmbFont->setCurrentIndex(index);
    }
    if (index < 0)
        QApplication::beep();
    else
        applyFontAction(richtext::RVActionsResource::fpName, cmbFont->itemText(index), 0);
    FullDBRVE->setFocus();
}

void TEditTexts::cmbFontExit(QObject* Sender)
{
    cmbFontClick(Sender);
}

bool TEditTexts::cmbFontKeyPress(QObject* Sender, int Key)
{
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter)
        return false;
    cmbFontClick(Sender);
    return true;
}

void TEditTexts::cmbFontSizeClick(QObject*)
{
    if (FontComboBusy)
        return;
    bool ok = false;
    const int size = cmbFontSize->currentText().trimmed().toInt(&ok);
    if (!ok)
        QApplication::beep();
    else
        applyFontAction(richtext::RVActionsResource::fpSize, QString(), size);
    FullDBRVE->setFocus();
}

void TEditTexts::cmbFontSizeExit(QObject* Sender)
{
    cmbFontSizeClick(Sender);
}

bool TEditTexts::cmbFontSizeKeyPress(QObject* Sender, int Key)
{
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter)
        return false;
    cmbFontSizeClick(Sender);
    return true;
}

// ---------------------------------------------------------------- language and save

void TEditTexts::lbtnLangClick(QObject*)
{
    if (rvActionsResource->ExecuteChooseLanguage())
        ApplyEditorLanguage();
}

void TEditTexts::ApplyEditorLanguage()
{
    richtext::RVActionsResource* r = rvActionsResource;
    // Qt fonts carry no character set: every language's text is shown through the same font.
    r->Localize();
    const std::pair<QMenu*, int> menus[] = {{mitFile, 1},   {mitEdit, 2},      {mitFont, 4},      {mitPara, 5},
                                            {mitInsert, 6}, {mitFontSize, 13}, {mitFontStyle, 14}};
    for (auto [menu, message] : menus)
        menu->setTitle(r->Message(message));
    mitExit->setText(r->Message(10));
    r->rvActionFonts1->setText(r->rvActionFonts1->text() + QStringLiteral(" (Standard)"));
    r->rvActionFontEx1->setText(r->rvActionFontEx1->text() + QStringLiteral(" (Advanced)"));
}

void TEditTexts::bSaveRichEditClick(QObject*)
{
    db::Table* texts = dmMain->ftbTreeTexts;
    if (texts->state() == db::DataSetState::Edit || texts->state() == db::DataSetState::Insert)
        texts->post();
}
