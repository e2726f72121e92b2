#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

/// A Firebird server of the test's own: the installed server program run on a free loopback port with its
/// own configuration, security database (user SYSDBA, password masterkey) and lock files, apart from any
/// server of the system. It stops when the object goes, and with the test process if that dies first.
class FirebirdServer
{
public:
    FirebirdServer();
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer&) = delete;
    FirebirdServer& operator=(const FirebirdServer&) = delete;

    /// Empty when the server runs; otherwise why it could not be started here.
    QString whyNotRunning() const { return m_whyNot; }
    /// The name by which a client reaches a file or folder of this machine through this server.
    QString remoteName(const QString& localPath) const;

private:
    bool prepare();
    bool start();

    QTemporaryDir m_root;
    QProcess m_server;
    quint16 m_port = 0;
    QString m_whyNot;
};

} // namespace testsupport
