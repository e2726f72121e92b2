#pragma once

#include <QString>

namespace db {
class Query;
}

/// The statements of the thumbnail browsers and the volume thumbnail builder. Every value spliced in is a
/// quoted SQL literal.
namespace catalogue {

/// "select count(*) bbb from treefiles t where t.treepid = '<treeId>'" and the picture-extension clause: the
/// picture files lying directly in a folder node.
QString folderPictureCountStatement(const QString& treeId);
/// "select t.treeid, t.treepid from treefiles t where t.treepid = '<treeId>'" and the picture-extension clause.
QString folderPictureRowsStatement(const QString& treeId);
/// "select count(*) bbb from treefiles t where t.volumeid = '<volumeId>'" and the picture-extension clause: the
/// picture files of a whole volume.
QString volumePictureCountStatement(const QString& volumeId);
/// "select t.treeid, t.treepid from treefiles t where t.volumeid = '<volumeId>'" and the clause.
QString volumePictureRowsStatement(const QString& volumeId);

/// "select count (*) countnodeimages from treeimagefiles where treepid = '<treeId>'".
QString storedThumbnailCountStatement(const QString& treeId);
/// "select * from treeimagefiles where treepid = '<treeId>' order by treeid".
QString storedThumbnailRowsStatement(const QString& treeId);

/// Deletes the stored thumbnails of one file; parameter treeid.
inline const char* const kDeleteStoredThumbnail = "delete from treeimagefiles where treeid = :treeid";
/// Stores one thumbnail; parameters treeid, treepid and the JPEG stream imagedatas.
inline const char* const kInsertStoredThumbnail =
    "insert into treeimagefiles values ( :treeid, :treepid, :imagedatas, 1, 1, 1, 1 )";

/// Runs a count statement on `query` and reads its column bbb, then leaves `query` open on the first row of
/// the rows statement; returns the count. Each statement replaces the query's text after closing it.
int OpenCountedRows(db::Query* query, const QString& countStatement, const QString& rowsStatement);

} // namespace catalogue
