/*
 * Sets up the databases that tests run against and reads back what the program stored.
 * shippedFolder takes the folder of the prebuilt pair from an environment variable. TempData
 * copies that pair into its own temporary folder and points TAMBRIX_DATA at it for as long as it
 * lives, then puts the previous value back. Reader keeps its own connection to one database file.
 * It runs each select or statement in a transaction of its own and commits that transaction before
 * returning, so no transaction stays open between calls.
 */
#include "TestData.h"

#include "platform/db/Field.h"

#include <QFile>

#include <stdexcept>

namespace testsupport {

QString shippedFolder()
{
    QString folder = qEnvironmentVariable("TAMBRIX_SHIPPED_DATA");
    // An empty value counts as unset and throws, so no copy is ever attempted from a path built on
    // an empty folder name.
    if (folder.isEmpty())
        throw std::runtime_error("TAMBRIX_SHIPPED_DATA is not set");
    return folder;
}

TempData::TempData(bool copyShipped)
{
    // The previous state is taken first so that the destructor can tell an unset variable from one
    // set to an empty value, and restore exactly that.
    m_hadEnv = qEnvironmentVariableIsSet("TAMBRIX_DATA");
    m_oldEnv = qgetenv("TAMBRIX_DATA");
    if (copyShipped) {
        for (const char* name : {"treedb.gdb", "blobsdb.gdb"}) {
            QString to = folder() + QLatin1Char('/') + QLatin1String(name);
            // A failed copy throws before TAMBRIX_DATA is set at 165, so a half-built TempData
            // leaves the environment untouched.
            if (!QFile::copy(shippedFolder() + QLatin1Char('/') + QLatin1String(name), to))
                throw std::runtime_error("cannot copy the shipped database pair");
            // Owner read and write are set on each copy whatever permissions it carried, so the
            // program can open the pair for writing.
            QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }
    // Set even when copyShipped is false, so the program finds the empty folder and fills it
    // itself.
    qputenv("TAMBRIX_DATA", folder().toUtf8());
}

TempData::~TempData()
{
    if (m_hadEnv)
        qputenv("TAMBRIX_DATA", m_oldEnv);
    else
        qunsetenv("TAMBRIX_DATA");
}

datastore::DataSettings TempData::settings() const
{
    // Only the data folder is overridden; every other setting stays as load() returned it.
    datastore::DataSettings s = datastore::DataSettings::load();
    s.dataFolder = folder();
    return s;
}

Reader::Reader(const QString& path)
{
    db::ConnectParams params;
    params.userName = QStringLiteral("SYSDBA");
    params.password = QStringLiteral("masterkey");
    m_db.setDatabaseName(path);
    m_db.setParams(params);
    m_db.open();
}

Reader::~Reader() = default;

std::vector<std::vector<QVariant>> Reader::rows(const QString& sql)
{
    // Each call starts a fresh transaction and commits it after the last row is read.
    db::Transaction tr;
    tr.setDefaultDatabase(&m_db);
    tr.start();
    db::Query q;
    q.setTransaction(&tr);
    q.setSql(sql);
    q.open();
    std::vector<std::vector<QVariant>> result;
    while (!q.eof()) {
        std::vector<QVariant> row;
        for (int i = 0; i < q.fieldCount(); ++i) {
            db::Field* f = q.field(i);
            // NULL becomes an invalid QVariant and a binary blob becomes bytes. Everything else,
            // numbers included, becomes text, so a count(*) comes back as the string "2".
            if (f->isNull())
                row.emplace_back();
            else if (f->kind() == db::FieldKind::Blob && !f->def().textBlob)
                row.emplace_back(f->asBytes());
            else
                row.emplace_back(f->asString());
        }
        result.push_back(std::move(row));
        // Advancing after the row is stored lets the eof() test end the loop right after the last
        // row.
        q.next();
    }
    q.close();
    tr.commit();
    return result;
}

QString Reader::value(const QString& sql)
{
    auto r = rows(sql);
    // A NULL first value gives the same empty text as no row at all, so callers cannot tell the
    // two apart.
    if (r.empty() || r.front().empty() || !r.front().front().isValid())
        return {};
    return r.front().front().toString();
}

QByteArray Reader::bytes(const QString& sql)
{
    auto r = rows(sql);
    // No NULL check is needed here: an invalid QVariant converts to an empty QByteArray.
    if (r.empty() || r.front().empty())
        return {};
    return r.front().front().toByteArray();
}

void Reader::exec(const QString& sql, const QVariantMap& params)
{
    db::Transaction tr;
    tr.setDefaultDatabase(&m_db);
    tr.start();
    db::Query q;
    q.setTransaction(&tr);
    q.setSql(sql);
    // Each map key is bound as a named parameter, in the map's key order.
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.execSql();
    // The commit makes the change visible to the program's own connection before exec returns.
    tr.commit();
}

} // namespace testsupport
