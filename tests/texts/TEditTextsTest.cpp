#include "TextsFixture.h"

#include "platform/richtext/format/DocumentFormat.h"
#include "platform/richtext/editor/FontSizeComboBox.h"
#include "platform/richtext/actions/RVActionsResource.h"
#include "platform/richtext/dialogs/ScriptedEditorDialogs.h"
#include "platform/richtext/editor/RVRuler.h"
#include "platform/richtext/model/RVStyle.h"
#include "platform/shell/AddressOpener.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QUrl>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

using namespace richtext;

/// The editor window shown by "FS" on the first text record.
class TEditTextsTest : public TextsFixture
{
protected:
    void SetUp() override
    {
        TextsFixture::SetUp();
        QTest::mouseClick(page->LbButton1, Qt::LeftButton);
        ASSERT_TRUE(EditTexts->isVisible());
        editor = EditTexts->FullDBRVE;
    }

    const FontInfo& caretStyle() const { return EditTexts->RVStyle1->textStyle(editor->currentTextStyleNo()); }

    DBRichViewEdit* editor = nullptr;
};

TEST_F(TEditTextsTest, ResizingPlacesTheEditorAndTheCommandGroup)
{
    EditTexts->resize(1000, 800);
    // The menu bar is inside the window: the editor is shorter by its height.
    EXPECT_EQ(editor->size(), QSize(976, 585 - EditTexts->MainMenu1->height()));
    EXPECT_EQ(editor->geometry().bottom() + 1, 800 - 215 + EditTexts->RVRuler1->height());
    EXPECT_EQ(EditTexts->TextFormatCommands->pos(), QPoint(107, 610));
    EXPECT_EQ(EditTexts->TextFormatCommands->width(), 785);
}

TEST_F(TEditTextsTest, SavePostsOnlyAChangedRecordAndCommitsNothing)
{
    QTest::mouseClick(EditTexts->bSaveRichEdit, Qt::LeftButton);
    EXPECT_EQ(textState(), db::DataSetState::Browse);
    EXPECT_EQ(textId(), QStringLiteral("6101")); // no post: no new identifier

    type(editor, QStringLiteral("Edited in the window"));
    EXPECT_EQ(textState(), db::DataSetState::Edit);
    QTest::mouseClick(EditTexts->bSaveRichEdit, Qt::LeftButton);
    EXPECT_EQ(textState(), db::DataSetState::Browse);
    EXPECT_TRUE(stored("Memo").isEmpty()); // posted, not committed
    // The page's editor shows what the window posted.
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
    EditTexts->cmbFont->setEditText(installed.toLower());
    EditTexts->cmbFontExit(EditTexts->cmbFont);
    EXPECT_EQ(EditTexts->cmbFont->currentText(), installed);
    EXPECT_EQ(caretStyle().FontName, installed);
    EXPECT_GT(EditTexts->cmbFontSize->count(), 0);
    EXPECT_EQ(caretStyle().Size, 10); // choosing a font applies no size
    EXPECT_FALSE(EditTexts->FontComboBusy);

    const size_t styles = EditTexts->RVStyle1->TextStyles.size();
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
    QTest::keyClicks(EditTexts->cmbFontSize, QStringLiteral("1x2")); // the letter is refused by the box
    EXPECT_EQ(EditTexts->cmbFontSize->currentText(), QStringLiteral("12"));
    QTest::keyClick(EditTexts->cmbFontSize, Qt::Key_Return);
    EXPECT_EQ(caretStyle().Size, 12);
    const int styleNo = editor->currentTextStyleNo();
    const size_t styles = EditTexts->RVStyle1->TextStyles.size();
    EditTexts->cmbFontSizeExit(EditTexts->cmbFontSize);
    EXPECT_EQ(editor->currentTextStyleNo(), styleNo);
    EXPECT_EQ(EditTexts->RVStyle1->TextStyles.size(), styles);
}

TEST_F(TEditTextsTest, AnotherLanguageRecaptionsMenuActionsAndRulerWithOneSuffix)
{
    ScriptedEditorDialogs dialogs;
    const ScopedEditorDialogs installed(&dialogs);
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
    EXPECT_EQ(rvActionsResource->rvActionFonts1->text(), QStringLiteral("&Шрифт... (Standard)"));
    EXPECT_EQ(rvActionsResource->rvActionFontEx1->text(), QStringLiteral("&Шрифт... (Advanced)"));
    // The window's font covers the language's script.
    const QString family = QFontInfo(EditTexts->font()).family();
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
    EXPECT_EQ(rvActionsResource->rvActionFonts1->text(), QStringLiteral("&Font... (Standard)"));
}

TEST_F(TEditTextsTest, SpaceAfterATypedAddressMakesALinkAndGoesOnInPlainText)
{
    type(editor, QStringLiteral("see www.example.org/a"));
    QTest::keyClick(editor, Qt::Key_Space);
    type(editor, QStringLiteral("next"));
    const RichDocument d = DocumentFormat::capture(*editor->document(), *EditTexts->RVStyle1, {});
    ASSERT_EQ(d.paragraphs.size(), 1u);
    const auto& items = d.paragraphs[0].items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].text, QStringLiteral("www.example.org/a"));
    EXPECT_EQ(items[1].target, QStringLiteral("www.example.org/a"));
    EXPECT_TRUE(EditTexts->RVStyle1->textStyle(items[1].styleNo).Jump);
    EXPECT_EQ(items[2].text, QStringLiteral(" next"));
    EXPECT_TRUE(items[2].target.isEmpty());
    EXPECT_FALSE(EditTexts->RVStyle1->textStyle(items[2].styleNo).Jump);

    shell::RecordingAddressOpener opener;
    shell::AddressOpener* previous = shell::installAddressOpener(&opener);
    EditTexts->FullDBRVEJump(editor, items[1].target);
    shell::installAddressOpener(previous);
    EXPECT_EQ(opener.opened, QStringList{QStringLiteral("www.example.org/a")});
}

TEST_F(TEditTextsTest, ADroppedAddressBecomesALinkInTheLinkStyle)
{
    type(editor, QStringLiteral("go "));
    auto* data = new QMimeData;
    data->setUrls({QUrl(QStringLiteral("https://example.org/a b"))});
    QApplication::clipboard()->setMimeData(data);
    editor->paste();
    const RichDocument d = DocumentFormat::capture(*editor->document(), *EditTexts->RVStyle1, {});
    const auto& items = d.paragraphs[0].items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].target, QStringLiteral("https://example.org/a%20b"));
    EXPECT_TRUE(EditTexts->RVStyle1->textStyle(items[1].styleNo).Jump);
}

TEST_F(TEditTextsTest, TheBarFollowsTheCaretAndTheActionsConvertStyles)
{
    type(editor, QStringLiteral("abc"));
    selectAll(editor);
    rvActionsResource->rvActionFontBold1->trigger();
    rvActionsResource->rvActionAlignCenter->trigger();
    EXPECT_TRUE(caretStyle().has(fsBold));
    EXPECT_TRUE(EditTexts->btnBold->isChecked());
    EXPECT_TRUE(EditTexts->btnCenter->isChecked());
    const size_t styles = EditTexts->RVStyle1->TextStyles.size();
    rvActionsResource->rvActionFontBold1->trigger();
    EXPECT_EQ(editor->currentTextStyleNo(), 0);
    EXPECT_EQ(EditTexts->RVStyle1->TextStyles.size(), styles);
    EXPECT_FALSE(EditTexts->btnBold->isChecked());
}

TEST_F(TEditTextsTest, ClosingRestoresTheMainWindowEvenWhenItWasRestoredAlready)
{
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
