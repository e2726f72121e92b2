/*
 * Turns a TREEID into its root-to-node path of TREEIDs, and turns such a path into sibling
 * positions. Each runs one query per tree level on a query of the data module, and each falls back
 * to the empty text when a row is missing.
 */
#include "NodePaths.h"

#include "TreeWalk.h"

#include "datastore/SqlQuoting.h"
#include "datastore/TdmMain.h"
#include "platform/db/Query.h"

#include <QSet>

namespace explorer {

namespace {

const QLatin1Char kBlank(' ');

/// Closes the query, gives it the statement and opens it.
void openOn(db::Query* query, const QString& statement)
{
    // The data-module queries are reused across levels, so each one is closed and cleared before
    // it takes the next statement.
    query->close();
    query->clearSql();
    query->setSql(statement);
    query->open();
}

QString read(db::Query* query, const char* column)
{
    return query->fieldByName(QLatin1String(column))->asString();
}

} // namespace

QString FormNodeTreePathByTreeIDs(const QString& id)
{
    db::Query* query = dmMain->fqryFormNodeTreePathByTreeIDs;
    QString path;
    QString current = id;
    QSet<QString> visited;
    for (;;) {
        // A parent that does not exist or was met before: the chain reaches no category root.
        if (current.isEmpty() || visited.contains(current))
            return {};
        visited.insert(current);
        openOn(query, QStringLiteral("select * from treedb where treeid = ") + datastore::sqlLiteral(current));
        if (query->eof())
            return {};
        // Each level is put in front, so 5003 under 5000 under root 210 grows as "5003 ", "5000
        // 5003 ", "210 5000 5003 "; the chop then drops the last blank.
        path = read(query, "TREEID") + kBlank + path;
        const QString parent = read(query, "TREEPID");
        if (parent == QLatin1String("-1"))
            break;
        current = parent;
    }
    path.chop(1);
    return path;
}

QString FormNodeTreePathByCountClicks(const QString& path)
{
    db::Query* query = dmMain->sqlNodePathByClicks;
    QString result;
    // The added blank lets the last TREEID be taken like the others; the loop ends when only that
    // blank remains.
    QString rest = textAfterFirstBlank(path) + kBlank;
    while (rest.contains(kBlank) && rest != QString(kBlank)) {
        const QString id = textBeforeFirstBlank(rest);
        openOn(query,
               QStringLiteral("select * from treedb where treepid = ( select treepid from treedb where treeid = ") +
                   datastore::sqlLiteral(id) + QStringLiteral(") order by treeid"));
        query->first();
        int n = 1;
        // Counts rows up to the match: siblings 5001, 5003 and 5007 give 2 for 5003.
        while (!query->eof() && read(query, "TREEID") != id) {
            ++n;
            query->next();
        }
        if (query->eof())
            return {};
        result += QString::number(n) + kBlank;
        rest = textAfterFirstBlank(rest);
    }
    return result;
}

} // namespace explorer
