#include "TreeSearch.h"

#include "SearchedTable.h"
#include "Statements.h"

#include "datastore/SqlQuoting.h"
#include "datastore/TdmMain.h"

#include "platform/db/Field.h"
#include "platform/db/Query.h"

#include <span>

namespace search {

namespace {

/// The eight category tables, in the order the searches run them.
std::span<const SearchedTable> categoryTables()
{
    return std::span<const SearchedTable>(searchedTables()).subspan(1);
}

void clearFlags(db::Query* q)
{
    execute(q, QStringLiteral("update treedb set search_result = 0"));
    for (const SearchedTable& t : categoryTables())
        execute(q, QStringLiteral("update ") + QLatin1String(t.table) + QStringLiteral(" set search_result = 0"));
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

qint64 count(db::Query* q, const QString& sql, const char* column)
{
    openSelect(q, sql);
    return q->fieldByName(QLatin1String(column))->asInteger();
}

} // namespace

TreeSearchCounts RunTreeSearch(const QString& text)
{
    db::Query* q = dmMain->sqlSearchTemp;
    TreeSearchCounts counts;
    clearFlags(q);

    const QString w = datastore::SearchAndReplace(upperAsciiLetters(text));
    execute(q, QStringLiteral("update treedb set search_result = 1 where ") + QLatin1Char('\n') +
                   QStringLiteral(" upper ( nodename") + like(w));
    counts.nodeNames = QString::number(
        count(q, QStringLiteral("select count ( * ) countinnodenames from  treedb where search_result = 1"),
              "countinnodenames"));

    for (const SearchedTable& t : categoryTables())
        execute(q, markRecordsStatement(t, w));

    qint64 items = 0;
    for (const SearchedTable& t : categoryTables())
        items += count(q,
                       QStringLiteral("select count ( * ) countinnodenames from  ") + QLatin1String(t.table) +
                           QStringLiteral(" where search_result = 1"),
                       "countinnodenames");
    counts.items = QString::number(items);

    for (const SearchedTable& t : categoryTables())
        execute(q, QStringLiteral("update treedb set search_result = 1 where treeid in ( select treepid from ") +
                       QLatin1String(t.table) + QStringLiteral(" where search_result = 1 )"));

    // One tree level per pass, until no unmarked row is the parent of a marked one. Every pass but the last
    // marks a row and none is unmarked, so the loop ends, on a chain that comes back to itself too.
    for (;;) {
        const qint64 unmarkedParents =
            count(q,
                  QStringLiteral("select count (*) reccount  from treedb  where treeid in ( select treepid  from "
                                 "treedb  where search_result = 1 )  and search_result = 0"),
                  "reccount");
        if (unmarkedParents == 0)
            break;
        execute(q, QStringLiteral("update treedb  set search_result = 1  where search_result = 0  and treeid in ( "
                                  "select treepid  from treedb  where search_result = 1 ) "));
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
