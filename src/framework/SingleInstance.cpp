#include "framework/SingleInstance.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr quint32 kMagic = 0x54525631; // "TRV1"
constexpr int kHandOverMilliseconds = 10000;
// What a caller may take to send its message, and how long the message may be: far more
// paths than a command line can carry.
constexpr int kMessageMilliseconds = 3000;
constexpr quint32 kMaxMessageBytes = 16 * 1024 * 1024;

QString LockPath() { return SingleInstance::RuntimeFolder() + u"/trevallonix-shredder.lock"_s; }
QString SocketPath() { return SingleInstance::RuntimeFolder() + u"/trevallonix-shredder.socket"_s; }

// A folder only this user can reach; anything else would let another user stand in for
// the running copy.
bool IsPrivateFolder(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

// The paths of a message: the program's mark, then the list as QDataStream writes it.
std::optional<QList<QByteArray>> Parse(const QByteArray &message)
{
    QDataStream in(message);
    quint32 magic = 0;
    quint32 count = 0;
    in >> magic >> count;
    // Every path takes at least the four bytes of its length: a count beyond what the message
    // can hold is not believed (QDataStream would reserve room for it first).
    if (in.status() != QDataStream::Ok || magic != kMagic || count > (message.size() - 8) / 4)
        return std::nullopt;
    QList<QByteArray> paths;
    for (quint32 i = 0; i < count; ++i) {
        QByteArray path;
        in >> path;
        if (in.status() != QDataStream::Ok)
            return std::nullopt;
        paths << path;
    }
    if (!in.atEnd())
        return std::nullopt;
    return paths;
}

} // namespace

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance()
{
    m_server.close();
}

QString SingleInstance::RuntimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && IsPrivateFolder(runtime))
        return runtime;
    const QString fallback = QDir::tempPath() + u"/trevallonix-shredder-"_s + QString::number(::getuid());
    ::mkdir(QFile::encodeName(fallback).constData(), 0700);
    return IsPrivateFolder(fallback) ? fallback : QString();
}

bool SingleInstance::BecomePrimary()
{
    if (RuntimeFolder().isEmpty())
        return true;
    m_lock = std::make_unique<QLockFile>(LockPath());
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        if (m_lock->error() == QLockFile::LockFailedError)
            return false;
        return true; // no lock can be taken here at all: run on our own
    }
    QLocalServer::removeServer(SocketPath());
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::Accept);
    m_server.listen(SocketPath());
    return true;
}

bool SingleInstance::HandOver(const QList<QByteArray> &paths)
{
    QByteArray message;
    {
        QDataStream out(&message, QIODevice::WriteOnly);
        out << kMagic << paths;
    }
    const QDeadlineTimer deadline(kHandOverMilliseconds);
    // The running copy may hold the lock a moment before it listens: try until the deadline.
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(SocketPath());
        if (!socket.waitForConnected(500)) {
            QThread::msleep(100);
            continue;
        }
        QDataStream out(&socket);
        out << static_cast<quint32>(message.size());
        socket.write(message);
        socket.flush();
        while (socket.bytesAvailable() < 2 && socket.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())))) {
        }
        return socket.read(2) == "OK";
    }
    return false;
}

void SingleInstance::Accept()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        socket->setReadBufferSize(sizeof(quint32) + kMaxMessageBytes);
        // A caller gets a few seconds for its one message: connections held open without
        // one would use up the program's descriptors.
        auto *deadline = new QTimer(socket);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, this, [this, socket] {
            if (!Receive(socket))
                Drop(socket);
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Receive(socket); });
        deadline->start(kMessageMilliseconds);
        Receive(socket);
    }
}

bool SingleInstance::Receive(QLocalSocket *socket)
{
    quint32 size = 0;
    if (socket->peek(reinterpret_cast<char *>(&size), sizeof size) < qint64(sizeof size))
        return false;
    size = qFromBigEndian(size);
    if (size > kMaxMessageBytes) {
        Drop(socket);
        return true;
    }
    if (socket->bytesAvailable() < qint64(sizeof size) + size)
        return false;
    socket->skip(sizeof size);
    const std::optional<QList<QByteArray>> paths = Parse(socket->read(size));
    if (!paths) {
        Drop(socket);
        return true;
    }
    Finish(socket);
    socket->write("OK");
    socket->disconnectFromServer();
    QList<QByteArray> absolute;
    for (const QByteArray &path : *paths) {
        if (path.startsWith('/'))
            absolute << path;
    }
    // Raise the events from the event loop, where the run time's handling applies.
    QMetaObject::invokeMethod(this, [this, absolute] { emit Received(absolute); }, Qt::QueuedConnection);
    return true;
}

void SingleInstance::Drop(QLocalSocket *socket)
{
    Finish(socket);
    socket->abort();
    socket->deleteLater();
}

void SingleInstance::Finish(QLocalSocket *socket)
{
    // One message a connection: what else arrives, or the deadline, changes nothing now.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    if (QTimer *deadline = socket->findChild<QTimer *>())
        deadline->stop();
}
