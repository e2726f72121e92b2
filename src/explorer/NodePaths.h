#pragma once

#include <QString>

namespace explorer {

/// The node path of a TREEID: the TREEIDs from its category root (the row whose TREEPID is -1) down to the
/// node, separated by single blanks ("210 5000 5003"; a root's path is its TREEID alone). One query per
/// level on the data module's fqryFormNodeTreePathByTreeIDs. The empty text when the chain breaks off: a
/// row of it is missing (an empty TREEPID included) or the parent links lead back to a row already on it.
QString FormNodeTreePathByTreeIDs(const QString& id);

/// The sibling-position path of a node path: for each TREEID after the first, its 1-based position among
/// the rows with the same TREEPID in ascending TREEID order, each followed by one blank ("2 1 "). A single
/// TREEID gives its own position among its siblings. One query per TREEID on sqlNodePathByClicks. The
/// empty text when a TREEID of the path is not among the rows read (its row is missing).
QString FormNodeTreePathByCountClicks(const QString& path);

} // namespace explorer
