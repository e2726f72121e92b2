/*
 * The text editor window: it builds a large rich-text editor bound to the texts field of the
 * tree's data source, with a ruler, a popup menu, a menu bar and three rows of command buttons.
 * The menus and buttons come from tables of action names, each looked up in the shared
 * editing-actions module; any name that is not found is collected and reported in one warning.
 * Editor signals reach handlers that show the caret's font, size, bold, italic, underline and
 * alignment in the bar. The font and size boxes run the module's font action without its dialog.
 * The constructor needs BuildMenu and BuildCommands to run before SetShortcuts and before any
 * connect, because those use the controls the two build; closing writes the editor into the record
 * and restores the main window.
 */
#include "TEditTexts.h"

#include "StyleConversions.h"

#include "datastore/TdmMain.h"
#include "platform/db/Table.h"
#include "platform/richtext/actions/RVAPopupMenu.h"
#include "platform/richtext/actions/RVActionsResource.h"
#include "platform/richtext/editor/ComboBoxEvents.h"
#include "platform/richtext/editor/DBRichViewEdit.h"
#include "platform/richtext/editor/FontSizeComboBox.h"
#include "platform/richtext/editor/LinkHover.h"
#include "platform/richtext/editor/RVRuler.h"
#include "platform/richtext/model/RVStyle.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/widgets/FieldDataLink.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

// Declared in the header; nothing in this file assigns it.
TEditTexts* EditTexts = nullptr;
// Created by the first window that finds it null, with that window as parent; the destructor of
// that window resets it to null.
richtext::RVActionsResource* rvActionsResource = nullptr;

namespace {

// The command group has this fixed size; FormResize centres it by this width.
constexpr int kCommandsWidth = 785;
constexpr int kCommandsHeight = 113;

// Names the widget and returns the same pointer, so it can be made and named in one expression;
// the findChild lookups in BuildCommands and ApplyEditorLanguage depend on these names.
template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

/// One menu of the main menu: its name, its caption until the first change of language, the message that
/// captions it in every language, and its entries: action names, "-" for a separator, and the names of
/// submenus (described in the same table) or of the Exit item.
struct EditorMenu
{
    const char* name;
    const char* caption;
    // The message number that ApplyEditorLanguage passes to the module's Message for this menu's
    // title.
    int message;
    // An entry starting with "mit" is taken as a submenu, except "mitExit".
    std::vector<const char*> entries;
};

// The first kTopMenus entries go on the menu bar and the rest are submenus. BuildMenu walks the
// table backwards, so a submenu must come after every menu that lists it, or menus.at throws.
const std::vector<EditorMenu> kEditorMenus = {
    {"mitFile", "&File", 1,
     {"rvActionNew1", "rvActionOpen1", "rvActionSave1", "rvActionSaveAs1", "rvActionExport1", "-",
      "rvActionPageSetup1", "rvActionPrintPreview1", "rvActionPrint1", "-", "mitExit"}},
    {"mitEdit", "&Edit", 2,
     {"rvActionUndo1", "rvActionRedo1", "-", "rvActionCut1", "rvActionCopy1", "rvActionPaste1",
      "rvActionPasteSpecial1", "-", "rvActionFind1", "rvActionFindNext1", "rvActionReplace1", "-",
      "rvActionCharCase1", "-", "rvActionInsertPageBreak1", "rvActionRemovePageBreak1", "-", "rvActionSelectAll1"}},
    {"mitFont", "&Font", 4,
     {"rvActionFonts1", "rvActionFontEx1", "-", "mitFontStyle", "mitFontSize", "rvActionFontColor1",
      "rvActionFontBackColor1"}},
    {"mitPara", "&Paragraph", 5,
     {"rvActionParagraph1", "rvActionParaBorder1", "-", "rvActionAlignLeft1", "rvActionAlignCenter",
      "rvActionAlignRight1", "rvActionAlignJustify1", "-", "rvActionParaList1", "rvActionParaBullets1",
      "rvActionParaNumbering1", "-", "rvActionWordWrap1", "-", "rvActionIndentDec1", "rvActionIndentInc1", "-",
      "rvActionLineSpacing1001", "rvActionLineSpacing1501", "rvActionLineSpacing2001", "-", "rvActionParaColor1"}},
    {"mitFormat", "F&ormat", 3,
     {"rvActionBackground1", "rvActionColor1", "-", "rvActionFillColor1", "rvActionItemProperties1"}},
    {"mitInsert", "&Insert", 6,
     {"rvActionInsertFile1", "rvActionInsertPicture1", "rvActionInsertHLine1", "rvActionInsertHyperlink1",
      "rvActionInsertSymbol1"}},
    {"mitTable", "&Table", 7,
     {"rvActionInsertTable1", "-", "rvActionTableInsertColLeft1", "rvActionTableInsertColRight1", "-",
      "rvActionTableInsertRowsAbove1", "rvActionTableInsertRowsBelow1", "-", "rvActionTableDeleteRows1",
      "rvActionTableDeleteCols1", "rvActionTableDeleteTable1", "-", "mitTableSelect", "-",
      "mitTableAlignCellContents", "mitTableCellBorders", "-", "rvActionTableSplitCells1",
      "rvActionTableMergeCells1", "-", "rvActionTableGrid1", "-", "rvActionTableProperties1"}},
    // ---- submenus
    {"mitFontStyle", "&Style", 14,
     {"rvActionFontBold1", "rvActionFontItalic1", "rvActionFontUnderline1", "rvActionFontStrikeout1", "-",
      "rvActionFontAllCaps1", "rvActionFontOverline1"}},
    {"mitFontSize", "S&ize", 13,
     {"rvActionFontShrink1", "rvActionFontGrow1", "-", "rvActionFontShrinkOnePoint1", "rvActionFontGrowOnePoint1"}},
    {"mitTableSelect", "S&elect", 15,
     {"rvActionTableSelectTable1", "rvActionTableSelectCols1", "rvActionTableSelectRows1",
      "rvActionTableSelectCell1"}},
    {"mitTableAlignCellContents", "Align Cell Contents", 16,
     {"rvActionTableCellVAlignTop1", "rvActionTableCellVAlignMiddle1", "rvActionTableCellVAlignBottom1",
      "rvActionTableCellVAlignDefault1"}},
    {"mitTableCellBorders", "Cell Borders", 17,
     {"rvActionTableCellLeftBorder1", "rvActionTableCellTopBorder1", "rvActionTableCellRightBorder1",
      "rvActionTableCellBottomBorder1", "rvActionTableCellAllBorders1", "rvActionTableCellNoBorders1"}},
};
// Only these leading entries are put on the bar; the later ones can be reached only through the
// menus that list them.
constexpr int kTopMenus = 7;
const char* const kExitCaption = "Exit";
// The message number that retitles Exit once a language is chosen.
constexpr int kExitMessage = 10;

/// One control of the command rows: a button for an action, named after the action unless it has a name
/// of its own, or (with no action) one of the window's own controls.
struct CommandButton
{
    // Null when the entry is one of the four controls that BuildCommands makes itself, looked up
    // by name.
    const char* action;
    // When set, it overrides the action name as the button's object name; BuildCommands finds the
    // btn fields by these names.
    const char* name = nullptr;
};

// Three rows, one below the other, each packed to the left by a stretch after its last control.
const std::vector<CommandButton> kCommandRows[] = {
    {{"rvActionTableCellLeftBorder1"},
     {"rvActionTableCellRightBorder1"},
     {"rvActionTableCellTopBorder1"},
     {"rvActionTableCellBottomBorder1"},
     {"rvActionTableCellAllBorders1"},
     {"rvActionTableCellNoBorders1"},
     {"rvActionInsertPicture1"},
     {"rvActionInsertTable1"},
     {"rvActionInsertHyperlink1"},
     {"rvActionShowSpecialCharacters1"},
     {"rvActionParaColor1"},
     {"rvActionNew1"},
     {"rvActionOpen1"},
     {"rvActionPrintPreview1"},
     {"rvActionQuickPrint1"},
     {"rvActionFind1"},
     {"rvActionParaBullets1"},
     {"rvActionParaNumbering1"},
     {"rvActionAlignLeft1", "btnLeft"},
     {"rvActionAlignCenter", "btnCenter"},
     {"rvActionAlignRight1", "btnRight"},
     {"rvActionAlignJustify1", "btnJustify"}},
    {{"rvActionTableInsertColLeft1"},
     {"rvActionTableInsertColRight1"},
     {"rvActionTableInsertRowsAbove1"},
     {"rvActionTableInsertRowsBelow1"},
     {"rvActionTableDeleteRows1"},
     {"rvActionTableDeleteCols1"},
     {"rvActionTableDeleteTable1"},
     {"rvActionTableMergeCells1"},
     {"rvActionTableSplitCells1"},
     {"rvActionReplace1"},
     {"rvActionCut1"},
     {"rvActionCopy1"},
     {"rvActionPaste1"},
     {"rvActionFontBold1", "btnBold"},
     {"rvActionFontItalic1", "btnItalic"},
     {"rvActionFontUnderline1", "btnUnderline"},
     {"rvActionFontStrikeout1"},
     {"rvActionFontOverline1"}},
    {{"rvActionFontColor1", "btnFontColor"},
     {"rvActionFontBackColor1", "btnFontBackColor"},
     {"rvActionFontGrowOnePoint1"},
     {"rvActionFontShrinkOnePoint1"},
     {"rvActionIndentDec1"},
     {"rvActionIndentInc1", "btnIdentInc"},
     {nullptr, "cmbFont"},
     {nullptr, "cmbFontSize"},
     {"rvActionUndo1"},
     {"rvActionRedo1"},
     {nullptr, "lbtnLang"},
     {nullptr, "bSaveRichEdit"}},
};

/// The window's title and the caption of its command group in each language the actions carry; English (the first)
/// for a language not listed.
struct WindowTexts
{
    // Compared with the module's Language exactly, as UTF-8 text.
    const char* language;
    const char* title;
    const char* commands;
};

const WindowTexts kWindowTexts[] = {
    {"English (US)", "Edit Texts", "Text format commands"},
    {"Deutsch", "Texte bearbeiten", "Textformat-Befehle"},
    {"Français", "Modifier les textes", "Commandes de mise en forme du texte"},
    {"Español", "Editar textos", "Comandos de formato de texto"},
    {"Italiano", "Modifica testi", "Comandi di formato del testo"},
    {"Русский", "Правка текстов", "Команды форматирования текста"},
};

// Returns the entry whose name equals the language; a language not in the table, "Polski" for
// example, gets the English texts.
const WindowTexts& windowTexts(const QString& language)
{
    for (const WindowTexts& texts : kWindowTexts)
        if (language == QString::fromUtf8(texts.language))
            return texts;
    return kWindowTexts[0];
}

/// The usual keys of the commands; Ctrl+S is the window's Save of the record.
const std::pair<const char*, QList<QKeySequence>> kShortcuts[] = {
    {"rvActionFontBold1", {QKeySequence(Qt::CTRL | Qt::Key_B)}},
    {"rvActionFontItalic1", {QKeySequence(Qt::CTRL | Qt::Key_I)}},
    {"rvActionFontUnderline1", {QKeySequence(Qt::CTRL | Qt::Key_U)}},
    {"rvActionUndo1", {QKeySequence(Qt::CTRL | Qt::Key_Z)}},
    {"rvActionRedo1", {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}},
    {"rvActionCut1", {QKeySequence(Qt::CTRL | Qt::Key_X)}},
    {"rvActionCopy1", {QKeySequence(Qt::CTRL | Qt::Key_C)}},
    {"rvActionPaste1", {QKeySequence(Qt::CTRL | Qt::Key_V)}},
    {"rvActionSelectAll1", {QKeySequence(Qt::CTRL | Qt::Key_A)}},
    {"rvActionFind1", {QKeySequence(Qt::CTRL | Qt::Key_F)}},
    {"rvActionFindNext1", {QKeySequence(Qt::Key_F3)}},
    {"rvActionReplace1", {QKeySequence(Qt::CTRL | Qt::Key_H)}},
    {"rvActionOpen1", {QKeySequence(Qt::CTRL | Qt::Key_O)}},
    {"rvActionPrint1", {QKeySequence(Qt::CTRL | Qt::Key_P)}},
};

} // namespace

// Order matters: style table, editor, ruler and module first, then menus, buttons and shortcuts,
// then the connects (which use cmbFont and the other controls that BuildCommands makes), the data
// binding, and finally the bar's first sync with the caret.
TEditTexts::TEditTexts(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("EditTexts"));
    // English until ApplyEditorLanguage sets the title of the chosen language.
    setWindowTitle(QString::fromUtf8(kWindowTexts[0].title));
    // The actions module comes with the first editor window that needs it.
    if (!rvActionsResource)
        rvActionsResource = new richtext::RVActionsResource(this);

    // A heap copy with no Qt parent; the destructor deletes it after the editor.
    RVStyle1 = new richtext::RVStyle(MakeEditorWindowStyles());
    FullDBRVE = named(new richtext::DBRichViewEdit(this), "FullDBRVE");
    FullDBRVE->setRVStyle(RVStyle1);
    RVRuler1 = named(new richtext::RVRuler(this), "RVRuler1");
    RVRuler1->setEditor(FullDBRVE);
    new richtext::LinkHover(FullDBRVE);
    // applyFontAction points the module at this editor again before each run.
    rvActionsResource->setEditor(FullDBRVE);
    RVAPopupMenu1 = new richtext::RVAPopupMenu(this);
    // The popup menu offers the module's actions on the editor.
    RVAPopupMenu1->setActionsResource(rvActionsResource);
    RVAPopupMenu1->attach(FullDBRVE);

    // SetShortcuts uses bSaveRichEdit, which BuildCommands creates.
    BuildMenu();
    BuildCommands();
    SetShortcuts();
    StatusBar1 = named(new QStatusBar(this), "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    // namedAction records each missing name once, so each appears once in this warning.
    if (!m_missing.isEmpty())
        qWarning("Text editor window: no action named %s", qPrintable(m_missing.join(QStringLiteral(", "))));

    connect(FullDBRVE, &richtext::DBRichViewEdit::curTextStyleChanged, this,
            [this] { ui::guarded([this] { FullDBRVECurTextStyleChanged(FullDBRVE); }); });
    connect(FullDBRVE, &richtext::DBRichViewEdit::curParaStyleChanged, this,
            [this] { ui::guarded([this] { FullDBRVECurParaStyleChanged(FullDBRVE); }); });
    // A callback rather than a signal: it is called directly, not through ui::guarded, and it
    // writes StyleNo and the tag back through the references.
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
    // The key callback returns true to swallow the key; Enter and leaving the box both end in the
    // same click handler as choosing an entry.
    new richtext::ComboBoxEvents(
        cmbFont, [this](int key) { return cmbFontKeyPress(cmbFont, key); }, [this] { cmbFontExit(cmbFont); });
    new richtext::ComboBoxEvents(
        cmbFontSize, [this](int key) { return cmbFontSizeKeyPress(cmbFontSize, key); },
        [this] { cmbFontSizeExit(cmbFontSize); });
    connect(lbtnLang, &QToolButton::clicked, this, [this] { ui::guarded([this] { lbtnLangClick(lbtnLang); }); });
    connect(bSaveRichEdit, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { bSaveRichEditClick(bSaveRichEdit); }); });
    // Exit closes the window, and closeEvent then runs FormClose.
    connect(mitExit, &QAction::triggered, this, &QWidget::close);

    // Hidden, the window does not read every text the tree passes: it reads the current one when shown.
    FullDBRVE->setLoadWhenShown(true);
    // The window edits the text it was opened on: after a commit and reopen it takes up no other one, whatever
    // row the texts come back on.
    FullDBRVE->setKeepsItsRow(true);
    // Without dmMain the editor stays unbound.
    if (dmMain) {
        FullDBRVE->setDataSource(dmMain->dsTreeTexts);
        FullDBRVE->setDataField(QStringLiteral("TEXTS"));
    }
    // Every later resize lays the children out again through FormResize.
    resize(894, 734);
    // These two calls run unguarded and make the bar show the caret's style before any signal
    // arrives.
    FullDBRVECurTextStyleChanged(FullDBRVE);
    FullDBRVECurParaStyleChanged(FullDBRVE);
}

// If this window created the module, Qt deletes the module with the window's other children after
// this body runs; clearing the global first means the next window makes a new module.
TEditTexts::~TEditTexts()
{
    if (rvActionsResource && rvActionsResource->parent() == this)
        rvActionsResource = nullptr;
    // The editor refers to the table until it goes.
    delete FullDBRVE;
    // RVStyle1 has no Qt parent; it goes only after the editor it was given to.
    delete RVStyle1;
}

// Searches only the module's direct children by object name. A name asked for several times, such
// as rvActionCut1 (listed in the menu, in a row and in the shortcuts), is recorded at most once.
QAction* TEditTexts::namedAction(const char* name)
{
    auto* action = rvActionsResource->findChild<QAction*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    if (!action && !m_missing.contains(QLatin1String(name)))
        m_missing << QLatin1String(name);
    return action;
}

// Builds every menu from kEditorMenus and then binds the mit fields to them by name.
void TEditTexts::BuildMenu()
{
    MainMenu1 = named(new QMenuBar(this), "MainMenu1");
    std::map<QString, QMenu*> menus;
    // Submenus first, so that the menus listing them find them made.
    for (int i = static_cast<int>(kEditorMenus.size()) - 1; i >= 0; --i) {
        const EditorMenu& layout = kEditorMenus[static_cast<size_t>(i)];
        auto* menu = named(new QMenu(QString::fromUtf8(layout.caption), this), layout.name);
        // Keyed by the menu's name, so that later parents and the field table below can find it.
        menus[QLatin1String(layout.name)] = menu;
        for (const char* entry : layout.entries) {
            const QLatin1String name(entry);
            if (name == QLatin1String("-")) {
                menu->addSeparator();
            } else if (name == QLatin1String("mitExit")) {
                // English caption for now; ApplyEditorLanguage retitles it with kExitMessage.
                mitExit = menu->addAction(QLatin1String(kExitCaption));
                mitExit->setObjectName(name);
            } else if (name.startsWith(QLatin1String("mit"))) {
                // Throws std::out_of_range if the submenu has not been built, that is, if its
                // entry comes earlier in the table.
                menu->addMenu(menus.at(name));
            } else if (QAction* action = namedAction(entry)) {
                menu->addAction(action);
            }
        }
        if (i < kTopMenus)
            MainMenu1->insertMenu(MainMenu1->actions().value(0), menu);
    }
    // Binds each field to the menu built under the same name; at throws if a name is not in the
    // table.
    const std::pair<QMenu* TEditTexts::*, const char*> members[] = {
        {&TEditTexts::mitFile, "mitFile"},
        {&TEditTexts::mitEdit, "mitEdit"},
        {&TEditTexts::mitFont, "mitFont"},
        {&TEditTexts::mitFontStyle, "mitFontStyle"},
        {&TEditTexts::mitFontSize, "mitFontSize"},
        {&TEditTexts::mitPara, "mitPara"},
        {&TEditTexts::mitFormat, "mitFormat"},
        {&TEditTexts::mitInsert, "mitInsert"},
        {&TEditTexts::mitTable, "mitTable"},
        {&TEditTexts::mitTableSelect, "mitTableSelect"},
        {&TEditTexts::mitTableAlignCellContents, "mitTableAlignCellContents"},
        {&TEditTexts::mitTableCellBorders, "mitTableCellBorders"},
    };
    for (auto [member, name] : members)
        this->*member = menus.at(QLatin1String(name));
}

// Builds the command group: its four own controls first, then the rows from kCommandRows, then the
// btn fields found by name.
void TEditTexts::BuildCommands()
{
    TextFormatCommands = named(new QGroupBox(QString::fromUtf8(kWindowTexts[0].commands), this), "TextFormatCommands");
    TextFormatCommands->resize(kCommandsWidth, kCommandsHeight);
    auto* rows = new QVBoxLayout(TextFormatCommands);
    rows->setContentsMargins(4, 0, 4, 2);
    rows->setSpacing(1);

    cmbFont = named(new QComboBox(TextFormatCommands), "cmbFont");
    cmbFont->setEditable(true);
    cmbFont->setInsertPolicy(QComboBox::NoInsert);
    cmbFont->setMaxVisibleItems(20);
    // Lists the families installed when the window is built; families added later do not appear.
    cmbFont->addItems(QFontDatabase::families());
    // No family is chosen until the caret's style is shown.
    cmbFont->setCurrentIndex(-1);
    // As wide as a usual family name, whatever the longest installed one.
    cmbFont->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbFont->setMinimumContentsLength(16);
    cmbFontSize = named(new richtext::FontSizeComboBox(TextFormatCommands), "cmbFontSize");
    cmbFontSize->setMaxVisibleItems(20);
    cmbFontSize->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbFontSize->setMinimumContentsLength(3);
    lbtnLang = named(new QToolButton(TextFormatCommands), "lbtnLang");
    lbtnLang->setText(QStringLiteral("LNG"));
    bSaveRichEdit = named(new QToolButton(TextFormatCommands), "bSaveRichEdit");
    bSaveRichEdit->setText(QStringLiteral("Save"));
    // Every row entry without an action must name one of these four, or at throws.
    const std::map<QString, QWidget*> ownControls = {{QStringLiteral("cmbFont"), cmbFont},
                                                     {QStringLiteral("cmbFontSize"), cmbFontSize},
                                                     {QStringLiteral("lbtnLang"), lbtnLang},
                                                     {QStringLiteral("bSaveRichEdit"), bSaveRichEdit}};

    for (const std::vector<CommandButton>& buttons : kCommandRows) {
        auto* row = new QHBoxLayout;
        row->setSpacing(1);
        rows->addLayout(row);
        for (const CommandButton& command : buttons) {
            if (!command.action) {
                row->addWidget(ownControls.at(QLatin1String(command.name)));
                continue;
            }
            // A missing action leaves no button; the field that would find it by name then stays
            // null.
            QAction* action = namedAction(command.action);
            if (!action)
                continue;
            auto* button = new QToolButton(TextFormatCommands);
            // Example: {"rvActionFontBold1", "btnBold"} gives a button named btnBold, which the
            // lookup below assigns to btnBold.
            button->setObjectName(QLatin1String(command.name ? command.name : command.action));
            // The button takes its icon, tooltip and checkable state from the action, and clicking
            // it triggers the action.
            button->setDefaultAction(action);
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
            button->setAutoRaise(true);
            row->addWidget(button);
        }
        row->addStretch();
    }
    // Looks anywhere under the group by object name and returns null when no such button was made.
    auto button = [this](const char* name) { return TextFormatCommands->findChild<QToolButton*>(QLatin1String(name)); };
    btnLeft = button("btnLeft");
    btnCenter = button("btnCenter");
    btnRight = button("btnRight");
    btnJustify = button("btnJustify");
    btnBold = button("btnBold");
    btnItalic = button("btnItalic");
    btnUnderline = button("btnUnderline");
    btnFontColor = button("btnFontColor");
    btnFontBackColor = button("btnFontBackColor");
    btnIdentInc = button("btnIdentInc");
    // The buttons follow the caret and their actions; none keeps the focus from the editor.
    for (QToolButton* b : TextFormatCommands->findChildren<QToolButton*>())
        b->setFocusPolicy(Qt::NoFocus);
}

// Gives the listed actions their usual keys; actions that are not found get none.
void TEditTexts::SetShortcuts()
{
    for (const auto& [name, keys] : kShortcuts)
        if (QAction* action = namedAction(name))
            action->setShortcuts(keys);
    // Ctrl+S clicks the Save button, which posts the record, instead of running the module's Save.
    bSaveRichEdit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
}

// ---------------------------------------------------------------- window events

bool TEditTexts::event(QEvent* event)
try {
    // The status bar is one simple panel with the hint of the control under the mouse.
    if (event->type() == QEvent::StatusTip) {
        // An empty tip clears the message, so moving off a control with no hint leaves the bar
        // blank.
        StatusBar1->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
        // Handled here: the default handling of the event is skipped.
        return true;
    }
    return QWidget::event(event);
} catch (...) {
    ui::reportCaught(ui::Report::Now);
    // Reports the exception and treats the event as handled.
    return true;
}

void TEditTexts::resizeEvent(QResizeEvent* event)
try {
    QWidget::resizeEvent(event);
    // Runs after the base handler so that width() and height() are the new size.
    FormResize(this);
} catch (...) {
    ui::reportCaught(ui::Report::Later);
}

// Lays the children out by hand from the window's size.
void TEditTexts::FormResize(QObject*)
{
    // The menu bar lies inside the window here (the design's menu is outside its client area): the ruler and
    // the editor start below it, and the editor is shorter by its height, so that it ends where it would.
    const int menuHeight = MainMenu1->sizeHint().height();
    MainMenu1->setGeometry(0, 0, width(), menuHeight);
    RVRuler1->setGeometry(0, menuHeight, width(), RVRuler1->sizeHint().height());
    // With M as the menu height in the initial 894×734 window, the editor starts at x 8, is 870
    // wide and 519 − M high, so it ends at 519 plus the ruler's height.
    FullDBRVE->setGeometry(8, menuHeight + RVRuler1->height(), width() - 24, height() - 215 - menuHeight);
    // In the initial window the group sits at x (894 − 785) / 2 = 54 and y 734 − 190 = 544.
    TextFormatCommands->move((width() - TextFormatCommands->width()) / 2, height() - 190);
    const int statusHeight = StatusBar1->sizeHint().height();
    // Pinned to the bottom edge at its preferred height.
    StatusBar1->setGeometry(0, height() - statusHeight, width(), statusHeight);
}

void TEditTexts::showEvent(QShowEvent* event)
try {
    QWidget::showEvent(event);
    // The centring and the size list below happen only on the first show.
    if (m_shownBefore)
        return;
    m_shownBefore = true;
    if (screen())
        move(screen()->availableGeometry().center() - rect().center());
    // The size list offers the sizes of the caret's font from the start, choosing none of them.
    FontComboBusy = true;
    // With FontComboBusy set, any click this raises returns at once in cmbFontSizeClick.
    cmbFontSize->setFontName(RVStyle1->textStyle(FullDBRVE->currentTextStyleNo()).FontName);
    FontComboBusy = false;
} catch (...) {
    ui::reportCaught(ui::Report::Later);
}

void TEditTexts::closeEvent(QCloseEvent* event)
try {
    // FormClose runs guarded, and the close is then accepted.
    ui::guarded([this] { FormClose(this); });
    event->accept();
} catch (...) {
    ui::reportCaught(ui::Report::Now);
}

// Writes the editor into the record, then restores the main window.
void TEditTexts::FormClose(QObject*)
{
    // What was typed here goes into the record, which the Texts page then shows.
    FullDBRVE->link()->updateRecord();
    // The QPointer is null once the main window has been destroyed, so nothing is restored then.
    if (m_mainWindow)
        m_mainWindow->showNormal();
}

void TEditTexts::MainWindowClosing()
{
    // Only a shown window writes its text back; a hidden one does not read the current text
    // (setLoadWhenShown).
    if (isVisible())
        FullDBRVE->link()->updateRecord();
}

void TEditTexts::MainWindowClosed()
{
    // Hidden, not closed: closing would restore the main window that is going.
    hide();
}

// ---------------------------------------------------------------- feedback into the bar

void TEditTexts::FullDBRVECurTextStyleChanged(QObject*)
{
    // The caret's style number indexes RVStyle1.
    const richtext::FontInfo& t = RVStyle1->textStyle(FullDBRVE->currentTextStyleNo());
    // Blocked so that choosing the entry here does not emit activated, which would run
    // cmbFontClick and apply the font to the selection.
    const QSignalBlocker fontBlocker(cmbFont);
    const QSignalBlocker sizeBlocker(cmbFontSize);
    const int index = richtext::fontBoxIndex(*cmbFont, t.FontName);
    cmbFont->setCurrentIndex(index);
    // A family missing from the list leaves the box blank rather than showing the previous name.
    if (index < 0)
        cmbFont->setEditText(QString());
    richtext::showBoxText(*cmbFontSize, QString::number(t.Size));
    // Checking the actions updates both the buttons and their menu items.
    btnBold->defaultAction()->setChecked(t.has(richtext::fsBold));
    btnItalic->defaultAction()->setChecked(t.has(richtext::fsItalic));
    btnUnderline->defaultAction()->setChecked(t.has(richtext::fsUnderline));
}

// Checks the alignment button that matches the caret's paragraph.
void TEditTexts::FullDBRVECurParaStyleChanged(QObject*)
{
    SetEditorAlignmentButtons(RVStyle1->paraStyle(FullDBRVE->currentParaStyleNo()).Alignment);
}

void TEditTexts::SetEditorAlignmentButtons(int alignment)
{
    // Indexed by alignment number: 0 left, 1 right, 2 centre, 3 justify; alignment 2 checks
    // btnCenter. Values outside 0–3 change nothing.
    QToolButton* const byAlignment[] = {btnLeft, btnRight, btnCenter, btnJustify};
    if (alignment >= 0 && alignment <= 3)
        byAlignment[alignment]->defaultAction()->setChecked(true);
}

// ---------------------------------------------------------------- editor events

void TEditTexts::FullDBRVEKeyDown(QObject*, int Key)
{
    if (Key != Qt::Key_Tab && Key != Qt::Key_Return && Key != Qt::Key_Enter && Key != Qt::Key_Space)
        return;
    // The module runs DetectURL and then TerminateHyperlink, in that order.
    rvActionsResource->DetectURL();
    rvActionsResource->TerminateHyperlink();
}

void TEditTexts::FullDBRVEJump(QObject*, const QString& target)
{
    // The module follows the link's target.
    rvActionsResource->GoToLink(target);
}

void TEditTexts::FullDBRVEReadHyperlink(QObject*, const QString& Target, int DocFormat, int& StyleNo, QString& ItemTag)
{
    // Only addresses dropped onto the editor take the link style derived from the caret's style;
    // other formats keep the StyleNo they came with.
    if (DocFormat == richtext::DBRichViewEdit::kDroppedAddress)
        StyleNo = rvActionsResource->GetHyperlinkStyleNo(FullDBRVE->currentTextStyleNo());
    // Every target is stored in the tag in the module's encoded form.
    ItemTag = rvActionsResource->EncodeTarget(Target);
}

// ---------------------------------------------------------------- font and size boxes

void TEditTexts::applyFontAction(int property, const QString& name, int size)
{
    // Temporarily switches the font action to run without its dialog and apply only one property;
    // the end of the method restores the dialog and all properties, so the Font menu item behaves
    // as usual afterwards.
    richtext::RVActionsResource* r = rvActionsResource;
    r->FontExUserInterface = false;
    r->FontExValidProperties = property;
    // For the name property `size` is ignored; for the size property `name` is ignored.
    if (property == richtext::RVActionsResource::fpName)
        r->FontExFont.setFamily(name);
    else
        r->FontExFont.setPointSize(size);
    // Makes sure the module acts on this editor before it runs.
    r->setEditor(FullDBRVE);
    r->executeFontEx();
    r->FontExUserInterface = true;
    r->FontExValidProperties = richtext::RVActionsResource::fpAll;
}

// Applies the family named in the box, matching the name case-insensitively against the list.
void TEditTexts::cmbFontClick(QObject*)
{
    const int selected = cmbFont->currentIndex();
    // True only when the box text is exactly the selected entry's text. Example: with "Arial"
    // selected and "arial" typed, the texts differ, so the typed name is searched for instead.
    const bool entrySelected = selected >= 0 && cmbFont->itemText(selected) == cmbFont->currentText();
    const QString name = cmbFont->currentText();
    // The name is read before this check; while the size list is being refilled, the click is
    // ignored.
    if (FontComboBusy)
        return;
    FontComboBusy = true;
    // The size list follows the typed name even before it is known to be a listed family.
    cmbFontSize->setFontName(name);
    FontComboBusy = false;
    int index = entrySelected ? selected : -1;
    if (index < 0) {
        // MatchFixedString matches case-insensitively, so "arial" finds "Arial"; the box is moved
        // to that entry without signals, and the listed spelling is the one applied.
        index = cmbFont->findText(name, Qt::MatchFixedString);
        const QSignalBlocker blocker(cmbFont);
        cmbFont->setCurrentIndex(index);
    }
    if (index < 0)
        QApplication::beep();
    else
        applyFontAction(richtext::RVActionsResource::fpName, cmbFont->itemText(index), 0);
    // Focus returns to the editor whether or not anything was applied.
    FullDBRVE->setFocus();
}

void TEditTexts::cmbFontExit(QObject* Sender)
{
    cmbFontClick(Sender);
}

bool TEditTexts::cmbFontKeyPress(QObject* Sender, int Key)
{
    // Only Return and Enter are swallowed; every other key goes on to the box.
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter)
        return false;
    cmbFontClick(Sender);
    return true;
}

// Applies the size typed into the size box.
void TEditTexts::cmbFontSizeClick(QObject*)
{
    // Set while showEvent or cmbFontClick refills the size list.
    if (FontComboBusy)
        return;
    bool ok = false;
    // " 12 " gives 12; "12.5" or "abc" fail to convert and beep.
    const int size = cmbFontSize->currentText().trimmed().toInt(&ok);
    // A size no font can take (0, say) is refused like a text that is no number.
    if (!ok || !richtext::FontSizeComboBox::isValidSize(size))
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
    // Only a chosen language relocalizes the window.
    if (rvActionsResource->ExecuteChooseLanguage())
        ApplyEditorLanguage();
}

void TEditTexts::ApplyEditorLanguage()
{
    richtext::RVActionsResource* r = rvActionsResource;
    // Qt fonts carry no character set: the window's and the status bar's fonts are made to cover the
    // language's writing system instead, with a family that has it where their own does not.
    const QFontDatabase::WritingSystem script = r->LanguageWritingSystem();
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(StatusBar1)}) {
        QFont font = w->font();
        // The family actually used, which may differ from the one asked for.
        const QString family = QFontInfo(font).family();
        if (!QFontDatabase::writingSystems(family).contains(script)) {
            const QStringList covering = QFontDatabase::families(script);
            if (!covering.isEmpty())
                font.setFamilies({family, covering.first()});
        }
        w->setFont(font);
    }
    // The module is localized first; the ruler, menus and Exit then read its texts and messages.
    r->Localize();
    RVRuler1->setTexts([r](const QString& key) { return r->Text(key); });
    for (const EditorMenu& menu : kEditorMenus)
        findChild<QMenu*>(QLatin1String(menu.name))->setTitle(r->Message(menu.message));
    mitExit->setText(r->Message(kExitMessage));
    // The title and group caption come from this file's own table, not from the module.
    const WindowTexts& own = windowTexts(r->Language);
    setWindowTitle(QString::fromUtf8(own.title));
    TextFormatCommands->setTitle(QString::fromUtf8(own.commands));
    // Suffixes are appended after Localize runs, so that the two font items can be told apart.
    r->rvActionFonts1->setText(r->rvActionFonts1->text() + QStringLiteral(" (Standard)"));
    r->rvActionFontEx1->setText(r->rvActionFontEx1->text() + QStringLiteral(" (Advanced)"));
}

void TEditTexts::bSaveRichEditClick(QObject*)
{
    // Posts only while the table is being edited or inserted into; in any other state Save does
    // nothing.
    db::Table* texts = dmMain->ftbTreeTexts;
    if (texts->state() == db::DataSetState::Edit || texts->state() == db::DataSetState::Insert)
        texts->post();
}
