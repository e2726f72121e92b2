#include "TreeSearch.h"

#include "SearchedTable.h"
#include "Statements.h"

#include "datastore/SqlQuoting.h"
#include "datastore/TdmMain.h"

#include "platform/db/Field.h"
#include "platform/db/Query.h"

#include <numeric>
#include <span>
#include <vector>

namespace search {

namespace {

/// The eight category tables, in the order the searches run them.
std::span<const SearchedTable> categoryTables()
{
    return std::span<const SearchedTable>(searchedTables()).subspan(1);
}

void clearFlags(db::Query* q)
{
    // Rows already at "0" are left alone: the result is the same, and a search no longer rewrites every row of
    // the catalogue.
    const QString unlessCleared = QStringLiteral(" where search_result is distinct from '0'");
    execute(q, QStringLiteral("update treedb set search_result = 0") + unlessCleared);
    for (const SearchedTable& t : categoryTables())
        execute(q, QStringLiteral("update ") + QLatin1String(t.table) + QStringLiteral(" set search_result = 0") +
                       unlessCleared);
}

/// Only the letters a to z become capitals: the database's own upper-case function does the column side.
QString upperAsciiLetters(QString text)
{
    for (QChar& c : text)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    return text;
}

QString like(const QString& w)
{
    return QStringLiteral(" ) like '%") + w + QStringLiteral("%'");
}

QString markRecordsStatement(const SearchedTable& t, const QString& w)
{
    QStringList lines{QStringLiteral("update ") + QLatin1String(t.table) +
                      QStringLiteral(" set search_result = 1 where ")};
    for (std::size_t i = 0; i < t.columns.size(); ++i) {
        const QString column = QLatin1String(t.columns[i]);
        const QString opening = i == 0 ? QStringLiteral(" upper ( ") : QStringLiteral(" or upper ( ");
        // The author's line has one blank more before its pattern.
        const QString pattern =
            column == QLatin1String("autor") ? QStringLiteral(" ) like  '%") + w + QStringLiteral("%'") : like(w);
        lines << opening + column + pattern;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

TreeSearchCounts RunTreeSearch(const QString& text)
{
    db::Query* q = dmMain->sqlSearchTemp;
    clearFlags(q);

    // Every flag is "0" now, so the rows a marking statement changes are exactly the rows of its table that
    // hold the mark afterwards: the counts are taken from the marking statements instead of a count of each
    // table, which would read the whole catalogue once more.
    const QString w = datastore::SearchAndReplace(upperAsciiLetters(text));
    TreeSearchCounts counts;
    counts.nodeNames =
        QString::number(execute(q, QStringLiteral("update treedb set search_result = 1 where ") + QLatin1Char('\n') +
                                       QStringLiteral(" upper ( nodename") + like(w)));

    std::vector<int> markedRecords;
    for (const SearchedTable& t : categoryTables())
        markedRecords.push_back(execute(q, markRecordsStatement(t, w)));
    counts.items = QString::number(std::accumulate(markedRecords.begin(), markedRecords.end(), qint64(0)));

    // A table without marked records marks no folder.
    for (std::size_t i = 0; i < markedRecords.size(); ++i) {
        if (markedRecords[i] == 0)
            continue;
        const QString table = QLatin1String(categoryTables()[i].table);
        if (table == QLatin1String("treefiles"))
            // The same rows as the statement below, found from the marked files through their flag's index
            // instead of probing the files of every folder.
            execute(q, QStringLiteral("merge into treedb t using ( select distinct treepid from treefiles where "
                                      "search_result = '1' ) f on t.treeid = f.treepid when matched then update "
                                      "set search_result = 1"));
        else
            execute(q, QStringLiteral("update treedb set search_result = 1 where treeid in ( select treepid from ") +
                           table + QStringLiteral(" where search_result = 1 )"));
    }

    // One tree level or more per pass, until a pass finds no unmarked row that is the parent of a marked one.
    // Every pass but the last marks a row and none is unmarked, so the loop ends, on a chain that comes back to
    // itself too.
    while (execute(q, QStringLiteral("update treedb  set search_result = 1  where search_result = 0  and treeid in ( "
                                     "select treepid  from treedb  where search_result = 1 ) ")) > 0) {
    }

    dmMain->SaveAndOpenTreeDatabase();
    return counts;
}

void ClearTreeSearch()
{
    clearFlags(dmMain->sqlSearchTemp);
    dmMain->SaveAndOpenTreeDatabase();
}

} // namespace search
