#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace Firebird {
class IAttachment;
class IMaster;
class IUtil;
} // namespace Firebird

namespace db {

class Transaction;

/// Connection parameters of one database.
struct ConnectParams
{
    QString userName;
    QString password;
    QString roleName;
    QString charset = QStringLiteral("UTF8");
    /// The name the attachment shows the server as its process (MON$REMOTE_PROCESS); empty: the client
    /// library's own choice.
    QString processName;
};

/// One attached database file. A plain path is opened by the embedded engine; a name of the form
/// `host:/path/file.gdb` reaches a Firebird server. SQL dialect 3, no login prompt.
class Database : public QObject
{
    Q_OBJECT
public:
    explicit Database(QObject* parent = nullptr);
    ~Database() override;

    void setDatabaseName(const QString& name) { m_name = name; }
    QString databaseName() const { return m_name; }
    void setParams(const ConnectParams& params) { m_params = params; }
    const ConnectParams& params() const { return m_params; }

    /// Attaches the database; does nothing when already connected. Throws DbError.
    void open();
    /// Runs the default action of every active transaction on this database, then detaches.
    void close();
    bool connected() const { return m_attachment != nullptr; }

    /// Creates a new, empty database file with the given page size and default character set.
    static void create(const QString& name, const ConnectParams& params, int pageSize = 8192);

    /// The raw attachment, for the transaction and statement layer.
    Firebird::IAttachment* attachment() const { return m_attachment; }

    // Transactions register themselves so that close() can end them by their default action.
    void addTransaction(Transaction* t);
    void removeTransaction(Transaction* t);

signals:
    /// Sent before detaching: holders of prepared statements release them now.
    void aboutToClose();

private:
    QString m_name;
    ConnectParams m_params;
    Firebird::IAttachment* m_attachment = nullptr;
    std::vector<Transaction*> m_transactions;
};

/// The Firebird master interface of the client library.
Firebird::IMaster* fbMaster();

} // namespace db
