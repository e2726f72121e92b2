#pragma once

#include <vector>

namespace search {

/// A table both searches look in, with the columns they search, in order.
struct SearchedTable
{
    const char* table;
    const char* nameExpression; ///< what the simple search lists as the hit's name
    std::vector<const char*> columns;
};

/// TREEDB, then the eight category tables in the order both searches run them.
const std::vector<SearchedTable>& searchedTables();

} // namespace search
