#pragma once

#include "Heartbeat.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace search {

// The display paths tell the user where a search hit lies: the name path of a tree node (its names from the
// category root down, each followed by a backslash) and the display path of a hit (category prefix, name
// path of the holding folder, the record's name; a text's name is its document's plain text).
//
// A walk up the tree ends at a category root (TREEPID -1). A chain that reaches no root ends the walk as
// well: at an id that has no TREEDB row, and at a node the walk has already passed. The name path then
// holds the names met so far, each once, ending with the last node found before the break.

/// The name path of the TREEDB node with this TREEID ("Books\SciFi\"); empty when it has no row. Each step
/// is a statement of its own on the data module's fsqlFormNodeFullDBPath.
QString FormNodeDatabasePath(const QString& treeId);
/// The display path of the record or tree node with this TREEID: "BOOK: DaVO\Books\SciFi\Dune",
/// "TREENODE: DaVO\Books\", or empty when no table holds it. Each lookup is a statement of its own on
/// fsqlFormNodeFullDBPath.
QString FormNodeFullDBPath(const QString& treeId);

/// How HitDisplayPaths reads the folder rows: automatically the cheaper way for the number of rows needed.
enum class NodeReading
{
    Automatic,
    OneByOne,   ///< a prepared lookup per row
    WholeTable, ///< two reads of the whole tree table
};

/// A row of a searched table that holds the search text.
struct SearchHit
{
    int table = 0;    ///< 0 for TREEDB, 1 to 8 for the category tables in the order of their prefixes
    QString treeId;   ///< empty when the row has none
    QString parent;   ///< its TREEPID
    QString name;     ///< a record's name as its display path ends with it (a text's plain text)
};

/// The display paths of many hits at once, the same texts as FormNodeFullDBPath gives for their TREEIDs,
/// each fitted into `width` characters (FitDisplayPath; 0 keeps them whole); one per hit, in order. Each
/// category table is asked once which of the TREEIDs it holds before the table a hit comes from, the hit's
/// own row standing for the rows of its table (a TREEID is held by one row of a table); the folder rows are
/// read once and the paths composed in memory. `alive` is called between the steps.
std::vector<QString> HitDisplayPaths(const std::vector<SearchHit>& hits, int width = 0,
                                     NodeReading reading = NodeReading::Automatic, const Heartbeat& alive = {});

/// The name a text record is listed by: its stored document's plain text, paragraphs on lines of their own.
/// Bytes that are no readable document give their text when they are valid UTF-8 (a text stored as it is),
/// else the empty text.
QString TextName(const QByteArray& texts);

/// A display path of at most `width` characters (0: no limit). A longer one is cut in the middle with an
/// ellipsis, so that its start and the hit's own name stay; a name too long for that (a text's document)
/// is cut at the end instead, after the path's start and the name's beginning.
QString FitDisplayPath(const QString& start, const QString& name, int width);

} // namespace search
