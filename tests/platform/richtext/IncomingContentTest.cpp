/*
 * Tests each way content reaches the editor: Paste, Paste Special, drop, File > Open, Insert File,
 * and the dialogs. Out-of-range values must be brought within range without a message. Tables,
 * styles and pictures over a limit must be refused, leaving the text, its saved bytes and its undo
 * steps untouched. Unreadable content in the editor's own format must be refused with the reason.
 * The fixture resets the editor to "abcd" with the caret at offset 2 before each case. ways()
 * lists the HTML routes so that each case can run through every one of them. The helpers build
 * HTML tables and nested tables, and find paragraphs and the first top-level table in a parsed
 * RichDocument.
 */
#include "ActionsFixture.h"

#include "platform/richtext/model/DocumentLimits.h"
#include "support/TestFiles.h"
#include "support/TestPictures.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDataStream>
#include <QDir>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextFragment>
#include <QTextList>

#include <algorithm>
#include <functional>

using namespace richtext;

namespace {

/// HTML of a table of rows x columns whose cells hold one letter each, the first cell holding `inner` instead.
QString htmlTable(int rows, int columns, const QString& inner = QString(), const QString& attributes = QString())
{
    // With no attributes this gives "<table >". The extra space is harmless HTML.
    QString html = QStringLiteral("<table %1>").arg(attributes);
    for (int r = 0; r < rows; ++r) {
        html += QLatin1String("<tr>");
        for (int c = 0; c < columns; ++c)
            html +=
                QStringLiteral("<td>%1</td>").arg(r == 0 && c == 0 && !inner.isEmpty() ? inner : QStringLiteral("x"));
        html += QLatin1String("</tr>");
    }
    return html + QLatin1String("</table>");
}

/// `depth` tables within each other's first cell.
QString nestedTables(int depth)
{
    // Each level wraps the next one in a 1 x 1 table. nestedTables(2) is a table whose cell holds
    // a table whose cell holds "core", so `depth` counts the tables.
    return depth == 0 ? QStringLiteral("core") : htmlTable(1, 1, nestedTables(depth - 1));
}

/// The first paragraph of a stored document (table cells searched too) whose text holds `text`.
const DocumentParagraph* paragraphWith(const std::vector<DocumentParagraph>& paragraphs, const QString& text)
{
    // Depth-first in document order: a match in a nested cell is returned before a later top-level
    // paragraph is looked at. The pointer stays valid only as long as the vector it points into.
    for (const DocumentParagraph& p : paragraphs)
        for (const DocumentItem& item : p.items) {
            if (item.kind == ItemKind::Text && item.text.contains(text))
                return &p;
            if (item.table)
                for (const DocumentCell& cell : item.table->cells)
                    if (const DocumentParagraph* found = paragraphWith(cell.paragraphs, text))
                        return found;
        }
    return nullptr;
}

const DocumentTable* storedTable(const RichDocument& d)
{
    // Only a top-level paragraph whose sole item is a table counts. A table nested in a cell is
    // not found, and nullptr means the document has no such table.
    for (const DocumentParagraph& p : d.paragraphs)
        if (p.items.size() == 1 && p.items[0].table)
            return p.items[0].table.get();
    return nullptr;
}

/// An editor with "abcd" in it, and a folder for the files it opens or inserts.
class IncomingContentTest : public ActionsFixture
{
protected:
    void SetUp() override
    {
        ActionsFixture::SetUp();
        // Every test starts from the state restart builds.
        restart();
    }

    /// The editor emptied, "abcd" typed and the caret between "ab" and "cd".
    void restart()
    {
        // Runs before every case, so a case sees only its own messages and undo steps.
        editor.Clear();
        editor.insertPlainText(QStringLiteral("abcd"));
        select(2, 2);
        // The typed "abcd" must not count as an undo step, so a refused insert can be checked
        // against a count of zero.
        editor.document()->clearUndoRedoStacks();
        newUndoSteps();
        messages.clear();
    }

    QString write(const QString& name, const QByteArray& bytes) { return testsupport::writeFile(folder, name, bytes); }

    /// Every way HTML comes into the editor.
    struct Way
    {
        const char* name;
        std::function<void(IncomingContentTest&, const QString& html)> bring;
    };
    static std::vector<Way> ways()
    {
        auto html = [](const QString& text) {
            // Ownership passes to the clipboard for the paste ways. The drop way takes it into a
            // unique_ptr.
            auto data = new QMimeData;
            data->setHtml(text);
            return data;
        };
        return {
            {"Paste",
             [html](IncomingContentTest& t, const QString& text) {
                 QApplication::clipboard()->setMimeData(html(text));
                 t.actions.rvActionPaste1->trigger();
             }},
            {"Paste Special, formatted",
             [html](IncomingContentTest& t, const QString& text) {
                 QApplication::clipboard()->setMimeData(html(text));
                 // Goes straight to the formatted paste and opens no dialog.
                 t.actions.pasteAs(PasteKind::Formatted);
             }},
            {"drop",
             [html](IncomingContentTest& t, const QString& text) {
                 const std::unique_ptr<QMimeData> data(html(text));
                 t.drop(*data);
             }},
            {"File > Open",
             [](IncomingContentTest& t, const QString& text) {
                 // Written into the fixture's folder under a name ending in .html before it is
                 // opened.
                 t.actions.openFile(t.write(QStringLiteral("opened.html"), text.toUtf8()));
             }},
            {"Insert File",
             [](IncomingContentTest& t, const QString& text) {
                 t.actions.InsertFile(t.write(QStringLiteral("inserted.html"), text.toUtf8()));
             }},
        };
    }

    QTemporaryDir folder;
};

} // namespace

TEST_F(IncomingContentTest, ValuesOutOfRangeComeInWithinItAndTheTextLoadsAgain)
{
    using Value = std::function<int(const RichDocument&, const DocumentParagraph&)>;
    // Returns references into the document's style tables, so the document must outlive the value
    // read through them.
    auto text = [](const RichDocument& d, const DocumentParagraph& p) -> const FontInfo& {
        return d.styles.TextStyles.at(p.items.at(0).styleNo);
    };
    auto para = [](const RichDocument& d, const DocumentParagraph& p) -> const ParaInfo& {
        return d.styles.ParaStyles.at(p.paraNo);
    };
    // Returns a copy of the table's info, and relies on the document holding a top-level table.
    auto table = [](const RichDocument& d, const DocumentParagraph&) { return storedTable(d)->info; };
    const struct
    {
        const char* html;
        Value value;
        int expected;
    } cases[] = {
        {"<p>first</p><p style='letter-spacing:2000px'>wide</p><p>last</p>",
         [&](auto& d, auto& p) { return text(d, p).CharSpacing; }, limits::kMaxLine},
        {"<p>first</p><p style='line-height:2000%'>wide</p><p>last</p>",
         [&](auto& d, auto& p) { return para(d, p).LineSpacing; }, limits::kMaxLineSpacing},
        {"<p>first</p><p style='margin-right:200000px'>wide</p><p>last</p>",
         [&](auto& d, auto& p) { return para(d, p).RightIndent; }, limits::kMaxLength},
        {"<p>first</p><p style='margin-left:200000px'>wide</p><p>last</p>",
         [&](auto& d, auto& p) { return para(d, p).LeftIndent; }, limits::kMaxLength},
        {"<p>first</p><p style='text-indent:-200000px'>wide</p><p>last</p>",
         [&](auto& d, auto& p) { return para(d, p).FirstIndent; }, -limits::kMaxLength},
        {"<p>first</p><p style='margin-top:200000px'>wide</p><p>last</p>",
         [&](auto& d, auto& p) { return para(d, p).SpaceBefore; }, limits::kMaxLength},
        {"<table cellpadding=2000><tr><td>wide</td></tr></table>",
         [&](auto& d, auto& p) { return table(d, p).CellPadding; }, limits::kMaxLine},
        {"<table border=2000><tr><td>wide</td></tr></table>", [&](auto& d, auto& p) { return table(d, p).BorderWidth; },
         limits::kMaxLine},
        {"<table cellspacing=2000><tr><td>wide</td></tr></table>",
         [&](auto& d, auto& p) { return table(d, p).CellSpacing; }, limits::kMaxLine},
        {"<table width=200000><tr><td>wide</td></tr></table>", [&](auto& d, auto& p) { return table(d, p).Width; },
         limits::kMaxLength},
        {"<table><tr><td style='padding:2000px'>wide</td></tr></table>",
         [](auto& d, auto&) { return storedTable(d)->cells.at(0).info.Padding; }, limits::kMaxLine},
        // Lengths beyond what a whole number holds, and sizes beyond the size boxes' range.
        {"<table width=1e20><tr><td>wide</td></tr></table>", [&](auto& d, auto& p) { return table(d, p).Width; },
         limits::kMaxLength},
        {"<table border=1e20 cellspacing=3><tr><td>wide</td></tr></table>",
         [&](auto& d, auto& p) { return table(d, p).BorderWidth; }, limits::kMaxLine},
        {"<p>first</p><p style='margin-left:1e20px'>wide</p><p>last</p>",
         [&](auto& d, auto& p) { return para(d, p).LeftIndent; }, limits::kMaxLength},
        {"<p>first</p><p style='text-indent:-1e20px'>wide</p><p>last</p>",
         [&](auto& d, auto& p) { return para(d, p).FirstIndent; }, -limits::kMaxLength},
        {"<p>first</p><p style='letter-spacing:-1e20px'>wide</p><p>last</p>",
         [&](auto& d, auto& p) { return text(d, p).CharSpacing; }, -limits::kMaxLine},
        {"<p>first</p><p style='font-size:99999pt'>wide</p><p>last</p>",
         [&](auto& d, auto& p) { return text(d, p).Size; }, limits::kMaxFontSize},
        {"<p>first</p><p style='font-size:1e20pt'>wide</p><p>last</p>",
         [&](auto& d, auto& p) { return text(d, p).Size; }, limits::kMaxFontSize},
        {"<p>first</p><p>wide<img width=1e20 height=2 src='data:image/png;base64,"
         "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAEElEQVR4nGP4z8AARAwQCgAf7gP9i18U1AAAAABJRU5ErkJggg=='></p>",
         [](auto&, auto& p) { return p.items.at(1).width; }, kMaxPictureSide},
    };
    // A paragraph of its own: a paragraph pasted into another takes that one's formatting.
    for (const Way& way : ways())
        for (const auto& c : cases) {
            SCOPED_TRACE(way.name);
            SCOPED_TRACE(c.html);
            restart();
            way.bring(*this, QString::fromUtf8(c.html));
            // Clamping is silent: no message may appear.
            EXPECT_TRUE(messages.messages().isEmpty()) << messages.messages().join(' ').toStdString();
            // Reads back what the editor saves, so the check applies to the stored form and not
            // only to what the editor shows.
            const RichDocument back = storedAndRead();
            const DocumentParagraph* wide = paragraphWith(back.paragraphs, QStringLiteral("wide"));
            ASSERT_NE(wide, nullptr);
            EXPECT_EQ(c.value(back, *wide), c.expected);
            // Loaded again, it is stored as it was.
            const RichDocument again = DocumentFormat::read(reload()->editor.saveDocument());
            const DocumentParagraph* wideAgain = paragraphWith(again.paragraphs, QStringLiteral("wide"));
            ASSERT_NE(wideAgain, nullptr);
            // The clamped value survives a second save and load unchanged.
            EXPECT_EQ(c.value(again, *wideAgain), c.expected);
        }
}

TEST_F(IncomingContentTest, SizesOfStoredTextsComeInWithinTheSizeBoxesRange)
{
    // A stored text of one paragraph "sized" in a style of a given size, as a writer that kept no range wrote it: the
    // size is put in after writing, where it follows the style's font name.
    auto storedWithSize = [](qint32 size) {
        RVStyle style;
        DBRichViewEdit source;
        source.setRVStyle(&style);
        FontInfo marked;
        marked.FontName = QStringLiteral("SizeMark");
        QTextCursor(source.document())
            .insertText(QStringLiteral("sized"), style.charFormat(style.findOrAddTextStyle(marked, 0)));
        // Serialises the marker name followed by a size, as QDataStream writes a QString and a
        // qint32 at the fixed stream version. The patch below depends on the saved document
        // holding this same byte sequence.
        auto serialised = [](qint32 value) {
            QByteArray bytes;
            QDataStream s(&bytes, QIODevice::WriteOnly);
            s.setVersion(QDataStream::Qt_6_0);
            s << QStringLiteral("SizeMark") << value;
            return bytes;
        };
        QByteArray stored = source.saveDocument();
        // A negative result means the pattern was not found. The test then fails here instead of
        // passing on bytes it never changed.
        const qsizetype at = stored.indexOf(serialised(marked.Size));
        EXPECT_GE(at, 0);
        // A qint32 is always four bytes, so the replacement keeps the document's length.
        return stored.replace(at, serialised(marked.Size).size(), serialised(size));
    };
    auto ownData = [](const QByteArray& stored) {
        // The HTML carries no size, so the expected clamped sizes can only come from the
        // own-format data. This checks that the own-format data is chosen over the HTML.
        auto data = std::make_unique<QMimeData>();
        // As a copy in an editor offers it, with its HTML for other programs.
        data->setData(QLatin1String(DocumentFormat::kMimeType), stored);
        data->setHtml(QStringLiteral("<p>sized</p>"));
        return data;
    };
    const struct
    {
        const char* name;
        std::function<void(const QByteArray&)> bring;
    } ways[] = {
        {"File > Open", [&](auto& stored) { actions.openFile(write(QStringLiteral("sized.tbxt"), stored)); }},
        {"Insert File", [&](auto& stored) { actions.InsertFile(write(QStringLiteral("sized.tbxt"), stored)); }},
        {"Paste",
         [&](auto& stored) {
             // release() hands ownership to the clipboard.
             QApplication::clipboard()->setMimeData(ownData(stored).release());
             actions.rvActionPaste1->trigger();
         }},
        {"Paste Special, formatted",
         [&](auto& stored) {
             QApplication::clipboard()->setMimeData(ownData(stored).release());
             actions.pasteAs(PasteKind::Formatted);
         }},
        {"drop", [&](auto& stored) { drop(*ownData(stored)); }},
    };
    const struct
    {
        qint32 size;
        int expected;
    } sizes[] = {
        {2147483647, limits::kMaxFontSize}, {-2147483647 - 1, limits::kMinFontSize}, {0, limits::kMinFontSize}};
    for (const auto& way : ways)
        for (const auto& size : sizes) {
            SCOPED_TRACE(way.name);
            SCOPED_TRACE(size.size);
            restart();
            way.bring(storedWithSize(size.size));
            EXPECT_TRUE(messages.messages().isEmpty() && messages.errors().isEmpty());
            const RichDocument back = storedAndRead();
            const DocumentParagraph* sized = paragraphWith(back.paragraphs, QStringLiteral("sized"));
            ASSERT_NE(sized, nullptr);
            // Inserted, it joins the paragraph at the caret.
            const auto item = std::find_if(sized->items.begin(), sized->items.end(), [](const DocumentItem& i) {
                return i.text.contains(QLatin1String("sized"));
            });
            ASSERT_NE(item, sized->items.end());
            EXPECT_EQ(back.styles.TextStyles.at(item->styleNo).Size, size.expected);
            // As the size box shows it for the caret in that text.
            const qsizetype at = editor.toPlainText().indexOf(QLatin1String("sized"));
            // A caret placed one character into the word reads the style the size box would show
            // there.
            select(int(at) + 1, int(at) + 1);
            EXPECT_EQ(editor.rvStyle()->textStyle(editor.currentTextStyleNo()).Size, size.expected);
        }
}

TEST_F(IncomingContentTest, TablesBeyondALimitAreRefusedWhereverTheyComeInAndNothingChanges)
{
    const struct
    {
        const char* what;
        QString html;
        const char* limit; ///< as the message names it
    } cases[] = {
        {"a table of 1 x 65", htmlTable(1, 65), "64 columns"},
        {"tables nested 5 deep", nestedTables(5), "4 deep"},
        // 33 x 32 cells three tables deep weigh as 16,896.
        {"tables too large together", nestedTables(2).replace(QLatin1String("core"), htmlTable(33, 32)), "16384 cells"},
    };
    // Captured once, since each restart rebuilds the same "abcd" document and so the same saved
    // bytes.
    const QByteArray before = editor.saveDocument();
    for (const Way& way : ways())
        for (const auto& c : cases) {
            SCOPED_TRACE(way.name);
            SCOPED_TRACE(c.what);
            restart();
            // Counts the editor's changed signal. Zero shows a refusal happens before any edit
            // starts.
            const QSignalSpy changed(&editor, &DBRichViewEdit::changed);
            way.bring(*this, c.html);
            // Exactly one error per refusal, and it must name the limit that was broken.
            ASSERT_EQ(messages.errors().size(), 1);
            EXPECT_TRUE(messages.errors()[0].contains(QLatin1String(c.limit))) << messages.errors()[0].toStdString();
            EXPECT_EQ(editor.saveDocument(), before);
            EXPECT_EQ(newUndoSteps(), 0);
            EXPECT_EQ(changed.count(), 0); // a bound record would not even go into edit state
        }
    // Just within the limits, everything comes in and is stored so that it loads again.
    for (const QString& html : {htmlTable(1, 64), nestedTables(4)}) {
        restart();
        // The data is deleted when the unique_ptr goes out of scope after the call, so
        // pasteMimeData does not take ownership.
        editor.pasteMimeData(std::unique_ptr<QMimeData>([&] {
                                 auto data = new QMimeData;
                                 data->setHtml(html);
                                 return data;
                             }())
                                 .get());
        EXPECT_TRUE(messages.errors().isEmpty());
        EXPECT_NE(storedTable(storedAndRead()), nullptr);
    }
}

TEST_F(IncomingContentTest, AFileWithATenThousandRowTableIsRefusedAndTheTextIsKept)
{
    // 10000 rows of 2 cells are 20000 cells, over the cell limit the error names.
    const QString path = write(QStringLiteral("rows.html"), htmlTable(10000, 2).toUtf8());
    const QByteArray before = editor.saveDocument();
    const QSignalSpy changed(&editor, &DBRichViewEdit::changed);
    // openFile returns false when the file is refused.
    EXPECT_FALSE(actions.openFile(path));
    EXPECT_EQ(changed.count(), 0);
    ASSERT_EQ(messages.errors().size(), 1);
    EXPECT_TRUE(messages.errors()[0].contains(QLatin1String("16384 cells"))) << messages.errors()[0].toStdString();
    EXPECT_EQ(editor.saveDocument(), before);
    EXPECT_EQ(newUndoSteps(), 0);
    // The caret is where it was, not over a selection of the whole text.
    EXPECT_EQ(editor.textCursor().position(), 2);
    EXPECT_FALSE(editor.textCursor().hasSelection());
}

TEST_F(IncomingContentTest, ADocumentInsertedIntoACellMayNotNestItsTablesTooDeep)
{
    // A document of our own format with tables four deep: alone, within the limits.
    RVStyle style;
    DBRichViewEdit source;
    // A separate editor with its own style builds the content, so the editor under test stays
    // untouched.
    source.setRVStyle(&style);
    QMimeData deep;
    deep.setHtml(nestedTables(4));
    // Four levels deep is accepted on its own.
    ASSERT_TRUE(source.pasteMimeData(&deep));
    const QString path = write(QStringLiteral("deep.tbxt"), source.saveDocument());
    source.selectAll();
    // The copy puts this editor's own format on the clipboard, which the Paste way then reads.
    source.copy();

    const struct
    {
        const char* what;
        std::function<bool()> bring;
    } ways[] = {
        {"Insert File", [&] { return actions.InsertFile(path); }},
        {"Paste of it copied", [&] { return editor.pasteMimeData(QApplication::clipboard()->mimeData()); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        restart();
        // With the caret inside a 1 x 1 table, four more levels would make five, so the depth
        // counts the table at the destination too.
        insertTable(1, 1);
        const QByteArray before = editor.saveDocument();
        EXPECT_FALSE(way.bring());
        ASSERT_EQ(messages.errors().size(), 1);
        EXPECT_TRUE(messages.errors()[0].contains(QLatin1String("4 deep"))) << messages.errors()[0].toStdString();
        EXPECT_EQ(editor.saveDocument(), before);
        EXPECT_EQ(newUndoSteps(), 0);
        // Outside the table it goes in.
        editor.moveCursor(QTextCursor::End);
        EXPECT_TRUE(way.bring());
        EXPECT_NE(storedTable(storedAndRead()), nullptr);
    }
}

TEST_F(IncomingContentTest, AStyleThatCameInAndWasUndoneSpoilsNoLaterSave)
{
    // The style stays in the editor's table after the Undo, and every later document is stored with the table.
    const QString path = write(QStringLiteral("wide.html"), "<p style='letter-spacing:2000px'>wide</p>");
    // Inserting the file adds a clamped text style to the editor's style table.
    ASSERT_TRUE(actions.InsertFile(path));
    editor.undo();
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("abcd"));
    editor.insertPlainText(QStringLiteral(" word"));
    // This must save and read back, although the undone style is still in the table.
    storedAndRead();

    // Another text, a whole letter, in the same editor.
    RVStyle letterStyle;
    DBRichViewEdit letter;
    letter.setRVStyle(&letterStyle);
    QMimeData body;
    body.setHtml(QStringLiteral("<h1>Dear Ann</h1><p>Thank you for the <b>books</b>:</p><ul><li>one</li><li>two</li>"
                                "</ul><table border=1><tr><td>date</td><td>place</td></tr></table><p>Yours, Bob</p>"));
    ASSERT_TRUE(letter.pasteMimeData(&body));
    // Replaces the whole text. Its later save must still read back with the appended words.
    editor.loadDocument(letter.saveDocument());
    editor.moveCursor(QTextCursor::End);
    editor.insertPlainText(QStringLiteral(" P.S."));
    const RichDocument stored = storedAndRead();
    EXPECT_TRUE(DocumentFormat::plainText(stored).contains(QLatin1String("Yours, Bob P.S.")));
}

TEST_F(IncomingContentTest, ListsHeadingsCodeAndPicturesComeInAsWritten)
{
    QImage dot(5, 4, QImage::Format_RGB32);
    dot.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    dot.save(&buffer, "PNG");
    write(QStringLiteral("pics/dot.png"), png);
    // An absolute file URL for the paste case, which has no file that relative names could resolve
    // against.
    const QString picture = QUrl::fromLocalFile(folder.filePath(QStringLiteral("pics/dot.png"))).toString();

    const QByteArray html = "<h1>Title</h1><h2>Sub</h2>"
                            "<ol start='3'><li>three<ol type='a'><li>nested</li></ol></li><li>four</li></ol>"
                            "<ul><li>bullet</li></ul><p>Run <code>mono()</code></p>"
                            "<p><img src='pics/dot.png'> <img src='missing.png'></p>";
    // The Markdown carries the same content as the HTML, including a nested numbered list, code,
    // one readable picture and one missing picture.
    const QByteArray markdown = "# Title\n\n## Sub\n\n3. three\n   1. nested\n4. four\n\n- bullet\n\nRun `mono()`\n\n"
                                "![dot](pics/dot.png) ![gone](missing.png)\n";
    const struct
    {
        const char* what;
        std::function<void()> bring;
        int start; ///< of the numbered list; 0: not kept (Qt's Markdown reader gives none)
    } cases[] = {
        {"File > Open of HTML", [&] { actions.openFile(write(QStringLiteral("letter.html"), html)); }, 3},
        {"File > Open of Markdown", [&] { actions.openFile(write(QStringLiteral("notes.md"), markdown)); }, 0},
        {"Insert File of HTML", [&] { actions.InsertFile(write(QStringLiteral("letter.html"), html)); }, 3},
        {"Insert File of Markdown", [&] { actions.InsertFile(write(QStringLiteral("notes.md"), markdown)); }, 0},
        {"Paste of HTML",
         [&] {
             QMimeData data;
             data.setHtml(QString::fromUtf8(html).replace(QLatin1String("pics/dot.png"), picture));
             editor.pasteMimeData(&data);
         },
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        c.bring();
        // The picture that cannot be read is named; the rest comes in.
        ASSERT_EQ(messages.messages().size(), 1);
        EXPECT_TRUE(messages.messages()[0].contains(QLatin1String("missing.png")))
            << messages.messages()[0].toStdString();
        EXPECT_FALSE(messages.messages()[0].contains(QLatin1String("dot.png")));

        const std::unique_ptr<Reloaded> stored = reload();
        const QString text = stored->document().toPlainText();
        const FontInfo& title = stored->textStyleAt(text.indexOf(QLatin1String("Title")));
        // The expected heading sizes and font names are what the reader gives these headings, code
        // and body text.
        EXPECT_EQ(title.Size, 20);
        EXPECT_TRUE(title.has(fsBold));
        EXPECT_EQ(stored->textStyleAt(text.indexOf(QLatin1String("Sub"))).Size, 15);
        EXPECT_EQ(stored->textStyleAt(text.indexOf(QLatin1String("mono()"))).FontName, QStringLiteral("monospace"));
        EXPECT_EQ(stored->textStyleAt(text.indexOf(QLatin1String("Run"))).FontName, QStringLiteral("Arial"));

        auto listOf = [&](const char* item) {
            const QTextBlock block = stored->document().find(QLatin1String(item)).block();
            // nullopt when the block is not in a list. The find takes the first block that
            // contains the text.
            return block.textList() ? std::optional(listInfoOf(block.textList()->format())) : std::nullopt;
        };
        const std::optional<ListInfo> three = listOf("three");
        ASSERT_TRUE(three);
        EXPECT_EQ(three->Kind, lkDecimal);
        EXPECT_EQ(three->Level, 0);
        if (c.start) {
            EXPECT_EQ(three->Start, c.start);
        }
        // "four" lies in the same list as "three", so their list settings compare equal.
        EXPECT_EQ(listOf("four"), three);
        const std::optional<ListInfo> nested = listOf("nested");
        ASSERT_TRUE(nested);
        EXPECT_EQ(nested->Level, 1);
        EXPECT_TRUE(nested->numbered());
        const std::optional<ListInfo> bullet = listOf("bullet");
        ASSERT_TRUE(bullet);
        EXPECT_FALSE(bullet->numbered());

        int pictures = 0;
        for (QTextBlock b = stored->document().begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat()) {
                    ++pictures;
                    const QTextImageFormat image = it.fragment().charFormat().toImageFormat();
                    // The pixel check shows the picture's data was read from the file, not only
                    // its size.
                    EXPECT_EQ(pictureImage(stored->document(), image.name()).pixel(1, 1), qRgb(255, 0, 0));
                    EXPECT_EQ(QSizeF(image.width(), image.height()), QSizeF(5, 4));
                }
        // The missing picture leaves nothing behind, so only the readable one is counted.
        EXPECT_EQ(pictures, 1);
    }
}

TEST_F(IncomingContentTest, APictureNamedRelativeToNoFileIsNamedInAMessage)
{
    QMimeData data;
    data.setHtml(QStringLiteral("<p>see <img src='photo.jpg'> and <img src='https://example.org/a.png'></p>"));
    // The pictures cannot be loaded, but the paste still succeeds.
    ASSERT_TRUE(editor.pasteMimeData(&data));
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.messages()[0].contains(QLatin1String("photo.jpg")));
    EXPECT_TRUE(messages.messages()[0].contains(QLatin1String("https://example.org/a.png")));
    // The pasted text sits between "ab" and "cd". The two pictures left out leave two spaces side
    // by side.
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("absee  and cd"));
    // The paste and its message make a single undo step.
    EXPECT_EQ(newUndoSteps(), 1);
}

TEST_F(IncomingContentTest, APictureClaimingMorePixelsThanAnyPictureMayHaveIsRefusedByNameWhereverItComesIn)
{
    // A stored text holding the picture.
    auto stored = [](const QByteArray& picture) {
        RichDocument d;
        // Raw bytes with no decoded image, so the pixel count is taken from the bytes when the
        // document is read.
        d.pictures.push_back(PictureData{QImage(), picture, false});
        DocumentParagraph p;
        DocumentItem item;
        item.kind = ItemKind::Picture;
        item.pictureIndex = 0;
        item.width = 40;
        item.height = 30;
        p.items.push_back(item);
        d.paragraphs.push_back(p);
        return DocumentFormat::write(d);
    };
    auto html = [](const QByteArray& picture) {
        auto data = new QMimeData;
        data->setHtml(
            QStringLiteral("<p>x<img src=\"data:image/jpeg;base64,%1\"></p>").arg(QLatin1String(picture.toBase64())));
        return data;
    };
    const QString inFile = QStringLiteral("<p>x<img src='picture.jpg'></p>");
    // Documents in the editor's own format name the picture by its index and its claimed size.
    const QString claims = QStringLiteral("picture 1 claims 17990 x 21065 pixels");
    const struct
    {
        const char* way;
        std::function<void(const QByteArray&)> bring;
        QString named; ///< how the message names the picture
    } ways[] = {
        {"Paste of HTML",
         [&](const QByteArray& picture) {
             QApplication::clipboard()->setMimeData(html(picture));
             actions.rvActionPaste1->trigger();
         },
         QStringLiteral("data:image/jpeg;base64,")},
        {"drop of HTML",
         [&](const QByteArray& picture) {
             const std::unique_ptr<QMimeData> data(html(picture));
             drop(*data);
         },
         QStringLiteral("data:image/jpeg;base64,")},
        {"File > Open of HTML",
         [&](const QByteArray& picture) {
             write(QStringLiteral("picture.jpg"), picture);
             actions.openFile(write(QStringLiteral("opened.html"), inFile.toUtf8()));
         },
         QStringLiteral("picture.jpg")},
        {"Insert File of HTML",
         [&](const QByteArray& picture) {
             write(QStringLiteral("picture.jpg"), picture);
             actions.InsertFile(write(QStringLiteral("inserted.html"), inFile.toUtf8()));
         },
         QStringLiteral("picture.jpg")},
        {"Paste Special of a picture another program offers",
         [&](const QByteArray& picture) {
             auto data = new QMimeData;
             data->setData(QStringLiteral("image/jpeg"), picture);
             QApplication::clipboard()->setMimeData(data);
             actions.pasteAs(PasteKind::Picture);
         },
         QStringLiteral("image/jpeg")},
        {"Insert > Picture",
         [&](const QByteArray& picture) {
             messages.answerPicture(write(QStringLiteral("picture.jpg"), picture));
             actions.rvActionInsertPicture1->trigger();
         },
         QStringLiteral("picture.jpg")},
        {"Format > Background",
         [&](const QByteArray& picture) {
             BackgroundValues v;
             v.withPicture = true;
             v.pictureFile = write(QStringLiteral("picture.jpg"), picture);
             dialogs.backgroundScript.answers.push_back(v);
             actions.rvActionBackground1->trigger();
         },
         QStringLiteral("picture.jpg")},
        {"File > Open of a stored text",
         [&](const QByteArray& picture) { actions.openFile(write(QStringLiteral("opened.tbxt"), stored(picture))); },
         claims},
        {"Insert File of a stored text",
         [&](const QByteArray& picture) {
             actions.InsertFile(write(QStringLiteral("inserted.tbxt"), stored(picture)));
         },
         claims},
        {"a stored text shown", [&](const QByteArray& picture) { editor.displayDocument(stored(picture)); }, claims},
    };
    // Each way is run first with a small picture, to show the route itself works, then with the
    // oversized one.
    const QByteArray small = testsupport::jpegOf({40, 30});
    const QByteArray bomb = testsupport::jpegClaiming({17990, 21065});
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        // Every pass starts editable, whichever way ran before.
        editor.setReadOnly(false);
        restart();
        w.bring(small);
        EXPECT_TRUE(messages.messages().isEmpty()) << messages.messages().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(storedAndRead().pictures.size(), 1u);

        editor.setReadOnly(false);
        restart();
        w.bring(bomb);
        // Some ways report through messages and others through documentError, so both are searched
        // for the picture's name.
        const QString said = (messages.messages() << editor.documentError()).join(QLatin1Char('\n'));
        EXPECT_TRUE(said.contains(w.named)) << said.toStdString();
        // The refused picture is not stored, not even as an empty entry.
        EXPECT_TRUE(storedAndRead().pictures.empty());
    }
}

TEST_F(IncomingContentTest, ValuesADialogGivesBeyondTheirRangesAreKeptWithinThem)
{
    // The dialogs offer less than a text keeps; what their answers carry beyond it is kept within it all the same.
    ParaInfo paragraph;
    paragraph.LineSpacing = 2000;
    paragraph.RightIndent = 200000;
    // Only two fields of a default ParaInfo are set, both beyond what the dialogs offer.
    dialogs.paragraphScript.answers.push_back(paragraph);
    actions.rvActionParagraph1->trigger();
    // As a dialog answers: the paragraph's style with the change.
    ParaInfo bordered = editor.rvStyle()->paraStyle(editor.currentParaStyleNo());
    // Both the width and the padding of the border are beyond their range.
    bordered.Border = {bsAll, 2000, 0x000000, 2000};
    dialogs.paraBorderScript.answers.push_back(bordered);
    actions.rvActionParaBorder1->trigger();
    FontInfo font = editor.rvStyle()->textStyle(0);
    font.CharSpacing = 5000;
    dialogs.advancedFontScript.answers.push_back(font);
    // The text style answer applies to "abcd", the four characters selected here.
    select(0, 4);
    actions.rvActionFontEx1->trigger();
    editor.moveCursor(QTextCursor::End);
    // The line is inserted at the end so that it does not split "abcd".
    actions.rvActionInsertHLine1->trigger();
    editor.moveCursor(QTextCursor::End);
    QTextTable* table = insertTable(1, 1);
    ASSERT_TRUE(table);
    TableValues properties;
    // Each length is beyond its range. The expectation below names the same fields in the same
    // order with their limits.
    properties.table = TableInfo{200000, 0, 2000, 0x000000, 2000, 2000, kNoColor};
    dialogs.tablePropertiesScript.answers.push_back(properties);
    actions.rvActionTableProperties1->trigger();

    const RichDocument back = storedAndRead();
    const DocumentParagraph* abcd = paragraphWith(back.paragraphs, QStringLiteral("abcd"));
    ASSERT_NE(abcd, nullptr);
    const ParaInfo& p = back.styles.ParaStyles.at(abcd->paraNo);
    EXPECT_EQ(p.LineSpacing, limits::kMaxLineSpacing);
    EXPECT_EQ(p.RightIndent, limits::kMaxLength);
    EXPECT_EQ(p.Border.Width, limits::kMaxLine);
    EXPECT_EQ(p.Border.Padding, limits::kMaxLine);
    EXPECT_EQ(back.styles.TextStyles.at(abcd->items.at(0).styleNo).CharSpacing, limits::kMaxLine);
    ASSERT_NE(storedTable(back), nullptr);
    EXPECT_EQ(storedTable(back)->info, (TableInfo{limits::kMaxLength, 0, limits::kMaxLine, 0x000000, limits::kMaxLine,
                                                  limits::kMaxLine, kNoColor}));
}

namespace {

/// HTML of one paragraph of `words` words, each in a colour of its own, the colours counted from `firstColour` on.
QString colouredWords(int words, int firstColour = 1)
{
    QString html = QStringLiteral("<p>");
    for (int i = 0; i < words; ++i)
        html += QStringLiteral("<span style=\"color:#%1\">w</span> ").arg(firstColour + i, 6, 16, QLatin1Char('0'));
    return html + QStringLiteral("</p>");
}

/// The bytes of a text of our own format that uses one text style per coloured word.
QByteArray storedColouredWords(int words, int firstColour)
{
    // A separate editor builds the document, so the editor under test keeps only its own styles.
    RVStyle style;
    DBRichViewEdit source;
    source.setRVStyle(&style);
    QMimeData html;
    html.setHtml(colouredWords(words, firstColour));
    EXPECT_TRUE(source.pasteMimeData(&html));
    return source.saveDocument();
}

} // namespace

TEST_F(IncomingContentTest, ContentUsingMoreStylesThanATextKeepsIsRefusedWhereverItComesIn)
{
    // Ten more colours than the style limit allows, so every way must refuse the content.
    const QString tooMany = colouredWords(limits::kMaxStyles + 10);
    const QByteArray before = editor.saveDocument();
    for (const Way& way : ways()) {
        SCOPED_TRACE(way.name);
        restart();
        const QSignalSpy changed(&editor, &DBRichViewEdit::changed);
        way.bring(*this, tooMany);
        ASSERT_EQ(messages.errors().size(), 1);
        EXPECT_TRUE(messages.errors()[0].contains(QLatin1String("65536 text styles")))
            << messages.errors()[0].toStdString();
        EXPECT_EQ(editor.saveDocument(), before);
        EXPECT_EQ(newUndoSteps(), 0);
        EXPECT_EQ(changed.count(), 0);
    }
}

TEST_F(IncomingContentTest, StylesBeyondTheLimitWithThoseOfTheTextAreRefusedAndWhatIsHeldAlwaysLoadsAgain)
{
    // The text uses 40,000 styles; another text of 30,000 others comes in, in our own format.
    QMimeData first;
    // 40,000 colours starting at 1 end well below 0x100000, where the others start, so no style is
    // shared. Together they make 70,000, beyond the limit.
    first.setHtml(colouredWords(40000));
    ASSERT_TRUE(editor.pasteMimeData(&first));
    const QByteArray held = editor.saveDocument();
    const QByteArray others = storedColouredWords(30000, 0x100000);
    const QString path = write(QStringLiteral("others.tbxt"), others);
    auto copied = [&] {
        auto data = std::make_unique<QMimeData>();
        data->setData(QLatin1String(DocumentFormat::kMimeType), others);
        return data;
    };
    const struct
    {
        const char* what;
        std::function<void()> bring;
    } ways[] = {
        {"Paste", [&] { editor.pasteMimeData(copied().get()); }},
        {"drop at a point", [&] { drop(*copied(), editor.cursorRect(QTextCursor(editor.document())).center()); }},
        {"Insert File", [&] { actions.InsertFile(path); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        // Each way inserts at the end, after the 40,000 styled words.
        editor.moveCursor(QTextCursor::End);
        newUndoSteps();
        messages.clear();
        way.bring();
        ASSERT_EQ(messages.errors().size(), 1);
        EXPECT_TRUE(messages.errors()[0].contains(QLatin1String("65536 text styles")))
            << messages.errors()[0].toStdString();
        EXPECT_EQ(editor.saveDocument(), held);
        EXPECT_EQ(newUndoSteps(), 0);
    }
    // In place of the text's own it goes in; Undo and Redo reach only texts that load again.
    messages.clear();
    editor.selectAll();
    // The selection replaces all of the text, so only the incoming styles remain and the limit
    // holds.
    editor.pasteMimeData(copied().get());
    EXPECT_TRUE(messages.errors().isEmpty());
    EXPECT_EQ(storedAndRead().styles.TextStyles.size(), 30000u + 1);
    editor.undo();
    // Undo returns the document to exactly the bytes it held before.
    EXPECT_EQ(editor.saveDocument(), held);
    editor.redo();
    EXPECT_EQ(storedAndRead().styles.TextStyles.size(), 30000u + 1);
    // A one-line text in the same editor is stored with its own styles, not the table the editor gathered.
    editor.selectAll();
    editor.insertPlainText(QStringLiteral("Dear Ann"));
    // A saved size under 1000 bytes shows that only the styles in use were written.
    EXPECT_LT(editor.saveDocument().size(), 1000);
}

TEST_F(IncomingContentTest, OurOwnContentThatCannotBeReadIsRefusedWithTheReason)
{
    const QByteArray whole = storedColouredWords(3, 1);
    const struct
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"cut short", whole.left(whole.size() - 5)},
        {"random", QByteArray("\x13\x07 no document at all \xff\xfe", 25)},
        {"a later version", whole.left(8) + QByteArray("\x7f\x7f", 2) + whole.mid(10)},
    };
    const QByteArray before = editor.saveDocument();
    for (const auto& c : cases)
        for (const bool dropped : {false, true}) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(dropped ? "drop" : "Paste");
            restart();
            auto data = new QMimeData;
            data->setData(QLatin1String(DocumentFormat::kMimeType), c.bytes);
            if (dropped) {
                drop(*data);
                // drop does not take the data, so the test deletes it. In the Paste branch the
                // clipboard owns it.
                delete data;
            } else {
                QApplication::clipboard()->setMimeData(data);
                actions.rvActionPaste1->trigger();
            }
            ASSERT_EQ(messages.errors().size(), 1);
            EXPECT_TRUE(
                messages.errors()[0].startsWith(QLatin1String("The content cannot be pasted: The stored document")))
                << messages.errors()[0].toStdString();
            EXPECT_EQ(editor.saveDocument(), before);
            EXPECT_EQ(newUndoSteps(), 0);
        }
}
