#include "SimpleSearch.h"

#include "DisplayPaths.h"
#include "SearchedTable.h"
#include "Statements.h"

#include "datastore/SqlQuoting.h"
#include "datastore/TdmMain.h"

#include "platform/db/Field.h"
#include "platform/db/Query.h"

namespace search {

namespace {

QString insertStatement(const SearchedTable& t, const QString& quotedText)
{
    // The contact statement keeps a blank after every condition, the others after the first of several.
    const bool contacts = QLatin1String(t.table) == QLatin1String("treepeople");
    QString where;
    for (std::size_t i = 0; i < t.columns.size(); ++i) {
        if (i > 0)
            where += QStringLiteral(" or ");
        where += QStringLiteral("upper ( ") + QLatin1String(t.columns[i]) + QStringLiteral(" ) like upper ( '%") +
                 quotedText + QStringLiteral("%')");
        if (contacts || (i == 0 && t.columns.size() > 1))
            where += QLatin1Char(' ');
    }
    return QStringLiteral("insert into searchdatabaseresult select treeid, treepid, ") +
           QLatin1String(t.nameExpression) + QStringLiteral(", '' from ") + QLatin1String(t.table) +
           QStringLiteral(" where ") + where;
}

/// At most width characters, never ending inside a surrogate pair.
QString cutTo(const QString& text, int width)
{
    if (width <= 0 || text.size() <= width)
        return text;
    QString cut = text.left(width);
    if (cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

/// Gives every hit its display path while the caption names the hit.
void fillDisplayPaths(const CaptionSink& setCaption)
{
    db::Query* hits = dmMain->sqlSearchDatabase;
    // Each row is updated by its database key: the table has no index, and every row of one TREEID gets the
    // same path, so this stores what an update by TREEID would.
    openSelect(hits, QStringLiteral("select rdb$db_key, treeid, foundednodename, foundednodepath "
                                    "from searchdatabaseresult"));
    db::Field* key = hits->field(0);
    db::Field* treeId = hits->fieldByName(QStringLiteral("TREEID"));
    db::Field* name = hits->fieldByName(QStringLiteral("FOUNDEDNODENAME"));
    // A text hit's path ends with the whole document: longer than the column, it is cut rather than
    // failing the search.
    const int width = hits->fieldByName(QStringLiteral("FOUNDEDNODEPATH"))->size();

    db::Query* update = dmMain->UpdateSearchResult;
    update->close();
    update->clearSql();
    update->setSql(QStringLiteral("update searchdatabaseresult set foundednodepath = :path where rdb$db_key = :key"));

    DisplayPaths paths(DisplayPaths::Statements::PreparedAndRemembered);
    hits->first();
    while (!hits->eof()) {
        setCaption(name->asString());
        update->setParam(QStringLiteral("path"), cutTo(paths.fullPath(treeId->asString()), width));
        update->setParam(QStringLiteral("key"), key->asBytes());
        update->execSql();
        hits->next();
    }
}

} // namespace

void RunSimpleSearch(const QString& text, const CaptionSink& setCaption)
{
    db::Query* q = dmMain->sqlSearchDatabase;
    execute(q, QStringLiteral("delete from searchdatabaseresult"));
    if (text != QLatin1String("Plus Words")) {
        const QString quoted = datastore::SearchAndReplace(text);
        for (const SearchedTable& t : searchedTables())
            execute(q, insertStatement(t, quoted));
    }
    fillDisplayPaths(setCaption);
    setCaption(kWindowTitle);
    openSelect(q, QStringLiteral("select * from searchdatabaseresult order by foundednodepath"));
}

} // namespace search
