/*
 * Tests of the editor window opened with "FS" from the Texts page. They cover its layout on
 * resize, saving through the window and then the main window, and the font and size boxes of the
 * window and of the page. They also cover switching languages, links typed, pasted or hovered,
 * menus, buttons and shortcuts, and how paragraph and list formatting survives a store and
 * read-back. Most tests act through the window's widgets or the shared rvActionsResource actions.
 * They then check caretStyle, the document captured from the editor, or the bytes the fixture
 * reads back for "Memo". entriesOf and showsAPicture turn menus and icons into values that can be
 * compared.
 */
#include "TextsFixture.h"

#include "platform/richtext/format/DocumentFormat.h"
#include "platform/richtext/editor/FontSizeComboBox.h"
#include "platform/richtext/actions/RVAPopupMenu.h"
#include "platform/richtext/actions/RVActionsResource.h"
#include "platform/richtext/dialogs/RichDialogs.h"
#include "platform/richtext/dialogs/ScriptedEditorDialogs.h"
#include "platform/richtext/editor/RVRuler.h"
#include "platform/richtext/model/RVStyle.h"
#include "platform/shell/AddressOpener.h"

#include <QAction>

#include <string_view>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>

#include <functional>

using namespace richtext;

/// The editor window shown by "FS" on the first text record.
class TEditTextsTest : public TextsFixture
{
protected:
    void SetUp() override
    {
        TextsFixture::SetUp();
        // The test stops here if "FS" did not show the window, since every test works in it.
        QTest::mouseClick(page->LbButton1, Qt::LeftButton);
        ASSERT_TRUE(EditTexts->isVisible());
        editor = EditTexts->FullDBRVE;
    }

    // The reference points into the window's style table and holds only until the table next
    // grows.
    const FontInfo& caretStyle() const { return EditTexts->RVStyle1->textStyle(editor->currentTextStyleNo()); }

    DBRichViewEdit* editor = nullptr;
};

TEST_F(TEditTextsTest, ResizingPlacesTheEditorAndTheCommandGroup)
{
    // At 1000 by 800 the editor is 976 wide and 585 tall less the menu bar. Its bottom edge lies
    // 215 above the window's bottom, moved down by the ruler's height; with a 26-pixel ruler,
    // bottom() + 1 is 611.
    EditTexts->resize(1000, 800);
    // The menu bar is inside the window: the editor is shorter by its height.
    EXPECT_EQ(editor->size(), QSize(976, 585 - EditTexts->MainMenu1->height()));
    EXPECT_EQ(editor->geometry().bottom() + 1, 800 - 215 + EditTexts->RVRuler1->height());
    EXPECT_EQ(EditTexts->TextFormatCommands->pos(), QPoint(107, 610));
    EXPECT_EQ(EditTexts->TextFormatCommands->width(), 785);
}

TEST_F(TEditTextsTest, SavePostsOnlyAChangedRecordAndCommitsNothing)
{
    // With nothing changed, Save posts nothing, so the record keeps identifier 6101.
    QTest::mouseClick(EditTexts->bSaveRichEdit, Qt::LeftButton);
    EXPECT_EQ(textState(), db::DataSetState::Browse);
    EXPECT_EQ(textId(), QStringLiteral("6101")); // no post: no new identifier

    type(editor, QStringLiteral("Edited in the window"));
    EXPECT_EQ(textState(), db::DataSetState::Edit);
    QTest::mouseClick(EditTexts->bSaveRichEdit, Qt::LeftButton);
    EXPECT_EQ(textState(), db::DataSetState::Browse);
    // Posting alone leaves the committed data unchanged; the copy read from the database stays
    // empty until SaveAndOpenTreeDatabase at 763.
    EXPECT_TRUE(stored("Memo").isEmpty()); // posted, not committed
    // The page's editor, out of sight under the window, shows what the window posted when the main window is back.
    EditTexts->close();
    EXPECT_EQ(page->rve->toPlainText(), QStringLiteral("Edited in the window"));
    Form1->SaveAndOpenTreeDatabase();
    EXPECT_FALSE(stored("Memo").isEmpty());
}

TEST_F(TEditTextsTest, TheFontBoxAppliesInstalledFontsOnlyAndRefillsTheSizes)
{
    type(editor, QStringLiteral("abc"));
    selectAll(editor);
    const QString installed = QStringLiteral("DejaVu Serif");
    ASSERT_TRUE(QFontDatabase::families().contains(installed));
    EditTexts->cmbFont->setFocus(Qt::MouseFocusReason);
    // The name is typed in lower case. On leaving the box, the match is made regardless of case
    // and the box shows the installed spelling.
    EditTexts->cmbFont->setEditText(installed.toLower());
    // The leave handler is called directly, as losing focus would call it.
    EditTexts->cmbFontExit(EditTexts->cmbFont);
    EXPECT_EQ(EditTexts->cmbFont->currentText(), installed);
    EXPECT_EQ(caretStyle().FontName, installed);
    EXPECT_GT(EditTexts->cmbFontSize->count(), 0);
    // Choosing a family keeps the size the text had.
    EXPECT_EQ(caretStyle().Size, 10); // choosing a font applies no size
    EXPECT_FALSE(EditTexts->FontComboBusy);

    const size_t styles = EditTexts->RVStyle1->TextStyles.size();
    // An unknown family applies nothing: the font stays and no style is added to the table.
    EditTexts->cmbFont->setEditText(QStringLiteral("No Such Font Family"));
    EditTexts->cmbFontExit(EditTexts->cmbFont);
    EXPECT_EQ(caretStyle().FontName, installed);
    EXPECT_EQ(EditTexts->RVStyle1->TextStyles.size(), styles);
    EXPECT_TRUE(rvActionsResource->FontExUserInterface);
}

TEST_F(TEditTextsTest, EnterInTheSizeBoxAppliesTheSizeAndLeavingAgainChangesNothing)
{
    type(editor, QStringLiteral("abc"));
    selectAll(editor);
    EditTexts->cmbFontSize->setFocus(Qt::MouseFocusReason);
    EditTexts->cmbFontSize->setEditText(QString());
    // keyClicks types "1", "x" and "2" one by one; the box drops the letter, leaving "12".
    QTest::keyClicks(EditTexts->cmbFontSize, QStringLiteral("1x2")); // the letter is refused by the box
    EXPECT_EQ(EditTexts->cmbFontSize->currentText(), QStringLiteral("12"));
    QTest::keyClick(EditTexts->cmbFontSize, Qt::Key_Return);
    EXPECT_EQ(caretStyle().Size, 12);
    const int styleNo = editor->currentTextStyleNo();
    const size_t styles = EditTexts->RVStyle1->TextStyles.size();
    // Leaving after Enter must not apply the size a second time: the style number and table size
    // stay as they were.
    EditTexts->cmbFontSizeExit(EditTexts->cmbFontSize);
    EXPECT_EQ(editor->currentTextStyleNo(), styleNo);
    EXPECT_EQ(EditTexts->RVStyle1->TextStyles.size(), styles);
}

TEST_F(TEditTextsTest, AnotherLanguageRecaptionsMenuActionsAndRulerWithOneSuffix)
{
    ScriptedEditorDialogs dialogs;
    const ScopedEditorDialogs installed(&dialogs);
    // Choosing the same language twice checks that recaptioning does not add the suffix twice.
    for (int i = 0; i < 2; ++i) {
        dialogs.answerLanguage(QStringLiteral("Русский"));
        QTest::mouseClick(EditTexts->lbtnLang, Qt::LeftButton);
    }
    // Every language the module carries is offered.
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().back().offered, RVActionsResource::languages());
    EXPECT_GE(RVActionsResource::languages().size(), 6);
    EXPECT_EQ(EditTexts->mitFile->title(), QStringLiteral("&Файл"));
    EXPECT_EQ(EditTexts->mitTableCellBorders->title(), QStringLiteral("&Границы ячеек"));
    EXPECT_EQ(EditTexts->mitExit->text(), QStringLiteral("В&ыход"));
    EXPECT_EQ(rvActionsResource->rvActionFontBold1->text(), QStringLiteral("&Полужирный"));
    // The two font actions differ only by a suffix, which stays untranslated and appears exactly
    // once.
    EXPECT_EQ(rvActionsResource->rvActionFonts1->text(), QStringLiteral("&Шрифт... (Standard)"));
    EXPECT_EQ(rvActionsResource->rvActionFontEx1->text(), QStringLiteral("&Шрифт... (Advanced)"));
    EXPECT_EQ(EditTexts->windowTitle(), QStringLiteral("Правка текстов"));
    EXPECT_EQ(EditTexts->TextFormatCommands->title(), QStringLiteral("Команды форматирования текста"));
    // The window's font covers the language's script.
    const QString family = QFontInfo(EditTexts->font()).family();
    // Either the family actually used or one of the font's fallback families must support the
    // Cyrillic script.
    bool covered = QFontDatabase::writingSystems(family).contains(QFontDatabase::Cyrillic);
    for (const QString& f : EditTexts->font().families())
        covered = covered || QFontDatabase::writingSystems(f).contains(QFontDatabase::Cyrillic);
    EXPECT_TRUE(covered);

    // Cancel changes nothing.
    dialogs.answerLanguage(std::nullopt);
    QTest::mouseClick(EditTexts->lbtnLang, Qt::LeftButton);
    EXPECT_EQ(EditTexts->mitFile->title(), QStringLiteral("&Файл"));
    // Back to English for the other tests of this process.
    dialogs.answerLanguage(QStringLiteral("English (US)"));
    QTest::mouseClick(EditTexts->lbtnLang, Qt::LeftButton);
    EXPECT_EQ(EditTexts->mitFile->title(), QStringLiteral("&File"));
    // The suffix is still single after switching back.
    EXPECT_EQ(rvActionsResource->rvActionFonts1->text(), QStringLiteral("&Font... (Standard)"));
    EXPECT_EQ(EditTexts->windowTitle(), QStringLiteral("Edit Texts"));
    EXPECT_EQ(EditTexts->TextFormatCommands->title(), QStringLiteral("Text format commands"));
}

TEST_F(TEditTextsTest, SpaceAfterATypedAddressMakesALinkAndGoesOnInPlainText)
{
    // The address is typed as plain text; the Space after it turns it into a link.
    type(editor, QStringLiteral("see www.example.org/a"));
    QTest::keyClick(editor, Qt::Key_Space);
    type(editor, QStringLiteral("next"));
    const RichDocument d = DocumentFormat::capture(*editor->document(), *EditTexts->RVStyle1, {});
    ASSERT_EQ(d.paragraphs.size(), 1u);
    const auto& items = d.paragraphs[0].items;
    // The items are the text before, the link, and the text after, which starts with the Space.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].text, QStringLiteral("www.example.org/a"));
    EXPECT_EQ(items[1].target, QStringLiteral("www.example.org/a"));
    EXPECT_TRUE(EditTexts->RVStyle1->textStyle(items[1].styleNo).Jump);
    EXPECT_EQ(items[2].text, QStringLiteral(" next"));
    EXPECT_TRUE(items[2].target.isEmpty());
    EXPECT_FALSE(EditTexts->RVStyle1->textStyle(items[2].styleNo).Jump);

    shell::RecordingAddressOpener opener;
    {
        // The opener is installed only for this block and removed when it ends, before opened is
        // checked.
        const shell::ScopedAddressOpener installed(&opener);
        EditTexts->FullDBRVEJump(editor, items[1].target);
    }
    EXPECT_EQ(opener.opened, QStringList{QStringLiteral("www.example.org/a")});
}

TEST_F(TEditTextsTest, ADroppedAddressBecomesALinkInTheLinkStyle)
{
    type(editor, QStringLiteral("go "));
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    auto* data = new QMimeData;
    data->setUrls({QUrl(QStringLiteral("https://example.org/a b"))});
    QApplication::clipboard()->setMimeData(data);
    editor->paste();
    const RichDocument d = DocumentFormat::capture(*editor->document(), *EditTexts->RVStyle1, {});
    const auto& items = d.paragraphs[0].items;
    ASSERT_EQ(items.size(), 2u);
    // The space in the address is stored percent-encoded in the link's target.
    EXPECT_EQ(items[1].target, QStringLiteral("https://example.org/a%20b"));
    EXPECT_TRUE(EditTexts->RVStyle1->textStyle(items[1].styleNo).Jump);
}

TEST_F(TEditTextsTest, TheBarFollowsTheCaretAndTheActionsConvertStyles)
{
    type(editor, QStringLiteral("abc"));
    selectAll(editor);
    // Bold and centre act on the selected text; the bar's buttons follow the caret.
    rvActionsResource->rvActionFontBold1->trigger();
    rvActionsResource->rvActionAlignCenter->trigger();
    EXPECT_TRUE(caretStyle().has(fsBold));
    EXPECT_TRUE(EditTexts->btnBold->isChecked());
    EXPECT_TRUE(EditTexts->btnCenter->isChecked());
    const size_t styles = EditTexts->RVStyle1->TextStyles.size();
    // Switching bold off again returns to style 0 and adds no style to the table.
    rvActionsResource->rvActionFontBold1->trigger();
    EXPECT_EQ(editor->currentTextStyleNo(), 0);
    EXPECT_EQ(EditTexts->RVStyle1->TextStyles.size(), styles);
    EXPECT_FALSE(EditTexts->btnBold->isChecked());
}

TEST_F(TEditTextsTest, ClosingRestoresTheMainWindowEvenWhenItWasRestoredAlready)
{
    // The main window is already restored when the editor window closes, and closing must still
    // leave it not minimised.
    Form1->showNormal();
    EditTexts->close();
    EXPECT_FALSE(Form1->windowState().testFlag(Qt::WindowMinimized));
    EXPECT_FALSE(EditTexts->isVisible());
    // The same window comes back with "FS".
    QTest::mouseClick(page->LbButton1, Qt::LeftButton);
    EXPECT_TRUE(EditTexts->isVisible());
    EXPECT_TRUE(Form1->windowState().testFlag(Qt::WindowMinimized));
    EditTexts->close();
}

namespace {

/// The entries of a menu by name: actions and submenus by their object names, "-" for separators.
QStringList entriesOf(const QMenu* menu)
{
    QStringList names;
    for (const QAction* a : menu->actions())
        names << (a->isSeparator() ? QStringLiteral("-") : a->menu() && a->menu()->objectName().startsWith("mit")
                                                                ? a->menu()->objectName()
                                                                : a->objectName());
    return names;
}

/// True when a picture of the icon at 16 x 16 has any pixel that is not transparent.
bool showsAPicture(const QIcon& icon, qreal ratio)
{
    // Rendered at the button's device pixel ratio; one pixel with any opacity is enough, so only a
    // fully transparent picture fails.
    const QImage image = icon.pixmap(QSize(16, 16), ratio).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

} // namespace

TEST_F(TEditTextsTest, TheCommandGroupHoldsFortyEightPicturedButtonsWithNothingClipped)
{
    // missingActions lists any action the window could not find, joined into the failure message.
    EXPECT_TRUE(EditTexts->missingActions().isEmpty()) << EditTexts->missingActions().join(", ").toStdString();
    QGroupBox* group = EditTexts->TextFormatCommands;
    EXPECT_EQ(group->size(), QSize(785, 113));
    int actionButtons = 0;
    for (QToolButton* b : group->findChildren<QToolButton*>()) {
        // Only buttons bound to an action are counted; 48 are expected.
        if (!b->defaultAction())
            continue;
        ++actionButtons;
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly);
        EXPECT_TRUE(showsAPicture(b->icon(), b->devicePixelRatio()));
        EXPECT_FALSE(b->toolTip().isEmpty());
        EXPECT_EQ(b->toolTip(), b->defaultAction()->toolTip());
    }
    EXPECT_EQ(actionButtons, 48);
    // Every control lies whole inside the group and gets at least the room it needs.
    const QRect inside = group->contentsRect();
    // Direct children only, hidden ones skipped. Each must lie inside the group's contents
    // rectangle and be at least as large as its minimum size hint.
    for (QWidget* w : group->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!w->isVisibleTo(group))
            continue;
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_TRUE(inside.contains(w->geometry())) << w->x() << "," << w->y() << " " << w->width() << "x"
                                                    << w->height();
        EXPECT_GE(w->width(), w->minimumSizeHint().width());
        EXPECT_GE(w->height(), w->minimumSizeHint().height());
    }
    // The named buttons are the window's own.
    EXPECT_EQ(EditTexts->btnBold->defaultAction(), rvActionsResource->rvActionFontBold1);
    EXPECT_EQ(EditTexts->btnIdentInc->defaultAction(), rvActionsResource->rvActionIndentInc1);
}

TEST_F(TEditTextsTest, TheMenusListTheirCommandsWithTheirSeparatorsAndExitClosesTheWindow)
{
    EXPECT_EQ(entriesOf(EditTexts->mitFile),
              QStringList({"rvActionNew1", "rvActionOpen1", "rvActionSave1", "rvActionSaveAs1", "rvActionExport1", "-",
                           "rvActionPageSetup1", "rvActionPrintPreview1", "rvActionPrint1", "-", "mitExit"}));
    EXPECT_EQ(entriesOf(EditTexts->mitFont),
              QStringList({"rvActionFonts1", "rvActionFontEx1", "-", "mitFontStyle", "mitFontSize",
                           "rvActionFontColor1", "rvActionFontBackColor1"}));
    // Only entries 12 to 16 of the table menu are compared.
    EXPECT_EQ(entriesOf(EditTexts->mitTable).mid(12, 5),
              QStringList({"mitTableSelect", "-", "mitTableAlignCellContents", "mitTableCellBorders", "-"}));
    QStringList titles;
    for (QAction* a : EditTexts->MainMenu1->actions())
        titles << a->text();
    // The English titles assume that the language test switched back to English.
    EXPECT_EQ(titles, QStringList({"&File", "&Edit", "&Font", "&Paragraph", "F&ormat", "&Insert", "&Table"}));
    EditTexts->mitExit->trigger();
    EXPECT_FALSE(EditTexts->isVisible());
    EXPECT_FALSE(Form1->windowState().testFlag(Qt::WindowMinimized));
}

TEST_F(TEditTextsTest, TheContextMenuOffersTheTableCommandsOnlyInsideATable)
{
    type(editor, QStringLiteral("before"));
    // fill rebuilds the popup for the caret's position, so it is called again after the caret
    // moves into the table.
    EditTexts->RVAPopupMenu1->fill(editor);
    QStringList outside = entriesOf(EditTexts->RVAPopupMenu1);
    EXPECT_TRUE(outside.contains("rvActionCut1") && outside.contains("rvActionPaste1") &&
                outside.contains("rvActionFonts1") && outside.contains("rvActionParagraph1") &&
                outside.contains("rvActionInsertHyperlink1"));
    EXPECT_FALSE(outside.contains("rvActionTableDeleteRows1"));
    QTextCursor c = editor->textCursor();
    // insertTable leaves the cursor in the first cell of the new table, so the second fill sees
    // the caret inside it.
    c.insertTable(2, 2);
    editor->setTextCursor(c);
    EditTexts->RVAPopupMenu1->fill(editor);
    const QStringList inside = entriesOf(EditTexts->RVAPopupMenu1);
    EXPECT_TRUE(inside.contains("rvActionTableDeleteRows1") && inside.contains("rvActionTableInsertRowsBelow1") &&
                inside.contains("rvActionTableProperties1"));
}

TEST_F(TEditTextsTest, TheUsualKeysReachTheCommandsAndCtrlSSavesTheRecord)
{
    ScriptedEditorDialogs dialogs;
    const ScopedEditorDialogs installed(&dialogs);
    // The shortcuts belong to the window, so they work only while it is the active window.
    QApplication::setActiveWindow(EditTexts);
    type(editor, QStringLiteral("abc"));
    selectAll(editor);
    QTest::keyClick(editor, Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(caretStyle().has(fsBold));
    QTest::keyClick(editor, Qt::Key_F, Qt::ControlModifier);
    // Ctrl+F shows the scripted find dialog. The record stays in Edit, since nothing has been
    // saved yet.
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().back().kind, QStringLiteral("find"));
    EXPECT_EQ(textState(), db::DataSetState::Edit);
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    // The key clicks the Save button, which shows its press for a moment first.
    for (int i = 0; i < 100 && textState() != db::DataSetState::Browse; ++i)
        QTest::qWait(10);
    EXPECT_EQ(textState(), db::DataSetState::Browse);
}

TEST_F(TEditTextsTest, ClosingTheMainWindowEndsTheProgramWithTheTextInItsOwnRecord)
{
    type(editor, QStringLiteral("Typed in the window"));
    // Closing the main window must be accepted even while the editor window holds typed text.
    EXPECT_TRUE(Form1->close());
    // No window is left shown: the application ends with the last one closed.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    // Committed into the record it was typed for, and nowhere else.
    const RichDocument stored = DocumentFormat::read(this->stored("Memo"));
    EXPECT_EQ(DocumentFormat::plainText(stored).trimmed(), QStringLiteral("Typed in the window"));
    testsupport::Reader tree(data.treePath());
    // Still two records, with Memo under folder 6001: the typed text went into the existing
    // record, not a new one.
    EXPECT_EQ(tree.value(QStringLiteral("select count(*) from TREETEXTS")), QStringLiteral("2"));
    EXPECT_EQ(tree.value(QStringLiteral("select TREEPID from TREETEXTS where TITLE = 'Memo'")), QStringLiteral("6001"));
}

TEST_F(TEditTextsTest, SizesNoFontCanTakeApplyNothingInEitherSizeBox)
{
    type(editor, QStringLiteral("abc"));
    type(page->rve, QStringLiteral("xyz"));
    struct Case
    {
        const char* typed;
        int windowSize; ///< the size the window's text has after it
        int pageSize;   ///< the same on the Texts page
    };
    // The window's text grows a point after the first size, so that a refused size shows as no change
    // rather than as the size the box applied last.
    const Case cases[] = {{"12", 13, 12}, {"0", 13, 12}, {"1639", 13, 12}, {"1638", 1638, 1638},
                          {"", 1638, 1638}, {"abc", 1638, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        selectAll(editor);
        EditTexts->cmbFontSize->setEditText(QLatin1String(c.typed));
        QTest::keyClick(EditTexts->cmbFontSize, Qt::Key_Return);
        // The size grows one point only after the first case.
        if (c.typed == std::string_view("12"))
            rvActionsResource->rvActionFontGrowOnePoint1->trigger();
        selectAll(editor);
        EXPECT_EQ(caretStyle().Size, c.windowSize);

        selectAll(page->rve);
        page->cmbFontSize->setEditText(QLatin1String(c.typed));
        // The page applies the size through its click handler rather than Enter.
        page->cmbFontSizeClick(page->cmbFontSize);
        selectAll(page->rve);
        EXPECT_EQ(page->rvs.textStyle(page->rve->currentTextStyleNo()).Size, c.pageSize);
    }
}

TEST_F(TEditTextsTest, ALinkDraggedFromABrowserGetsTheLinkStyleAndTheEncodedTarget)
{
    type(editor, QStringLiteral("see "));
    // The HTML names the link "A page", but the link is expected to take the address, encoded, as
    // its target.
    auto* dragged = new QMimeData; // what a web browser gives for a link: its address, its HTML, its text
    dragged->setUrls({QUrl(QStringLiteral("https://example.org/a page"))});
    dragged->setHtml(QStringLiteral("<a href=\"https://example.org/a page\">A page</a>"));
    dragged->setText(QStringLiteral("https://example.org/a page"));
    QApplication::clipboard()->setMimeData(dragged);
    editor->paste();
    const RichDocument d = DocumentFormat::capture(*editor->document(), *EditTexts->RVStyle1, {});
    const auto& items = d.paragraphs[0].items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].target, QStringLiteral("https://example.org/a%20page"));
    EXPECT_TRUE(EditTexts->RVStyle1->textStyle(items[1].styleNo).Jump);
}

TEST_F(TEditTextsTest, TheSizeListIsFilledWhenTheWindowIsFirstShown)
{
    EXPECT_GT(EditTexts->cmbFontSize->count(), 0);
    EXPECT_EQ(EditTexts->cmbFontSize->currentText(), QStringLiteral("10"));
    // Filling the size list added no text style and left the record in Browse.
    EXPECT_EQ(EditTexts->RVStyle1->TextStyles.size(), 1u); // filling it applied nothing
    EXPECT_EQ(textState(), db::DataSetState::Browse);
}

TEST_F(TEditTextsTest, BothFontBoxesShowTheFamilyTheTextIsDrawnWithAndPickingItStoresIt)
{
    // QFontInfo gives the family actually used when the requested family is absent; both boxes
    // must show that one.
    const QString drawnWith = QFontInfo(QFont(QStringLiteral("Arial"))).family();
    EXPECT_EQ(EditTexts->cmbFont->currentText(), drawnWith);
    EXPECT_EQ(page->cmbFont->currentText(), drawnWith);
    // With the requested family installed, there is no substitute to pick.
    if (drawnWith == QLatin1String("Arial"))
        return; // a machine with Arial shows Arial itself
    type(editor, QStringLiteral("abc"));
    selectAll(editor);
    EditTexts->cmbFont->setCurrentIndex(EditTexts->cmbFont->findText(drawnWith));
    // Picking the substitute stores its name as the style's font.
    EditTexts->cmbFontClick(EditTexts->cmbFont);
    EXPECT_EQ(caretStyle().FontName, drawnWith);
}

TEST_F(TEditTextsTest, TheFontDialogsOkWithoutAChangeChangesNothingAndItsColourApplies)
{
    type(page->rve, QStringLiteral("abc"));
    selectAll(page->rve);
    const size_t styles = page->rvs.TextStyles.size();
    const int before = page->rve->currentTextStyleNo();
    // The dialog gives back what it showed: the style's own font, in the colour it showed.
    program.dialogs.answerFont(page->rvs.textStyle(before).font());
    QTest::mouseClick(page->btnFont, Qt::LeftButton);
    EXPECT_EQ(page->rve->currentTextStyleNo(), before);
    EXPECT_EQ(page->rvs.TextStyles.size(), styles);

    // The same font in red changes only the colour; the family stays.
    program.dialogs.answerFont(page->rvs.textStyle(before).font(), QColor(Qt::red));
    QTest::mouseClick(page->btnFont, Qt::LeftButton);
    EXPECT_EQ(page->rvs.textStyle(page->rve->currentTextStyleNo()).color, 0xFF0000u);
    EXPECT_EQ(page->rvs.textStyle(page->rve->currentTextStyleNo()).FontName, QStringLiteral("Arial"));

    // The window's font command the same way.
    type(editor, QStringLiteral("abc"));
    selectAll(editor);
    const int windowBefore = editor->currentTextStyleNo();
    program.dialogs.answerFont(caretStyle().font());
    rvActionsResource->rvActionFonts1->trigger();
    EXPECT_EQ(editor->currentTextStyleNo(), windowBefore);
    program.dialogs.answerFont(caretStyle().font(), QColor(Qt::blue));
    rvActionsResource->rvActionFonts1->trigger();
    EXPECT_EQ(caretStyle().color, 0x0000FFu);
}

TEST_F(TEditTextsTest, ALinkUnderTheMouseIsShownRedWithoutChangingTheDocument)
{
    type(editor, QStringLiteral("go www.example.org"));
    QTest::keyClick(editor, Qt::Key_Space);
    const QByteArray before = editor->saveDocument();
    QTextCursor inLink(editor->document());
    // "go " takes three characters, so position 6 lies inside the link.
    inLink.setPosition(6);
    auto moveTo = [this](const QPoint& point) {
        QMouseEvent move(QEvent::MouseMove, point, editor->viewport()->mapToGlobal(point), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(editor->viewport(), &move);
    };
    // The hover mark is an extra selection, not a format change, so the saved bytes must equal
    // those taken before.
    moveTo(editor->cursorRect(inLink).center());
    const QList<QTextEdit::ExtraSelection> marks = editor->extraSelections();
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks[0].cursor.selectedText(), QStringLiteral("www.example.org"));
    EXPECT_EQ(marks[0].format.foreground().color(), QColor(Qt::red));
    EXPECT_EQ(editor->saveDocument(), before);
    // Document start lies before the link, so the mark goes away.
    moveTo(editor->cursorRect(QTextCursor(editor->document())).center());
    EXPECT_TRUE(editor->extraSelections().isEmpty());
}

TEST_F(TEditTextsTest, BothEditorsTabAtTheRulersDefaultTabWidthAndEveryBarButtonShowsAPicture)
{
    for (DBRichViewEdit* e : {editor, page->rve})
        EXPECT_NEAR(e->document()->defaultTextOption().tabStopDistance(), 1.27 * EditTexts->RVRuler1->pixelsPerCm(),
                    0.01);
    for (QToolButton* b : page->LMDGroupBox35->findChildren<QToolButton*>()) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly);
        EXPECT_TRUE(showsAPicture(b->icon(), b->devicePixelRatio()));
    }
}

TEST_F(TEditTextsTest, AValueTypedIntoABoxIsAppliedOnceByEnterOrByLeavingItInBothEditors)
{
    struct Box
    {
        const char* name;
        bool window;       ///< the window's box, else the Texts page's
        bool sizeBox;      ///< the size box, else the font box
        const char* typed; ///< and Enter
        const char* left;  ///< and the box left
    };
    // Three boxes, each run with the selection made two ways. "typed" is applied with Enter, and
    // "left" is applied by leaving the box.
    const Box boxes[] = {{"window's size box", true, true, "20", "14"},
                         {"window's font box", true, false, "DejaVu Serif", "DejaVu Sans"},
                         {"page's size box", false, true, "20", "14"}};
    for (const Box& box : boxes)
        for (bool backwards : {true, false}) {
            SCOPED_TRACE(testing::Message() << box.name << (backwards ? ", backwards" : ", to an empty paragraph"));
            DBRichViewEdit* target = box.window ? editor : page->rve;
            RVStyle& table = box.window ? *EditTexts->RVStyle1 : page->rvs;
            QComboBox* combo =
                box.window ? (box.sizeBox ? static_cast<QComboBox*>(EditTexts->cmbFontSize) : EditTexts->cmbFont)
                           : page->cmbFontSize;
            // The window in front of the main one, or the main one in front.
            QWidget* front = box.window ? static_cast<QWidget*>(EditTexts) : Form1;
            // For the page's box the editor window is closed, so the main window can come to the
            // front.
            if (!box.window)
                EditTexts->close();
            front->showNormal();
            front->activateWindow();
            QCoreApplication::processEvents();
            // The boxes apply on focus changes, which need the front window to be active.
            ASSERT_TRUE(front->isActiveWindow());
            // "on abc" and an empty paragraph after it; "abc" selected backwards, or down into the empty paragraph.
            target->setFocus(Qt::MouseFocusReason);
            target->selectAll();
            // selectAll followed by typing replaces the whole text. "on abc" takes positions 0 to
            // 6, and Return opens an empty paragraph starting at 7.
            QTest::keyClicks(target, QStringLiteral("on abc"));
            QTest::keyClick(target, Qt::Key_Return);
            QTextCursor c = target->textCursor();
            // Backwards: anchor 6, caret 3, selecting "abc" with the caret at its start. Forwards:
            // from 3 to 7, "abc" plus the paragraph break, ending in the empty paragraph.
            c.setPosition(backwards ? 6 : 3);
            c.setPosition(backwards ? 3 : 7, QTextCursor::KeepAnchor);
            target->setTextCursor(c);
            // Counts undo steps, so each apply must add exactly one.
            QSignalSpy steps(target->document(), &QTextDocument::undoCommandAdded);
            // The user types into the box, with Enter or without, then goes on in the editor.
            auto typeIntoTheBox = [&](const QString& text, bool enter) {
                combo->setFocus(Qt::MouseFocusReason);
                // Selecting the box's text makes the typing replace it.
                combo->lineEdit()->selectAll();
                QTest::keyClicks(combo, text);
                if (enter)
                    QTest::keyClick(combo, Qt::Key_Return);
                target->setFocus(Qt::MouseFocusReason);
                QCoreApplication::processEvents();
            };
            auto styleOfText = [&] {
                QTextCursor at(target->document());
                // charFormat reads the character before the position, here the "b" of "abc".
                at.setPosition(5);
                return table.textStyle(at.charFormat().intProperty(kTextStyleProperty));
            };
            auto shown = [&] {
                const FontInfo& style = styleOfText();
                return box.sizeBox ? QString::number(style.Size) : style.FontName;
            };

            typeIntoTheBox(QLatin1String(box.typed), true);
            EXPECT_EQ(shown(), QLatin1String(box.typed));
            // Passing through the box without typing applies nothing, whatever it shows.
            typeIntoTheBox(QString(), false);
            EXPECT_EQ(steps.count(), 1);
            // Undoing that one step brings the text back to its starting size and family.
            target->undo();
            EXPECT_EQ(styleOfText().Size, 10);
            EXPECT_EQ(styleOfText().FontName, QStringLiteral("Arial"));

            // Leaving the box applies what was typed without Enter, once.
            target->setTextCursor(c);
            steps.clear();
            // Typed without Enter, the value is applied once, on leaving the box.
            typeIntoTheBox(QLatin1String(box.left), false);
            EXPECT_EQ(shown(), QLatin1String(box.left));
            EXPECT_EQ(steps.count(), 1);
        }
}

TEST_F(TEditTextsTest, ParagraphCommandsOfTheWindowKeepAListItemInItsListAsStored)
{
    ScriptedRichDialogs richDialogs;
    const ScopedRichDialogs installed(&richDialogs);
    typeThreeBulletedItems();
    ASSERT_EQ(editor->document()->begin().textList()->count(), 3);
    auto button = [](const char* name) {
        return [name] {
            QToolButton* b = EditTexts->TextFormatCommands->findChild<QToolButton*>(QLatin1String(name));
            // A fatal assertion inside the lambda only ends that lambda, which returns void.
            ASSERT_NE(b, nullptr) << name;
            QTest::mouseClick(b, Qt::LeftButton);
        };
    };

    // Menu steps trigger the action directly rather than clicking a button.
    auto menu = [](QAction* action) { return [action] { action->trigger(); }; };
    auto current = [this] { return EditTexts->RVStyle1->paraStyle(editor->currentParaStyleNo()); };
    RVActionsResource* r = rvActionsResource;
    const ParaBorder border{bsAll, 2, 0x0000FF, 3};
    // Each step has a name, what it does, and how it changes the expected paragraph style.
    // Indenting twice and outdenting once leaves 24 more than at the start.
    const std::vector<ListItemStep> steps = {
        {"centre", button("btnCenter"), [](ParaInfo& w) { w.Alignment = 2; }},
        {"right", button("btnRight"), [](ParaInfo& w) { w.Alignment = 1; }},
        {"justify", button("btnJustify"), [](ParaInfo& w) { w.Alignment = 3; }},
        {"left", button("btnLeft"), [](ParaInfo& w) { w.Alignment = 0; }},
        {"indent", button("btnIdentInc"), [](ParaInfo& w) { w.LeftIndent += 24; }},
        {"indent again", button("btnIdentInc"), [](ParaInfo& w) { w.LeftIndent += 24; }},
        {"outdent", button("rvActionIndentDec1"), [](ParaInfo& w) { w.LeftIndent -= 24; }},
        {"background",
         [&] {
             // The colour dialog's answer is queued before the button asks for it.
             program.dialogs.answerColor(QColor(Qt::yellow));
             button("rvActionParaColor1")();
         },
         [](ParaInfo& w) { w.Background = 0xFFFF00; }},
        {"paragraph dialog",
         [&] {
             // The dialog's answer is built from the current style with only two fields changed,
             // so only those differ afterwards.
             ParaInfo answer = current();
             answer.SpaceAfter = 6;
             answer.FirstIndent = -12;
             richDialogs.paragraphScript.answers.push_back(answer);
             r->rvActionParagraph1->trigger();
         },
         [](ParaInfo& w) {
             w.SpaceAfter = 6;
             w.FirstIndent = -12;
         }},
        {"borders and shading",
         [&] {
             ParaInfo answer = current();
             answer.Border = border;
             richDialogs.paraBorderScript.answers.push_back(answer);
             r->rvActionParaBorder1->trigger();
         },
         [&](ParaInfo& w) { w.Border = border; }},
        {"no wrap", menu(r->rvActionWordWrap1), [](ParaInfo& w) { w.NoWrap = true; }},
        {"double spacing", menu(r->rvActionLineSpacing2001), [](ParaInfo& w) { w.LineSpacing = 200; }},
        {"single spacing", menu(r->rvActionLineSpacing1001), [](ParaInfo& w) { w.LineSpacing = 100; }},
        {"spacing 1.5", menu(r->rvActionLineSpacing1501), [](ParaInfo& w) { w.LineSpacing = 150; }},
        {"page break", menu(r->rvActionInsertPageBreak1), [](ParaInfo& w) { w.PageBreakBefore = true; }},
    };
    const ParaInfo expected = runOverTheSecondItem(editor, steps);

    QTest::mouseClick(EditTexts->bSaveRichEdit, Qt::LeftButton);
    Form1->SaveAndOpenTreeDatabase();
    const RichDocument stored = DocumentFormat::read(this->stored("Memo"));
    // The stored document still holds one list of the three items. The second item matches every
    // step, and the first keeps the window's first paragraph style.
    expectOneStoredList(stored, {"one", "two", "three"});
    EXPECT_TRUE(stored.styles.paraStyle(stored.paragraphs[1].paraNo).isSameFormatting(expected));
    EXPECT_TRUE(
        stored.styles.paraStyle(stored.paragraphs[0].paraNo).isSameFormatting(EditTexts->RVStyle1->ParaStyles[0]));
}

TEST_F(TEditTextsTest, EnterKeepsTheStylesAndAPageBreakStaysOnItsParagraphAsStored)
{
    editor->setFocus(Qt::MouseFocusReason);
    // Centre and bold are set before any text, so they apply to the first paragraph and carry
    // through each Enter.
    QTest::mouseClick(EditTexts->btnCenter, Qt::LeftButton);
    QTest::mouseClick(EditTexts->btnBold, Qt::LeftButton);
    QTest::keyClicks(editor, QStringLiteral("Title"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("Letter"));
    // A new page after it, Enter there, and four short lines.
    rvActionsResource->rvActionInsertPageBreak1->trigger();
    QTest::keyClick(editor, Qt::Key_Return);
    for (const char* line : {"one", "two", "three", "four"}) {
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, QLatin1String(line));
    }
    QTest::mouseClick(EditTexts->bSaveRichEdit, Qt::LeftButton);
    Form1->SaveAndOpenTreeDatabase();

    const RichDocument stored = DocumentFormat::read(this->stored("Memo"));
    QStringList texts;
    std::string breaks;
    for (const DocumentParagraph& p : stored.paragraphs) {
        const ParaInfo& style = stored.styles.paraStyle(p.paraNo);
        // Every paragraph, empty ones included, keeps the centring, and every item keeps bold and
        // the starting family.
        EXPECT_EQ(style.Alignment, 2);
        breaks += style.PageBreakBefore ? 'B' : '-';
        QString text;
        for (const DocumentItem& item : p.items) {
            text += item.text;
            const FontInfo& font = stored.styles.textStyle(item.styleNo);
            EXPECT_TRUE(font.has(fsBold)) << item.text.toStdString();
            EXPECT_EQ(font.FontName, QStringLiteral("Arial"));
        }
        texts << text;
    }
    EXPECT_EQ(texts, QStringList({"Title", "", "Letter", "", "", "one", "two", "three", "four"}));
    // Only the fourth paragraph starts a new page.
    EXPECT_EQ(breaks, "---B-----");
}
