/*
 * Both entry points go through setText, so a reused query is always closed and emptied before it
 * takes its next statement.
 */
#include "Statements.h"

#include "platform/db/Query.h"

namespace search {

namespace {

void setText(db::Query* q, const QString& sql)
{
    q->close();
    q->clearSql();
    q->setSql(sql);
}

} // namespace

int execute(db::Query* q, const QString& sql)
{
    setText(q, sql);
    q->execSql();
    return q->rowsAffected();
}

void openSelect(db::Query* q, const QString& sql)
{
    setText(q, sql);
    q->open();
}

} // namespace search
