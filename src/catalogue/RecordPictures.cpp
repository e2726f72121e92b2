#include "RecordPictures.h"

#include "PictureFiles.h"
#include "PictureImage.h"

#include "datastore/TdmMain.h"
#include "platform/db/DataSet.h"
#include "platform/pictures/JpegCodec.h"

namespace catalogue {

const std::vector<FileFilterEntry>& contactPictureFilter()
{
    // The GIF entry stands twice, and "*.gif" twice in the first pattern, as the window has always offered.
    static const std::vector<FileFilterEntry> entries{
        {QStringLiteral("All (*.gif;*.gif;*.ani;*.pcx;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)"),
         QStringLiteral("*.gif;*.gif;*.ani;*.pcx;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf")},
        {QStringLiteral("CompuServe GIF Image (*.gif)"), QStringLiteral("*.gif")},
        {QStringLiteral("CompuServe GIF Image (*.gif)"), QStringLiteral("*.gif")},
        {QStringLiteral("ANI Image (*.ani)"), QStringLiteral("*.ani")},
        {QStringLiteral("PCX Image (*.pcx)"), QStringLiteral("*.pcx")},
    };
    return entries;
}

QString qtNameFilter(const std::vector<FileFilterEntry>& entries)
{
    QStringList filters;
    for (const auto& [description, pattern] : entries) {
        const QString listed = QLatin1Char('(') + pattern + QLatin1Char(')');
        QString patterns = pattern;
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString qtListed = QLatin1Char('(') + patterns + QLatin1Char(')');
        if (description.endsWith(listed))
            filters << description.left(description.size() - listed.size()) + qtListed;
        else
            filters << description + QLatin1Char(' ') + qtListed;
    }
    return filters.join(QStringLiteral(";;"));
}

void EditUnlessEditing(db::DataSet& dataSet)
{
    if (dataSet.state() != db::DataSetState::Edit && dataSet.state() != db::DataSetState::Insert)
        dataSet.edit();
}

void WriteJpegField(db::DataSet& dataSet, const QString& fieldName, const pictures::Bitmap& bitmap, int quality)
{
    dataSet.fieldByName(fieldName)->setAsBytes(pictures::JpegCodec::encode(bitmap, quality));
}

bool LoadContactPictureFile(PictureFiles& pictureFiles, const QString& fileName)
{
    db::Table* contacts = dmMain->ftbContacts;
    EditUnlessEditing(*contacts);
    const std::unique_ptr<pictures::Bitmap> loaded = PictureFiles::LoadGraphicsFileNew(fileName);
    if (!loaded)
        return false;
    PictureImage& square = *pictureFiles.ImageSquare();
    pictureFiles.FitBitmapIntoImage(*loaded, square);
    WriteJpegField(*contacts, QStringLiteral("PICTURE"), square.bitmap(), kContactPictureQuality);
    return true;
}

void PasteContactPicture(PictureFiles& pictureFiles, PictureImage& tempImage, const QImage& clipboardBitmap)
{
    tempImage.setPicture(pictures::Picture::full(pictures::Bitmap::fromImage(clipboardBitmap)));
    db::Table* contacts = dmMain->ftbContacts;
    EditUnlessEditing(*contacts);
    const pictures::Bitmap copy = tempImage.bitmap();
    PictureImage& square = *pictureFiles.ImageSquare();
    pictureFiles.FitBitmapIntoImage(copy, square);
    WriteJpegField(*contacts, QStringLiteral("PICTURE"), square.bitmap(), kContactPictureQuality);
}

bool LoadAlbumPictureFile(PictureFiles& pictureFiles, PictureImage& displayImage, const QString& fileName)
{
    db::Table* album = dmMain->ftbContactPics;
    EditUnlessEditing(*album);
    const std::unique_ptr<pictures::Bitmap> loaded = PictureFiles::LoadGraphicsFileNew(fileName);
    if (!loaded)
        return false;
    pictureFiles.FitBitmapIntoImage(*loaded, displayImage);
    WriteJpegField(*album, QStringLiteral("PIC_THUMB"), displayImage.bitmap(), kAlbumPictureQuality);
    WriteJpegField(*album, QStringLiteral("PIC_ORIGINAL"), *loaded, kAlbumPictureQuality);
    return true;
}

QString contactAlbumCountSql(const QString& treeId)
{
    return QStringLiteral("select count (*) countnodeimages from TREEPEOPLE_PICS where treeid = '") + treeId +
           QLatin1Char('\'');
}

QString contactAlbumRowsSql(const QString& treeId)
{
    return QStringLiteral("select * from TREEPEOPLE_PICS where treeid = '") + treeId + QLatin1Char('\'') +
           QStringLiteral(" order by treeid");
}

void StoreSnapshot(PictureFiles& pictureFiles, const pictures::Bitmap& rendered, QSize pictureSize,
                   PictureImage& target, const QString& fieldName)
{
    pictures::Bitmap stretched = rendered;
    if (rendered.size() != pictureSize) {
        stretched = pictures::Bitmap(pictureSize.width(), pictureSize.height());
        stretched.drawStretched(rendered, QRect(QPoint(0, 0), pictureSize));
    }
    pictureFiles.FitBitmapIntoImage(stretched, target);
    WriteJpegField(*dmMain->ftbUrls, fieldName, target.bitmap(), kUrlSnapshotQuality);
}

} // namespace catalogue
