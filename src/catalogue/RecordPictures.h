#pragma once

#include "platform/pictures/Bitmap.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <utility>
#include <vector>

class PictureFiles;
class PictureImage;

namespace db {
class DataSet;
}

/// The pictures written into records: the contact picture and the album pictures of a contact, and the two
/// page snapshots of a URL record. Every writer changes only the current record of its dataset, which it
/// puts into edit mode unless it is in edit or insert mode already, and leaves the record unposted: the
/// pictures are stored with the record's next post and commit.
namespace catalogue {

/// The contact picture (TREEPEOPLE.PICTURE): fitted into ImageSquare (250 x 250), JPEG quality 80.
inline constexpr int kContactPictureQuality = 80;
/// An album row's display picture (PIC_THUMB), fitted into 552 x 470, and its loaded picture (PIC_ORIGINAL),
/// both JPEG quality 90.
inline constexpr int kAlbumPictureQuality = 90;
inline constexpr QSize kAlbumDisplaySize{552, 470};
/// The two snapshots of a URL record (PICTURE 250 x 250, BIG_PICTURE 537 x 457), JPEG quality 80.
inline constexpr int kUrlSnapshotQuality = 80;
inline constexpr QSize kBigSnapshotSize{537, 457};

/// One entry of a file dialog's filter: the description shown and its patterns, separated by ";".
using FileFilterEntry = std::pair<QString, QString>;

/// The filter of OpenPictureDialog1, in its order: "All (...)" with every kind the picture loader reads, then one
/// entry a kind ("CompuServe GIF Image (*.gif)", "PCX Image (*.pcx;*.pcc;*.scr)", ...).
const std::vector<FileFilterEntry>& contactPictureFilter();
/// The entries as one Qt name filter ("desc (*.a *.b);;..."): Qt reads the patterns between the last
/// parentheses, separated by blanks, so a description that lists its patterns with ";" shows them with
/// blanks; a description without its patterns gets them appended.
QString qtNameFilter(const std::vector<FileFilterEntry>& entries);

/// Puts the dataset into edit mode unless it is in edit or insert mode already (an empty dataset into insert
/// mode, which starts a new record).
void EditUnlessEditing(db::DataSet& dataSet);
/// Encodes the bitmap as JPEG at the quality and writes the whole stream into the field of the current record,
/// replacing what it held. The dataset must be in edit or insert mode; nothing is posted.
void WriteJpegField(db::DataSet& dataSet, const QString& fieldName, const pictures::Bitmap& bitmap, int quality);

/// "Load from file" of the contact picture, once a file is chosen: puts dmMain->ftbContacts into edit mode,
/// loads the file, fits it into ImageSquare and writes PICTURE. Returns false, writing nothing, when no file
/// of that name exists; a file that cannot be loaded raises its error, writing nothing. Either way the
/// record keeps the edit mode it was put in.
bool LoadContactPictureFile(PictureFiles& pictureFiles, const QString& fileName);
/// "Paste from clipboard" of the contact picture, once the clipboard's bitmap is known: makes it the picture
/// of tempImage, puts dmMain->ftbContacts into edit mode, fits a copy into ImageSquare and writes PICTURE.
void PasteContactPicture(PictureFiles& pictureFiles, PictureImage& tempImage, const QImage& clipboardBitmap);
/// "Load from file" of the album, once a file is chosen: puts dmMain->ftbContactPics into edit mode (an empty
/// album starts a new row, linked to the current contact), loads the file, writes PIC_THUMB from it fitted
/// into displayImage and PIC_ORIGINAL from it at its loaded size. Returns false, writing nothing, when no
/// file of that name exists; a file that cannot be loaded raises its error.
bool LoadAlbumPictureFile(PictureFiles& pictureFiles, PictureImage& displayImage, const QString& fileName);

/// The statements of the contact picture browser: the number of album rows of a contact (column
/// countnodeimages), and the rows themselves; the contact is given by its TREEID and TREEPID.
QString contactAlbumCountSql(const QString& treeId, const QString& treePid);
QString contactAlbumRowsSql(const QString& treeId, const QString& treePid);

/// One pass of a page snapshot: stretches the rendered page onto a bitmap of pictureSize, fits that into the
/// target and writes the target's picture into the field of the current record of dmMain->ftbUrls as JPEG
/// at quality 80. Errors pass to the caller.
void StoreSnapshot(PictureFiles& pictureFiles, const pictures::Bitmap& rendered, QSize pictureSize,
                   PictureImage& target, const QString& fieldName);

} // namespace catalogue
