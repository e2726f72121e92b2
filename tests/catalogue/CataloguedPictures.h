#pragma once

#include "explorer/RecordPagesFixture.h"

#include "PictureFixtures.h"

#include "catalogue/window/SizeBox.h"
#include "catalogue/window/tbi_thumb.h"
#include "platform/pictures/JpegCodec.h"

#include <QDir>
#include <QScrollArea>
#include <QTemporaryDir>

#include <vector>

/// A JPEG stream of a picture of one colour.
inline QByteArray solidJpeg(QColor colour, int width = 300, int height = 200)
{
    pictures::Bitmap bitmap(width, height);
    bitmap.fill(colour);
    return pictures::JpegCodec::encode(bitmap, 95);
}

/// The nearest pure colour of a pixel as three digits, red first: "100" is red, "110" yellow.
inline QString pureColour(QColor c)
{
    return QStringLiteral("%1%2%3").arg(c.red() > 128).arg(c.green() > 128).arg(c.blue() > 128);
}

/// The program with a catalogued volume on disk under the Files root: node 7000 "Photos" (volume 70, located in
/// a temporary folder) holding the folder 7001 "Trip", which holds the folder 7002 "Deeper". The tests add the
/// files.
class CataloguedPictures : public RecordPagesFixture
{
protected:
    void SetUp() override
    {
        RecordPagesFixture::SetUp();
        location = disk.path() + QLatin1Char('/');
        ASSERT_TRUE(QDir(location).mkpath(QStringLiteral("Trip/Deeper")));
        testsupport::Reader tree(data.treePath());
        tree.exec(QStringLiteral("insert into treedb values (7000, 210, 'Photos', 212, 70, 14, '1', '0')"));
        tree.exec(QStringLiteral("insert into treedb values (7001, 7000, 'Trip', 213, 70, 14, '1', '0')"));
        tree.exec(QStringLiteral("insert into treedb values (7002, 7001, 'Deeper', 213, 70, 14, '1', '0')"));
        tree.exec(QStringLiteral("insert into volumes values (70, 1, 'v', '01.01.2024', 0, 0, 0, '/', '%1', 0)")
                      .arg(location));
    }

    /// A file row of volume `volume` in node `folder`, and the file at `path` under the location.
    void addFile(int treeId, int folder, const QString& path, const QByteArray& bytes, int volume = 70)
    {
        testsupport::Reader(data.treePath())
            .exec(QStringLiteral("insert into treefiles values (%1, %2, '%3', 1, '01.01.2024', 10, 2, %4, '', '', '')")
                      .arg(treeId)
                      .arg(folder)
                      .arg(path.section(QLatin1Char('/'), -1))
                      .arg(volume));
        fixtures::writeBytes(location + path, bytes);
    }
    /// An animated GIF of two frames at `path` under the location, catalogued.
    void addAnimatedGif(int treeId, int folder, const QString& path)
    {
        ASSERT_TRUE(fixtures::convert({"-size", "20x20", "xc:red", "xc:blue", "-loop", "0", location + path}));
        addFile(treeId, folder, path, fixtures::readBytes(location + path));
    }
    /// A PNG file cut short after its header, catalogued.
    void addDamagedPng(int treeId, int folder, const QString& path)
    {
        addFile(treeId, folder, path, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16));
    }

    static std::vector<tbi_thumb*> tiles(QScrollArea* box)
    {
        const QList<tbi_thumb*> found = box->widget()->findChildren<tbi_thumb*>(QString(), Qt::FindDirectChildrenOnly);
        return {found.begin(), found.end()};
    }
    static std::vector<QRect> tileGeometries(QScrollArea* box)
    {
        std::vector<QRect> result;
        for (tbi_thumb* tile : tiles(box))
            result.push_back(tile->geometry());
        return result;
    }
    /// The colour in the middle of each tile's picture (pureColour).
    static std::vector<QString> tileColours(QScrollArea* box)
    {
        std::vector<QString> result;
        for (tbi_thumb* tile : tiles(box))
            result.push_back(pureColour(tile->pic().image().pixelColor(125, 125)));
        return result;
    }
    /// A mouse click on a size box's check mark.
    static void clickBox(SizeBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }

    QTemporaryDir disk;
    QString location;
};
