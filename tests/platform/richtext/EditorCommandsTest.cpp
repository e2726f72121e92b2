// The File, Edit and View commands through their actions on a small document, checked in what they write.

#include "platform/richtext/actions/DocumentPrinting.h"
#include "platform/richtext/actions/PageBreakMarks.h"
#include "platform/richtext/actions/RVActionsResource.h"
#include "platform/richtext/format/ZipArchive.h"
#include "platform/richtext/dialogs/ScriptedEditorDialogs.h"
#include "platform/richtext/editor/DBRichViewEdit.h"
#include "platform/richtext/format/DocumentFormat.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QDir>
#include <QFontInfo>
#include <QMenu>
#include <QMimeData>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QXmlStreamReader>

#include <functional>
#include <map>
#include <tuple>

#include <gtest/gtest.h>

using namespace richtext;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // An empty array stands for a file that could not be opened, so callers cannot tell a missing
    // file from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // ASSERT_TRUE in a void helper only ends this helper, not the calling test; the test goes on
    // with the file unwritten.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

/// The files of an OpenDocument package by name.
std::map<QString, QByteArray> zipEntries(const QByteArray& package)
{
    std::map<QString, QByteArray> parts;
    // If two entries share a name, the later one replaces the earlier in the map.
    for (ZipEntry& part : readZip(package))
        parts[part.name] = part.data;
    return parts;
}

/// The pages of a PDF file: its page objects.
int pdfPages(const QByteArray& pdf)
{
    // The trailing newline keeps "/Type /Pages", the page tree node, out of the count, so only
    // page objects are counted.
    return static_cast<int>(pdf.count("/Type /Page\n"));
}

/// Sheets of paper as `printPages` prints a document on them: A6 with 20 mm margins at 300 dots per inch,
/// white where nothing is printed.
struct PrintedSheets
{
    static constexpr int kDpi = 300;
    std::vector<QImage> sheets;
    QRect paint; ///< the page within its margins

    static QPageLayout layout()
    {
        return QPageLayout(QPageSize(QPageSize::A6), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                           QPageLayout::Millimeter);
    }

    // paint is set before the body runs, so the translation below puts the page origin at the
    // top-left corner inside the margins. At 300 dpi a 20 mm margin is about 236 dots.
    explicit PrintedSheets(const QTextDocument& document, bool clip = true) : paint(layout().paintRectPixels(kDpi))
    {
        QImage sheet(layout().fullRectPixels(kDpi).size(), QImage::Format_RGB32);
        // 300 dots per inch is about 11811 dots per metre; setting it makes the image report the
        // same resolution as the page layout.
        sheet.setDotsPerMeterX(qRound(kDpi / 0.0254));
        sheet.setDotsPerMeterY(qRound(kDpi / 0.0254));
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        painter.translate(paint.topLeft());
        // Called between pages: the finished sheet is copied out, then wiped white with the
        // transform and clip reset so the whole sheet is cleared, margins included. The last page
        // is pushed after painter.end(), so there is one sheet more than callbacks.
        const bool printed = printPages(painter, document, layout(), clip, [&] {
            sheets.push_back(sheet.copy());
            painter.save();
            painter.resetTransform();
            painter.setClipping(false);
            painter.fillRect(sheet.rect(), Qt::white);
            painter.restore();
            return true;
        });
        EXPECT_TRUE(printed);
        painter.end();
        sheets.push_back(sheet);
    }

    /// Where a sheet shows `color` (give or take a little): the rectangle around it and how many dots.
    struct Ink
    {
        QRect box;
        int dots = 0;
    };
    static Ink inkOf(const QImage& sheet, const QColor& color, const QRect& within)
    {
        Ink ink;
        // Scans only within the given rectangle; the box grows by one-dot rectangles, so it is the
        // smallest rectangle holding every matching dot.
        for (int y = within.top(); y <= within.bottom(); ++y)
            for (int x = within.left(); x <= within.right(); ++x)
                if (near(sheet.pixelColor(x, y), color)) {
                    ink.box |= QRect(x, y, 1, 1);
                    ++ink.dots;
                }
        return ink;
    }
    static bool near(const QColor& a, const QColor& b)
    {
        // A sum of channel differences under 40 counts as the same colour. For example yellow
        // (255,255,150) against white differs by 105 in blue and does not match.
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 40;
    }
    /// The dots printed on a sheet's margins.
    int onMargins(const QImage& sheet) const
    {
        int dots = 0;
        for (int y = 0; y < sheet.height(); ++y)
            for (int x = 0; x < sheet.width(); ++x)
                if (!paint.contains(x, y) && sheet.pixel(x, y) != qRgb(255, 255, 255))
                    ++dots;
        return dots;
    }
};

/// A paint device on which printPages prints: it keeps the text drawn on each page, clipped or not, as a PDF keeps
/// it (A6 at 300 dots per inch).
class TextPages : public QPaintDevice
{
public:
    // Starts with one page; each page callback of printPages appends another, and drawn text
    // always goes to the last one.
    std::vector<QStringList> pages{1};

    // The engine is mutable because paintEngine() is const but must hand out a non-const pointer.
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        // Reports the A6 sheet at 300 dpi that PrintedSheets uses, so text printed here is
        // paginated the same way as the sheets.
        const QSize size = PrintedSheets::layout().fullRectPixels(PrintedSheets::kDpi).size();
        switch (metric) {
        case PdmWidth:
            return size.width();
        case PdmHeight:
            return size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return PrintedSheets::kDpi;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatioScaled:
            // Delegates to the base class so the scaled pixel ratio follows Qt's own convention
            // rather than the default 1 below.
            return QPaintDevice::devicePixelRatioFScale();
        default:
            return 1;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(TextPages* device) : QPaintEngine(AllFeatures), m_device(device) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        // Only text items are recorded; pixmaps and all other drawing are dropped, so the pages
        // hold the drawn text alone.
        void drawTextItem(const QPointF&, const QTextItem& item) override { m_device->pages.back() << item.text(); }
        Type type() const override { return User; }

    private:
        TextPages* m_device;
    };
    // The engine keeps a pointer to this device, which is fully built before the first paint call
    // reaches it.
    mutable Engine m_engine{this};
};

/// An editor of its own style table holding "Plain bold end" (bold in style 1) over a second paragraph
/// "Second line", with the actions on it and every dialog scripted.
class EditorCommandsTest : public ::testing::Test
{
protected:
    // Style 1 is the default text style made bold and added to the table. The fixture text is
    // then, in positions, "Plain " 0–5, "bold" 6–9, " end" 10–13, a paragraph break at 14, and
    // "Second line" from 15.
    void SetUp() override
    {
        FontInfo bold = table.TextStyles[0];
        bold.set(fsBold, true);
        table.TextStyles.push_back(bold);
        editor.setRVStyle(&table);
        QTextCursor c = editor.textCursor();
        c.insertText(QStringLiteral("Plain "), table.charFormat(0));
        c.insertText(QStringLiteral("bold"), table.charFormat(1));
        c.insertText(QStringLiteral(" end"), table.charFormat(0));
        c.insertBlock(table.blockFormat(0), table.charFormat(0));
        c.insertText(QStringLiteral("Second line"));
        // Clearing the undo stacks makes the first undo in a test revert the command under test
        // and not the fixture's setup.
        editor.document()->clearUndoRedoStacks();
        actions.setEditor(&editor);
        ASSERT_TRUE(folder.isValid());
    }

    QString path(const char* name) const { return folder.filePath(QLatin1String(name)); }

    // A negative anchor means no selection: the anchor is put where the caret goes. caretAt(14, 0)
    // selects the whole first paragraph.
    void caretAt(int position, int anchor = -1)
    {
        QTextCursor c = editor.textCursor();
        c.setPosition(anchor < 0 ? position : anchor);
        c.setPosition(position, QTextCursor::KeepAnchor);
        editor.setTextCursor(c);
    }

    /// What Export writes in the format of `filter` to the file `name` of the test's folder.
    QByteArray exported(const char* name, int filter)
    {
        // filter is the index of the format in the save dialog: 0 HTML, 1 OpenDocument, 2
        // Markdown, 3 plain text, 4 PDF, as the export cases use them.
        dialogs.answerSave(path(name), filter);
        actions.rvActionExport1->trigger();
        return fileBytes(path(name));
    }

    /// The stored document of a file the commands wrote.
    static RichDocument storedIn(const QString& file) { return DocumentFormat::read(fileBytes(file)); }

    QTemporaryDir folder;
    ui::ScriptedDialogs messages;
    // The scoped installers are declared after the objects they install, so they are built after
    // them and torn down before them.
    ui::ScopedDialogs installedMessages{&messages};
    ScriptedEditorDialogs dialogs;
    ScopedEditorDialogs installedDialogs{&dialogs};
    // The table is declared before the editor, so it outlives the editor that holds a pointer to
    // it through setRVStyle.
    RVStyle table;
    DBRichViewEdit editor;
    RVActionsResource actions;
};

} // namespace

TEST_F(EditorCommandsTest, SaveAsWritesTheDocumentFormatUnderOurOwnNameAndSaveWritesThereAgain)
{
    // The answer has no extension; the saved file is expected to be note plus the format's own
    // extension.
    dialogs.answerSave(path("note")); // no extension given: the format's own is added
    actions.rvActionSaveAs1->trigger();
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().back().offered,
              (QStringList{QStringLiteral("TAMBRIX Text Documents (*.tbxt)"), QStringLiteral("Untitled.tbxt")}));
    const QString saved = path("note.tbxt");
    EXPECT_EQ(actions.FileName, saved);
    RichDocument d = storedIn(saved);
    ASSERT_EQ(d.paragraphs.size(), 2u);
    ASSERT_EQ(d.paragraphs[0].items.size(), 3u);
    EXPECT_EQ(d.paragraphs[0].items[1].text, QStringLiteral("bold"));
    EXPECT_TRUE(d.styles.textStyle(d.paragraphs[0].items[1].styleNo).has(fsBold));

    caretAt(0);
    editor.textCursor().insertText(QStringLiteral("Again "));
    // Save writes to FileName, set by Save As, without a dialog; the count of dialogs shown stays
    // at 1.
    actions.rvActionSave1->trigger(); // no dialog: the same file
    EXPECT_EQ(dialogs.shown().size(), 1u);
    d = storedIn(saved);
    EXPECT_EQ(d.paragraphs[0].items[0].text, QStringLiteral("Again Plain "));

    // Another format's extension typed: the name still says what the file holds.
    dialogs.answerSave(path("letter.odt"));
    actions.rvActionSaveAs1->trigger();
    EXPECT_FALSE(QFile::exists(path("letter.odt")));
    EXPECT_EQ(storedIn(path("letter.odt.tbxt")).paragraphs.size(), 2u);
}

TEST_F(EditorCommandsTest, OpenTakesTheFormatHtmlMarkdownAndTextAndRefusesAnythingElse)
{
    RichDocument stored;
    stored.styles = RVStyle(QStringLiteral("Body"), QStringLiteral("Para"));
    FontInfo italic = stored.styles.TextStyles[0];
    italic.set(fsItalic, true);
    stored.styles.TextStyles.push_back(italic);
    DocumentParagraph p;
    DocumentItem item;
    item.styleNo = 1;
    item.text = QStringLiteral("From a file");
    p.items.push_back(item);
    stored.paragraphs.push_back(p);
    writeFile(path("stored.tbxt"), DocumentFormat::write(stored));
    writeFile(path("page.html"), "<html><body><p>Web <b>strong</b> words</p></body></html>");
    writeFile(path("notes.md"), "# Title\n\nSome *emphasis* here\n");
    writeFile(path("plain.txt"), QStringLiteral("Grüße aus Köln").toUtf8());
    writeFile(path("picture.png"), QByteArray("\x89PNG\r\n\x1a\n", 8));
    // A file with the format's extension whose bytes are not a readable document; it must be
    // refused.
    writeFile(path("broken.tbxt"), QByteArray("RVDOC\r\n\x1a\x00\x02\x00", 11));
    // The embedded zero byte makes this plain-text file binary, so Open is expected to refuse it
    // even though its extension is accepted.
    writeFile(path("binary.txt"), QByteArray("text\0with zero", 14));

    struct Case
    {
        const char* file;
        QString text; ///< the editor's text after it, empty: refused
        std::function<bool(const DBRichViewEdit&)> formatted = {};
    };
    // Reads the text style number stored on the character before position; e.g. position 6 in "Web
    // strong words" looks at the "t" of "strong", which must be bold, while 2 looks at the "e" of
    // "Web".
    auto styleAt = [](const DBRichViewEdit& e, int position) {
        QTextCursor c(e.document());
        c.setPosition(position);
        return e.rvStyle()->textStyle(c.charFormat().property(kTextStyleProperty).toInt());
    };
    // In the Markdown case the heading and paragraph become two blocks; position 13 looks at the
    // "m" of "emphasis".
    const Case cases[] = {
        {"stored.tbxt", QStringLiteral("From a file"),
         [&](const DBRichViewEdit& e) { return styleAt(e, 2).has(fsItalic); }},
        {"page.html", QStringLiteral("Web strong words"),
         [&](const DBRichViewEdit& e) { return styleAt(e, 6).has(fsBold) && !styleAt(e, 2).has(fsBold); }},
        {"notes.md", QStringLiteral("Title\nSome emphasis here"),
         [&](const DBRichViewEdit& e) { return styleAt(e, 13).has(fsItalic); }},
        {"plain.txt", QStringLiteral("Grüße aus Köln")},
        {"picture.png", QString()},
        {"broken.tbxt", QString()},
        {"binary.txt", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        messages.clear();
        const QString before = editor.toPlainText();
        dialogs.answerOpen(path(c.file));
        actions.rvActionOpen1->trigger();
        // A refused file leaves the editor as it was and produces exactly one error naming the
        // file.
        if (c.text.isEmpty()) {
            EXPECT_EQ(editor.toPlainText(), before);
            ASSERT_EQ(messages.errors().size(), 1);
            EXPECT_TRUE(messages.errors().first().contains(QLatin1String(c.file))) << messages.errors().first().toStdString();
            continue;
        }
        EXPECT_TRUE(messages.messages().isEmpty());
        EXPECT_EQ(editor.toPlainText(), c.text);
        if (c.formatted)
            EXPECT_TRUE(c.formatted(editor));
    }
    // The open dialog offers our own documents with the other readable kinds.
    EXPECT_TRUE(dialogs.shown().front().offered.contains(QStringLiteral("TAMBRIX Text Documents (*.tbxt)")));
}

TEST_F(EditorCommandsTest, ExportWritesEachFormatWithTheTextInIt)
{
    QImage red(8, 6, QImage::Format_RGB32);
    red.fill(Qt::red);
    caretAt(0);
    // The picture inserted at the start makes the HTML check for an embedded PNG data URL
    // meaningful.
    editor.insertPicture(red);
    struct Case
    {
        int filter;
        const char* name;
        const char* expectedFile;
        std::function<void(const QByteArray&)> check;
    };
    const Case cases[] = {
        {0, "out", "out.html",
         [](const QByteArray& b) {
             EXPECT_TRUE(b.contains("<html"));
             EXPECT_TRUE(b.contains("bold"));
             EXPECT_TRUE(b.contains("src=\"data:image/png;base64,"));
             EXPECT_TRUE(b.contains("font-weight"));
         }},
        {1, "out.odt", "out.odt",
         [](const QByteArray& b) {
             EXPECT_TRUE(b.startsWith("PK"));
             EXPECT_TRUE(b.contains("application/vnd.oasis.opendocument.text"));
         }},
        {2, "out.md", "out.md", [](const QByteArray& b) { EXPECT_TRUE(b.contains("**bold**")); }},
        {3, "out.txt", "out.txt",
         [](const QByteArray& b) { EXPECT_EQ(b, QByteArray("Plain bold end\nSecond line")); }},
        {4, "out.pdf", "out.pdf",
         [](const QByteArray& b) {
             EXPECT_TRUE(b.startsWith("%PDF"));
             EXPECT_EQ(pdfPages(b), 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedFile);
        exported(c.name, c.filter);
        const QByteArray written = fileBytes(path(c.expectedFile));
        ASSERT_FALSE(written.isEmpty());
        c.check(written);
    }
    // Five formats plus the proposed file name make six entries offered by the export dialog.
    EXPECT_EQ(dialogs.shown().front().offered.size(), 6); // five formats and the proposed name
    EXPECT_TRUE(messages.errors().isEmpty());
    // A folder that cannot be written to gives the system's reason, not silence.
    dialogs.answerSave(path("no/such/folder/out.txt"), 3);
    actions.rvActionExport1->trigger();
    ASSERT_EQ(messages.errors().size(), 1);
    EXPECT_TRUE(messages.errors().first().contains(QLatin1String("out.txt")));
}

TEST_F(EditorCommandsTest, ExportWritesLinesEmphasisPicturesAndListsAsEachFormatHasThem)
{
    // After the fixture's two paragraphs: emphasis nested two ways, a line, a JPEG and a bulleted list.
    FontInfo italicUnderlined = table.TextStyles[0];
    italicUnderlined.set(fsItalic, true);
    italicUnderlined.set(fsUnderline, true);
    FontInfo boldStruck = table.TextStyles[0];
    boldStruck.set(fsBold, true);
    boldStruck.set(fsStrikeOut, true);
    // Styles 2 and 3 are appended after the fixture's bold style 1, so their numbers are fixed by
    // this order.
    table.TextStyles.push_back(italicUnderlined); // style 2
    table.TextStyles.push_back(boldStruck);       // style 3
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(QColor(30, 120, 200));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(photo.save(&buffer, "JPEG", 90));
    QTextCursor c = editor.textCursor();
    c.movePosition(QTextCursor::End);
    c.insertBlock(table.blockFormat(0), table.charFormat(0));
    c.insertText(QStringLiteral("both"), table.charFormat(2));
    c.insertText(QStringLiteral(" and "), table.charFormat(0));
    c.insertText(QStringLiteral("struck"), table.charFormat(3));
    c.insertBlock(table.blockFormat(0), table.charFormat(0));
    insertHLine(c, HLineInfo{3, 0x0000FF});
    c.insertBlock(table.blockFormat(0), table.charFormat(0));
    editor.setTextCursor(c);
    // The JPEG bytes are inserted as picture data, and the exports are expected to carry those
    // same bytes, base64 in HTML and Markdown and unchanged in the OpenDocument package.
    editor.insertPicture(readPictureData(jpeg));
    c = editor.textCursor();
    c.insertBlock(table.blockFormat(0), table.charFormat(0));
    c.insertText(QStringLiteral("first item"));
    // createList turns the "first item" block into a list; the next block is inserted with the
    // same block format so it joins that list.
    c.createList(toListFormat(ListInfo{}));
    c.insertBlock(c.blockFormat(), table.charFormat(0));
    c.insertText(QStringLiteral("second item"));
    const QString base64 = QString::fromLatin1(jpeg.toBase64());

    // A rule read back from HTML or Markdown shows up as the horizontal-ruler width property of a
    // block.
    const auto hasRule = [](const QTextDocument& read) {
        for (QTextBlock b = read.begin(); b.isValid(); b = b.next())
            if (b.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
                return true;
        return false;
    };
    // The text and the format of each run of a paragraph read back.
    const auto runsOf = [](const QTextDocument& read, const QString& start) {
        std::vector<std::pair<QString, QTextCharFormat>> runs;
        for (QTextBlock b = read.begin(); b.isValid(); b = b.next())
            if (b.text().startsWith(start))
                for (auto it = b.begin(); !it.atEnd(); ++it)
                    runs.emplace_back(it.fragment().text(), it.fragment().charFormat());
        return runs;
    };
    struct Case
    {
        int filter;
        const char* file;
        std::function<void(const QByteArray&)> check;
    };
    const Case cases[] = {
        {0, "lines.html",
         [&](const QByteArray& b) {
             QTextDocument read;
             read.setHtml(QString::fromUtf8(b));
             EXPECT_TRUE(hasRule(read));
             EXPECT_FALSE(b.contains("\xEF\xBF\xBC"));
             EXPECT_TRUE(b.contains(("data:image/jpeg;base64," + base64).toLatin1()));
             // Every element carries one style attribute at most.
             static const QRegularExpression twice(QStringLiteral("<[^>]*\\sstyle=\"[^\"]*\"[^>]*\\sstyle="));
             EXPECT_FALSE(twice.match(QString::fromUtf8(b)).hasMatch());
             EXPECT_TRUE(read.toPlainText().contains(QStringLiteral("second item")));
         }},
        {1, "lines.odt",
         [&](const QByteArray& b) {
             std::map<QString, QByteArray> parts = zipEntries(b);
             const QString content = QString::fromUtf8(
                 parts.count(QStringLiteral("content.xml")) ? parts.at(QStringLiteral("content.xml")) : QByteArray());
             // The line is a paragraph of its own whose style draws its bottom border.
             static const QRegularExpression lineStyle(
                 QStringLiteral("style:name=\"(p\\d+)\" style:family=\"paragraph\">\\s*<style:paragraph-properties[^>]*"
                                "fo:border-bottom=\"[^\"]*solid #0000ff\""));
             const QRegularExpressionMatch line = lineStyle.match(content);
             EXPECT_TRUE(line.hasMatch());
             if (line.hasMatch())
                 EXPECT_TRUE(
                     content.contains(QStringLiteral("<text:p text:style-name=\"%1\"/>").arg(line.captured(1))));
             // The picture goes into the package as the JPEG it is.
             int pictures = 0;
             for (const auto& [name, bytes] : parts)
                 if (name.startsWith(QLatin1String("Pictures/"))) {
                     ++pictures;
                     EXPECT_EQ(bytes, jpeg);
                 }
             EXPECT_EQ(pictures, 1);
             EXPECT_TRUE(parts[QStringLiteral("META-INF/manifest.xml")].contains("image/jpeg"));
             EXPECT_EQ(parts[QStringLiteral("mimetype")], QByteArray("application/vnd.oasis.opendocument.text"));
         }},
        {2, "lines.md",
         [&](const QByteArray& b) {
             EXPECT_FALSE(b.contains("\xEF\xBF\xBC"));
             EXPECT_TRUE(b.contains(("data:image/jpeg;base64," + base64).toLatin1()));
             QTextDocument read;
             read.setMarkdown(QString::fromUtf8(b));
             EXPECT_TRUE(hasRule(read));
             const auto runs = runsOf(read, QStringLiteral("both"));
             // "both" italic, " and " plain and "struck" bold and struck are three runs; a
             // different count means the emphasis was nested or split wrongly.
             ASSERT_EQ(runs.size(), 3u) << b.toStdString();
             EXPECT_EQ(runs[0].first, QStringLiteral("both"));
             EXPECT_TRUE(runs[0].second.fontItalic());
             EXPECT_EQ(runs[2].first, QStringLiteral("struck"));
             EXPECT_TRUE(runs[2].second.fontStrikeOut());
             EXPECT_EQ(runs[2].second.fontWeight(), QFont::Bold);
             EXPECT_TRUE(read.toPlainText().contains(QStringLiteral("second item")));
         }},
        {3, "lines.txt",
         [&](const QByteArray& b) {
             const QStringList lines = QString::fromUtf8(b).split(QLatin1Char('\n'));
             ASSERT_GE(lines.size(), 4);
             EXPECT_EQ(lines[2], QStringLiteral("both and struck"));
             EXPECT_GE(lines[3].size(), 3);
             EXPECT_EQ(lines[3], QString(lines[3].size(), QLatin1Char('-')));
             EXPECT_FALSE(b.contains("\xEF\xBF\xBC"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray written = exported(c.file, c.filter);
        ASSERT_FALSE(written.isEmpty());
        c.check(written);
    }
    EXPECT_TRUE(messages.errors().isEmpty());
}

TEST_F(EditorCommandsTest, PrintingPutsPagesWithinTheTwentyMillimetreMarginsClippedToThem)
{
    // Many paragraphs, a hard page break, and a picture wider than the page.
    QTextCursor c = editor.textCursor();
    c.movePosition(QTextCursor::End);
    // 90 extra lines on the fixture's two make the text run over several pages.
    for (int i = 0; i < 90; ++i) {
        c.insertBlock(table.blockFormat(0), table.charFormat(0));
        c.insertText(QStringLiteral("Line %1 of a long text").arg(i));
    }
    ParaInfo broken = table.ParaStyles[0];
    broken.PageBreakBefore = true;
    table.ParaStyles.push_back(broken);
    c.insertBlock(table.blockFormat(1), table.charFormat(0));
    // The position right after insertBlock is the start of the paragraph that breaks the page;
    // pageStarts must list it.
    const int breakPosition = c.position();
    c.insertText(QStringLiteral("After the break"));
    editor.setTextCursor(c);
    QImage wide(3000, 40, QImage::Format_RGB32);
    wide.fill(Qt::black);
    editor.insertPicture(wide);

    QPrinter& printer = actions.printer();
    const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Millimeter);
    EXPECT_EQ(margins, QMarginsF(20, 20, 20, 20));

    // Printed to a PDF file through the printer's PDF output: where no printer exists, Print offers one.
    messages.answerQuestion(ui::Answer::Yes);
    dialogs.answerSave(path("printed"));
    actions.rvActionPrint1->trigger();
    const QByteArray pdf = fileBytes(path("printed.pdf"));
    // The page count of the PDF must match the document as paginated at 96 dpi with the printer's
    // layout.
    const std::unique_ptr<QTextDocument> pages = paginated(*editor.document(), printer.pageLayout(), 96);
    EXPECT_GE(pages->pageCount(), 3);
    EXPECT_EQ(pdfPages(pdf), pages->pageCount());
    const std::vector<int> starts = pageStarts(*editor.document(), printer.pageLayout(), 96);
    EXPECT_NE(std::find(starts.begin(), starts.end(), breakPosition), starts.end());

    // Pages drawn as printed: ink only within the margins, the first page's text starting at them, the wide
    // picture on the last page cut at the right margin.
    const QPageLayout layout = printer.pageLayout();
    const QRect paint = layout.paintRectPixels(96);
    // Renders page n clipped to the margins and returns the box of dark dots (gray below 128), so
    // white and light areas do not count.
    auto inkOf = [&](int n) {
        QImage page(layout.fullRectPixels(96).size(), QImage::Format_RGB32);
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            painter.translate(paint.topLeft());
            drawPage(painter, *pages, n, true);
        }
        QRect ink;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 128)
                    ink |= QRect(x, y, 1, 1);
        return ink;
    };
    const QRect first = inkOf(0);
    const QRect last = inkOf(pages->pageCount() - 1);
    ASSERT_FALSE(first.isEmpty() || last.isEmpty());
    EXPECT_TRUE(paint.contains(first));
    EXPECT_TRUE(paint.contains(last));
    // The first page's text starts at the margins: within 2 dots on the left and 6 on top, leaving
    // room for the glyphs' own spacing.
    EXPECT_LE(first.left() - paint.left(), 2);
    EXPECT_LE(first.top() - paint.top(), 6);
    // The 3000-wide picture is cut exactly at the right margin, so the ink reaches paint.right()
    // and no further.
    EXPECT_EQ(last.right(), paint.right());

    // No answer (the user says no) prints nothing and writes nothing.
    messages.answerQuestion(ui::Answer::No);
    // With a No answer no save dialog is scripted; the test checks that no second PDF file
    // appears.
    actions.rvActionPrint1->trigger();
    EXPECT_FALSE(QFile::exists(path("printed2.pdf")));
}

TEST_F(EditorCommandsTest, PrintedPagesShowTheBackgroundParagraphBordersAndLinesAsTheEditorDoes)
{
    const QColor yellow(255, 255, 150), red(220, 0, 0), blue(0, 0, 220);
    BackgroundInfo background;
    background.color = fromQColor(yellow);
    setBackground(*editor.document(), background);
    ParaInfo framed = table.ParaStyles[0];
    framed.Border = ParaBorder{bsAll, 2, fromQColor(red), 4};
    table.ParaStyles.push_back(framed);
    QTextCursor c = editor.textCursor();
    c.movePosition(QTextCursor::End);
    // The line comes first, then the current block is given the framed style 1 before "Framed" is
    // typed into it.
    insertHLine(c, HLineInfo{3, fromQColor(blue)});
    c.setBlockFormat(table.blockFormat(1));
    c.insertText(QStringLiteral("Framed"));
    c.insertBlock(table.blockFormat(0), table.charFormat(0));
    c.insertText(QStringLiteral("Between"));
    // A framed paragraph of many lines that goes on over the end of the first page.
    QStringList items;
    for (int i = 1; i <= 40; ++i)
        items << QStringLiteral("Item %1").arg(i);
    c.insertBlock(table.blockFormat(1), table.charFormat(0));
    // Line separators keep the 40 items in one paragraph, so its border has to be split across
    // pages.
    c.insertText(items.join(QChar::LineSeparator));

    const PrintedSheets printed(*editor.document());
    ASSERT_EQ(printed.sheets.size(), 2u);
    const QRect paint = printed.paint;
    // Lengths in the document are pixels of the screen: on paper they keep their size to the text.
    QFont inch;
    inch.setPointSize(72);
    // Checks that layoutResolution is pixels per inch: a 72 point font, one inch, is that many
    // pixels high.
    ASSERT_EQ(QFontInfo(inch).pixelSize(), layoutResolution());
    // Screen pixels to printed dots: if layoutResolution were 96, scale would be 3.125 and a 2
    // pixel border about 6 dots.
    const double scale = double(PrintedSheets::kDpi) / layoutResolution();
    for (std::size_t n = 0; n < printed.sheets.size(); ++n) {
        SCOPED_TRACE(n);
        const QImage& sheet = printed.sheets[n];
        EXPECT_EQ(printed.onMargins(sheet), 0);
        // The background fills each page within the margins, under the text.
        EXPECT_GT(PrintedSheets::inkOf(sheet, yellow, paint).dots, paint.width() * paint.height() * 3 / 4);
        // The borders: their left side as thick as on the screen, at the edge of the page's text.
        const PrintedSheets::Ink border = PrintedSheets::inkOf(sheet, red, paint);
        ASSERT_GT(border.dots, 0);
        EXPECT_LE(border.box.left() - paint.left(), 1);
        // On the first sheet the row is the middle of the border box; on the next it is 20 dots
        // below the top margin, inside the continued frame. Counting red dots in a one-dot row
        // across the left quarter measures the left border's thickness.
        const int row = n == 0 ? border.box.top() + border.box.height() / 2 : paint.top() + 20;
        const int thickness = PrintedSheets::inkOf(sheet, red, QRect(paint.left(), row, paint.width() / 4, 1)).dots;
        EXPECT_NEAR(thickness, 2 * scale, 1.5);
    }
    // The framed paragraph crossing the page's end is cut at the bottom margin and goes on at the next top one.
    EXPECT_EQ(PrintedSheets::inkOf(printed.sheets[0], red, paint).box.bottom(), paint.bottom());
    EXPECT_EQ(PrintedSheets::inkOf(printed.sheets[1], red, paint).box.top(), paint.top());
    // The horizontal line across the first page, as thick as on the screen.
    const PrintedSheets::Ink line = PrintedSheets::inkOf(printed.sheets[0], blue, paint);
    EXPECT_NEAR(line.box.height(), 3 * scale, 1.5);
    EXPECT_GT(line.box.width(), paint.width() * 9 / 10);

    // Not clipped to the margins, a border still stops at the page's end.
    const PrintedSheets unclipped(*editor.document(), false);
    for (const QImage& sheet : unclipped.sheets) {
        const QRect border = PrintedSheets::inkOf(sheet, red, sheet.rect()).box;
        EXPECT_GE(border.top(), paint.top());
        EXPECT_LE(border.bottom(), paint.bottom());
    }
}

TEST_F(EditorCommandsTest, PrintedPagesShowTheBackgroundPictureCentredTiledOrStretched)
{
    const QColor yellow(255, 255, 150), green(0, 160, 0);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(green);
    const QString name = addPicture(*editor.document(), pictureDataOf(picture));
    struct Case
    {
        BackgroundPlacement placement;
        bool allGreen; ///< the picture covers the whole page
    };
    // Only a centred picture leaves background colour around it; tiled and stretched cover the
    // whole area inside the margins.
    const Case cases[] = {{bpCentered, false}, {bpTiled, true}, {bpStretched, true}};
    const double scale = double(PrintedSheets::kDpi) / layoutResolution();
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.placement));
        setBackground(*editor.document(), BackgroundInfo{fromQColor(yellow), name, k.placement});
        const PrintedSheets printed(*editor.document());
        ASSERT_EQ(printed.sheets.size(), 1u);
        const QImage& sheet = printed.sheets[0];
        const QRect paint = printed.paint;
        EXPECT_EQ(printed.onMargins(sheet), 0);
        const PrintedSheets::Ink ink = PrintedSheets::inkOf(sheet, green, paint);
        if (k.allGreen) {
            EXPECT_EQ(ink.box, paint);
        } else {
            // In the middle of the page, as large on paper as on the screen, the background colour around it.
            EXPECT_NEAR(ink.box.width(), 40 * scale, 2);
            EXPECT_NEAR(ink.box.height(), 30 * scale, 2);
            // The picture's centre must lie within 2 dots (Manhattan distance) of the page centre,
            // and a point near the top right corner must show the background colour.
            EXPECT_LE((ink.box.center() - paint.center()).manhattanLength(), 2);
            EXPECT_TRUE(PrintedSheets::near(sheet.pixelColor(paint.topRight() + QPoint(-3, 3)), yellow));
        }
    }

    // The printer's own output carries the picture on every page, and holds it once.
    caretAt(6);
    // A page break at position 6 gives a second page, so the PDF can show whether the background
    // picture is shared.
    actions.rvActionInsertPageBreak1->trigger();
    dialogs.answerSave(path("background.pdf"), 4);
    actions.rvActionExport1->trigger();
    const QByteArray pdf = fileBytes(path("background.pdf"));
    EXPECT_EQ(pdfPages(pdf), 2);
    // One image object in the file while both pages draw it shows the picture is stored once and
    // referenced from each page.
    EXPECT_EQ(pdf.count("/Subtype /Image"), 1);
    QStringList drawn; // the picture each page draws
    // Captures the image reference each page's resources name; both must be the same object.
    const QRegularExpression used(QStringLiteral("/XObject <<\\s*(/Im\\d+ \\d+ 0 R)"));
    for (const QRegularExpressionMatch& match : used.globalMatch(QString::fromLatin1(pdf)))
        drawn << match.captured(1);
    ASSERT_EQ(drawn.size(), 2);
    EXPECT_EQ(drawn.front(), drawn.back());
}

TEST_F(EditorCommandsTest, EachParagraphIsPrintedOnItsOwnPageOnly)
{
    // The text drawn on each page, clipped or not, as a PDF keeps it.
    const auto print = [](const QTextDocument& document) {
        TextPages printed;
        QPainter painter(&printed);
        // Each new page appends an empty list; the text drawn afterwards goes into it.
        EXPECT_TRUE(printPages(painter, document, PrintedSheets::layout(), true, [&printed] {
            printed.pages.emplace_back();
            return true;
        }));
        painter.end();
        return printed.pages;
    };
    // A page break before the second paragraph: nothing of it on the first page.
    ParaInfo breaking = table.ParaStyles[0];
    breaking.PageBreakBefore = true;
    table.ParaStyles.push_back(breaking);
    QTextCursor second(editor.document()->findBlockByNumber(1));
    // The new style is the last in the table, so its number is the table's size minus one.
    second.setBlockFormat(table.blockFormat(static_cast<int>(table.ParaStyles.size()) - 1));
    const std::vector<QStringList> broken = print(*editor.document());
    ASSERT_EQ(broken.size(), 2u);
    EXPECT_EQ(broken[0].join(QString()).toStdString(), "Plain bold end");
    EXPECT_EQ(broken[1].join(QString()).toStdString(), "Second line");

    // Text running on over many pages: each line on one page, once.
    QTextDocument running;
    QTextCursor c(&running);
    for (int i = 0; i < 200; ++i)
        c.insertText(QStringLiteral("%1line %2").arg(i ? QStringLiteral("\n") : QString()).arg(i));
    QStringList printed;
    for (const QStringList& page : print(running))
        printed << page;
    EXPECT_EQ(printed.join(QLatin1Char('\n')).toStdString(), running.toPlainText().toStdString());
}

TEST_F(EditorCommandsTest, PreviewPageSetupAndQuickPrintUseTheSamePrinter)
{
    // The scripted page setup dialog changes only the orientation; the margins must stay at 20 mm,
    // so the same printer object is used throughout.
    dialogs.answerPrinter([](QPrinter& p) { p.setPageOrientation(QPageLayout::Landscape); });
    actions.rvActionPageSetup1->trigger();
    EXPECT_EQ(actions.printer().pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(actions.printer().pageLayout().margins(QPageLayout::Millimeter), QMarginsF(20, 20, 20, 20));

    const QString preview = path("preview.pdf");
    dialogs.answerPrinter([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(preview);
    });
    actions.rvActionPrintPreview1->trigger();
    EXPECT_EQ(pdfPages(fileBytes(preview)), 1);

    // Quick print with no printer offers the PDF file too.
    messages.answerQuestion(ui::Answer::Yes);
    dialogs.answerSave(path("quick.pdf"));
    actions.rvActionQuickPrint1->trigger();
    EXPECT_EQ(pdfPages(fileBytes(path("quick.pdf"))), 1);
    // A file that cannot be written is reported.
    messages.answerQuestion(ui::Answer::Yes);
    dialogs.answerSave(path("no/such/folder/quick.pdf"));
    actions.rvActionQuickPrint1->trigger();
    EXPECT_EQ(messages.errors().size(), 1);
}

TEST_F(EditorCommandsTest, NewEmptiesTheDocumentAsOneStep)
{
    actions.rvActionNew1->trigger();
    EXPECT_TRUE(editor.toPlainText().isEmpty());
    // One undo must restore all of the text, so New is a single undoable step.
    editor.undo();
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("Plain bold end\nSecond line"));
}

TEST_F(EditorCommandsTest, NewAndOpenOfATextFileStartFromTheFirstStylesAsOneStep)
{
    writeFile(path("plain.txt"), QByteArray("From a text file"));
    writeFile(path("page.html"), QByteArray("<p>From a web page</p>"));
    writeFile(path("notes.md"), QByteArray("From notes"));
    ParaInfo centred = table.ParaStyles[0];
    centred.Alignment = 2;
    table.ParaStyles.push_back(centred);
    const int centredNo = static_cast<int>(table.ParaStyles.size()) - 1;
    struct Case
    {
        const char* file; ///< nullptr: New
        const char* text;
    };
    const Case cases[] = {
        {nullptr, ""}, {"plain.txt", "From a text file"}, {"page.html", "From a web page"}, {"notes.md", "From notes"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "New");
        // The text opens with a centred bold heading in a list, the caret in it.
        QTextCursor first(editor.document()->begin());
        first.setBlockFormat(table.blockFormat(centredNo));
        first.createList(toListFormat(ListInfo{}));
        first.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        first.setCharFormat(table.charFormat(1));
        first.setBlockCharFormat(table.charFormat(1));
        caretAt(2);
        const QString before = editor.toPlainText();
        editor.document()->clearUndoRedoStacks();
        if (c.file) {
            dialogs.answerOpen(path(c.file));
            actions.rvActionOpen1->trigger();
        } else {
            actions.rvActionNew1->trigger();
        }
        ASSERT_EQ(editor.toPlainText().toStdString(), c.text);
        const QTextBlock opening = editor.document()->begin();
        // Nothing of the text it replaced: New and a plain text start in the first styles, HTML and Markdown in their
        // own.
        const bool plain = !c.file || QLatin1String(c.file).endsWith(QLatin1String(".txt"));
        EXPECT_NE(table.paraStyle(opening.blockFormat().intProperty(kParaStyleProperty)).Alignment, 2);
        EXPECT_EQ(opening.textList(), nullptr);
        for (auto it = opening.begin(); !it.atEnd(); ++it)
            EXPECT_FALSE(table.textStyle(it.fragment().charFormat().intProperty(kTextStyleProperty)).has(fsBold));
        // Typing at the end checks the format new text takes, not just what is stored.
        editor.moveCursor(QTextCursor::End);
        QTest::keyClicks(&editor, QStringLiteral("x"));
        EXPECT_FALSE(table.textStyle(editor.currentTextStyleNo()).has(fsBold));
        // Plain text and New must use style 0 for both paragraph and text; HTML and Markdown may
        // bring styles of their own.
        if (plain) {
            EXPECT_EQ(opening.blockFormat().intProperty(kParaStyleProperty), 0);
            EXPECT_EQ(editor.currentTextStyleNo(), 0);
        }
        // One step: one undo brings the text back.
        editor.undo();
        editor.undo();
        EXPECT_EQ(editor.toPlainText(), before);
        editor.selectAll();
        // The fixture's text is put back so the next case starts from the same content.
        editor.textCursor().insertText(QStringLiteral("Plain bold end\nSecond line"), table.charFormat(0));
    }
}

TEST_F(EditorCommandsTest, FindAndReplaceFollowTheirOptions)
{
    editor.selectAll();
    editor.textCursor().insertText(QStringLiteral("Cat cat scatter CAT cat"));
    struct Case
    {
        const char* what;
        FindOptions options;
        int from;                     ///< the caret before the first search
        std::vector<int> starts;      ///< the matches found by successive searches
        QString replacement;          ///< Replace All with this
        QString afterAll;
        int count;
    };
    // Positions in "Cat cat scatter CAT cat" are 0, 4, 9 (inside "scatter"), 16 and 20. Any case
    // finds all five and wraps to 0. Match case finds 4, 9 and 20. Whole words drop 9. Upward from
    // 23 with match case and whole words finds 20, then 4, then wraps to 20. Replacing "at" with
    // "att" must not match inside its own output, so it counts 5.
    const Case cases[] = {
        {"any case, down", {QStringLiteral("cat"), false, false, true}, 0, {0, 4, 9, 16, 20, 0},
         QStringLiteral("dog"), QStringLiteral("dog dog sdogter dog dog"), 5},
        {"match case", {QStringLiteral("cat"), true, false, true}, 0, {4, 9, 20, 4}, QStringLiteral("dog"),
         QStringLiteral("Cat dog sdogter CAT dog"), 3},
        {"whole words", {QStringLiteral("cat"), false, true, true}, 0, {0, 4, 16, 20, 0}, QStringLiteral("x"),
         QStringLiteral("x x scatter x x"), 4},
        {"up from the end", {QStringLiteral("cat"), true, true, false}, 23, {20, 4, 20}, QStringLiteral("Cat"),
         QStringLiteral("Cat Cat scatter CAT Cat"), 2},
        {"replacement holding the text", {QStringLiteral("at"), false, false, true}, 0, {1, 5},
         QStringLiteral("att"), QStringLiteral("Catt catt scattter Catt catt"), 5},
    };
    const QString original = editor.toPlainText();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        caretAt(c.from);
        std::vector<int> found;
        // The scripted dialog runs the searches and then Replace All while the dialog is open, so
        // the selection after each search is read from the editor.
        dialogs.answerSearch([&](const SearchCommands& commands) {
            for (size_t i = 0; i < c.starts.size(); ++i) {
                EXPECT_TRUE(commands.findNext(c.options));
                found.push_back(editor.textCursor().selectionStart());
            }
            messages.clear();
            // Messages are cleared first so only the message of Replace All is counted after it.
            EXPECT_EQ(commands.replaceAll(c.options, c.replacement), c.count);
        });
        actions.rvActionReplace1->trigger();
        EXPECT_EQ(found, c.starts);
        EXPECT_EQ(editor.toPlainText(), c.afterAll);
        // Replace All says how many, and is one step.
        ASSERT_EQ(messages.messages().size(), 1);
        EXPECT_TRUE(messages.messages().first().contains(QString::number(c.count)));
        editor.undo();
        EXPECT_EQ(editor.toPlainText(), original);
    }

    // Find Next repeats the last search; a search without a match says so and moves nothing.
    caretAt(0);
    FindOptions none{QStringLiteral("mouse"), false, false, true};
    messages.clear();
    dialogs.answerSearch([&](const SearchCommands& commands) { EXPECT_FALSE(commands.findNext(none)); });
    actions.rvActionFind1->trigger();
    // The caret stays put and nothing is selected when there is no match.
    EXPECT_EQ(messages.messages(), QStringList{QStringLiteral("Cannot find \"mouse\".")});
    EXPECT_FALSE(editor.textCursor().hasSelection());
    // Find Next uses LastFind without a dialog; setting it directly checks that repeat path.
    actions.LastFind = {QStringLiteral("scatter"), false, false, true};
    actions.rvActionFindNext1->trigger();
    EXPECT_EQ(editor.textCursor().selectedText(), QStringLiteral("scatter"));
    // The find dialog starts with the selected text.
    dialogs.answerSearch({});
    actions.rvActionFind1->trigger();
    EXPECT_EQ(dialogs.lastSearchStart.text, QStringLiteral("scatter"));

    // Replace replaces the selected match, in the match's format, and goes on to the next.
    caretAt(0);
    dialogs.answerSearch([&](const SearchCommands& commands) {
        const FindOptions cat{QStringLiteral("cat"), true, true, true};
        EXPECT_TRUE(commands.findNext(cat));
        // Replace needs the match to be selected by the findNext before it. The caret then moves
        // to the next whole-word, match-case "cat" at 20.
        EXPECT_TRUE(commands.replace(cat, QStringLiteral("dog")));
    });
    actions.rvActionReplace1->trigger();
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("Cat dog scatter CAT cat"));
    EXPECT_EQ(editor.textCursor().selectionStart(), 20);
}

TEST_F(EditorCommandsTest, ChangeCaseKeepsEachRunsFormatting)
{
    struct Case
    {
        int entry; ///< of the command's submenu
        QString expected;
    };
    // Entries 0 to 3 of the submenu give upper, lower, title and toggled case.
    const Case cases[] = {
        {0, QStringLiteral("PLAIN BOLD END")},
        {1, QStringLiteral("plain bold end")},
        {2, QStringLiteral("Plain Bold End")},
        {3, QStringLiteral("pLAIN BOLD END")},
    };
    const QList<QAction*> entries = actions.rvActionCharCase1->menu()->actions();
    ASSERT_EQ(entries.size(), 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Selects positions 0 to 14, the whole first paragraph.
        caretAt(14, 0); // the first paragraph
        entries[c.entry]->trigger();
        EXPECT_EQ(editor.document()->firstBlock().text(), c.expected);
        EXPECT_EQ(editor.textCursor().selectedText(), c.expected);
        QTextCursor bold(editor.document());
        // The format at position 8 is that of the character before it, inside "bold", which must
        // stay bold after the case change.
        bold.setPosition(8);
        EXPECT_TRUE(table.textStyle(bold.charFormat().property(kTextStyleProperty).toInt()).has(fsBold));
        editor.undo();
        EXPECT_EQ(editor.document()->firstBlock().text(), QStringLiteral("Plain bold end"));
    }
    // Nothing selected: the word at the caret; a length that changes (German sharp s) is kept whole.
    editor.selectAll();
    editor.textCursor().insertText(QStringLiteral("große Straße"));
    caretAt(2);
    // With no selection the word around position 2, "große", is changed. Upper case turns ß into
    // SS, so the word grows from 5 to 6 letters and must still be replaced whole.
    actions.changeCase(CharCase::Upper);
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("GROSSE Straße"));
    EXPECT_EQ(actions.rvActionCharCase1->isEnabled(), true);
}

TEST_F(EditorCommandsTest, PasteSpecialOffersTheClipboardsFormsAndPastesTheOneChosen)
{
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<b>https://example.org/x</b>"));
    data->setText(QStringLiteral("https://example.org/x"));
    QApplication::clipboard()->setMimeData(data);
    // The last cursor position of the document, at the end of "Second line".
    caretAt(editor.document()->characterCount() - 1);
    dialogs.answerPaste(1); // unformatted
    actions.rvActionPasteSpecial1->trigger();
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().back().offered,
              (QStringList{QStringLiteral("Formatted text"), QStringLiteral("Unformatted text"),
                           QStringLiteral("Link")}));
    EXPECT_EQ(editor.document()->lastBlock().text(), QStringLiteral("Second linehttps://example.org/x"));
    QTextCursor pasted(editor.document());
    // characterCount counts a final paragraph separator, so this lands inside the pasted text, on
    // the character before the last letter.
    pasted.setPosition(editor.document()->characterCount() - 3);
    EXPECT_FALSE(table.textStyle(pasted.charFormat().property(kTextStyleProperty).toInt()).has(fsBold));
    EXPECT_FALSE(pasted.charFormat().isAnchor());

    dialogs.answerPaste(2); // as a link
    actions.rvActionPasteSpecial1->trigger();
    pasted.setPosition(editor.document()->characterCount() - 3);
    EXPECT_TRUE(pasted.charFormat().isAnchor());
    EXPECT_EQ(pasted.charFormat().anchorHref(), QStringLiteral("https://example.org/x"));

    // Cancel pastes nothing; an empty clipboard says so.
    const QString before = editor.toPlainText();
    // No paste choice is scripted this time, so the dialog is cancelled and nothing is pasted.
    actions.rvActionPasteSpecial1->trigger();
    QApplication::clipboard()->clear();
    messages.clear();
    // With the clipboard empty, a message is expected and the text stays unchanged.
    actions.rvActionPasteSpecial1->trigger();
    EXPECT_EQ(editor.toPlainText(), before);
    EXPECT_EQ(messages.messages().size(), 1);
}

TEST_F(EditorCommandsTest, PageBreaksGoBeforeTheCaretsParagraphAndAreStored)
{
    // Position 6 lies between "Plain " and "bold", so the break splits the first paragraph into
    // two, giving three blocks.
    caretAt(6); // before "bold"
    EXPECT_FALSE(actions.rvActionRemovePageBreak1->isEnabled());
    actions.rvActionInsertPageBreak1->trigger();
    EXPECT_EQ(editor.document()->blockCount(), 3);
    EXPECT_EQ(editor.textCursor().block().text(), QStringLiteral("bold end"));
    EXPECT_TRUE(table.paraStyle(editor.currentParaStyleNo()).PageBreakBefore);
    EXPECT_TRUE(actions.rvActionRemovePageBreak1->isEnabled());
    dialogs.answerSave(path("broken.tbxt"));
    actions.rvActionSaveAs1->trigger();
    const RichDocument d = storedIn(path("broken.tbxt"));
    ASSERT_EQ(d.paragraphs.size(), 3u);
    EXPECT_FALSE(d.styles.paraStyle(d.paragraphs[0].paraNo).PageBreakBefore);
    EXPECT_TRUE(d.styles.paraStyle(d.paragraphs[1].paraNo).PageBreakBefore);
    // One step: one undo joins the paragraph again.
    editor.undo();
    EXPECT_EQ(editor.document()->blockCount(), 2);
    editor.redo();
    // Two characters into the paragraph after the break, so that is the paragraph whose break is
    // removed.
    caretAt(editor.document()->findBlockByNumber(1).position() + 2);
    actions.rvActionRemovePageBreak1->trigger();
    EXPECT_FALSE(table.paraStyle(editor.currentParaStyleNo()).PageBreakBefore);
    EXPECT_FALSE(actions.rvActionRemovePageBreak1->isEnabled());
}

TEST_F(EditorCommandsTest, SpecialCharactersAreAViewSettingThatNothingStores)
{
    // saveDocument is compared before and after, so showing tabs and separators must not touch the
    // stored bytes.
    const QByteArray before = editor.saveDocument();
    actions.rvActionShowSpecialCharacters1->trigger();
    const QTextOption::Flags flags = editor.document()->defaultTextOption().flags();
    EXPECT_TRUE(flags.testFlag(QTextOption::ShowTabsAndSpaces));
    EXPECT_TRUE(flags.testFlag(QTextOption::ShowLineAndParagraphSeparators));
    EXPECT_EQ(editor.saveDocument(), before);
    actions.rvActionShowSpecialCharacters1->trigger();
    EXPECT_FALSE(editor.document()->defaultTextOption().flags().testFlag(QTextOption::ShowTabsAndSpaces));
}

TEST_F(EditorCommandsTest, WherePrintedPagesBreakIsMarkedInTheEditor)
{
    auto* marks = editor.findChild<PageBreakMarks*>();
    ASSERT_NE(marks, nullptr);
    QTextCursor c = editor.textCursor();
    c.movePosition(QTextCursor::End);
    for (int i = 0; i < 150; ++i) {
        c.insertBlock(table.blockFormat(0), table.charFormat(0));
        c.insertText(QStringLiteral("Line %1").arg(i));
    }
    // Laid out again once the text rests.
    for (int i = 0; i < 100 && marks->pageStarts().empty(); ++i)
        QTest::qWait(20);
    // The marks' own vertical dpi is passed, so the expected page starts are computed at the
    // resolution the marks use.
    const std::vector<int> printed = pageStarts(*editor.document(), actions.printer().pageLayout(), marks->logicalDpiY());
    ASSERT_GE(printed.size(), 2u);
    EXPECT_EQ(marks->pageStarts(), printed);
    // Not part of the document: nothing of it is stored.
    const RichDocument d = DocumentFormat::read(editor.saveDocument());
    // 2 fixture paragraphs and 150 added make 152; the marks add none.
    EXPECT_EQ(d.paragraphs.size(), 152u);
    // The setting turns them off.
    actions.ControlPanel.ShowSoftPageBreaks = false;
    actions.applyViewSettings();
    EXPECT_EQ(editor.findChild<PageBreakMarks*>(), nullptr);
}

TEST_F(EditorCommandsTest, PlainTextExportKeepsTheBulletsAndNumbersOfLists)
{
    // After the fixture's two paragraphs, two items of each kind of list, the second kind one level down.
    const std::pair<std::uint8_t, int> lists[] = {{lkBullet, 0}, {lkCircle, 1}, {lkSquare, 0},
                                                  {lkDecimal, 0}, {lkLowerAlpha, 1}, {lkUpperRoman, 0}};
    QTextCursor c = editor.textCursor();
    c.movePosition(QTextCursor::End);
    for (const auto& [kind, level] : lists) {
        c.insertBlock(table.blockFormat(0), table.charFormat(0));
        c.insertText(QStringLiteral("first"));
        // The start value 1 makes the numbered lists count from 1, a and I.
        c.createList(toListFormat(ListInfo{kind, level, 1}));
        c.insertBlock(c.blockFormat(), table.charFormat(0));
        c.insertText(QStringLiteral("second"));
    }
    EXPECT_EQ(QString::fromUtf8(exported("lists.txt", 3)).toStdString(),
              "Plain bold end\nSecond line\n"
              "\u2022 first\n\u2022 second\n"
              "    \u25E6 first\n    \u25E6 second\n"
              "\u25AA first\n\u25AA second\n"
              "1. first\n2. second\n"
              "    a. first\n    b. second\n"
              "I. first\nII. second");
}

TEST_F(EditorCommandsTest, OpenDocumentExportKeepsTheLineSpacingOfEachParagraph)
{
    // Single spacing at 100% is expected to write no line height at all; the others as
    // percentages.
    const std::pair<const char*, int> spacings[] = {{"single", 100}, {"one and a half", 150}, {"double", 200}};
    QTextCursor c = editor.textCursor();
    c.movePosition(QTextCursor::End);
    for (const auto& [text, percent] : spacings) {
        ParaInfo spaced = table.ParaStyles[0];
        spaced.LineSpacing = percent;
        table.ParaStyles.push_back(spaced);
        c.insertBlock(table.blockFormat(static_cast<int>(table.ParaStyles.size()) - 1), table.charFormat(0));
        c.insertText(QLatin1String(text));
    }
    const std::map<QString, QByteArray> parts = zipEntries(exported("spacing.odt", 1));
    ASSERT_TRUE(parts.count(QStringLiteral("content.xml")));
    // The line height each paragraph's style gives it, by the paragraph's text.
    std::map<QString, QString> lineHeightOfStyle;
    std::map<QString, QString> lineHeight;
    QXmlStreamReader xml(parts.at(QStringLiteral("content.xml")));
    QString style;
    // Each paragraph-properties element is credited to the style element seen last, so the style
    // of a paragraph must appear before the paragraph in the file.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("style")) {
            style = a.value(QLatin1String("style:name")).toString();
        } else if (xml.name() == QLatin1String("paragraph-properties")) {
            lineHeightOfStyle[style] = a.value(QLatin1String("fo:line-height")).toString();
        } else if (xml.name() == QLatin1String("p")) {
            const QString styleName = a.value(QLatin1String("text:style-name")).toString();
            lineHeight[xml.readElementText(QXmlStreamReader::IncludeChildElements)] = lineHeightOfStyle[styleName];
        }
    }
    EXPECT_EQ(lineHeight[QStringLiteral("single")], QString());
    EXPECT_EQ(lineHeight[QStringLiteral("one and a half")], QStringLiteral("150%"));
    EXPECT_EQ(lineHeight[QStringLiteral("double")], QStringLiteral("200%"));
}

TEST_F(EditorCommandsTest, ExportWritesTheFormatTheFileNameNamesWhateverTypeIsChosen)
{
    struct Case
    {
        const char* typed;
        int type; ///< the "Files of type" entry chosen
        const char* written;
        const char* startsWith;
    };
    // The typed extension, when it names a known format, decides what is written, whatever type is
    // chosen. Without an extension, or with one that names no format, the chosen type's extension
    // is added.
    const Case cases[] = {
        {"letter.odt", 0, "letter.odt", "PK"},       // OpenDocument typed, HTML chosen
        {"letter.html", 3, "letter.html", "<!DOCTYPE"}, // HTML typed, plain text chosen
        {"letter.txt", 1, "letter.txt", "Plain bold end"},
        {"letter.md", 0, "letter.md", "Plain **bold** end"},
        {"letter.pdf", 2, "letter.pdf", "%PDF"},
        {"letter", 0, "letter.html", "<!DOCTYPE"}, // no extension: the type chosen, its extension added
        {"letter.v2", 1, "letter.v2.odt", "PK"},     // an extension of no format: the same
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.answerSave(path(c.typed), c.type);
        actions.rvActionExport1->trigger();
        EXPECT_TRUE(fileBytes(path(c.written)).startsWith(c.startsWith));
        QFile::remove(path(c.written));
        // The written file is removed and the folder must then be empty, so no second file was
        // written under another name.
        EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    }
}
