// Builds the shipped database pair: every table of both databases with its indexes, and the rows of
// shipped_rows.sql in the tree database. Usage: makedb <output folder> <rows file>

#include "datastore/Schema.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

// Runs the statements in order inside one transaction and commits them together; if execSql
// throws, commit is never reached.
void run(db::Database& database, const QStringList& statements)
{
    db::Transaction tr;
    tr.setDefaultDatabase(&database);
    tr.start();
    db::Query q;
    q.setTransaction(&tr);
    for (const QString& s : statements) {
        q.setSql(s);
        q.execSql();
    }
    q.setSql(QString());
    tr.commit();
}

void build(const QString& path, const std::vector<datastore::TableDef>& tables, const QStringList& rows)
{
    // Any existing file at this path is deleted first, so each run builds from an empty database.
    QFile::remove(path);
    db::ConnectParams params;
    params.userName = QStringLiteral("SYSDBA");
    params.password = QStringLiteral("masterkey");
    db::Database::create(path, params);
    db::Database database;
    database.setDatabaseName(path);
    database.setParams(params);
    database.open();
    QStringList ddl;
    for (const datastore::TableDef& t : tables)
        ddl << datastore::createStatements(t);
    // Tables must exist (committed) before rows go in.
    run(database, ddl);
    // The blobs database passes no rows, so only its tables and indexes are created.
    if (!rows.isEmpty())
        run(database, rows);
    database.close();
}

// Splits a SQL file into statements. It skips blank and "--" lines, gathers lines until one ends
// with ';', then stores the gathered text trimmed and without that final ';'. Text after the last
// ';' is dropped. Example: "INSERT INTO t" then "VALUES (1);" give one statement, "INSERT INTO
// t\nVALUES (1)".
QStringList readStatements(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw db::DbError(QStringLiteral("Cannot read %1").arg(file));
    QStringList statements;
    QString current;
    QTextStream in(&f);
    while (!in.atEnd()) {
        QString line = in.readLine();
        // Only whole-line comments are skipped. A statement line with a trailing "--" comment no
        // longer ends with ';', so it does not close the statement.
        if (line.trimmed().startsWith(QLatin1String("--")) || line.trimmed().isEmpty())
            continue;
        current += line + QLatin1Char('\n');
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            current = current.trimmed();
            current.chop(1);
            statements << current;
            current.clear();
        }
    }
    return statements;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Exactly two arguments are required. Exit code 2 marks a usage error and 1 a failed build.
    if (argc != 3) {
        std::fprintf(stderr, "usage: makedb <output folder> <rows file>\n");
        return 2;
    }
    QString folder = QString::fromLocal8Bit(argv[1]);
    try {
        QDir().mkpath(folder);
        // The tree database is built first; if that build throws, the blobs database is not built.
        build(folder + QStringLiteral("/treedb.gdb"), datastore::treeTables(), readStatements(QString::fromLocal8Bit(argv[2])));
        build(folder + QStringLiteral("/blobsdb.gdb"), datastore::blobsTables(), {});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "makedb: %s\n", e.what());
        return 1;
    }
    return 0;
}
