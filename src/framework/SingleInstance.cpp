#include "framework/SingleInstance.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr quint32 kMagic = 0x54525631; // "TRV1"
constexpr int kHandOverMilliseconds = 10000;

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
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            QDataStream in(socket);
            in.startTransaction();
            quint32 size = 0;
            quint32 magic = 0;
            QList<QByteArray> paths;
            in >> size >> magic >> paths;
            if (!in.commitTransaction())
                return; // wait for the rest
            socket->disconnect(this);
            if (magic != kMagic) {
                socket->abort();
                return;
            }
            socket->write("OK");
            socket->flush();
            QList<QByteArray> absolute;
            for (const QByteArray &path : std::as_const(paths)) {
                if (path.startsWith('/'))
                    absolute << path;
            }
            // Raise the events from the event loop, where the run time's handling applies.
            QMetaObject::invokeMethod(this, [this, absolute] { emit Received(absolute); }, Qt::QueuedConnection);
        });
    }
}
