#include "WindowRegistry.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace ksv {

namespace {

constexpr int kConnectTimeoutMs = 1000;
constexpr qsizetype kMaxSocketPath = 100; // sockaddr_un holds 108 bytes
const QString kClose = QStringLiteral("close");

bool plainCommand(const QString& command)
{
    if (command.isEmpty() || command.size() > 64)
        return false;
    for (const QChar c : command) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_'))
            return false;
    }
    return true;
}

} // namespace

WindowRegistry::WindowRegistry(QObject* parent) : QObject(parent) {}

WindowRegistry::~WindowRegistry()
{
    unregister();
    delete m_server;
}

void WindowRegistry::unregister()
{
    if (m_server)
        m_server->close(); // removes the socket file; connections already open stay readable
    if (m_lockFd >= 0) {
        ::close(m_lockFd); // releases the title for the next holder
        m_lockFd = -1;
    }
}

QString WindowRegistry::socketName(const QString& title)
{
    QString safe;
    for (const QChar c : title.trimmed().toUpper()) {
        const bool plain = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') ||
                           c == QLatin1Char('-') || c == QLatin1Char('.');
        safe += plain ? c : QLatin1Char('_');
    }
    const QString fileName = QStringLiteral("kestrave-%1-%2").arg(::getuid()).arg(safe);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty() || !QFileInfo(runtime).isDir())
        return QDir(QDir::tempPath()).filePath(fileName);
    const QString name = QDir(runtime).filePath(fileName);
    if (QFile::encodeName(name).size() < kMaxSocketPath)
        return name;
    // A socket path is limited in length: a deep runtime folder is stood for by its digest.
    const QByteArray digest =
        QCryptographicHash::hash(runtime.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("kestrave-%1-%2-%3").arg(::getuid()).arg(QString::fromLatin1(digest), safe));
}

bool WindowRegistry::registerTitle(const QString& title)
{
    if (m_server)
        return false;
    const QString name = socketName(title);
    // The lock makes checking and listening one step between processes. A lock file that cannot
    // be opened (an odd temporary folder) leaves the check below on its own, as before.
    const int lockFd = ::open(QFile::encodeName(name + QStringLiteral(".lock")).constData(),
                              O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd >= 0 && ::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        ::close(lockFd);
        return false;
    }
    // Someone answering holds the title. A socket file nobody answers on is left over from a
    // program that ended abruptly and is replaced. (Listening with access options binds
    // elsewhere and renames over the name, so the check must come first.)
    if (exists(title)) {
        if (lockFd >= 0)
            ::close(lockFd);
        return false;
    }
    QLocalServer::removeServer(name);
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        delete server;
        if (lockFd >= 0)
            ::close(lockFd);
        return false;
    }
    m_lockFd = lockFd;
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &WindowRegistry::onNewConnection);
    return true;
}

void WindowRegistry::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto readCommands = [this, socket] {
            while (socket->canReadLine()) {
                const QString command = QString::fromUtf8(socket->readLine().trimmed());
                if (!plainCommand(command))
                    continue;
                // Told from the event loop, not from inside the socket's own signal: a receiver
                // may end the registration, and with it this socket.
                QMetaObject::invokeMethod(
                    this,
                    [this, command] {
                        const QPointer<WindowRegistry> alive(this);
                        emit commandReceived(command);
                        if (alive && command == kClose)
                            emit closeRequested();
                    },
                    Qt::QueuedConnection);
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, readCommands);
        readCommands(); // bytes that arrived with the connection itself
    }
}

bool WindowRegistry::exists(const QString& title)
{
    QLocalSocket socket;
    socket.connectToServer(socketName(title));
    const bool connected = socket.waitForConnected(kConnectTimeoutMs);
    socket.abort();
    return connected;
}

bool WindowRegistry::sendClose(const QString& title)
{
    return sendCommand(title, kClose);
}

bool WindowRegistry::sendCommand(const QString& title, const QString& command)
{
    if (!plainCommand(command))
        return false;
    QLocalSocket socket;
    socket.connectToServer(socketName(title));
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write(command.toUtf8() + '\n');
    const bool written = socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kConnectTimeoutMs);
    return written;
}

} // namespace ksv
