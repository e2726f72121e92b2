#pragma once

#include <QString>

namespace db {
class Query;
}

namespace search {

/// Runs a statement the way every search statement runs: close the query, clear it, set the text, execute.
/// Returns the number of rows it changed.
int execute(db::Query* q, const QString& sql);
/// The same for a select: the query is left open on its first row.
void openSelect(db::Query* q, const QString& sql);

} // namespace search
