#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace datastore {

/// One column of a stored table, in stored order.
struct ColumnDef
{
    const char* name;
    const char* type; ///< SQL type as created, e.g. "INTEGER", "VARCHAR(255)", "BLOB SUB_TYPE 0"
    bool notNull = false;
};

struct IndexDef
{
    const char* name;
    const char* column;
    bool descending = false;
};

struct TableDef
{
    const char* name;
    std::vector<ColumnDef> columns;
    std::vector<IndexDef> indexes;
};

enum class Db { Tree, Blobs };

/// Every table of the tree database as shipped (TREEPEOPLE_PICS is not shipped: an update step creates it).
const std::vector<TableDef>& treeTables();
/// Every table of the blobs database.
const std::vector<TableDef>& blobsTables();
/// TREEPEOPLE_PICS as the update step creates it.
const TableDef& contactPicsTable();
/// The definition of one table of either database by name, or nullptr.
const TableDef* findTable(const QString& name);

/// The tables of the shared tree identifier space, TREEDB first, in the order the new identifier reads them.
const std::vector<const char*>& treeIdTables();
/// The descending TREEID index of one of those tables (it answers MAX(TREEID) at once).
const IndexDef& treeIdDescendingIndex(const char* table);

/// The statements that create a table and its indexes. Column names that Firebird reserves are quoted.
QStringList createStatements(const TableDef& table);
/// A column name as a statement must write it ("DELETING" and "INSERTING" quoted).
QString quotedColumn(const QString& name);

} // namespace datastore
