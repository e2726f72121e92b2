/*
 * Wraps one Firebird transaction handle on its default database's attachment and keeps the list of
 * datasets that use it. setDefaultDatabase registers the transaction with the database, and start
 * needs that database connected. commit and rollback close every attached dataset before ending
 * the handle, while commitRetaining keeps both. Savepoints are plain statements run on the active
 * handle.
 */
#include "Transaction.h"

#include "DataSet.h"
#include "Database.h"
#include "DbError.h"
#include "FbInternal.h"

#include <ibase.h>

#include <algorithm>
#include <vector>

namespace db {

Transaction::Transaction(QObject* parent) : QObject(parent) {}

Transaction::~Transaction()
{
    try {
        // A destructor must not throw, so a failing commit or rollback here is swallowed.
        endByDefaultAction();
    } catch (...) {
    }
    // Each dataset detaches itself from m_dataSets as it lets go: work on a copy.
    for (DataSet* d : std::vector<DataSet*>(m_dataSets))
        d->setTransaction(nullptr);
    if (m_database)
        m_database->removeTransaction(this);
}

void Transaction::setDefaultDatabase(Database* database)
{
    if (m_database)
        m_database->removeTransaction(this);
    m_database = database;
    if (m_database)
        m_database->addTransaction(this);
}

void Transaction::start()
{
    if (m_handle)
        throw DbError(objectName() + QStringLiteral(": Transaction is active"));
    if (!m_database || !m_database->connected())
        throw DbError(objectName() + QStringLiteral(": Database not open"));
    // Read-write, concurrency isolation, waiting on a lock conflict.
    std::vector<unsigned char> tpb{isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_wait};
    if (m_lockTimeout >= 0) {
        // The timeout follows as 4 bytes, lowest first: 10 seconds gives 0A 00 00 00.
        tpb.insert(tpb.end(), {isc_tpb_lock_timeout, 4});
        for (int shift = 0; shift < 32; shift += 8)
            tpb.push_back(static_cast<unsigned char>((m_lockTimeout >> shift) & 0xff));
    }
    fb::Status st;
    fb::guarded([&] {
        m_handle = m_database->attachment()->startTransaction(&st, static_cast<unsigned>(tpb.size()), tpb.data());
    });
}

void Transaction::ensureStarted()
{
    if (!m_handle)
        start();
}

void Transaction::commit()
{
    if (!m_handle)
        return;
    // Datasets are closed while the handle is still valid.
    closeDataSets();
    fb::Status st;
    fb::guarded([&] {
        m_handle->commit(&st);
        m_handle = nullptr;
    });
}

void Transaction::commitRetaining()
{
    if (!m_handle)
        return;
    fb::Status st;
    fb::guarded([&] { m_handle->commitRetaining(&st); });
}

void Transaction::rollback()
{
    if (!m_handle)
        return;
    closeDataSets();
    fb::Status st;
    fb::guarded([&] {
        m_handle->rollback(&st);
        m_handle = nullptr;
    });
}

void Transaction::endByDefaultAction()
{
    if (!m_handle)
        return;
    switch (m_defaultAction) {
    case DefaultAction::Commit:
    case DefaultAction::CommitRetaining:
        // When the connection goes, keeping the transaction open has no meaning: both end in a commit.
        commit();
        break;
    case DefaultAction::Rollback:
        rollback();
        break;
    }
}

void Transaction::savepoint(const QString& name)
{
    execute(QStringLiteral("SAVEPOINT ") + name);
}

void Transaction::rollbackToSavepoint(const QString& name)
{
    execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
}

void Transaction::releaseSavepoint(const QString& name)
{
    execute(QStringLiteral("RELEASE SAVEPOINT ") + name);
}

void Transaction::execute(const QString& statement)
{
    if (!m_handle)
        throw DbError(objectName() + QStringLiteral(": Transaction is not active"));
    const QByteArray text = statement.toUtf8();
    fb::Status st;
    fb::guarded([&] {
        // Dialect 3, with no input or output messages.
        m_database->attachment()->execute(&st, m_handle, static_cast<unsigned>(text.size()), text.constData(), 3,
                                          nullptr, nullptr, nullptr, nullptr);
    });
}

void Transaction::attach(DataSet* dataSet)
{
    // A dataset attached twice is listed once.
    if (std::find(m_dataSets.begin(), m_dataSets.end(), dataSet) == m_dataSets.end())
        m_dataSets.push_back(dataSet);
}

void Transaction::detach(DataSet* dataSet)
{
    // Removes every occurrence; detaching an unlisted dataset does nothing.
    m_dataSets.erase(std::remove(m_dataSets.begin(), m_dataSets.end(), dataSet), m_dataSets.end());
}

void Transaction::closeDataSets()
{
    // Details may react to their master closing; work on a copy.
    auto dataSets = m_dataSets;
    for (DataSet* d : dataSets)
        d->closeForTransactionEnd();
}

} // namespace db
