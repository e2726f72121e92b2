#pragma once

#include <QHash>
#include <QString>

#include <array>
#include <memory>

namespace db {
class DataSet;
class Query;
} // namespace db

namespace search {

/// Turns the TREEID of a search hit into the text that tells the user where it lies: the name path of a
/// tree node (its names from the category root down, each followed by a backslash) and the display path
/// of a hit (category prefix, name path of the holding folder, the record's name).
///
/// A walk up the tree ends at a category root (TREEPID -1). A chain that reaches no root ends the walk as
/// well: at an id that has no TREEDB row, and at a node the walk has already passed. The name path then
/// holds the names met so far, each once, ending with the last node found before the break.
class DisplayPaths
{
public:
    enum class Statements
    {
        /// Each lookup is a statement with the id as a literal, set anew on the data module's
        /// fsqlFormNodeFullDBPath; nothing is kept between calls.
        AsWritten,
        /// The same lookups prepared once with a parameter, and the name paths of nodes whose chain
        /// reaches a root kept for the object's life. For one search only: the object must not outlive
        /// a change of TREEDB.
        PreparedAndRemembered,
    };

    explicit DisplayPaths(Statements statements = Statements::AsWritten);
    ~DisplayPaths();
    DisplayPaths(const DisplayPaths&) = delete;
    DisplayPaths& operator=(const DisplayPaths&) = delete;

    /// The name path of the TREEDB node with this TREEID ("Books\SciFi\"); empty when it has no row.
    QString nodePath(const QString& treeId);
    /// The display path of the record or tree node with this TREEID; empty when no table holds it.
    QString fullPath(const QString& treeId);

private:
    static constexpr int kLookups = 10;
    /// Runs lookup k for the id; returns the dataset on its first row, or nullptr when it has none.
    db::DataSet* lookup(int k, const QString& treeId);

    Statements m_statements;
    std::array<std::unique_ptr<db::Query>, kLookups> m_prepared;
    QHash<QString, QString> m_rootedPaths; // TREEID -> name path, for chains that reach a root
};

/// The name path of a TREEDB node, as the simple search shows it.
QString FormNodeDatabasePath(const QString& treeId);
/// The display path of a search hit: "BOOK: DaVO\Books\SciFi\Dune", "TREENODE: DaVO\Books\", or empty.
QString FormNodeFullDBPath(const QString& treeId);

} // namespace search
