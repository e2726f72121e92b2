/*
 * Writes pictures into the current records of dmMain's contact, album and URL datasets, and builds
 * the texts that the picture dialogs and browser use. Each writer puts its dataset into edit mode
 * and gets a bitmap. It fits that bitmap into a PictureImage through PictureFiles and encodes that
 * image's bitmap as JPEG into a field. contactPictureFilter and qtNameFilter turn the loader's
 * kinds into a file dialog filter.
 */
#include "RecordPictures.h"

#include "PictureFiles.h"
#include "PictureImage.h"

#include "datastore/TdmMain.h"
#include "platform/db/DataSet.h"
#include "platform/pictures/JpegCodec.h"

namespace catalogue {

const std::vector<FileFilterEntry>& contactPictureFilter()
{
    // Every kind the picture loader reads (LoadGraphicsFileNew, by extension), one entry each, after "All" of them.
    static const std::vector<FileFilterEntry> entries = [] {
        const std::vector<std::pair<QString, QStringList>> kinds{
            {QStringLiteral("CompuServe GIF Image"), {"gif"}},
            {QStringLiteral("PCX Image"), {"pcx", "pcc", "scr"}},
            {QStringLiteral("JPEG Image"), {"jpg", "jpeg", "jpe", "jfif"}},
            {QStringLiteral("Bitmaps"), {"bmp", "dib", "rle"}},
            {QStringLiteral("Icons"), {"ico"}},
            {QStringLiteral("PNG Image"), {"png"}},
            {QStringLiteral("TIFF Image"), {"tif", "tiff", "fax"}},
            {QStringLiteral("Targa Image"), {"tga", "vst", "icb", "vda", "win"}},
            {QStringLiteral("Photoshop Image"), {"psd", "pdd"}},
            {QStringLiteral("SGI Image"), {"sgi", "rgb", "rgba", "bw"}},
            {QStringLiteral("Portable Map"), {"ppm", "pgm", "pbm"}},
            {QStringLiteral("Paint Shop Pro Image"), {"psp"}},
            {QStringLiteral("Kodak Photo CD Image"), {"pcd"}},
            {QStringLiteral("Alias/Wavefront Image"), {"rla", "rpf"}},
            {QStringLiteral("Autodesk Image"), {"cel", "pic"}},
            {QStringLiteral("Dr. Halo Image"), {"cut"}},
            {QStringLiteral("Encapsulated PostScript Preview"), {"eps"}},
        };
        auto patterns = [](const QStringList& extensions) {
            QStringList list;
            for (const QString& extension : extensions)
                list << QStringLiteral("*.") + extension;
            return list.join(QLatin1Char(';'));
        };
        QStringList all;
        // The vector starts with one empty slot, so "All" can go first once every kind's
        // extensions have been gathered.
        std::vector<FileFilterEntry> result(1);
        for (const auto& [description, extensions] : kinds) {
            all += extensions;
            result.emplace_back(description + QStringLiteral(" (") + patterns(extensions) + QLatin1Char(')'),
                                patterns(extensions));
        }
        // all keeps the kinds' order, so the first entry reads "All
        // (*.gif;*.pcx;*.pcc;*.scr;*.jpg;...)" and ends with "*.eps".
        result[0] = {QStringLiteral("All (") + patterns(all) + QLatin1Char(')'), patterns(all)};
        return result;
    }();
    return entries;
}

// "PCX Image (*.pcx;*.pcc;*.scr)" ends with its pattern in parentheses, so it becomes "PCX Image
// (*.pcx *.pcc *.scr)". A description "Foo" with pattern "*.a" becomes "Foo (*.a)".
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
    // Edit and insert states already allow field writes, so edit() is called only from any other
    // state.
    if (dataSet.state() != db::DataSetState::Edit && dataSet.state() != db::DataSetState::Insert)
        dataSet.edit();
}

void WriteJpegField(db::DataSet& dataSet, const QString& fieldName, const pictures::Bitmap& bitmap, int quality)
{
    // The field receives the whole encoded stream, with no size check.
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
    // The stream is encoded from ImageSquare's fitted 250 x 250 bitmap, not from the file's own
    // pixels.
    WriteJpegField(*contacts, QStringLiteral("PICTURE"), square.bitmap(), kContactPictureQuality);
    return true;
}

void PasteContactPicture(PictureFiles& pictureFiles, PictureImage& tempImage, const QImage& clipboardBitmap)
{
    tempImage.setPicture(pictures::Picture::full(pictures::Bitmap::fromImage(clipboardBitmap)));
    db::Table* contacts = dmMain->ftbContacts;
    EditUnlessEditing(*contacts);
    // Fitting works from a copy of the pasted pixels, while tempImage keeps the pasted picture at
    // its full size.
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
    // The two fields come from different bitmaps. PIC_THUMB uses the fitted bitmap at
    // displayImage's size, and PIC_ORIGINAL uses the unfitted loaded bitmap, so PIC_ORIGINAL may
    // be much larger.
    WriteJpegField(*album, QStringLiteral("PIC_THUMB"), displayImage.bitmap(), kAlbumPictureQuality);
    WriteJpegField(*album, QStringLiteral("PIC_ORIGINAL"), *loaded, kAlbumPictureQuality);
    return true;
}

namespace {
/// The album of one contact: the rows of both its identifiers. Rows of its TREEID in another folder belong
/// to another contact that had this TREEID before.
QString contactAlbumCondition(const QString& treeId, const QString& treePid)
{
    // The identifiers go into the text inside quotes rather than as bound parameters. For example,
    // "12" and "3" give " where treeid = '12' and treepid = '3'".
    return QStringLiteral(" where treeid = '") + treeId + QStringLiteral("' and treepid = '") + treePid +
           QLatin1Char('\'');
}
} // namespace

QString contactAlbumCountSql(const QString& treeId, const QString& treePid)
{
    return QStringLiteral("select count (*) countnodeimages from TREEPEOPLE_PICS") +
           contactAlbumCondition(treeId, treePid);
}

QString contactAlbumRowsSql(const QString& treeId, const QString& treePid)
{
    return QStringLiteral("select * from TREEPEOPLE_PICS") + contactAlbumCondition(treeId, treePid) +
           QStringLiteral(" order by treeid");
}

void StoreSnapshot(PictureFiles& pictureFiles, const pictures::Bitmap& rendered, QSize pictureSize,
                   PictureImage& target, const QString& fieldName)
{
    pictures::Bitmap stretched = rendered;
    // Equal sizes keep the rendered bitmap as it is. Otherwise it is stretched without keeping its
    // aspect: 800 x 600 becomes 537 x 457. For a 250 x 250 target, fitting gives c = MulDiv(250,
    // 457, 537) = 213 and the rectangle (0, 18, 250, 213).
    if (rendered.size() != pictureSize) {
        stretched = pictures::Bitmap(pictureSize.width(), pictureSize.height());
        stretched.drawStretched(rendered, QRect(QPoint(0, 0), pictureSize));
    }
    pictureFiles.FitBitmapIntoImage(stretched, target);
    // The write always goes to dmMain->ftbUrls, whichever target and field are passed.
    WriteJpegField(*dmMain->ftbUrls, fieldName, target.bitmap(), kUrlSnapshotQuality);
}

} // namespace catalogue
