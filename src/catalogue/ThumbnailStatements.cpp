/*
 * Builds the SQL text of the picture browsers and runs a count-then-rows pair on one query. Each
 * builder splices its id in as a quoted literal, and the folder and volume builders append the
 * picture-extension clause. OpenCountedRows gives the caller a total and a query standing on the
 * first row.
 */
#include "ThumbnailStatements.h"

#include "PictureFiles.h"

#include "datastore/SqlQuoting.h"
#include "platform/db/Query.h"

namespace catalogue {

namespace {

// `head` must end where the literal belongs (each caller ends it with "= "), because the extension
// clause follows the literal with nothing between.
QString pictureSelection(const char* head, const QString& value)
{
    return QLatin1String(head) + datastore::sqlLiteral(value) + PictureFiles::pictureExtensionClause();
}

void openOn(db::Query* query, const QString& statement)
{
    query->close();
    query->clearSql();
    query->setSql(statement);
    query->open();
}

} // namespace

QString folderPictureCountStatement(const QString& treeId)
{
    return pictureSelection("select count(*) bbb from treefiles t where t.treepid = ", treeId);
}

QString folderPictureRowsStatement(const QString& treeId)
{
    return pictureSelection("select t.treeid, t.treepid from treefiles t where t.treepid = ", treeId);
}

QString volumePictureCountStatement(const QString& volumeId)
{
    return pictureSelection("select count(*) bbb from treefiles t where t.volumeid = ", volumeId);
}

QString volumePictureRowsStatement(const QString& volumeId)
{
    return pictureSelection("select t.treeid, t.treepid from treefiles t where t.volumeid = ", volumeId);
}

QString storedThumbnailCountStatement(const QString& treeId)
{
    return QStringLiteral("select count (*) countnodeimages from treeimagefiles where treepid = ") +
           datastore::sqlLiteral(treeId);
}

QString storedThumbnailRowsStatement(const QString& treeId)
{
    return QStringLiteral("select * from treeimagefiles where treepid = ") + datastore::sqlLiteral(treeId) +
           QStringLiteral(" order by treeid");
}

int OpenCountedRows(db::Query* query, const QString& countStatement, const QString& rowsStatement)
{
    openOn(query, countStatement);
    // The count is read before the reopen below replaces the result. The count statement must name
    // its column bbb, as the folder and volume statements do.
    const int count = static_cast<int>(query->fieldByName(QStringLiteral("bbb"))->asInteger());
    openOn(query, rowsStatement);
    query->first();
    return count;
}

} // namespace catalogue
