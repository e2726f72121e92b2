#include "SimpleSearch.h"

#include "DisplayPaths.h"
#include "SearchedTable.h"
#include "Statements.h"

#include "datastore/SqlQuoting.h"
#include "datastore/TdmMain.h"

#include "platform/db/BlockWriter.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"

namespace search {

// The hits are the rows the design's nine insert statements select, each listed once with the name they
// give it. Each hit is written once, with its display path: the rows are read, their paths composed in
// memory, and then they are inserted, instead of inserting them and updating each one afterwards.

namespace {

/// The rows read between two heartbeats.
constexpr std::size_t kRowsPerBeat = 512;

/// The widths of the two text columns of the results, 0 where a column takes any length.
struct ResultWidths
{
    int name = 0;
    int path = 0;
};

ResultWidths resultWidths()
{
    db::Query q;
    q.setTransaction(dmMain->trTreeDB);
    openSelect(&q, QStringLiteral("select foundednodename, foundednodepath from searchdatabaseresult where 1 = 0"));
    auto width = [](const db::Field* f) { return f->kind() == db::FieldKind::Text ? f->size() : 0; };
    return {width(q.field(0)), width(q.field(1))};
}

QString conditions(const SearchedTable& t, const QString& quotedText)
{
    QStringList each;
    for (const char* column : t.columns)
        each << QStringLiteral("upper ( ") + QLatin1String(column) + QStringLiteral(" ) like upper ( '%") +
                    quotedText + QStringLiteral("%')");
    return each.join(QStringLiteral(" or "));
}

/// At most width characters (0: all), never ending inside a surrogate pair.
QString cutTo(const QString& text, int width)
{
    if (width <= 0 || text.size() <= width)
        return text;
    QString cut = text.left(width);
    if (cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

/// A hit with what the results list of it.
struct Listed
{
    SearchHit hit;
    QVariant treeId;
    QVariant treePid;
    QVariant name; // NULL stays NULL
};

/// The rows of one searched table that hold the text, with the name each is listed by.
void readHits(const SearchedTable& t, int table, const QString& quotedText, const ResultWidths& widths,
              std::vector<Listed>& hits, const Heartbeat& alive)
{
    const bool contacts = QLatin1String(t.table) == QLatin1String("treepeople");
    const bool texts = QLatin1String(t.table) == QLatin1String("treetexts");
    db::Query q;
    q.setTransaction(dmMain->trTreeDB);
    q.setUnidirectional(true);
    // A contact's path takes its three names with NULL as empty text.
    openSelect(&q, QStringLiteral("select treeid, treepid, ") + QLatin1String(t.nameExpression) +
                       (contacts ? QStringLiteral(", fname, sname, famyly") : QString()) + QStringLiteral(" from ") +
                       QLatin1String(t.table) + QStringLiteral(" where ") + conditions(t, quotedText));
    for (; !q.eof(); q.next()) {
        Listed l;
        l.treeId = q.field(0)->value();
        l.treePid = q.field(1)->value();
        l.hit.table = table;
        l.hit.treeId = q.field(0)->asString();
        l.hit.parent = q.field(1)->asString();
        if (texts) {
            // The stored document is binary: the hit is listed by its plain text.
            l.hit.name = TextName(q.field(2)->asBytes());
            l.name = cutTo(l.hit.name, widths.name);
        } else if (contacts) {
            // Listed by the names it has, joined by single blanks (NULL when it has none): one name left empty
            // does not empty the whole cell.
            QStringList names;
            for (int i = 3; i <= 5; ++i)
                if (!q.field(i)->isNull())
                    names << q.field(i)->asString();
            if (!names.isEmpty())
                l.name = cutTo(names.join(QLatin1Char(' ')), widths.name);
            l.hit.name = q.field(3)->asString() + QLatin1Char(' ') + q.field(4)->asString() + QLatin1Char(' ') +
                         q.field(5)->asString();
        } else {
            l.name = q.field(2)->value();
            l.hit.name = q.field(2)->asString();
        }
        hits.push_back(std::move(l));
        if (hits.size() % kRowsPerBeat == 0)
            beat(alive);
    }
}

} // namespace

void RunSimpleSearch(const QString& text, const CaptionSink& setCaption, const Heartbeat& alive)
{
    db::Query* q = dmMain->sqlSearchDatabase;
    execute(q, QStringLiteral("delete from searchdatabaseresult"));
    beat(alive);
    if (text != QLatin1String("Plus Words")) {
        const ResultWidths widths = resultWidths();
        const QString quoted = datastore::SearchAndReplace(text);
        std::vector<Listed> listed;
        const std::vector<SearchedTable>& tables = searchedTables();
        for (std::size_t i = 0; i < tables.size(); ++i)
            readHits(tables[i], static_cast<int>(i), quoted, widths, listed, alive);

        std::vector<SearchHit> hits;
        hits.reserve(listed.size());
        for (const Listed& l : listed)
            hits.push_back(l.hit);
        const std::vector<QString> paths = HitDisplayPaths(hits, widths.path, NodeReading::Automatic, alive);

        db::BlockWriter insert(
            dmMain->trTreeDB,
            {QStringLiteral("t integer"), QStringLiteral("p integer"),
             widths.name > 0 ? QStringLiteral("n varchar(%1)").arg(widths.name) : QStringLiteral("n blob sub_type 1"),
             widths.path > 0 ? QStringLiteral("path varchar(%1)").arg(widths.path) : QStringLiteral("path blob sub_type 1")},
            QStringLiteral("insert into searchdatabaseresult values (:t, :p, :n, :path)"));
        for (std::size_t i = 0; i < listed.size(); ++i) {
            setCaption(listed[i].name.toString());
            insert.add({listed[i].treeId, listed[i].treePid, listed[i].name, paths[i]});
        }
        insert.flush();
    }
    setCaption(kWindowTitle);
    beat(alive);
    openSelect(q, QStringLiteral("select * from searchdatabaseresult order by foundednodepath"));
}

} // namespace search
