/*
 * Attaches, closes and creates Firebird databases through the client library's dispatcher,
 * building each connection's parameter block from ConnectParams and the form of the database name.
 * A Database keeps the raw attachment and a list of registered transactions. close() ends each of
 * those transactions by its default action, signals aboutToClose, then detaches. Interfaces
 * obtained from the library are released or disposed on both the normal and the exceptional path.
 */
#include "Database.h"

#include "DbError.h"
#include "FbInternal.h"
#include "Transaction.h"

#include <ibase.h>

#include <algorithm>
#include <optional>

namespace db {

namespace {

// Examples: "server:/db/x.fdb" has its colon (6) before its slash (7), so it is remote;
// "/db/x.fdb" has no colon; "dir/a:b" has its slash first, so it is local. A leading colon at
// index 0 also counts as local.
bool isRemoteName(const QString& name)
{
    // "host:/path" or "host:C:\path"; a plain absolute or relative path has no colon before its first slash.
    int colon = name.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    int slash = name.indexOf(QLatin1Char('/'));
    return slash < 0 || colon < slash;
}

// The caller owns the returned builder and must dispose it. Every block asks for SQL dialect 3,
// and the role and process name are added only when set.
fb::IXpbBuilder* makeDpb(fb::Status& st, const ConnectParams& params, bool remote)
{
    fb::IXpbBuilder* dpb = fb::util()->getXpbBuilder(&st, fb::IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, params.userName.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_password, params.password.toUtf8().constData());
    if (!params.roleName.isEmpty())
        dpb->insertString(&st, isc_dpb_sql_role_name, params.roleName.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, params.charset.toUtf8().constData());
    dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    if (!params.processName.isEmpty())
        dpb->insertString(&st, isc_dpb_process_name, params.processName.toUtf8().constData());
    // A plain path goes straight to the embedded engine, never through a network provider.
    if (!remote)
        dpb->insertString(&st, isc_dpb_config, "Providers=Engine12");
    return dpb;
}

} // namespace

fb::IMaster* fbMaster()
{
    return fb::master();
}

Database::Database(QObject* parent) : QObject(parent) {}

Database::~Database()
{
    // Errors of close() are swallowed, since a destructor must not throw.
    try {
        close();
    } catch (...) {
    }
    // A transaction may outlive its database (siblings under one owner are freed in creation order).
    for (Transaction* t : std::vector<Transaction*>(m_transactions))
        t->setDefaultDatabase(nullptr);
}

void Database::open()
{
    // Opening twice keeps the existing attachment.
    if (m_attachment)
        return;
    fb::Status st;
    fb::guarded([&] {
        fb::IXpbBuilder* dpb = makeDpb(st, m_params, isRemoteName(m_name));
        try {
            fb::IProvider* provider = fb::master()->getDispatcher();
            try {
                m_attachment = provider->attachDatabase(&st, m_name.toUtf8().constData(), dpb->getBufferLength(&st),
                                                        dpb->getBuffer(&st));
            } catch (...) {
                provider->release();
                throw;
            }
            provider->release();
        } catch (...) {
            dpb->dispose();
            throw;
        }
        dpb->dispose();
    });
}

void Database::close()
{
    if (!m_attachment)
        return;
    // End every transaction by its default action; the first error is reported after detaching.
    std::optional<DbError> failure;
    // Iterates over a copy, so the loop stays valid if ending a transaction changes
    // m_transactions.
    auto transactions = m_transactions;
    for (Transaction* t : transactions) {
        try {
            // Only DbError is collected, and only the first one is kept; any other exception
            // leaves close() at once, still attached.
            t->endByDefaultAction();
        } catch (const DbError& e) {
            if (!failure)
                failure = e;
        }
    }
    // Sent before detaching, so prepared statements can be freed while the attachment still
    // exists.
    emit aboutToClose();
    fb::Status st;
    try {
        m_attachment->detach(&st);
        m_attachment = nullptr;
    } catch (const fb::FbException&) {
        fb::releaseQuietly(m_attachment);
    }
    if (failure)
        throw *failure;
}

void Database::create(const QString& name, const ConnectParams& params, int pageSize)
{
    fb::Status st;
    fb::guarded([&] {
        fb::IXpbBuilder* dpb = makeDpb(st, params, isRemoteName(name));
        // Page size and the database's default character set are set only on creation.
        dpb->insertInt(&st, isc_dpb_page_size, pageSize);
        dpb->insertString(&st, isc_dpb_set_db_charset, params.charset.toUtf8().constData());
        fb::IProvider* provider = fb::master()->getDispatcher();
        fb::IAttachment* att = nullptr;
        try {
            att = provider->createDatabase(&st, name.toUtf8().constData(), dpb->getBufferLength(&st),
                                           dpb->getBuffer(&st));
            // The new file is detached at once; open() attaches it later.
            att->detach(&st);
        } catch (...) {
            fb::releaseQuietly(att);
            provider->release();
            dpb->dispose();
            throw;
        }
        provider->release();
        dpb->dispose();
    });
}

void Database::addTransaction(Transaction* t)
{
    // A transaction registered twice is kept once.
    if (std::find(m_transactions.begin(), m_transactions.end(), t) == m_transactions.end())
        m_transactions.push_back(t);
}

void Database::removeTransaction(Transaction* t)
{
    // Removes every occurrence; an unregistered transaction leaves the list unchanged.
    m_transactions.erase(std::remove(m_transactions.begin(), m_transactions.end(), t), m_transactions.end());
}

} // namespace db
