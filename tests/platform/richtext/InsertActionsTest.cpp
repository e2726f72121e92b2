/*
 * Tests the editor's insert actions. Each test starts from "abcd" with the caret between "ab" and
 * "cd" and no undo history, queues answers for the dialogs, triggers an action, and then checks
 * how many undo steps were added and what the saved document holds after a reload. Input files are
 * written to a temporary folder. Documents in the editor's own format are built by a separate
 * editor in ownDocument. The failure tests require exactly one error message and saved bytes
 * identical to those taken before the attempt.
 */
#include "ActionsFixture.h"

#include "support/TestFiles.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTextFragment>
#include <QTextImageFormat>

#include <functional>

using namespace richtext;

namespace {

/// "abcd" with the caret between "ab" and "cd".
class InsertActionsTest : public ActionsFixture
{
protected:
    // The base SetUp must run first so the editor exists. The typing and caret move are then wiped
    // from the undo stacks, and newUndoSteps is called to set the baseline, so later counts see
    // only the action under test.
    void SetUp() override
    {
        ActionsFixture::SetUp();
        editor.insertPlainText(QStringLiteral("abcd"));
        select(2, 2);
        editor.document()->clearUndoRedoStacks();
        newUndoSteps();
    }

    // Returns the path of the file written into the temporary folder; the failure test also uses
    // it for deliberately bad content.
    QString write(const QString& name, const QByteArray& bytes) { return testsupport::writeFile(folder, name, bytes); }

    /// A document of our own format: "own" in bold, a 1 x 2 table and a picture.
    QByteArray ownDocument()
    {
        // A second editor with its own style keeps the editor under test untouched.
        // findOrAddTextStyle turns "style 0 plus bold" into a style index, whose char format is
        // used for "own".
        RVStyle style;
        DBRichViewEdit source;
        source.setRVStyle(&style);
        FontInfo bold = style.textStyle(0);
        bold.set(fsBold, true);
        QTextCursor c = source.textCursor();
        c.insertText(QStringLiteral("own"), style.charFormat(style.findOrAddTextStyle(bold, 0)));
        c.insertTable(1, 2);
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        // The cursor c is a copy, so the editor's own cursor is still at position 0; moving it to
        // End puts the 8 x 6 picture after the table instead of before "own".
        source.moveCursor(QTextCursor::End);
        source.insertPicture(picture);
        return source.saveDocument();
    }

    /// The first character format of a document that satisfies `test`, with the text it formats.
    static std::pair<QString, QTextCharFormat> find(QTextDocument& document,
                                                    const std::function<bool(const QTextCharFormat&)>& test)
    {
        // Walks blocks and then fragments in document order and stops at the first match; with no
        // match the pair holds an empty text and an invalid format, which callers test with
        // isValid.
        for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (test(it.fragment().charFormat()))
                    return {it.fragment().text(), it.fragment().charFormat()};
        return {};
    }

    QTemporaryDir folder;
};

} // namespace

TEST_F(InsertActionsTest, AFileGoesInAtTheCaretAsOneUndoStep)
{
    // An empty bytes field means "write ownDocument() instead", so the stored.any case shows the
    // format is recognised by content, not by the file's extension.
    struct Case
    {
        const char* name;
        QByteArray bytes;
        std::function<void(Reloaded&)> check;
    };
    const Case cases[] = {
        {"plain.txt", QByteArray("one\ntwo"),
         [](Reloaded& r) { EXPECT_EQ(r.document().toPlainText(), QStringLiteral("abone\ntwocd")); }},
        {"page.html", QByteArray("<p>Hi <b>bold</b></p><table><tr><td>x</td><td>y</td></tr></table>"),
         [](Reloaded& r) {
             EXPECT_TRUE(r.document().toPlainText().startsWith(QStringLiteral("abHi bold")));
             EXPECT_TRUE(r.textStyleAt(r.document().toPlainText().indexOf(QLatin1String("bold"))).has(fsBold));
             QTextTable* table = firstTable(&r.document());
             ASSERT_TRUE(table);
             EXPECT_EQ(tableLayout(table), QStringLiteral("x y"));
         }},
        {"notes.md", QByteArray("# Title\n\nsome *slanted* words\n"),
         [](Reloaded& r) {
             const QString text = r.document().toPlainText();
             EXPECT_TRUE(text.contains(QLatin1String("Title"))) << text.toStdString();
             EXPECT_TRUE(r.textStyleAt(text.indexOf(QLatin1String("slanted"))).has(fsItalic));
             EXPECT_TRUE(r.textStyleAt(text.indexOf(QLatin1String("Title"))).has(fsBold));
         }},
        {"stored.any", QByteArray(), // our own format, whatever the file's name
         [](Reloaded& r) {
             EXPECT_TRUE(r.document().toPlainText().startsWith(QStringLiteral("abown")));
             // In "abown" index 3 is the "w" of "own", so the bold style must have survived the
             // insert.
             EXPECT_TRUE(r.textStyleAt(3).has(fsBold));
             EXPECT_TRUE(firstTable(&r.document()));
             const auto [text, format] = find(r.document(), [](const QTextCharFormat& f) { return f.isImageFormat(); });
             const QString name = format.toImageFormat().name();
             EXPECT_EQ(pictureImage(r.document(), name).size(), QSize(8, 6));
         }},
    };
    // Each case rebuilds "abcd" and calls newUndoSteps again, so steps left by the previous case
    // and by the retyping are not counted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor.Clear();
        editor.insertPlainText(QStringLiteral("abcd"));
        select(2, 2);
        newUndoSteps();
        const QString path = write(QLatin1String(c.name), c.bytes.isEmpty() ? ownDocument() : c.bytes);
        // The queued path is consumed by the open-document dialog when the action asks for a file.
        dialogs.openDocumentScript.answers.push_back(path);
        actions.rvActionInsertFile1->trigger();
        EXPECT_TRUE(messages.errors().isEmpty()) << messages.errors().join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(newUndoSteps(), 1);
        c.check(*reload());
        // A single undo restoring "abcd" shows that the whole insert, tables and pictures
        // included, was recorded as one step.
        editor.undo();
        EXPECT_EQ(editor.toPlainText(), QStringLiteral("abcd"));
    }
}

TEST_F(InsertActionsTest, AFileThatCannotBeReadGivesAnErrorAndChangesNothing)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The PNG is encoded into memory so that picture bytes can be saved under a .txt name.
    QImage(4, 4, QImage::Format_RGB32).save(&buffer, "PNG");
    const QByteArray own = ownDocument();
    struct Case
    {
        QString path;
        const char* reason; ///< part of the error's text
    };
    // The three failures are a path that does not exist, picture bytes under a .txt name, and the
    // first half of a valid own-format document.
    const Case cases[] = {
        {folder.filePath(QStringLiteral("missing.txt")), "No such file"},
        {write(QStringLiteral("picture.txt"), png), "not a document"},
        {write(QStringLiteral("cut.rvd"), own.left(own.size() / 2)), "damaged"},
    };
    const QByteArray before = editor.saveDocument();
    for (const Case& c : cases) {
        messages.clear();
        // InsertFile is called directly with the path, so no dialog is involved; it must return
        // false and report exactly one error naming the path and its reason.
        EXPECT_FALSE(actions.InsertFile(c.path));
        ASSERT_EQ(messages.errors().size(), 1) << c.reason;
        EXPECT_TRUE(messages.errors()[0].contains(c.path)) << messages.errors()[0].toStdString();
        EXPECT_TRUE(messages.errors()[0].contains(QLatin1String(c.reason))) << messages.errors()[0].toStdString();
    }
    EXPECT_EQ(editor.saveDocument(), before);
    EXPECT_EQ(newUndoSteps(), 0);
    // Cancel in the file dialog does nothing.
    actions.rvActionInsertFile1->trigger();
    EXPECT_EQ(newUndoSteps(), 0);
}

TEST_F(InsertActionsTest, ALineASymbolAndALinkGoInAsStored)
{
    // The horizontal line is checked only in the reloaded form, by finding any fragment whose
    // format hlineInfoOf recognises.
    actions.rvActionInsertHLine1->trigger();
    EXPECT_EQ(newUndoSteps(), 1);
    std::unique_ptr<Reloaded> stored = reload();
    EXPECT_TRUE(
        find(stored->document(), [](const QTextCharFormat& f) { return hlineInfoOf(f).has_value(); }).second.isValid());

    select(1, 1);
    dialogs.symbolScript.answers.push_back(SymbolValues{QStringLiteral("DejaVu Serif"), 0x03A9});
    actions.rvActionInsertSymbol1->trigger();
    ASSERT_EQ(dialogs.symbolScript.asked.size(), 1u);
    // The dialog is opened with Arial as the proposed font family, and the answer queued above is
    // then used.
    EXPECT_EQ(dialogs.symbolScript.asked[0].fontFamily, QStringLiteral("Arial"));
    EXPECT_EQ(newUndoSteps(), 1);
    stored = reload();
    EXPECT_EQ(stored->document().toPlainText().at(1), QChar(0x03A9));
    FontInfo expected = stored->textStyleAt(0);
    expected.FontName = QStringLiteral("DejaVu Serif");
    // The symbol's style must equal the style of the character before it except for the font name,
    // so only the font is changed.
    EXPECT_TRUE(stored->textStyleAt(1).isSameFormatting(expected));

    // A link with nothing selected: its text and target asked; what follows is plain.
    editor.moveCursor(QTextCursor::End);
    dialogs.hyperlinkScript.answers.push_back(
        HyperlinkValues{QStringLiteral("home"), QStringLiteral("https://example.org/a b")});
    actions.rvActionInsertHyperlink1->trigger();
    EXPECT_EQ(newUndoSteps(), 1);
    editor.insertPlainText(QStringLiteral(" after"));
    stored = reload();
    const auto [text, link] = find(stored->document(), [](const QTextCharFormat& f) { return f.isAnchor(); });
    EXPECT_EQ(text, QStringLiteral("home"));
    // The space in the target is stored percent-encoded as %20.
    EXPECT_EQ(link.anchorHref(), QStringLiteral("https://example.org/a%20b"));
    const QString all = stored->document().toPlainText();
    EXPECT_TRUE(stored->textStyleAt(all.indexOf(QLatin1String("home"))).Jump);
    // Text typed right after the link must not carry Jump, so the insert leaves the caret's format
    // non-linking.
    EXPECT_FALSE(stored->textStyleAt(all.indexOf(QLatin1String("after"))).Jump);

    // Cancel, or no target, inserts nothing.
    actions.rvActionInsertHyperlink1->trigger();
    dialogs.hyperlinkScript.answers.push_back(HyperlinkValues{QStringLiteral("text"), QStringLiteral("  ")});
    actions.rvActionInsertHyperlink1->trigger();
    actions.rvActionInsertSymbol1->trigger();
    // The one step counted is the typing of " after", which the reload above did not reset.
    EXPECT_EQ(newUndoSteps(), 1); // the typing only
}

TEST_F(InsertActionsTest, InsertPictureSpeaksTheChosenLanguage)
{
    actions.Language = QStringLiteral("Deutsch");
    // Localize must follow the change of Language for the later texts to be German.
    actions.Localize();
    messages.answerPicture(QStringLiteral("/no/such/picture.png"));
    // The picture path does not exist, so the file dialog's filter text and then a read error are
    // both recorded.
    actions.rvActionInsertPicture1->trigger();
    // A picture beyond what a text keeps, pasted.
    PictureData large;
    large.image = QImage(4, 3, QImage::Format_RGB32);
    large.image.fill(Qt::red);
    large.scaled = true;
    // Inserting straight into the editor bypasses the action; the warning it shows must give the
    // picture's own size, 4 x 3.
    editor.insertPicture(large);

    const std::vector<ui::ScriptedDialogs::Shown>& shown = messages.shown();
    // The three shown texts come in order: the file filter, the read error, then the size warning.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Bilder (*.png *.jpg *.jpeg *.bmp *.gif)"));
    EXPECT_EQ(shown[1].text, QStringLiteral("Das Bild \"/no/such/picture.png\" kann nicht gelesen werden."));
    EXPECT_TRUE(
        shown[2].text.startsWith(QStringLiteral("Das Bild ist größer, als ein Text es aufnimmt (33 Megapixel)")))
        << shown[2].text.toStdString();
    EXPECT_TRUE(shown[2].text.contains(QStringLiteral("4 x 3")));
}
