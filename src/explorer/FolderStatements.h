#pragma once

#include <QString>

namespace explorer {

/// Where the insert command takes a new folder's name, type and icon from, decided by the parent type
/// (NODETYPEPID) of the type of the node it inserts under.
enum class NewFolderSource
{
    /// The node is a category root (parent type "0"): the first child type of its type.
    ChildType,
    /// A folder below 212: the node's own type and icon, and the name "SUB in SUB".
    OwnType,
    /// A node inside a scanned volume (parent type 212 or more): nothing is inserted.
    None
};

/// The source of a new folder under a node whose type has the parent type `parentTypeId` (as text).
NewFolderSource newFolderSource(const QString& parentTypeId);

/// The name of a folder inserted under a folder.
extern const QString kSubFolderName; ///< "SUB in SUB"

/// The TREEID of a new folder: the answer of GetLastTreeID (the largest TREEID plus one) plus one more.
QString newFolderTreeID(const QString& lastTreeId);

/// The values of a folder row that the insert command writes; VOLUMEID "0", DELETING "1" and
/// SEARCH_RESULT "0" are the same for every folder.
struct NewFolder
{
    QString treeId;
    QString parentTreeId;
    QString name;
    QString nodeTypeId;
    QString iconId;
};

/// insert into treedb values ('1207','35','SUB in SUB', '2', '0', '5','1', '0' ), every value quoted.
QString insertFolderStatement(const NewFolder& folder);

/// delete from treedb where treeid = '<treeId>'
QString deleteFolderStatement(const QString& treeId);

/// select * from nodetypes where nodetypeid = '<nodeTypeId>'
QString nodeTypeStatement(const QString& nodeTypeId);

/// update treedb set treepid = '<targetTreeId>' where treeid = '<cutTreeId>'
QString moveFolderStatement(const QString& targetTreeId, const QString& cutTreeId);

/// The folder paste rule by types: a cut folder of type cutTypeId, whose type has the parent type
/// cutParentTypeId, may go under a node of that parent type or inside a node of its own type (compared as
/// text); a node of any other type is refused.
bool folderPasteTypeAllowed(const QString& targetTypeId, const QString& cutTypeId, const QString& cutParentTypeId);

/// Whether treeId lies on nodePath: a folder pasted onto a node of whose path it is part would go onto
/// itself or below one of its own descendants, and its subtree would hang from itself in a loop of parent
/// links, cut off from the tree.
bool liesOnNodePath(const QString& nodePath, const QString& treeId);

/// The parent path that goes with a walk to `parentNodePath` after a delete: "-1" when it is a category
/// root's path (a single TREEID), the path itself otherwise.
QString walkParentOfPath(const QString& parentNodePath);

} // namespace explorer
