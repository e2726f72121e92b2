// Rich-text documents: a large text read into the data-aware editor (as a row's document is shown) and
// written back (as it is posted), against a plain QTextDocument round trip of the same content through HTML
// in a QTextEdit. The document: 50,000 paragraphs (5 MB of text), a 50 x 10 table and 5 JPEG pictures of
// about 2 MB. Prints each time (best of three) and the stored sizes; the last line is
//   ratio: (load + save) / (HTML load + HTML save)

#include "platform/richtext/editor/DBRichViewEdit.h"
#include "platform/richtext/format/DocumentFormat.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <functional>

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

double bestOf(int runs, const std::function<void()>& job)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        job();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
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

    // The same content through HTML: the pictures as encoded resources, decoded as the baseline loads.
    QString html = editor.document()->toHtml();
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
    std::printf("ratio: %.2f\n", (load + save) / (htmlLoad + htmlSave));
    return 0;
}
