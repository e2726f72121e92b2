// The picture-open dialog's preview: the current file as the picture loader reads it, scaled into the preview.

#include "platform/ui/OpenPictureDialog.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString saved(const QTemporaryDir& dir, const char* name, QSize size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB888);
    image.fill(colour);
    const QString path = dir.filePath(QLatin1String(name));
    EXPECT_TRUE(image.save(path));
    return path;
}

TEST(OpenPictureDialogTest, PreviewShowsTheCurrentPictureWithinItsBox)
{
    QTemporaryDir dir;
    const QString large = saved(dir, "large.png", QSize(800, 400), Qt::blue);
    const QString small = saved(dir, "small.bmp", QSize(30, 20), Qt::red);
    QFile text(dir.filePath(QStringLiteral("notes.png")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no picture at all");
    text.close();

    ui::OpenPictureDialog dialog(nullptr, QStringLiteral("Pictures (*.png *.bmp)"));
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    QLabel* picture = dialog.previewPicture();
    QLabel* size = dialog.previewSize();
    ASSERT_TRUE(picture->isVisibleTo(&dialog));

    // The dialog's own signal for the file the user moves to drives the preview.
    emit dialog.currentChanged(large);
    EXPECT_EQ(picture->pixmap().size(), QSize(200, 100)); // scaled down, aspect kept
    EXPECT_EQ(picture->pixmap().toImage().pixel(100, 50), qRgb(0, 0, 255));
    EXPECT_EQ(size->text(), QStringLiteral("800 x 400"));

    dialog.showPreview(small);
    EXPECT_EQ(picture->pixmap().size(), QSize(30, 20)); // never enlarged
    EXPECT_EQ(size->text(), QStringLiteral("30 x 20"));

    // No picture: a file the loader refuses, a folder, nothing at all.
    for (const QString& none : {text.fileName(), dir.path(), QString()}) {
        dialog.showPreview(large);
        dialog.showPreview(none);
        EXPECT_TRUE(picture->pixmap().isNull()) << none.toStdString();
        EXPECT_TRUE(size->text().isEmpty());
    }
}

} // namespace
