/*
 * Tests what texts stored through the editor window look like when read back. The fixture adds a
 * third record holding a document written by a standalone editor, then reopens the tree database,
 * selects the folder and the "Memo" record, and opens the window with "FS". Each test then opens
 * or inserts files through scripted dialogs, saves through the window and the main window's
 * navigator, and decodes the bytes a second connection reads. The program's recorded dialogs are
 * cleared at the end of SetUp, so each test sees only the errors it caused.
 */
#include "TextsFixture.h"

#include "support/TestFiles.h"

#include "platform/richtext/actions/RVActionsResource.h"
#include "platform/richtext/dialogs/RichDialogs.h"
#include "platform/richtext/dialogs/ScriptedEditorDialogs.h"
#include "platform/richtext/format/DocumentFormat.h"
#include "platform/richtext/model/DocumentLimits.h"

#include <QAction>
#include <QDir>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace richtext;

namespace {

/// The editor window shown by "FS" on "Memo", with a third text "Letter" in the folder holding a whole letter,
/// and files to open or insert.
class StoredTextsTest : public TextsFixture
{
protected:
    void SetUp() override
    {
        TextsFixture::SetUp();
        // The record and its document are written before SaveAndOpenTreeDatabase, so the data the
        // program opens already contain them.
        onTreeDatabase(data,
                       QStringLiteral("insert into TREETEXTS (TREEID, TREEPID, TITLE) values (6103, 6001, 'Letter')"));
        onTreeDatabase(data, QStringLiteral("update TREETEXTS set TEXTS = :t where TREEID = 6103"), letter());
        Form1->SaveAndOpenTreeDatabase();
        // Selecting the folder node fills the texts table that locate searches next.
        treeclicks::click(Form1->categoryTree->JvDBTreeView1, QStringLiteral("60 6001"));
        ASSERT_TRUE(dmMain->ftbTreeTexts->locate(QStringLiteral("TITLE"), QStringLiteral("Memo")));
        QTest::mouseClick(page->LbButton1, Qt::LeftButton);
        ASSERT_TRUE(EditTexts->isVisible());
        editor = EditTexts->FullDBRVE;
        // Anything shown while setting up is dropped, so error counts in the tests start at zero.
        program.dialogs.clear();
    }

    /// A letter as another session of the program stored it: a heading, a list and a table.
    static QByteArray letter()
    {
        // The document gets its own style table and editor. Pasting HTML lets the heading, bold,
        // list and table go through the editor's own conversion, and saveDocument gives the bytes
        // in the stored format.
        RVStyle style;
        DBRichViewEdit writer;
        writer.setRVStyle(&style);
        QMimeData body;
        body.setHtml(QStringLiteral("<h1>Dear Ann</h1><p>Thank you for the <b>books</b>:</p><ul><li>one</li>"
                                    "<li>two</li></ul><table border=1><tr><td>date</td><td>place</td></tr></table>"
                                    "<p>Yours, Bob</p>"));
        writer.pasteMimeData(&body);
        return writer.saveDocument();
    }

    QString write(const QString& name, const QByteArray& bytes) { return testsupport::writeFile(files, name, bytes); }

    /// File > Open of the window, the file dialog answered with `path`.
    void open(const QString& path)
    {
        // The answer is queued before the trigger, because the action asks for the file while it
        // runs.
        editorDialogs.answerOpen(path);
        rvActionsResource->rvActionOpen1->trigger();
    }

    /// The window's "Save", then the navigator's "Save" of the main window.
    void saveBoth()
    {
        QTest::mouseClick(EditTexts->bSaveRichEdit, Qt::LeftButton);
        QTest::mouseClick(Form1->aRxSpeedButton22, Qt::LeftButton);
        QCoreApplication::processEvents(); // the walk back to the folder
    }

    /// A text's stored document as a second connection reads it, read by the document reader.
    RichDocument readBack(const char* title)
    {
        const QByteArray bytes = stored(title);
        EXPECT_FALSE(bytes.isEmpty()) << title;
        // A document that cannot be read becomes a failure naming the title, and the test goes on
        // with an empty document.
        try {
            return DocumentFormat::read(bytes);
        } catch (const DocumentError& error) {
            ADD_FAILURE() << title << ": " << error.message().toStdString();
            return RichDocument();
        }
    }

    ScriptedEditorDialogs editorDialogs;
    ScopedEditorDialogs installedEditorDialogs{&editorDialogs};
    ScriptedRichDialogs richDialogs;
    ScopedRichDialogs installedRichDialogs{&richDialogs};
    QTemporaryDir files;
    DBRichViewEdit* editor = nullptr;
};

} // namespace

TEST_F(StoredTextsTest, AnOpenedFileIsStoredSoThatTheTextOpensAgain)
{
    // Every spacing, indent and table value here is far beyond what the limits allow. Opening must
    // still show no error, and the loop at 527 expects some character spacing brought down to
    // limits::kMaxLine rather than stored as given.
    open(write(QStringLiteral("wide.html"),
               "<p>first</p><p style='letter-spacing:2000px; margin-right:200000px; text-indent:-200000px; "
               "line-height:2000%'>wide</p><table cellpadding=2000 border=2000 cellspacing=2000 width=200000>"
               "<tr><td>cell</td></tr></table>"));
    EXPECT_TRUE(program.dialogs.errors().isEmpty());
    saveBoth();

    const RichDocument stored = readBack("Memo");
    EXPECT_TRUE(DocumentFormat::plainText(stored).contains(QLatin1String("wide")));
    bool spaced = false;
    // One text style at the limit is enough to pass.
    for (const FontInfo& style : stored.styles.TextStyles)
        spaced = spaced || style.CharSpacing == limits::kMaxLine;
    EXPECT_TRUE(spaced);
    // Shown again on the page, editable: not the damaged text's error.
    treeclicks::click(Form1->categoryTree->JvDBTreeView1, QStringLiteral("60 6001"));
    ASSERT_TRUE(dmMain->ftbTreeTexts->locate(QStringLiteral("TITLE"), QStringLiteral("Memo")));
    // loadPending makes the page's editor load the selected record now, so documentError and
    // isReadOnly reflect the stored bytes.
    page->rve->loadPending();
    EXPECT_EQ(page->rve->documentError(), QString());
    EXPECT_FALSE(page->rve->isReadOnly());
    EXPECT_TRUE(page->rve->toPlainText().contains(QLatin1String("cell")));
}

TEST_F(StoredTextsTest, AFileWithATableBeyondTheLimitsIsRefusedAndTheRecordIsLeftAlone)
{
    QString html = QStringLiteral("<table>");
    // 10000 rows of two cells each, 20000 cells in all. The refusal's message is expected to name
    // 16384.
    for (int row = 0; row < 10000; ++row)
        html += QLatin1String("<tr><td>a</td><td>b</td></tr>");
    html += QLatin1String("</table>");
    open(write(QStringLiteral("rows.html"), html.toUtf8()));
    ASSERT_EQ(program.dialogs.errors().size(), 1);
    EXPECT_TRUE(program.dialogs.errors()[0].contains(QLatin1String("16384")))
        << program.dialogs.errors()[0].toStdString();
    // The refused file left the record in Browse, so saveBoth has nothing to post and Memo's
    // document stays empty.
    EXPECT_EQ(textState(), db::DataSetState::Browse);
    saveBoth();
    EXPECT_TRUE(stored("Memo").isEmpty());
}

TEST_F(StoredTextsTest, AStyleThatCameInWithAnInsertedFileSpoilsNoOtherTextOfTheWindow)
{
    // Insert File asks through the rich-text dialogs, not the editor dialogs, so its answer is
    // queued in richDialogs.
    richDialogs.openDocumentScript.answers.push_back(
        write(QStringLiteral("wide.html"), "<p style='letter-spacing:2000px'>wide</p>"));
    rvActionsResource->rvActionInsertFile1->trigger();
    ASSERT_TRUE(editor->toPlainText().contains(QLatin1String("wide")));
    // Undo takes the inserted text out again. The text and the letter edited afterwards must not
    // pick up the wide style it brought.
    editor->undo();
    type(editor, QStringLiteral("word"));
    // Memo is saved in the window before the same window moves on to Letter.
    QTest::mouseClick(EditTexts->bSaveRichEdit, Qt::LeftButton);

    // The letter, edited in the same window.
    ASSERT_TRUE(dmMain->ftbTreeTexts->locate(QStringLiteral("TITLE"), QStringLiteral("Letter")));
    ASSERT_TRUE(editor->toPlainText().contains(QLatin1String("Yours, Bob")));
    editor->moveCursor(QTextCursor::End);
    type(editor, QStringLiteral(" P.S."));
    saveBoth();

    // Trimming drops the paragraph end, so Memo must hold exactly the typed word. Letter must keep
    // its own text with the addition.
    EXPECT_EQ(DocumentFormat::plainText(readBack("Memo")).trimmed(), QStringLiteral("word"));
    EXPECT_TRUE(DocumentFormat::plainText(readBack("Letter")).contains(QLatin1String("Yours, Bob P.S.")));
}
