#include "framework/FileManager.h"

#include "framework/Launch.h"
#include "framework/LocalWait.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Service = u"org.freedesktop.FileManager1"_s;
const QString Path = u"/org/freedesktop/FileManager1"_s;
// Long enough for a file manager that the bus has to start first.
constexpr int ShowItemsTimeoutMs = 10000;
constexpr int PingTimeoutMs = 3000;
// How long the fallback's opener has to fail before its start counts as a success: openers
// that fail ("no method available") do so at once; one that works hands over and ends, or
// keeps running while it shows the folder.
constexpr int OpenerWaitMs = 1500;

enum class Outcome { Answered, NoFileManager, Failed };

// Calls the file manager and waits for its answer.
Outcome Call(const QDBusMessage &message, int timeoutMs)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return Outcome::NoFileManager;
    QDBusPendingCallWatcher watcher(bus.asyncCall(message, timeoutMs));
    if (!watcher.isFinished()) {
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        if (!RunWithoutInput(loop, timeoutMs + 1000))
            return Outcome::Failed;
    }
    if (!watcher.isError())
        return Outcome::Answered;
    switch (watcher.error().type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::NoServer:
    case QDBusError::Disconnected:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
        return Outcome::NoFileManager;
    default:
        // The bus could not start one (org.freedesktop.DBus.Error.Spawn.*): none is there.
        if (watcher.error().name().startsWith(u"org.freedesktop.DBus.Error.Spawn."_s)
            || watcher.error().name() == u"org.freedesktop.DBus.Error.NameHasNoOwner"_s)
            return Outcome::NoFileManager;
        // A file manager that answered with an error, or one too slow to answer.
        return Outcome::Failed;
    }
}

} // namespace

bool FileManager::Select(const FolderItem &item)
{
    m_folderOpened = false;
    QDBusMessage message = QDBusMessage::createMethodCall(Service, Path, Service, u"ShowItems"_s);
    message << QStringList{item.URLPath()} << QString();
    switch (Call(message, ShowItemsTimeoutMs)) {
    case Outcome::Answered:
        return true;
    case Outcome::Failed:
        return false;
    case Outcome::NoFileManager:
        break;
    }
    const std::optional<FolderItem> folder = item.Parent();
    m_folderOpened = folder && LaunchAndCheck(*folder, OpenerWaitMs);
    return m_folderOpened;
}

bool FileManager::Activate()
{
    if (m_folderOpened)
        return true;
    const QDBusMessage ping = QDBusMessage::createMethodCall(Service, Path, u"org.freedesktop.DBus.Peer"_s, u"Ping"_s);
    return Call(ping, PingTimeoutMs) == Outcome::Answered;
}
