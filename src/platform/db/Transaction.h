#pragma once

#include <QObject>
#include <QString>

#include <vector>

namespace Firebird {
class ITransaction;
}

namespace db {

class Database;
class DataSet;

/// What a transaction does when its connection closes or it is destroyed while active.
enum class DefaultAction { Commit, CommitRetaining, Rollback };

/// A transaction on one database. A full commit or rollback closes every dataset attached to it;
/// opening an attached dataset while the transaction is not active starts it.
class Transaction : public QObject
{
    Q_OBJECT
public:
    explicit Transaction(QObject* parent = nullptr);
    ~Transaction() override;

    void setDefaultDatabase(Database* database);
    Database* defaultDatabase() const { return m_database; }
    void setDefaultAction(DefaultAction action) { m_defaultAction = action; }
    /// How long a statement waits for data that another transaction holds before it fails with the lock
    /// conflict; negative: as long as that transaction lasts. Takes effect at the next start.
    void setLockTimeout(int seconds) { m_lockTimeout = seconds; }
    DefaultAction defaultAction() const { return m_defaultAction; }

    /// Starts the transaction (read-write, concurrency, wait for the lock timeout). Throws when already active.
    void start();
    /// Starts it unless active.
    void ensureStarted();
    bool inTransaction() const { return m_handle != nullptr; }

    /// Commits and ends the transaction; every attached dataset is closed first.
    void commit();
    /// Commits and keeps the transaction and its open datasets.
    void commitRetaining();
    /// Rolls back and ends the transaction; every attached dataset is closed first.
    void rollback();
    /// Ends an active transaction by its default action (used when the connection closes).
    void endByDefaultAction();

    /// Marks the point `name` in the active transaction: rollbackToSavepoint() takes back what was written after
    /// it and keeps what was written before; releaseSavepoint() forgets it, keeping everything.
    void savepoint(const QString& name);
    void rollbackToSavepoint(const QString& name);
    void releaseSavepoint(const QString& name);

    Firebird::ITransaction* handle() const { return m_handle; }

    void attach(DataSet* dataSet);
    void detach(DataSet* dataSet);

private:
    void closeDataSets();
    void execute(const QString& statement);

    Database* m_database = nullptr;
    DefaultAction m_defaultAction = DefaultAction::Commit;
    int m_lockTimeout = -1;
    Firebird::ITransaction* m_handle = nullptr;
    std::vector<DataSet*> m_dataSets;
};

} // namespace db
