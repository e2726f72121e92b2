/*
 * Tests a data-bound picture control against the PICTURE field of TREEPEOPLE rows. The helpers
 * make a two-coloured 40 x 20 bitmap, encode it as JPEG or BMP, append one contact per byte array
 * and bind a 122 x 62 control to the table. The tests then step through the records and check
 * either the decoded picture or the painted pixels. Colours are compared with a tolerance, because
 * JPEG encoding shifts them slightly.
 */
#include "TreeTables.h"

#include "platform/db/DataSet.h"
#include "platform/pictures/Bitmap.h"
#include "platform/pictures/JpegCodec.h"
#include "platform/widgets/DBImage.h"

#include <QBuffer>
#include <QImage>

namespace {

/// A picture of 40 x 20 pixels, red on the left half and blue on the right.
pictures::Bitmap twoColours()
{
    // Filled red, then columns 20 to 39 set to pure blue, so x = 5 is red and x = 35 is blue.
    pictures::Bitmap bitmap(40, 20);
    bitmap.fill(Qt::red);
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x)
            bitmap.setPixel(x, y, 0, 0, 255);
    return bitmap;
}

QByteArray bmpData(const pictures::Bitmap& bitmap)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Writes the image into the byte array with Qt's BMP writer.
    bitmap.image().save(&buffer, "BMP");
    return bytes;
}

bool near(QRgb pixel, QColor wanted)
{
    // Each channel must lie within 39 of the wanted colour, which absorbs the JPEG loss at quality
    // 90.
    return std::abs(qRed(pixel) - wanted.red()) < 40 && std::abs(qGreen(pixel) - wanted.green()) < 40 &&
           std::abs(qBlue(pixel) - wanted.blue()) < 40;
}

class BoundImage : public TreeTables
{
protected:
    /// Contacts 1001.. holding the given PICTURE data, in that order.
    db::Table& contactsWith(const std::vector<QByteArray>& pictures)
    {
        db::Table& contacts = table(QStringLiteral("TREEPEOPLE"));
        for (const QByteArray& picture : pictures) {
            contacts.append();
            contacts.fieldByName(QStringLiteral("TREEPID"))->setAsString(QStringLiteral("2"));
            // A null array leaves PICTURE unset, giving a record without a picture.
            if (!picture.isNull())
                contacts.fieldByName(QStringLiteral("PICTURE"))->setAsBytes(picture);
            contacts.post();
        }
        // Returns to the first record, so tests meet the pictures in the order they were given.
        contacts.first();
        return contacts;
    }

    widgets::DBImage* makeImage(db::Table& contacts, bool stretched)
    {
        auto* image = new widgets::DBImage(&window);
        image->setGeometry(0, 0, 122, 62);
        image->setStretch(stretched);
        image->setDataSource(source(contacts));
        image->setDataField(QStringLiteral("PICTURE"));
        showWindow();
        return image;
    }
};

} // namespace

TEST_F(BoundImage, ShowsJpegAndBitmapDataAndNothingForOtherData)
{
    const pictures::Bitmap picture = twoColours();
    // In order: a JPEG, a BMP, bytes that only begin like a GIF header, and no data at all.
    db::Table& contacts = contactsWith(
        {pictures::JpegCodec::encode(picture, 90), bmpData(picture), QByteArray("GIF89a not really"), QByteArray()});
    widgets::DBImage* image = makeImage(contacts, false);
    for (const char* kind : {"jpeg", "bitmap"}) {
        SCOPED_TRACE(kind);
        ASSERT_EQ(image->picture().size(), QSize(40, 20));
        EXPECT_TRUE(near(image->picture().pixel(5, 10), Qt::red));
        EXPECT_TRUE(near(image->picture().pixel(35, 10), Qt::blue));
        contacts.next();
    }
    // Neither the GIF-like bytes nor the empty field yields a picture, and reading them leaves the
    // table in Browse.
    EXPECT_TRUE(image->picture().isNull());
    contacts.next();
    EXPECT_TRUE(image->picture().isNull());
    EXPECT_EQ(contacts.state(), db::DataSetState::Browse);
}

TEST_F(BoundImage, AStretchedPictureFillsTheControlAndAnotherSitsInTheMiddle)
{
    db::Table& contacts = contactsWith({pictures::JpegCodec::encode(twoColours(), 90)});
    for (bool stretched : {true, false}) {
        SCOPED_TRACE(stretched);
        widgets::DBImage* image = makeImage(contacts, stretched);
        image->show();
        const QImage shown = image->grab().toImage();
        const QRect area = image->contentsRect();
        // Points 3 pixels inside each edge are coloured only when the picture is stretched. Points
        // 10 pixels either side of the centre fall inside the 40-pixel-wide picture either way.
        const QPoint nearLeft(area.left() + 3, area.center().y());
        const QPoint nearRight(area.right() - 3, area.center().y());
        EXPECT_EQ(near(shown.pixel(nearLeft), Qt::red), stretched);
        EXPECT_EQ(near(shown.pixel(nearRight), Qt::blue), stretched);
        EXPECT_TRUE(near(shown.pixel(area.center() - QPoint(10, 0)), Qt::red));
        EXPECT_TRUE(near(shown.pixel(area.center() + QPoint(10, 0)), Qt::blue));
        // Deleted on each pass, so the next control starts fresh on the same table.
        delete image;
    }
}
