#include "TreeSearch.h"

#include "SearchedTable.h"
#include "Statements.h"

#include "datastore/SqlQuoting.h"
#include "datastore/TdmMain.h"

#include "platform/db/BlockWriter.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace search {

// The marks end as the design's statements leave them: every flag cleared, then the hits, the folders that
// hold marked records and all their ancestors marked. A search writes only the rows whose mark changes,
// though: rewriting ten thousand rows that keep their mark costs more than the search itself, since every
// page written waits for the disk.

namespace {

/// The rows read between two heartbeats.
constexpr std::size_t kRowsPerBeat = 4096;

/// The eight category tables, in the order the searches run them.
std::span<const SearchedTable> categoryTables()
{
    return std::span<const SearchedTable>(searchedTables()).subspan(1);
}

void clearFlags(db::Query* q, const Heartbeat& alive)
{
    // Rows already at "0" are left alone: the result is the same, and a search no longer rewrites every row of
    // the catalogue.
    const QString unlessCleared = QStringLiteral(" where search_result is distinct from '0'");
    execute(q, QStringLiteral("update treedb set search_result = 0") + unlessCleared);
    for (const SearchedTable& t : categoryTables()) {
        beat(alive);
        execute(q, QStringLiteral("update ") + QLatin1String(t.table) + QStringLiteral(" set search_result = 0") +
                       unlessCleared);
    }
    beat(alive);
}

/// Only the letters a to z become capitals: the database's own upper-case function does the column side.
QString upperAsciiLetters(QString text)
{
    for (QChar& c : text)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    return text;
}

/// Whether a row of the table holds the text in one of its searched columns.
QString matches(const SearchedTable& t, const QString& w)
{
    QStringList conditions;
    for (const char* column : t.columns)
        conditions << QStringLiteral("upper ( ") + QLatin1String(column) + QStringLiteral(" ) like '%") + w +
                          QStringLiteral("%'");
    return QStringLiteral("( ") + conditions.join(QStringLiteral(" or ")) + QStringLiteral(" )");
}

/// Marks the records that hold the text and clears the others, writing only the rows whose mark changes;
/// returns the number of records marked.
qint64 markRecords(db::Query* q, const SearchedTable& t, const QString& w)
{
    const QString mark = QStringLiteral("iif ( ") + matches(t, w) + QStringLiteral(", '1', '0' )");
    const QString table = QLatin1String(t.table);
    execute(q, QStringLiteral("update ") + table + QStringLiteral(" set search_result = ") + mark +
                   QStringLiteral(" where search_result is distinct from ") + mark);
    openSelect(q, QStringLiteral("select count ( * ) from ") + table + QStringLiteral(" where search_result = '1'"));
    const qint64 count = q->field(0)->asInteger();
    q->close();
    return count;
}

/// A row of the tree table as the marking needs it.
struct TreeRow
{
    std::array<char, 8> key{}; // RDB$DB_KEY
    qint64 treeId = 0;
    qint64 parent = 0;
    bool hasTreeId = false;
    bool hasParent = false;
    bool marked = false;  // "1" now
    bool cleared = false; // "0" now
    bool named = false;   // its name holds the text
    bool mark = false;    // "1" when the search ends
};

/// Compares rows, given by their index, with a TREEID.
struct TreeIdOrder
{
    const std::vector<TreeRow>& rows;
    bool operator()(std::uint32_t row, qint64 id) const { return rows[row].treeId < id; }
    bool operator()(qint64 id, std::uint32_t row) const { return id < rows[row].treeId; }
};

/// Marks the tree rows: those whose names hold the text, the folders holding marked records and every
/// ancestor of a marked row; clears the others. Returns the number of rows whose names hold the text.
qint64 markTree(const QString& w, const Heartbeat& alive)
{
    db::Query q;
    q.setTransaction(dmMain->trTreeDB);
    q.setUnidirectional(true);
    // The whole tree once, with the links the ancestors are found by.
    std::vector<TreeRow> rows;
    openSelect(&q, QStringLiteral("select rdb$db_key, treeid, treepid, search_result, iif ( upper ( nodename ) like '%") +
                       w + QStringLiteral("%', 1, 0 ) from treedb"));
    qint64 named = 0;
    for (; !q.eof(); q.next()) {
        TreeRow r;
        const QByteArray key = q.field(0)->asBytes();
        std::copy_n(key.constData(), std::min<qsizetype>(key.size(), r.key.size()), r.key.begin());
        r.hasTreeId = !q.field(1)->isNull();
        r.treeId = q.field(1)->asInteger();
        r.hasParent = !q.field(2)->isNull();
        r.parent = q.field(2)->asInteger();
        const bool flagged = !q.field(3)->isNull();
        const QString flag = q.field(3)->asString();
        r.marked = flagged && flag == QLatin1String("1");
        r.cleared = flagged && flag == QLatin1String("0");
        r.named = r.mark = q.field(4)->asInteger() == 1;
        named += r.named ? 1 : 0;
        rows.push_back(r);
        if (rows.size() % kRowsPerBeat == 0)
            beat(alive);
    }
    q.close();
    beat(alive);
    // The rows with a TREEID, in its order, to find the rows of a TREEID.
    std::vector<std::uint32_t> byTreeId;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].hasTreeId)
            byTreeId.push_back(static_cast<std::uint32_t>(i));
    std::stable_sort(byTreeId.begin(), byTreeId.end(),
                     [&rows](std::uint32_t a, std::uint32_t b) { return rows[a].treeId < rows[b].treeId; });

    // The folders holding marked records, and the parents of the rows named, are marked with all their
    // ancestors: every row whose TREEID is the parent of a marked row.
    std::vector<qint64> pending;
    for (const TreeRow& r : rows)
        if (r.named && r.hasParent)
            pending.push_back(r.parent);
    for (const SearchedTable& t : categoryTables()) {
        beat(alive);
        openSelect(&q, QStringLiteral("select distinct treepid from ") + QLatin1String(t.table) +
                           QStringLiteral(" where search_result = '1' and treepid is not null"));
        for (; !q.eof(); q.next())
            pending.push_back(q.field(0)->asInteger());
        q.close();
    }
    QSet<qint64> reached;
    while (!pending.empty()) {
        const qint64 id = pending.back();
        pending.pop_back();
        if (reached.contains(id))
            continue;
        reached.insert(id);
        auto [first, last] = std::equal_range(byTreeId.begin(), byTreeId.end(), id, TreeIdOrder{rows});
        for (auto it = first; it != last; ++it) {
            TreeRow& r = rows[*it];
            r.mark = true;
            if (r.hasParent)
                pending.push_back(r.parent);
        }
    }

    db::BlockWriter write(dmMain->trTreeDB, {QStringLiteral("f varchar(1)"), QStringLiteral("k char(8) character set octets")},
                          QStringLiteral("update treedb set search_result = :f where rdb$db_key = :k"));
    beat(alive);
    for (const TreeRow& r : rows)
        if (!(r.mark ? r.marked : r.cleared))
            write.add({r.mark ? QStringLiteral("1") : QStringLiteral("0"), QByteArray(r.key.data(), r.key.size())});
    write.flush();
    return named;
}

} // namespace

TreeSearchCounts RunTreeSearch(const QString& text, const Heartbeat& alive)
{
    db::Query* q = dmMain->sqlSearchTemp;
    const QString w = datastore::SearchAndReplace(upperAsciiLetters(text));

    qint64 items = 0;
    for (const SearchedTable& t : categoryTables()) {
        beat(alive);
        items += markRecords(q, t, w);
    }
    beat(alive);
    TreeSearchCounts counts;
    counts.nodeNames = QString::number(markTree(w, alive));
    counts.items = QString::number(items);

    beat(alive);
    dmMain->SaveAndOpenTreeDatabase();
    return counts;
}

void ClearTreeSearch(const Heartbeat& alive)
{
    clearFlags(dmMain->sqlSearchTemp, alive);
    dmMain->SaveAndOpenTreeDatabase();
}

} // namespace search
