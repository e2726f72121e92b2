/*
 * Builds the SQL texts and makes the small decisions of the folder commands: where a new folder's
 * values come from, its TREEID, the statements, the paste rules and the parent path after a
 * delete. None of these functions runs a statement.
 */
#include "FolderStatements.h"

#include "datastore/SqlQuoting.h"

#include <QStringList>

namespace explorer {

using datastore::sqlLiteral;

namespace {
const QLatin1Char kBlank(' ');
/// Nodes whose type hangs below a scanned volume (212) or deeper take no inserted folders.
constexpr qint64 kFirstScannedParentType = 212;
} // namespace

const QString kSubFolderName = QStringLiteral("SUB in SUB");

NewFolderSource newFolderSource(const QString& parentTypeId)
{
    // "0" is tested as text before the numeric rule, which would otherwise send it to OwnType.
    // Under the numeric rule, "211" gives OwnType and "212" or "213" gives None.
    if (parentTypeId == QLatin1String("0"))
        return NewFolderSource::ChildType;
    // An empty parent type reads as 0, as the field's integer value does.
    return parentTypeId.toLongLong() < kFirstScannedParentType ? NewFolderSource::OwnType : NewFolderSource::None;
}

QString newFolderTreeID(const QString& lastTreeId)
{
    // Text that is not a number reads as 0 and gives "1"; "1206" gives "1207".
    return QString::number(lastTreeId.toLongLong() + 1);
}

QString insertFolderStatement(const NewFolder& folder)
{
    // The eight values follow the table's column order, with the constants in the fifth, seventh
    // and eighth places.
    return QStringLiteral("insert into treedb values (") + sqlLiteral(folder.treeId) + QLatin1Char(',') +
           sqlLiteral(folder.parentTreeId) + QLatin1Char(',') + sqlLiteral(folder.name) + QStringLiteral(", ") +
           sqlLiteral(folder.nodeTypeId) + QStringLiteral(", ") + sqlLiteral(QStringLiteral("0")) +
           QStringLiteral(", ") + sqlLiteral(folder.iconId) + QLatin1Char(',') + sqlLiteral(QStringLiteral("1")) +
           QStringLiteral(", ") + sqlLiteral(QStringLiteral("0")) + QStringLiteral(" )");
}

QString deleteFolderStatement(const QString& treeId)
{
    return QStringLiteral("delete from treedb where treeid = ") + sqlLiteral(treeId);
}

QString nodeTypeStatement(const QString& nodeTypeId)
{
    return QStringLiteral("select * from nodetypes where nodetypeid = ") + sqlLiteral(nodeTypeId);
}

QString moveFolderStatement(const QString& targetTreeId, const QString& cutTreeId)
{
    return QStringLiteral("update treedb set treepid = ") + sqlLiteral(targetTreeId) +
           QStringLiteral(" where treeid = ") + sqlLiteral(cutTreeId);
}

bool folderPasteTypeAllowed(const QString& targetTypeId, const QString& cutTypeId, const QString& cutParentTypeId)
{
    return targetTypeId == cutParentTypeId || targetTypeId == cutTypeId;
}

bool liesOnNodePath(const QString& nodePath, const QString& treeId)
{
    // Matches whole blank-separated TREEIDs, so "50" does not match a path holding "5000".
    return nodePath.split(kBlank).contains(treeId);
}

QString walkParentOfPath(const QString& parentNodePath)
{
    // A root's path is one TREEID with no blank, so "210" gives "-1", while "210 5000" is returned
    // as it is.
    return parentNodePath.contains(kBlank) ? parentNodePath : QStringLiteral("-1");
}

} // namespace explorer
