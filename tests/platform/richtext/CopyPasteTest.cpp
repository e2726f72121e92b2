#include "ActionsFixture.h"

#include "platform/richtext/dialogs/ScriptedEditorDialogs.h"
#include "platform/richtext/model/DocumentLimits.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMimeData>
#include <QRegularExpression>

#include <functional>

using namespace richtext;

namespace {

/// A picture of one colour in a file format.
QByteArray pictureBytes(QRgb colour, const char* format)
{
    QImage picture(6, 5, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

/// The items of a stored document's paragraphs, in order (a table's cells taken row by row).
std::vector<const DocumentItem*> itemsOf(const std::vector<DocumentParagraph>& paragraphs)
{
    std::vector<const DocumentItem*> items;
    for (const DocumentParagraph& p : paragraphs)
        for (const DocumentItem& item : p.items) {
            items.push_back(&item);
            if (item.table)
                for (const DocumentCell& cell : item.table->cells)
                    for (const DocumentItem* inner : itemsOf(cell.paragraphs))
                        items.push_back(inner);
        }
    return items;
}

/// An editor with "ab", a picture of its own and "cd" in it; a selection of another text is copied or cut there, and
/// pasted or dropped at the start of this one.
class CopyPasteTest : public ActionsFixture
{
protected:
    void SetUp() override
    {
        ActionsFixture::SetUp();
        editor.insertPlainText(QStringLiteral("ab"));
        editor.insertPicture(readPictureData(ownPicture));
        editor.insertPlainText(QStringLiteral("cd"));
        editor.document()->clearUndoRedoStacks();
        newUndoSteps();
    }

    /// Another text, in an editor with a style table and a document of its own.
    struct Source
    {
        RVStyle style;
        DBRichViewEdit editor;
        Source() { editor.setRVStyle(&style); }
    };

    /// Every way the whole of a source text comes into the editor: it is copied or cut there with the Edit menu's
    /// commands and the source is closed before it comes in.
    struct Way
    {
        const char* name;
        std::function<void(CopyPasteTest&, std::unique_ptr<Source>)> carry;
        /// Whether it comes in whole (in our own editors), or as the HTML another program takes.
        bool whole = true;
    };
    static std::vector<Way> ways()
    {
        auto take = [](CopyPasteTest& t, std::unique_ptr<Source> source, QAction*(RVActionsResource::*command)) {
            source->editor.selectAll();
            t.actions.setEditor(&source->editor);
            (t.actions.*command)->trigger();
            t.actions.setEditor(&t.editor);
        };
        return {
            {"Copy, Paste",
             [take](CopyPasteTest& t, std::unique_ptr<Source> source) {
                 take(t, std::move(source), &RVActionsResource::rvActionCopy1);
                 t.actions.rvActionPaste1->trigger();
             }},
            {"Cut, Paste",
             [take](CopyPasteTest& t, std::unique_ptr<Source> source) {
                 take(t, std::move(source), &RVActionsResource::rvActionCut1);
                 t.actions.rvActionPaste1->trigger();
             }},
            {"Copy, Paste Special as formatted text",
             [take](CopyPasteTest& t, std::unique_ptr<Source> source) {
                 take(t, std::move(source), &RVActionsResource::rvActionCopy1);
                 t.editorDialogs.answerPaste(0);
                 t.actions.rvActionPasteSpecial1->trigger();
             }},
            {"Copy, drop",
             [take](CopyPasteTest& t, std::unique_ptr<Source> source) {
                 take(t, std::move(source), &RVActionsResource::rvActionCopy1);
                 t.drop(*QApplication::clipboard()->mimeData()); // at the start
             }},
            {"Copy, Paste of the HTML another program takes",
             [take](CopyPasteTest& t, std::unique_ptr<Source> source) {
                 take(t, std::move(source), &RVActionsResource::rvActionCopy1);
                 QMimeData html;
                 html.setHtml(QApplication::clipboard()->mimeData()->html());
                 t.editor.pasteMimeData(&html);
             },
             false},
        };
    }

    ScriptedEditorDialogs editorDialogs;
    ScopedEditorDialogs installedEditorDialogs{&editorDialogs};
    const QByteArray ownPicture = pictureBytes(qRgb(0, 160, 0), "PNG");

    /// Whether two stored documents are alike in everything but the numbers their styles have in their own tables:
    /// read into editors over one table, they are stored the same.
    static bool alike(const QByteArray& one, const QByteArray& other)
    {
        RVStyle table;
        DBRichViewEdit first;
        DBRichViewEdit second;
        first.setRVStyle(&table);
        second.setRVStyle(&table);
        first.loadDocument(one);
        second.loadDocument(other);
        return DocumentFormat::write(DocumentFormat::capture(*first.document(), table, {})) ==
               DocumentFormat::write(DocumentFormat::capture(*second.document(), table, {}));
    }
};

} // namespace

TEST_F(CopyPasteTest, APictureCopiedFromAnotherTextComesInWithItsOwnBytes)
{
    // The source's picture is the first of its text, as the editor's own is of this one.
    const QByteArray photo = pictureBytes(qRgb(200, 0, 0), "JPEG");
    for (const Way& way : ways()) {
        SCOPED_TRACE(way.name);
        auto source = std::make_unique<Source>();
        source->editor.insertPlainText(QStringLiteral("x"));
        source->editor.insertPicture(readPictureData(photo));
        source->editor.insertPlainText(QStringLiteral("y"));
        editor.moveCursor(QTextCursor::Start);
        messages.clear();
        way.carry(*this, std::move(source));

        EXPECT_TRUE(messages.messages().isEmpty()) << messages.messages().join(' ').toStdString();
        const RichDocument stored = storedAndRead();
        EXPECT_TRUE(DocumentFormat::plainText(stored).startsWith(QLatin1String("xy")));
        // The pasted picture, then the editor's own: each with the bytes it came in.
        QStringList pictures;
        for (const DocumentItem* item : itemsOf(stored.paragraphs))
            if (item->isPicture()) {
                const QByteArray& bytes = stored.pictures.at(item->pictureIndex).encoded;
                pictures << (bytes == ownPicture ? "own" : bytes == photo ? "photo" : "another picture");
            }
        EXPECT_EQ(pictures.join(QLatin1Char(' ')), QStringLiteral("photo own"));
        editor.undo();
        EXPECT_EQ(editor.toPlainText().remove(QChar::ObjectReplacementCharacter), QStringLiteral("abcd"));
    }
}

TEST_F(CopyPasteTest, ASelectionWithAHorizontalLineComesInWhole)
{
    HLineInfo line;
    line.Width = 3;
    line.color = 0x0000FF;
    for (const Way& way : ways()) {
        SCOPED_TRACE(way.name);
        auto source = std::make_unique<Source>();
        QMimeData letter;
        letter.setHtml(QStringLiteral("<p align=center><b>Title</b></p><ul><li>one</li><li>two <i>it</i></li></ul>"
                                      "<ol start=4><li>four</li></ol><table border=2><tr><td colspan=2>wide</td></tr>"
                                      "<tr><td>c</td><td>d</td></tr></table><p>before</p>"));
        source->editor.pasteMimeData(&letter);
        QTextCursor cursor = source->editor.textCursor();
        insertHLine(cursor, line);
        cursor.insertText(QStringLiteral("after"));
        const QByteArray copied = source->editor.saveDocument();
        editor.Clear();
        way.carry(*this, std::move(source));

        if (way.whole) {
            EXPECT_TRUE(alike(editor.saveDocument(), copied));
            continue;
        }
        // Other programs are given the line as a rule of HTML and of plain text.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("before\\n-{10,}\\nafter"))
                        .match(QApplication::clipboard()->text())
                        .hasMatch())
            << QApplication::clipboard()->text().toStdString();
        const RichDocument stored = storedAndRead();
        QString shown;
        for (const DocumentItem* item : itemsOf(stored.paragraphs))
            shown += item->kind == ItemKind::HLine ? QStringLiteral("<line>") : item->text;
        EXPECT_TRUE(shown.endsWith(QLatin1String("before<line>after"))) << shown.toStdString();
    }
}

TEST_F(CopyPasteTest, ASelectionTheStoredFormatDoesNotTakeIsOfferedInTheFormsThatCanBeMade)
{
    // Tables one level deeper than the stored format takes, put there past the editor's own checks.
    Source source;
    QTextCursor cursor(source.editor.document());
    for (int level = 0; level <= limits::kMaxNesting; ++level)
        cursor = cursor.insertTable(1, 1)->cellAt(0, 0).firstCursorPosition();
    cursor.insertText(QStringLiteral("core"));
    source.editor.selectAll();
    actions.setEditor(&source.editor);
    actions.rvActionCopy1->trigger();
    actions.setEditor(&editor);
    messages.clear();

    // Another program asks for every form offered, as a clipboard manager does at once; and for the stored form.
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->formats().contains(QLatin1String(DocumentFormat::kMimeType)));
    EXPECT_FALSE(copied->formats().isEmpty());
    for (const QString& form : copied->formats()) {
        SCOPED_TRACE(form.toStdString());
        QByteArray bytes;
        EXPECT_NO_THROW(bytes = copied->data(form));
        EXPECT_TRUE(bytes.contains("core"));
    }
    QByteArray stored;
    EXPECT_NO_THROW(stored = copied->data(QLatin1String(DocumentFormat::kMimeType)));
    EXPECT_TRUE(stored.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_TRUE(messages.errors().isEmpty()) << messages.errors().join(' ').toStdString();

    // Pasted here, it is refused by the limit it goes beyond, and the text stays as it was.
    const QByteArray before = editor.saveDocument();
    actions.rvActionPaste1->trigger();
    ASSERT_EQ(messages.errors().size(), 1);
    EXPECT_TRUE(messages.errors()[0].contains(QLatin1String("4 deep"))) << messages.errors()[0].toStdString();
    EXPECT_EQ(editor.saveDocument(), before);
}

TEST_F(CopyPasteTest, ACopyCarriesTheStylesItsContentUsesAndNoOthers)
{
    // A text whose editor gathered 20,000 styles over time; its one line uses two of them.
    auto source = std::make_unique<Source>();
    for (Color colour = 1; colour <= 20000; ++colour) {
        FontInfo style;
        style.color = colour;
        source->style.TextStyles.push_back(style);
    }
    source->editor.textCursor().insertText(QStringLiteral("one "), source->style.charFormat(0));
    source->editor.textCursor().insertText(QStringLiteral("line"), source->style.charFormat(20000));
    source->editor.selectAll();
    actions.setEditor(&source->editor);
    actions.rvActionCopy1->trigger();
    actions.setEditor(&editor);
    const RichDocument copied =
        DocumentFormat::read(QApplication::clipboard()->mimeData()->data(QLatin1String(DocumentFormat::kMimeType)));
    EXPECT_EQ(copied.styles.TextStyles.size(), 2u);
    EXPECT_EQ(copied.styles.ParaStyles.size(), 1u);

    const std::size_t styles = editor.rvStyle()->TextStyles.size();
    actions.rvActionPaste1->trigger();
    EXPECT_TRUE(editor.toPlainText().contains(QLatin1String("one line")));
    EXPECT_LE(editor.rvStyle()->TextStyles.size(), styles + 1);
    const RichDocument stored = storedAndRead();
    EXPECT_EQ(stored.styles.TextStyles.size(), 2u);
}
