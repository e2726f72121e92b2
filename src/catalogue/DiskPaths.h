#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace db {
class Query;
}

namespace catalogue {

/// The disk path of a file row of TREEFILES: its volume's LOCATIONPATH, the names of the folder nodes from
/// the volume node down, each followed by "/", then the file's name. Empty text when the file row does not
/// exist or its chain of parents reaches no volume node (a missing row, a category root, a loop).
/// Runs on the data module's fqryFormFilepath.
QString FormTreeFilePath(const QString& fileTreeId);

/// The disk path of the current node of ftbTree (a scanned volume or folder; the argument is not read):
/// a volume node gives its LOCATIONPATH (ending with "/"), a folder node the path without a trailing "/".
/// Empty text when the chain of parents reaches no volume node. Runs on fqryFormNodePath and ftbVolumes.
QString FormTreePath(const QString& currentTreeId);

/// Disk paths of many file rows, for a loop over the files of a volume or a folder (the picture browsers, the
/// thumbnail builder, the MP3 tag scan): the same paths as FormTreeFilePath, with each file row read by one
/// prepared select and the folder part of the paths and each volume's location read once per object.
/// For one loop: a folder renamed or a location changed while the object lives is not seen by it.
class FilePaths
{
public:
    FilePaths();
    ~FilePaths();
    FilePaths(const FilePaths&) = delete;
    FilePaths& operator=(const FilePaths&) = delete;

    /// The disk path of the file row with this TREEID, as FormTreeFilePath gives it.
    QString path(const QString& fileTreeId);

private:
    /// The folder names between the volume node and the node `parent`, each followed by "/", from the top;
    /// nothing when the chain reaches no volume node.
    std::optional<QString> folderPart(const QString& parent);
    QString location(const QString& volumeId);

    std::unique_ptr<db::Query> m_file;
    std::unique_ptr<db::Query> m_node;
    std::unique_ptr<db::Query> m_volume;
    QHash<QString, std::optional<QString>> m_folders; // node TREEID -> its folder part
    QHash<QString, QString> m_locations;              // VOLUMEID -> LOCATIONPATH
};

} // namespace catalogue
