// Rich-text documents: a large text read into the data-aware editor (as a row's document is shown) and
// written back (as it is posted), against a plain QTextDocument round trip of the same content through HTML
// in a QTextEdit. The document: 50,000 paragraphs (5 MB of text), a 50 x 10 table and 5 JPEG pictures of
// about 2 MB. Then the program itself with that document as its current text: the editor window's Save and
// the navigator's Save (commit and reopen, and the walk back to the text's folder), each after one typed
// character, beside the editor's save. Prints each time (best of three) and the stored sizes; the last line
// is "ratio: X", X the largest of measured over target: (load + save) over the HTML round trip, target 1.5;
// each of the two Saves over the editor's save, target 3.
//
// Two figures on pictures come first, while the process is still small: the editor shown with a 6000 x 4000
// picture and its caret blinking for 4 s (the processor time it takes, target at most 5 % of the 4 s), and File >
// Open of a text holding ten pictures whose headers claim 17,990 x 21,065 pixels each (refused or fitted; target at
// most 1 s, and at most 200 MB more at the process's peak of resident memory).
// Then a paste of a text of 50,000 distinct styles (copied in our own format) into an editor whose style table holds
// 50,000 others, against the same paste into an editor whose table holds its first style alone: target 2, the time
// a merge takes growing with what comes in, not with the table.
//
// The two Saves with a target run on a data folder in memory (/dev/shm where there is one): each Save writes
// the whole 17 MB text into the database, and the database writes synchronously (forced writes), so on a disk
// the commit's write alone takes 0.2 to 1 s, as the disk allows. The same Saves on a data folder on disk are
// printed as well, without a target.
#include "common/CatalogueGenerator.h"

#include "app/ProgramMain.h"
#include "app/TForm1.h"
#include "datastore/DataSettings.h"
#include "datastore/TdmMain.h"
#include "explorer/window/CategoryTree.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/richtext/actions/RVActionsResource.h"
#include "platform/richtext/editor/DBRichViewEdit.h"
#include "platform/richtext/format/DocumentFormat.h"
#include "platform/ui/GuardedApplication.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/widgets/DBTreeView.h"
#include "platform/widgets/PageControl.h"
#include "texts/TEditTexts.h"
#include "texts/window/TextsPage.h"
#include "support/TestPictures.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QMimeData>
#include <QFileInfo>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <QWindow>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

using namespace richtext;

namespace {

/// A JPEG of about 2 MB: noise compresses badly.
QByteArray noisyJpeg(int seed)
{
    QImage image(1400, 1000, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = 0xFF000000u | (random.generate() & 0xFFFFFFu);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

/// The stored document.
QByteArray makeDocument(RVStyle& styles)
{
    FontInfo bold = styles.TextStyles[0];
    bold.set(fsBold, true);
    styles.TextStyles.push_back(bold);
    ParaInfo centred = styles.ParaStyles[0];
    centred.Alignment = 2;
    styles.ParaStyles.push_back(centred);

    RichDocument d;
    d.styles = styles;
    for (int i = 0; i < 5; ++i)
        d.pictures.push_back(readPictureData(noisyJpeg(i)));
    const QString words = QStringLiteral("The quick brown fox jumps over the lazy dog near the river bank. ");
    for (int i = 0; i < 50000; ++i) {
        DocumentParagraph p;
        p.paraNo = i % 7 == 0 ? 1 : 0;
        DocumentItem run;
        run.text = QString::number(i) + QLatin1Char(' ') + words + words.left(30);
        p.items.push_back(run);
        if (i % 5 == 0) {
            DocumentItem loud;
            loud.styleNo = 1;
            loud.text = QStringLiteral(" bold words");
            p.items.push_back(loud);
        }
        if (i % 10000 == 5000) {
            DocumentItem picture;
            picture.kind = ItemKind::Picture;
            picture.pictureIndex = i / 10000;
            picture.width = 280;
            picture.height = 200;
            p.items.push_back(picture);
        }
        d.paragraphs.push_back(std::move(p));
        if (i == 25000) {
            auto table = std::make_shared<DocumentTable>();
            table->rows = 50;
            table->columns = 10;
            for (int r = 0; r < 50; ++r)
                for (int c = 0; c < 10; ++c) {
                    DocumentCell cell;
                    cell.row = r;
                    cell.column = c;
                    cell.info = cellInfoOf(QTextTableCellFormat(), table->info);
                    DocumentParagraph inCell;
                    DocumentItem text;
                    text.text = QStringLiteral("cell %1,%2").arg(r).arg(c);
                    inCell.items.push_back(text);
                    cell.paragraphs.push_back(inCell);
                    table->cells.push_back(cell);
                }
            DocumentItem item;
            item.kind = ItemKind::Table;
            item.table = table;
            DocumentParagraph holder;
            holder.items.push_back(item);
            d.paragraphs.push_back(holder);
        }
    }
    return DocumentFormat::write(d);
}

double bestOf(int runs, const std::function<void()>& job, const std::function<void()>& before = {})
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        if (before)
            before();
        QElapsedTimer timer;
        timer.start();
        job();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

/// The data folder: the shipped pair with the folder 6001 "Large" under the Texts root holding one text, the
/// stored document.
void makeData(const QString& folder, const QByteArray& stored)
{
    bench::makeEmptyPair(folder);
    TdmMain dm(bench::settingsFor(folder));
    dm.trTreeDB->start();
    db::Query* q = dm.IBQuery1;
    q->setSql(QStringLiteral("insert into treedb values (6001, 60, 'Large', 61, 0, 2, '1', '0')"));
    q->execSql();
    q->setSql(QStringLiteral("insert into TREETEXTS (TREEID, TREEPID, TITLE, TEXTS) values (6101, 6001, 'Large', :t)"));
    q->setParam(QStringLiteral("t"), stored);
    q->execSql();
    dm.trTreeDB->commit();
}

/// Lets the program finish what a click started (the walk back after a commit and reopen included).
void settle()
{
    for (int pass = 0; pass < 10; ++pass)
        QCoreApplication::processEvents();
}

/// Types one character into `editor` at the end of paragraph 20,000, the view scrolled there.
void typeInTheMiddle(richtext::DBRichViewEdit* editor)
{
    QTextCursor caret(editor->document()->findBlockByNumber(20000));
    caret.movePosition(QTextCursor::EndOfBlock);
    editor->setFocus(Qt::MouseFocusReason);
    editor->setTextCursor(caret);
    editor->ensureCursorVisible();
    QTest::keyClick(editor, Qt::Key_X);
}

/// Times of the two Saves of the program, in milliseconds, and whether each kept the caret where it was.
struct ProgramSaves
{
    double window = 0;
    double navigator = 0;
    bool windowKeptCaret = true;
    bool navigatorKeptCaret = true;
};

ProgramSaves measureProgram(const QString& folder, int runs)
{
    qputenv("TAMBRIX_DATA", folder.toLocal8Bit());
    ui::ScriptedDialogs dialogs;
    ui::ScopedDialogs installed(&dialogs);
    if (!CreateProgramObjects())
        fail("the program did not start");
    Form1->resize(1200, 900);
    Form1->show();
    settle();
    widgets::DBTreeView* tree = Form1->categoryTree->JvDBTreeView1;
    tree->expandItem(tree->findNode(QStringLiteral("60")));
    QTreeWidgetItem* node = tree->findNode(QStringLiteral("6001"));
    if (!node)
        fail("the text's folder is not shown");
    tree->scrollToItem(node);
    QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {},
                      tree->viewport()->mapTo(Form1, tree->visualItemRect(node).center()));
    Form1->pcTexts->setActivePage(Form1->tsFullText);
    settle();
    auto* page = Form1->findChild<TextsPage*>();
    richtext::DBRichViewEdit* rve = page->rve;
    const auto showsTheText = [](const richtext::DBRichViewEdit* editor) {
        return editor->document()->blockCount() >= 50000;
    };
    if (!showsTheText(rve))
        fail("the page's editor does not show the large text");

    ProgramSaves saves;
    // The navigator's Save, the page's editor showing the text: commit and reopen, and the walk back.
    int caret = 0;
    saves.navigator = bestOf(
        runs,
        [&] {
            QTest::mouseClick(Form1->aRxSpeedButton22, Qt::LeftButton);
            for (int pass = 0;
                 pass < 100 && (widgets::DBTreeView::nodeKey(tree->currentItem()).toString() != QLatin1String("6001") ||
                                !showsTheText(rve));
                 ++pass)
                QCoreApplication::processEvents();
            settle();
        },
        [&] {
            typeInTheMiddle(rve);
            caret = rve->textCursor().position();
        });
    saves.navigatorKeptCaret = rve->textCursor().position() == caret;
    if (dmMain->ftbTreeTexts->state() != db::DataSetState::Browse || !showsTheText(rve))
        fail("the navigator's Save did not post the text or did not come back to it");

    // The window's Save, the window showing the text over the minimized main window.
    QTest::mouseClick(page->LbButton1, Qt::LeftButton);
    settle();
    richtext::DBRichViewEdit* window = EditTexts->FullDBRVE;
    if (!showsTheText(window))
        fail("the editor window does not show the large text");
    saves.window = bestOf(
        runs,
        [&] {
            QTest::mouseClick(EditTexts->bSaveRichEdit, Qt::LeftButton);
            settle();
        },
        [&] {
            typeInTheMiddle(window);
            caret = window->textCursor().position();
        });
    saves.windowKeptCaret = window->textCursor().position() == caret;
    if (dmMain->ftbTreeTexts->state() != db::DataSetState::Browse)
        fail("the window's Save did not post the text");
    if (!dialogs.shown().empty())
        fail(qPrintable(dialogs.shown().front().text));
    EditTexts->close();
    DestroyProgramObjects();
    return saves;
}

/// The program's Saves on a data folder made in `base`.
ProgramSaves measureProgramIn(const QString& base, const QByteArray& stored, int runs)
{
    QTemporaryDir folder(base + QStringLiteral("/tambrix-richtext-XXXXXX"));
    if (!folder.isValid())
        fail("no data folder");
    makeData(folder.path(), stored);
    return measureProgram(folder.path(), runs);
}

void printSaves(const char* where, const ProgramSaves& saves, double save)
{
    std::printf("%s:\n", where);
    std::printf("  window's Save:        %10.1f ms (%.1f times the save from the editor), caret kept: %s\n",
                saves.window, saves.window / save, saves.windowKeptCaret ? "yes" : "no");
    std::printf("  navigator's Save:     %10.1f ms (%.1f times the save from the editor), caret kept: %s\n",
                saves.navigator, saves.navigator / save, saves.navigatorKeptCaret ? "yes" : "no");
}

/// Processor time this process has taken, in seconds.
double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

/// Counts the paints of a widget.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

/// The editor shown with a 6000 x 4000 picture and a line typed after it, left alone with its caret blinking for 4 s:
/// the processor time taken meanwhile, in percent of the 4 s.
double blinkingCaretLoad()
{
    QImage photo(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x)
            line[x] = qRgb(x * 255 / photo.width(), y * 255 / photo.height(), 128);
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPEG", 85);

    DBRichViewEdit editor;
    editor.resize(900, 700);
    editor.show();
    QApplication::setActiveWindow(&editor);
    editor.setFocus();
    QApplication::processEvents();
    editor.insertPicture(readPictureData(jpeg));
    QTest::keyClicks(&editor, QStringLiteral(" and a line typed after the picture"));
    QTest::qWait(500);
    PaintCounter counter;
    editor.viewport()->installEventFilter(&counter);
    const double before = processorSeconds();
    QTest::qWait(4000);
    const double share = (processorSeconds() - before) / 4 * 100;
    editor.viewport()->removeEventFilter(&counter);
    if (counter.paints < 4)
        fail("the caret did not blink");
    std::printf("caret blinking 4 s beside a 6000 x 4000 picture: %.2f %% of a processor (%d paints)\n", share,
                counter.paints);
    return share;
}

/// File > Open of a text holding ten pictures whose headers claim 17,990 x 21,065 pixels each.
struct OpenedBomb
{
    double ms = 0;
    double moreMiB = 0;
};

OpenedBomb openPictureBomb()
{
    RichDocument d;
    const QByteArray bomb = testsupport::jpegClaiming({17990, 21065});
    for (int i = 0; i < 10; ++i) {
        d.pictures.push_back(PictureData{QImage(), bomb, false});
        DocumentParagraph p;
        DocumentItem text;
        text.text = QStringLiteral("Picture %1:").arg(i + 1);
        p.items.push_back(text);
        DocumentItem picture;
        picture.kind = ItemKind::Picture;
        picture.pictureIndex = i;
        picture.width = 180;
        picture.height = 210;
        p.items.push_back(picture);
        d.paragraphs.push_back(std::move(p));
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("pictures.tbxt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(DocumentFormat::write(d)) < 0)
        fail("the text could not be written");
    file.close();

    ui::ScriptedDialogs dialogs;
    ui::ScopedDialogs installed(&dialogs);
    DBRichViewEdit editor;
    RVActionsResource actions;
    actions.setEditor(&editor);
    editor.resize(900, 700);
    editor.show();
    QApplication::processEvents();
    OpenedBomb opened;
    const long peak = bench::peakMemoryKiB();
    QElapsedTimer timer;
    timer.start();
    const bool taken = actions.openFile(path);
    editor.repaint();
    QApplication::processEvents();
    opened.ms = timer.nsecsElapsed() / 1e6;
    opened.moreMiB = (bench::peakMemoryKiB() - peak) / 1024.0;
    const std::size_t kept = DocumentFormat::capture(*editor.document(), *editor.rvStyle(), {}).pictures.size();
    std::printf("File > Open of a %lld-byte text of ten pictures claiming 17990 x 21065 pixels: %s, %.1f ms, "
                "%.1f MB more at the peak\n",
                static_cast<long long>(QFileInfo(path).size()),
                taken ? qPrintable(QStringLiteral("%1 pictures fitted").arg(kept))
                      : qPrintable(QStringLiteral("refused (%1)").arg(dialogs.messages().value(0).simplified())),
                opened.ms, opened.moreMiB);
    return opened;
}

/// The times of a paste of 50,000 distinct styles into an editor whose table holds 50,000 others, and into one whose
/// table holds its first style alone, in ms.
struct StylePaste
{
    double holding = 0;
    double empty = 0;
};

StylePaste measureStylePaste(int runs)
{
    constexpr int kStyles = 50000;
    // A text of one word per style, stored as Copy puts it on the clipboard.
    auto colouredWords = [](Color first) {
        RVStyle table;
        DBRichViewEdit source;
        source.setRVStyle(&table);
        QTextCursor cursor(source.document());
        for (int i = 0; i < kStyles; ++i) {
            FontInfo style;
            style.color = first + Color(i);
            cursor.insertText(QStringLiteral("w "), table.charFormat(table.findOrAddTextStyle(style, 0)));
        }
        return source.saveDocument();
    };
    QMimeData pasted;
    pasted.setData(QLatin1String(DocumentFormat::kMimeType), colouredWords(1));
    const QByteArray held = colouredWords(0x100000);
    std::unique_ptr<RVStyle> table;
    std::unique_ptr<DBRichViewEdit> target;
    auto paste = [&](bool holding) {
        return bestOf(
            runs, [&] { target->pasteMimeData(&pasted); },
            [&] {
                target.reset();
                table = std::make_unique<RVStyle>();
                target = std::make_unique<DBRichViewEdit>();
                target->setRVStyle(table.get());
                if (holding) {
                    target->loadDocument(held);
                    target->Clear();
                }
            });
    };
    StylePaste result;
    result.empty = paste(false);
    if (target->rvStyle()->TextStyles.size() != kStyles + 1)
        fail("the paste into an empty editor did not bring its styles");
    result.holding = paste(true);
    if (target->rvStyle()->TextStyles.size() != 2 * kStyles + 1 || target->toPlainText().size() < 2 * kStyles)
        fail("the paste into an editor holding styles did not go in");
    std::printf("paste of 50000 styles into an editor holding 50000: %10.1f ms\n", result.holding);
    std::printf("the same paste into an empty editor:               %10.1f ms\n", result.empty);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::GuardedApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const OpenedBomb bomb = openPictureBomb();
    const double blinking = blinkingCaretLoad();
    RVStyle styles;
    const QByteArray stored = makeDocument(styles);

    DBRichViewEdit editor;
    editor.setRVStyle(&styles);
    editor.resize(900, 700);
    editor.show();
    QApplication::processEvents();
    // Load: as a row's document is shown, up to its first paint.
    const double load = bestOf(3, [&] {
        editor.loadDocument(stored);
        editor.repaint();
        QApplication::processEvents();
    });
    QByteArray saved;
    const double save = bestOf(3, [&] { saved = editor.saveDocument(); });

    // The same content through HTML: the pictures as encoded resources, decoded as the baseline loads. The editor
    // draws text without a font of its own in its first style's font; the HTML names every font, so that the plain
    // editor shows the same text in the same fonts.
    const QFont shownDefault = editor.document()->defaultFont();
    editor.document()->setDefaultFont(QApplication::font());
    QString html = editor.document()->toHtml();
    editor.document()->setDefaultFont(shownDefault);
    std::vector<QByteArray> jpegs;
    for (int i = 0; i < 5; ++i)
        jpegs.push_back(encodedPicture(*editor.document(), QStringLiteral("rvpicture:%1").arg(i)));
    QTextEdit plain;
    plain.resize(900, 700);
    plain.show();
    QApplication::processEvents();
    const double htmlLoad = bestOf(3, [&] {
        plain.document()->clear();
        for (int i = 0; i < 5; ++i)
            plain.document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("rvpicture:%1").arg(i)),
                                          QImage::fromData(jpegs[i]));
        plain.setHtml(html);
        plain.repaint();
        QApplication::processEvents();
    });
    QString written;
    const double htmlSave = bestOf(3, [&] { written = plain.document()->toHtml(); });
    qint64 htmlSize = written.toUtf8().size();
    for (const QByteArray& jpeg : jpegs)
        htmlSize += jpeg.size();

    std::printf("document: 50000 paragraphs, %lld characters of text, a 50 x 10 table, 5 JPEG pictures\n",
                static_cast<long long>(editor.document()->characterCount()));
    std::printf("stored size:            %10.1f MB (HTML and JPEG files: %.1f MB)\n", stored.size() / 1e6,
                htmlSize / 1e6);
    std::printf("saved again, same size: %s\n", saved.size() == stored.size() ? "yes" : "no");
    std::printf("load into the editor:   %10.1f ms\n", load);
    std::printf("save from the editor:   %10.1f ms\n", save);
    std::printf("HTML load (QTextEdit):  %10.1f ms\n", htmlLoad);
    std::printf("HTML save:              %10.1f ms\n", htmlSave);

    // The program, with the document as its current text, on a data folder in memory and on one on disk.
    const QString memory = QStringLiteral("/dev/shm");
    const bool inMemory = QFileInfo(memory).isDir() && QFileInfo(memory).isWritable();
    const ProgramSaves saves = measureProgramIn(inMemory ? memory : QDir::tempPath(), stored, runs);
    printSaves(inMemory ? "the program, data folder in memory" : "the program, data folder on disk", saves, save);
    if (inMemory)
        printSaves("the program, data folder on disk (no target)", measureProgramIn(QDir::tempPath(), stored, runs),
                   save);
    const StylePaste stylePaste = measureStylePaste(runs);
    bench::printTargets({{"load and save over the HTML round trip", (load + save) / (htmlLoad + htmlSave), 1.5},
                         {"paste of 50000 styles into an editor holding 50000 over the same into an empty one",
                          stylePaste.holding / stylePaste.empty, 2},
                         {"window's Save over the save from the editor", saves.window / save, 3},
                         {"navigator's Save over the save from the editor", saves.navigator / save, 3},
                         {"caret blinking beside a 6000 x 4000 picture, % of a processor", blinking, 5},
                         {"File > Open of pictures claiming 17990 x 21065 pixels, ms", bomb.ms, 1000},
                         {"File > Open of pictures claiming 17990 x 21065 pixels, MB more memory", bomb.moreMiB, 200}});
    return 0;
}
