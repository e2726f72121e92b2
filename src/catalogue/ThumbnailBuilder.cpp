/*
 * Builds JPEG thumbnails for the picture files of the selected volume and stores them in
 * TREEIMAGEFILES. BuildVolumeThumbnails walks the rows opened on dmMain->fqryAny and loads each
 * file into ImageSquare through PictureFiles. It then compresses that bitmap and hands the stream
 * to StoreThumbnail, which deletes and then inserts through dmMain->IBQuery2.
 */
#include "ThumbnailBuilder.h"

#include "DiskPaths.h"
#include "JpegPicture.h"
#include "PictureFiles.h"
#include "PictureImage.h"
#include "ThumbnailStatements.h"

#include "datastore/TdmMain.h"

namespace catalogue {

namespace {

QString fieldText(db::DataSet* dataSet, const char* name)
{
    return dataSet->fieldByName(QLatin1String(name))->asString();
}

} // namespace

void BuildVolumeThumbnails(PictureFiles& pictures, int quality, const ThumbnailBuildProgress& progress)
{
    const QString volumeId = fieldText(dmMain->ftbVolumes, "VOLUMEID");
    if (volumeId.isEmpty())
        return;

    db::Query* files = dmMain->fqryAny;
    // The count sets the progress maximum; the loop then walks files from the row where
    // OpenCountedRows leaves it.
    const int count =
        OpenCountedRows(files, volumePictureCountStatement(volumeId), volumePictureRowsStatement(volumeId));
    progress.setMaximum(count);
    int n = 1;
    FilePaths paths;
    while (!files->eof()) {
        progress.setPosition(n);
        const QString treeId = fieldText(files, "treeid");
        // A false return skips the write, so a file that cannot be read keeps any thumbnail it
        // had.
        if (pictures.LoadPictureFileIntoSquare(paths.path(treeId))) {
            // Only the compressed stream is kept; the picture object and its bitmap are discarded.
            const QByteArray jpeg = JpegPicture::compress(pictures.ImageSquare()->bitmap(), quality).data();
            StoreThumbnail(treeId, fieldText(files, "treepid"), jpeg);
        }
        ++n;
        files->next();
    }
    progress.setPosition(0);
}

void StoreThumbnail(const QString& treeId, const QString& treePid, const QByteArray& jpeg)
{
    db::Query* write = dmMain->IBQuery2;
    // Deleting the file's rows before the insert makes the new stream replace them instead of
    // adding to them.
    write->close();
    write->setSql(QLatin1String(kDeleteStoredThumbnail));
    write->setParam(QStringLiteral("treeid"), treeId);
    write->execSql();

    write->close();
    write->setSql(QLatin1String(kInsertStoredThumbnail));
    write->setParam(QStringLiteral("imagedatas"), jpeg);
    write->setParam(QStringLiteral("treeid"), treeId);
    write->setParam(QStringLiteral("treepid"), treePid);
    write->execSql();
}

} // namespace catalogue
