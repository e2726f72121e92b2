/*
 * Runs a private Firebird server for the tests. `prepare` checks the installed program and engine
 * folder, reserves a temporary root and a free loopback port, and fills the root with links to the
 * engine's parts and its own configuration. It then creates the security database with isql-fb
 * under that environment. `start` launches the server with the same environment and polls the port
 * until it accepts a connection. Any failing step stores its reason in `m_whyNot` and stops the
 * steps after it; the destructor terminates the server, then kills it if it has not exited.
 */
#include "FirebirdServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {
const QString kServerProgram = QStringLiteral("/usr/sbin/firebird");

/// The folder of the installed engine's plugins, messages and character sets.
QString engineFolder()
{
    const QDir lib(QStringLiteral("/usr/lib"));
    for (const QString& arch : lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString folder = lib.filePath(arch + QStringLiteral("/firebird/3.0"));
        if (QFileInfo::exists(folder + QStringLiteral("/plugins/libEngine12.so")))
            return folder;
    }
    return {};
}

sockaddr_in loopback(quint16 port)
{
    // Value-initialising zeroes every other field. The port and address are put in network byte
    // order.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

/// A port the system hands out as free on the loopback interface.
quint16 freeLoopbackPort()
{
    // Binding to port 0 lets the system choose a port, which getsockname then reads back. Any
    // failure returns 0, which `prepare` reports as no free port.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    quint16 port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

bool accepts(quint16 port)
{
    // A successful connect means something listens on the port. The socket is closed at once.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const sockaddr_in address = loopback(port);
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

bool writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    // A short write counts as failure; empty text makes an empty file.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}
} // namespace

FirebirdServer::FirebirdServer()
{
    // `start` runs only when `prepare` succeeded, so `m_whyNot` stays empty only if both did.
    if (prepare())
        start();
}

FirebirdServer::~FirebirdServer()
{
    // Nothing to stop when the server never started or has already exited.
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(5000)) {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
}

QString FirebirdServer::remoteName(const QString& localPath) const
{
    // The client name is the loopback address with this server's port, followed by the local path.
    return QStringLiteral("inet://127.0.0.1:%1/%2").arg(m_port).arg(localPath);
}

bool FirebirdServer::prepare()
{
    // Checks run before anything is written, each leaving with its own reason.
    if (!QFileInfo(kServerProgram).isExecutable()) {
        m_whyNot = kServerProgram + QStringLiteral(" is not installed (package firebird3.0-server)");
        return false;
    }
    const QString engine = engineFolder();
    if (engine.isEmpty()) {
        m_whyNot = QStringLiteral("no Firebird 3 engine folder with plugins/libEngine12.so under /usr/lib");
        return false;
    }
    if (!m_root.isValid()) {
        m_whyNot = QStringLiteral("no temporary folder: ") + m_root.errorString();
        return false;
    }
    m_port = freeLoopbackPort();
    if (m_port == 0) {
        m_whyNot = QStringLiteral("no free port on the loopback interface");
        return false;
    }
    const QString root = m_root.path();
    // This lock folder is the one FIREBIRD_LOCK points at.
    QDir(root).mkpath(QStringLiteral("lock"));
    // Linking these parts makes the temporary root look like an engine folder. With FIREBIRD set
    // to it, the engine finds them next to this root's own configuration.
    for (const char* part : {"plugins", "intl", "UDF", "lib", "firebird.msg"})
        QFile::link(engine + QLatin1Char('/') + QLatin1String(part), root + QLatin1Char('/') + QLatin1String(part));
    const QString security = root + QStringLiteral("/security3.fdb");
    const QByteArray conf = QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\nServerMode = Super\n"
                                           "SecurityDatabase = %2\n")
                                .arg(m_port)
                                .arg(security)
                                .toUtf8();
    // The other two configuration files are created empty in the root.
    if (!writeFile(root + QStringLiteral("/firebird.conf"), conf) ||
        !writeFile(root + QStringLiteral("/databases.conf"), {}) ||
        !writeFile(root + QStringLiteral("/plugins.conf"), {})) {
        m_whyNot = QStringLiteral("cannot write the server's configuration in ") + root;
        return false;
    }
    // The security database and its SYSDBA, made by the embedded engine under this configuration.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The same environment serves isql-fb and the server, so both read the configuration and lock
    // folder of this root.
    env.insert(QStringLiteral("FIREBIRD"), root);
    env.insert(QStringLiteral("FIREBIRD_LOCK"), root + QStringLiteral("/lock"));
    env.insert(QStringLiteral("FIREBIRD_TMP"), root);
    // The first script runs with no database argument and creates the database. The second
    // connects to it to add the user.
    const QStringList scripts{QStringLiteral("create database '%1';\n").arg(security),
                              QStringLiteral("create user SYSDBA password 'masterkey' using plugin Srp;\ncommit;\n")};
    for (int i = 0; i < scripts.size(); ++i) {
        QProcess isql;
        isql.setProcessEnvironment(env);
        QStringList args{QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA")};
        if (i > 0)
            args << security;
        isql.start(QStringLiteral("isql-fb"), args);
        // Fails when the program cannot be run at all.
        if (!isql.waitForStarted()) {
            m_whyNot = QStringLiteral("isql-fb cannot run (package firebird3.0-utils)");
            return false;
        }
        // Closing the input ends the script, so isql-fb exits once it has run it.
        isql.write(scripts[i].toUtf8());
        isql.closeWriteChannel();
        isql.waitForFinished(30000);
        const QByteArray errors = isql.readAllStandardError();
        // Any error output counts as failure, even with exit code 0.
        if (isql.exitCode() != 0 || !errors.trimmed().isEmpty()) {
            m_whyNot =
                QStringLiteral("the server's security database could not be made: ") + QString::fromLocal8Bit(errors);
            return false;
        }
    }
    m_server.setProcessEnvironment(env);
    // The server runs from the temporary root with the environment prepared above.
    m_server.setWorkingDirectory(root);
    return true;
}

bool FirebirdServer::start()
{
    // Merging the channels lets the final reason include the server's error output.
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    // The server goes with the test process, also when that one is killed.
    m_server.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_server.start(kServerProgram, {});
    if (!m_server.waitForStarted()) {
        m_whyNot = kServerProgram + QStringLiteral(" did not start: ") + m_server.errorString();
        return false;
    }
    // Polls every 100 ms for up to 20 seconds, returning on the first accepted connection. It
    // gives up early if the server has exited.
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (accepts(m_port))
            return true;
        if (m_server.state() == QProcess::NotRunning)
            break;
        QThread::msleep(100);
    }
    m_whyNot = QStringLiteral("the server did not listen on port %1: ").arg(m_port) +
               QString::fromLocal8Bit(m_server.readAll());
    return false;
}

} // namespace testsupport
