#pragma once

#include <QString>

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

} // namespace catalogue
