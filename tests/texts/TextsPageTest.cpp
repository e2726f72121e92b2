/*
 * Tests of the Texts page and its editor window, driven as a user would with simulated clicks and
 * keys. Each test starts from the fixture: the program is running, the Drafts folder is clicked
 * and "Memo" (6101) is current on the Full Text page. The tests then check the page's style
 * tables, its bar controls, the dataset state, and the bytes stored in the tree database. Stored
 * bytes are read over a separate connection, after `SaveAndOpenTreeDatabase` commits and reopens.
 * Because a commit and reopen walks the tree back, most tests click the folder again and call
 * `settle` before they check which record is current.
 */
#include "TextsFixture.h"

#include "explorer/window/RecordPages.h"
#include "platform/richtext/format/DocumentFormat.h"
#include "platform/widgets/DBGrid.h"

#include <QComboBox>
#include <QFontInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolButton>

using namespace richtext;

namespace {

// Presses the button, then runs pending events, so that work the click queued has run before the
// test reads the bar or the dataset.
void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
}

} // namespace

using TextsPageTest = TextsFixture;

// A freshly shown record: no "Modified" mark, text style 0 at size 10, left alignment, and the six
// shipped text styles.
TEST_F(TextsPageTest, TheBarStartsWithTheFirstStyle)
{
    EXPECT_EQ(page->panelText(0), QString());
    EXPECT_EQ(page->panelText(1), QStringLiteral("Style : 0"));
    EXPECT_EQ(page->cmbFontSize->currentText(), QStringLiteral("10"));
    // The box shows the family the text is drawn with: "Arial", or the family standing in for it.
    EXPECT_EQ(page->cmbFont->currentText(), QFontInfo(QFont(QStringLiteral("Arial"))).family());
    EXPECT_FALSE(page->btnBold->isChecked() || page->btnItalic->isChecked() || page->btnUnderline->isChecked());
    EXPECT_TRUE(page->btnLeft->isChecked());
    EXPECT_EQ(page->rvs.TextStyles.size(), 6u);
    // Showing the record started no edit.
    EXPECT_EQ(textState(), db::DataSetState::Browse);
}

// Bold on a selection adds one style at index 6. Bold again gives formatting equal to style 0, so
// the lookup finds style 0 and adds nothing.
TEST_F(TextsPageTest, BoldTwiceComesBackToTheFirstStyleAndAppendsOnce)
{
    type(rve, QStringLiteral("Hello"));
    EXPECT_EQ(textState(), db::DataSetState::Edit);
    EXPECT_EQ(page->panelText(0), QStringLiteral("Modified"));
    selectAll(rve);
    click(page->btnBold);
    ASSERT_EQ(page->rvs.TextStyles.size(), 7u);
    EXPECT_TRUE(page->rvs.TextStyles[6].has(fsBold));
    EXPECT_FALSE(page->rvs.TextStyles[6].Standard);
    EXPECT_EQ(page->rvs.TextStyles[6].StyleName, QStringLiteral("Normal text"));
    EXPECT_EQ(page->panelText(1), QStringLiteral("Style : 6"));
    EXPECT_TRUE(page->btnBold->isChecked());

    // The table stays at seven entries, which shows the second click reused an existing style
    // instead of appending one.
    click(page->btnBold);
    EXPECT_EQ(page->rvs.TextStyles.size(), 7u);
    EXPECT_EQ(rve->currentTextStyleNo(), 0);
    EXPECT_EQ(page->panelText(1), QStringLiteral("Style : 0"));
}

TEST_F(TextsPageTest, ChoosingTheFontTheTextHasAppendsNothing)
{
    type(rve, QStringLiteral("abc"));
    selectAll(rve);
    // The font has to be in the box's list; without it the test stops here instead of applying an
    // index of -1.
    const int other = page->cmbFont->findText(QStringLiteral("DejaVu Sans"));
    ASSERT_GE(other, 0);
    page->cmbFont->setCurrentIndex(other);
    page->cmbFontClick(page->cmbFont);
    ASSERT_EQ(page->rvs.TextStyles.size(), 7u);
    EXPECT_EQ(page->rvs.TextStyles[6].FontName, QStringLiteral("DejaVu Sans"));
    const int styleNo = rve->currentTextStyleNo();

    // The text already has this font, so applying it again must find the same style rather than
    // append a copy.
    page->cmbFont->setCurrentIndex(other);
    page->cmbFontClick(page->cmbFont);
    EXPECT_EQ(page->rvs.TextStyles.size(), 7u);
    EXPECT_EQ(rve->currentTextStyleNo(), styleNo);
}

// "14" creates a size-14 style. Text that is not a number is applied as size 10, which matches
// style 0.
TEST_F(TextsPageTest, ASizeThatIsNoNumberAppliesTenAndAppliedAgainFindsTheSameStyle)
{
    type(rve, QStringLiteral("abc"));
    selectAll(rve);
    page->cmbFontSize->setEditText(QStringLiteral("14"));
    page->cmbFontSizeClick(page->cmbFontSize);
    ASSERT_EQ(page->rvs.textStyle(rve->currentTextStyleNo()).Size, 14);
    const size_t styles = page->rvs.TextStyles.size();

    page->cmbFontSize->setFocus(Qt::MouseFocusReason);
    page->cmbFontSize->setEditText(QStringLiteral("abc"));
    // This checks the Return-key path; `cmbFontSizeExit` below checks leaving the box. Both must
    // land on style 0 without adding a style.
    QTest::keyClick(page->cmbFontSize, Qt::Key_Return);
    EXPECT_EQ(rve->currentTextStyleNo(), 0); // size 10 again: the first style
    page->cmbFontSize->setEditText(QStringLiteral("abc"));
    page->cmbFontSizeExit(page->cmbFontSize);
    EXPECT_EQ(rve->currentTextStyleNo(), 0);
    EXPECT_EQ(page->rvs.TextStyles.size(), styles);
}

TEST_F(TextsPageTest, WhileTheBarIsFilledTheBoxesApplyNothing)
{
    type(rve, QStringLiteral("abc"));
    selectAll(rve);
    // While this flag is set, the box handlers must ignore their boxes, so the table keeps its six
    // styles and the text keeps style 0.
    page->UpdatingStyleControls = true;
    page->cmbFontSize->setEditText(QStringLiteral("30"));
    page->cmbFontSizeClick(page->cmbFontSize);
    page->cmbFont->setCurrentIndex(page->cmbFont->findText(QStringLiteral("DejaVu Sans")));
    page->cmbFontClick(page->cmbFont);
    page->UpdatingStyleControls = false;
    EXPECT_EQ(page->rvs.TextStyles.size(), 6u);
    EXPECT_EQ(rve->currentTextStyleNo(), 0);
}

TEST_F(TextsPageTest, IndentAndAlignmentArePerParagraphStyles)
{
    type(rve, QStringLiteral("abc"));
    // Each indent click changes the indent by 20, as the list test's steps show. Twelve clicks
    // would reach 240, but the test expects the indent to stop at 200.
    for (int i = 0; i < 12; ++i)
        click(page->btnIdentInc);
    EXPECT_EQ(page->rvs.paraStyle(rve->currentParaStyleNo()).LeftIndent, 200);
    click(page->btnCenter);
    // Alignment codes as used in the list test: 0 left, 1 right, 2 centre, 3 justify.
    EXPECT_EQ(page->rvs.paraStyle(rve->currentParaStyleNo()).Alignment, 2);
    EXPECT_TRUE(page->btnCenter->isChecked());
    // Eleven clicks back from 200 would reach -20. The test expects no indent, so the indent stops
    // at zero and matches the existing style 1.
    for (int i = 0; i < 11; ++i)
        click(page->btnIdentDec);
    // Centred with no indent: the shipped "Centered" style.
    EXPECT_EQ(rve->currentParaStyleNo(), 1);
}

TEST_F(TextsPageTest, TheBackgroundQuestionMakesTransparentOrOpensTheColourDialog)
{
    type(rve, QStringLiteral("abc"));
    selectAll(rve);
    // Answers are queued before the click. "No" leads on to the colour dialog, and the dialog is
    // answered with 0x123456.
    program.dialogs.answerQuestion(ui::Answer::No);
    program.dialogs.answerColor(QColor(0x12, 0x34, 0x56));
    click(page->btnFontBackColor);
    // The dialogs are recorded in order: first the question, then the colour dialog.
    ASSERT_EQ(program.dialogs.shown().size(), 2u);
    EXPECT_EQ(program.dialogs.shown()[0].title, QStringLiteral("Text Background"));
    EXPECT_EQ(program.dialogs.shown()[0].text,
              QStringLiteral("Make the selected text background transparent?\r(YES - make transparent; NO - choose "
                             "color)"));
    EXPECT_EQ(program.dialogs.shown()[1].text, QStringLiteral("#ffffff")); // over no colour: white
    EXPECT_EQ(page->rvs.textStyle(rve->currentTextStyleNo()).BackColor, 0x123456u);

    program.dialogs.answerQuestion(ui::Answer::Yes);
    // "Yes" clears the background to `kNoColor`. The formatting then equals style 0 again, so the
    // text returns to style 0.
    click(page->btnFontBackColor);
    EXPECT_EQ(page->rvs.textStyle(rve->currentTextStyleNo()).BackColor, kNoColor);
    EXPECT_EQ(rve->currentTextStyleNo(), 0);

    program.dialogs.clear();
    program.dialogs.answerQuestion(ui::Answer::Cancel);
    // The paragraph background button asks the same question. With Cancel nothing follows it, so
    // one dialog is recorded and no paragraph style is added to the two.
    click(page->TextColor);
    EXPECT_EQ(program.dialogs.shown().size(), 1u);
    EXPECT_EQ(page->rvs.ParaStyles.size(), 2u);
}

TEST_F(TextsPageTest, APostedDocumentIsStoredAndReadBackFromTheDatabase)
{
    type(rve, QStringLiteral("Hello world"));
    QTextCursor c = rve->textCursor();
    // Selects characters 0 to 5, "Hello", so bold splits the paragraph into two stored items.
    c.setPosition(0);
    c.setPosition(5, QTextCursor::KeepAnchor);
    rve->setTextCursor(c);
    click(page->btnBold);
    // Commits and reopens. `stored` then reads the bytes from the file over its own connection.
    Form1->SaveAndOpenTreeDatabase();

    const RichDocument back = DocumentFormat::read(stored("Memo"));
    ASSERT_EQ(back.paragraphs.size(), 1u);
    ASSERT_EQ(back.paragraphs[0].items.size(), 2u);
    EXPECT_EQ(back.paragraphs[0].items[0].text, QStringLiteral("Hello"));
    EXPECT_TRUE(back.styles.TextStyles[back.paragraphs[0].items[0].styleNo].has(fsBold));
    EXPECT_EQ(back.paragraphs[0].items[1].text, QStringLiteral(" world"));
    EXPECT_EQ(back.styles.TextStyles.size(), 2u); // the styles the text uses, not the whole table

    // Shown again after the reopen, without starting an edit.
    treeclicks::click(Form1->categoryTree->JvDBTreeView1, QStringLiteral("60 6001"));
    // The record is found by title, because a post gives the record a new TREEID.
    ASSERT_TRUE(dmMain->ftbTreeTexts->locate(QStringLiteral("TITLE"), QStringLiteral("Memo")));
    EXPECT_EQ(rve->toPlainText(), QStringLiteral("Hello world"));
    EXPECT_EQ(textState(), db::DataSetState::Browse);
}

TEST_F(TextsPageTest, ADamagedDocumentIsShownAsAnErrorAndKeptAsStored)
{
    // The fixture wrote a cut-short document into record 6102, so showing it puts the editor into
    // its error state.
    ASSERT_TRUE(dmMain->ftbTreeTexts->locate(QStringLiteral("TREEID"), 6102));
    EXPECT_TRUE(rve->isReadOnly());
    EXPECT_TRUE(rve->documentError().contains(QStringLiteral("damaged")));
    EXPECT_TRUE(rve->toPlainText().contains(rve->documentError()));
    // Neither typing nor bold may start an edit on the damaged record, so the dataset stays in
    // Browse.
    type(rve, QStringLiteral("overwrite"));
    page->btnBold->click();
    EXPECT_EQ(textState(), db::DataSetState::Browse);

    Form1->SaveAndOpenTreeDatabase();
    // Byte-for-byte equality: the save must leave the damaged bytes exactly as they were written.
    EXPECT_EQ(stored("Broken"), damagedDocument());

    // The next record is editable again.
    treeclicks::click(Form1->categoryTree->JvDBTreeView1, QStringLiteral("60 6001"));
    ASSERT_TRUE(dmMain->ftbTreeTexts->locate(QStringLiteral("TITLE"), QStringLiteral("Memo")));
    EXPECT_FALSE(rve->isReadOnly());
    EXPECT_TRUE(rve->documentError().isEmpty());
}

TEST_F(TextsPageTest, FsMinimizesTheMainWindowAndShowsTheSameRecordInTheEditorWindow)
{
    type(rve, QStringLiteral("Shared"));
    // Posted first, so the window opened by "FS" reads a stored text, not an open edit.
    dmMain->ftbTreeTexts->post();
    click(page->LbButton1);
    EXPECT_TRUE(Form1->windowState().testFlag(Qt::WindowMinimized));
    ASSERT_TRUE(EditTexts->isVisible());
    EXPECT_EQ(EditTexts->FullDBRVE->toPlainText(), QStringLiteral("Shared"));

    EditTexts->close();
    EXPECT_FALSE(EditTexts->isVisible());
    // Closing the window also brings the main window back from minimized.
    EXPECT_FALSE(Form1->windowState().testFlag(Qt::WindowMinimized));
}

TEST_F(TextsPageTest, TypingInBothEditorsBeforeOnePostLosesNothing)
{
    type(rve, QStringLiteral("page "));
    click(page->LbButton1);
    // The window takes up the page's unposted text.
    ASSERT_EQ(EditTexts->FullDBRVE->toPlainText(), QStringLiteral("page "));
    QTextCursor end = EditTexts->FullDBRVE->textCursor();
    end.movePosition(QTextCursor::End);
    EditTexts->FullDBRVE->setTextCursor(end);
    type(EditTexts->FullDBRVE, QStringLiteral("window"));
    EditTexts->close();
    // Closing the window hands its text back to the page before any post.
    EXPECT_EQ(rve->toPlainText(), QStringLiteral("page window"));

    Form1->SaveAndOpenTreeDatabase();
    const RichDocument back = DocumentFormat::read(stored("Memo"));
    QString text;
    // Items are joined, because one paragraph may be stored as several items.
    for (const DocumentItem& item : back.paragraphs[0].items)
        text += item.text;
    EXPECT_EQ(text, QStringLiteral("page window"));
}

TEST_F(TextsPageTest, TheBarsParagraphCommandsKeepAListItemInItsListAsStored)
{
    // Three bulleted items made in the editor window, which hands them to the page when it closes.
    click(page->LbButton1);
    // Typed in the window, where the bullets button lives.
    typeThreeBulletedItems();
    EditTexts->close();
    ASSERT_NE(rve->document()->begin().textList(), nullptr);
    ASSERT_EQ(rve->document()->begin().textList()->count(), 3);

    // Wraps a button in a callable that takes no arguments, so it fits `ListItemStep::run`.
    auto button = [](QAbstractButton* b) { return [b] { click(b); }; };
    // The changes add up in order: after the two indents and the outdent the expected indent is 20
    // above the starting style's, and the background step keeps left alignment.
    const std::vector<ListItemStep> steps = {
        {"centre", button(page->btnCenter), [](ParaInfo& w) { w.Alignment = 2; }},
        {"right", button(page->btnRight), [](ParaInfo& w) { w.Alignment = 1; }},
        {"justify", button(page->btnJustify), [](ParaInfo& w) { w.Alignment = 3; }},
        {"left", button(page->btnLeft), [](ParaInfo& w) { w.Alignment = 0; }},
        {"indent", button(page->btnIdentInc), [](ParaInfo& w) { w.LeftIndent += 20; }},
        {"indent again", button(page->btnIdentInc), [](ParaInfo& w) { w.LeftIndent += 20; }},
        {"outdent", button(page->btnIdentDec), [](ParaInfo& w) { w.LeftIndent -= 20; }},
        {"background",
         [this] {
             // Answers are queued before the click: "No", then yellow, so the expected background
             // is 0xFFFF00.
             program.dialogs.answerQuestion(ui::Answer::No);
             program.dialogs.answerColor(QColor(Qt::yellow));
             click(page->TextColor);
         },
         [](ParaInfo& w) { w.Background = 0xFFFF00; }},
    };
    const ParaInfo expected = runOverTheSecondItem(rve, steps);

    Form1->SaveAndOpenTreeDatabase();
    const RichDocument stored = DocumentFormat::read(this->stored("Memo"));
    expectOneStoredList(stored, {"one", "two", "three"});
    // Paragraph 1 is "two", the item the caret was in.
    EXPECT_TRUE(stored.styles.paraStyle(stored.paragraphs[1].paraNo).isSameFormatting(expected));
}

namespace {

/// Lets the program finish what a click started: the walk back after a commit and reopen, and what follows it.
void settle()
{
    // Ten passes, so that events posted by a handler during one pass get their turn in a later
    // pass.
    for (int pass = 0; pass < 10; ++pass)
        QCoreApplication::processEvents();
}

/// The text of a stored document, paragraphs ending in "\n".
QString storedText(const QByteArray& bytes)
{
    // Each paragraph ends in "\n", so a substring search can match whole lines, with their ends,
    // in the stored text.
    return DocumentFormat::plainText(DocumentFormat::read(bytes));
}

/// One hundred numbered lines, typed into `editor` as one change.
void fillWithLines(DBRichViewEdit* editor)
{
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines << QStringLiteral("line %1").arg(i);
    editor->setFocus(Qt::MouseFocusReason);
    // One `insertText` call makes one undo step. Each "\n" starts a new block, so block n holds
    // "line n".
    editor->textCursor().insertText(lines.join(QLatin1Char('\n')));
}

} // namespace

TEST_F(TextsPageTest, SavingKeepsTheCaretTheViewAndTheUndoHistory)
{
    // Each way of saving, in the editor it saves from: the window's Save, and the navigator's Save (a commit and
    // reopen that walks the tree back) under the page's editor and under the window shown beside the main window.
    struct Case
    {
        const char* name;
        bool inWindow;
        bool navigator;
    };
    // The first case only uses the window's Save; the other two commit through the navigator.
    const Case cases[] = {{"the window's Save", true, false},
                          {"the navigator's Save on the page", false, true},
                          {"the navigator's Save with the window open", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DBRichViewEdit* editor = rve;
        if (c.inWindow) {
            click(page->LbButton1);
            editor = EditTexts->FullDBRVE;
            if (c.navigator)
                Form1->showNormal(); // both windows on screen, as a user arranges them
        } else {
            // In the page case, a window left open by an earlier case is closed, so only the
            // page's editor is in use.
            EditTexts->close();
        }
        treeclicks::click(Form1->categoryTree->JvDBTreeView1, QStringLiteral("60 6001"));
        settle();
        ASSERT_EQ(textTitle(), QStringLiteral("Memo"));
        // Replaces whatever an earlier case left with the same hundred lines and commits them, so
        // each case starts from the same stored text.
        selectAll(editor);
        fillWithLines(editor);
        Form1->SaveAndOpenTreeDatabase();
        treeclicks::click(Form1->categoryTree->JvDBTreeView1, QStringLiteral("60 6001"));
        settle();
        ASSERT_EQ(textTitle(), QStringLiteral("Memo"));
        ASSERT_EQ(editor->toPlainText().left(7).toStdString(), "line 0\n");

        // The caret in line 50, the view scrolled there, a word typed.
        QTextCursor caret(editor->document()->findBlockByNumber(50));
        caret.movePosition(QTextCursor::EndOfBlock);
        editor->setTextCursor(caret);
        editor->verticalScrollBar()->setValue(editor->verticalScrollBar()->maximum() / 2);
        type(editor, QStringLiteral(" typed"));
        // Caret and scroll position are recorded after typing, and the save must leave both
        // exactly as they are.
        const int position = editor->textCursor().position();
        const int scrolled = editor->verticalScrollBar()->value();
        ASSERT_GT(scrolled, 0);
        ASSERT_EQ(textState(), db::DataSetState::Edit);

        // Picks the navigator's Save or the window's Save, depending on the case.
        QTest::mouseClick(c.navigator ? Form1->aRxSpeedButton22 : EditTexts->bSaveRichEdit, Qt::LeftButton);
        settle();
        EXPECT_EQ(textState(), db::DataSetState::Browse);
        EXPECT_EQ(textTitle(), QStringLiteral("Memo"));
        EXPECT_EQ(editor->textCursor().position(), position);
        EXPECT_EQ(editor->verticalScrollBar()->value(), scrolled);
        // The next keys go on at the caret, and Undo takes back what was typed before the save too.
        type(editor, QStringLiteral(" on"));
        EXPECT_EQ(editor->document()->findBlockByNumber(50).text().toStdString(), "line 50 typed on");
        // One undo removes both " typed" and " on", which shows the save kept the earlier undo
        // history.
        editor->undo();
        EXPECT_EQ(editor->document()->findBlockByNumber(50).text().toStdString(), "line 50");
        editor->redo();

        Form1->SaveAndOpenTreeDatabase();
        settle();
        EXPECT_TRUE(storedText(stored("Memo")).contains(QStringLiteral("line 49\nline 50 typed on\nline 51\n")));
        if (c.inWindow)
            EditTexts->close();
        settle();
    }
}

TEST_F(TextsPageTest, ARecordThatReallyChangesIsShownAgain)
{
    type(rve, QStringLiteral("first text"));
    // The navigator's Save posts the typed text and commits it.
    QTest::mouseClick(Form1->aRxSpeedButton22, Qt::LeftButton);
    settle();
    ASSERT_EQ(rve->toPlainText().toStdString(), "first text");

    // Changed and then cancelled: the stored text again, with nothing left to undo.
    type(rve, QStringLiteral(" changed"));
    // Cancel restores the stored text and must also empty the undo stack.
    dmMain->ftbTreeTexts->cancel();
    EXPECT_EQ(rve->toPlainText().toStdString(), "first text");
    EXPECT_FALSE(rve->document()->isUndoAvailable());

    // Another text of the same bytes is another record: its own, without the first one's history.
    const QByteArray bytes = stored("Memo");
    // A new record gets the same stored bytes as Memo. Equal bytes must not let it share Memo's
    // shown document or undo history.
    onTreeDatabase(data, QStringLiteral("insert into TREETEXTS (TREEID, TREEPID, TITLE) values (6103, 6001, 'Copy')"));
    onTreeDatabase(data, QStringLiteral("update TREETEXTS set TEXTS = :t where TREEID = 6103"), bytes);
    // The rows were written over a separate connection, so a commit and reopen is needed before
    // the program sees them.
    Form1->SaveAndOpenTreeDatabase();
    treeclicks::click(Form1->categoryTree->JvDBTreeView1, QStringLiteral("60 6001"));
    rve->moveCursor(QTextCursor::End);
    type(rve, QStringLiteral(" again"));
    QTest::mouseClick(Form1->aRxSpeedButton22, Qt::LeftButton);
    settle();
    ASSERT_TRUE(dmMain->ftbTreeTexts->locate(QStringLiteral("TITLE"), QStringLiteral("Copy")));
    // Copy shows the bytes it was given, without Memo's later " again" and with nothing to undo.
    EXPECT_EQ(rve->toPlainText().toStdString(), "first text");
    EXPECT_FALSE(rve->document()->isUndoAvailable());
    ASSERT_TRUE(dmMain->ftbTreeTexts->locate(QStringLiteral("TITLE"), QStringLiteral("Memo")));
    EXPECT_EQ(rve->toPlainText().toStdString(), "first text again");

    // Changed elsewhere: the window's Save shows in the page's editor, on screen beside it, at once.
    click(page->LbButton1);
    // With the main window on screen again, the page's editor must follow the window's Save.
    Form1->showNormal();
    settle();
    QTextCursor end = EditTexts->FullDBRVE->textCursor();
    end.movePosition(QTextCursor::End);
    EditTexts->FullDBRVE->setTextCursor(end);
    type(EditTexts->FullDBRVE, QStringLiteral(" in the window"));
    QTest::mouseClick(EditTexts->bSaveRichEdit, Qt::LeftButton);
    // No `settle` comes before this check, so the page's editor must already show the window's
    // text when the click returns.
    EXPECT_EQ(rve->toPlainText().toStdString(), "first text again in the window");
    EXPECT_EQ(EditTexts->FullDBRVE->toPlainText().toStdString(), "first text again in the window");
}

namespace {

/// A folder 6002 "Letters" with two texts that hold nothing yet, "First" and "Second", brought in by a commit and
/// reopen; the second one chosen on "All Texts" by a click and opened in the editor window by "FS". Returns the
/// window's editor.
DBRichViewEdit* openTheSecondLetter(const testsupport::TempData& data, TextsPage* page)
{
    // Rows are written over a separate connection, and `SaveAndOpenTreeDatabase` below brings them
    // into the program.
    onTreeDatabase(data, QStringLiteral("insert into treedb values (6002, 60, 'Letters', 61, 0, 2, '1', '0')"));
    onTreeDatabase(data, QStringLiteral("insert into TREETEXTS (TREEID, TREEPID, TITLE) values (6201, 6002, 'First')"));
    onTreeDatabase(data, QStringLiteral("insert into TREETEXTS (TREEID, TREEPID, TITLE) values (6202, 6002, 'Second')"));
    Form1->SaveAndOpenTreeDatabase();
    treeclicks::click(Form1->categoryTree->JvDBTreeView1, QStringLiteral("60 6002"));
    settle();
    Form1->pcTexts->setActivePage(Form1->tsAllTexts);
    widgets::DBGrid* grid = Form1->recordPages->DBGrid2;
    // Row index 1, the second row of the grid, is clicked at the centre of its first cell, which
    // makes "Second" the current text.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
    // Back to Full Text before "FS", so that the window opens on the current record.
    Form1->pcTexts->setActivePage(Form1->tsFullText);
    QTest::mouseClick(page->LbButton1, Qt::LeftButton);
    settle();
    return EditTexts->FullDBRVE;
}

} // namespace

TEST_F(TextsPageTest, TheWindowOnTheSecondTextOfAFolderStaysOnItThroughEitherSave)
{
    DBRichViewEdit* window = openTheSecondLetter(data, page);
    ASSERT_EQ(textTitle(), QStringLiteral("Second"));
    type(window, QStringLiteral("Dear"));
    // The user brings the main window back to press the navigator's Save there.
    Form1->showNormal();
    // The navigator's Save with the window open must keep "Second" current, along with the
    // window's text and its undo history.
    QTest::mouseClick(Form1->aRxSpeedButton22, Qt::LeftButton);
    settle();
    EXPECT_EQ(textTitle(), QStringLiteral("Second"));
    EXPECT_EQ(window->toPlainText(), QStringLiteral("Dear"));
    EXPECT_TRUE(window->document()->isUndoAvailable());

    type(window, QStringLiteral(" Sir"));
    QTest::mouseClick(EditTexts->bSaveRichEdit, Qt::LeftButton);
    settle();
    EXPECT_EQ(textTitle(), QStringLiteral("Second"));
    type(window, QStringLiteral(","));
    QTest::mouseClick(Form1->aRxSpeedButton22, Qt::LeftButton);
    settle();
    EXPECT_EQ(textTitle(), QStringLiteral("Second"));
    EXPECT_EQ(window->toPlainText(), QStringLiteral("Dear Sir,"));

    // Only "Second" received the typing, and "First" stayed empty.
    EXPECT_EQ(storedText(stored("Second")).toStdString(), "Dear Sir,\n");
    EXPECT_TRUE(stored("First").isEmpty());
}

TEST_F(TextsPageTest, AWindowWhoseTextIsGoneAfterASaveSaysSoAndTakesNoTyping)
{
    DBRichViewEdit* window = openTheSecondLetter(data, page);
    ASSERT_EQ(textTitle(), QStringLiteral("Second"));
    // The row is deleted over a separate connection, so after the next commit and reopen the
    // window's record is no longer there.
    onTreeDatabase(data, QStringLiteral("delete from TREETEXTS where TREEID = 6202"));
    Form1->showNormal();
    QTest::mouseClick(Form1->aRxSpeedButton22, Qt::LeftButton);
    settle();
    EXPECT_TRUE(window->rowGone());
    EXPECT_TRUE(window->isReadOnly());
    EXPECT_TRUE(window->toPlainText().startsWith(QStringLiteral("The text shown here is no longer at hand")));

    // Typing and both saves must leave the database unchanged; "First" still empty shows nothing
    // went to another record.
    type(window, QStringLiteral("lost"));
    QTest::mouseClick(EditTexts->bSaveRichEdit, Qt::LeftButton);
    QTest::mouseClick(Form1->aRxSpeedButton22, Qt::LeftButton);
    settle();
    EXPECT_TRUE(stored("First").isEmpty());

    // Opened anew, the window takes up the text the Texts page shows.
    EditTexts->close();
    // Reopened, the window follows the record now current on the page, "First", and leaves the
    // gone state.
    QTest::mouseClick(page->LbButton1, Qt::LeftButton);
    settle();
    EXPECT_EQ(textTitle(), QStringLiteral("First"));
    EXPECT_FALSE(window->isReadOnly());
    EXPECT_FALSE(window->rowGone());
}
