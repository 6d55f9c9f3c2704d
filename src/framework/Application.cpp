#include "framework/Application.h"

#include "framework/ExecutableFile.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>

namespace {
Application *g_instance = nullptr;
std::function<void()> g_doEventsHook;
bool g_handingOver = false;
QPointer<QAbstractEventDispatcher> g_watchedDispatcher;

// The loop that hands over is done, or waits for a nested one, once the event loop waits for
// events: until then, however long the work between two hand-overs takes (a disk slow to
// sync), it is still under way.
void WatchForTheEventLoopWaiting()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher || dispatcher == g_watchedDispatcher)
        return;
    g_watchedDispatcher = dispatcher;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [] { g_handingOver = false; });
}
} // namespace

Application::Application()
{
    g_instance = this;
}

Application::~Application()
{
    if (g_instance == this)
        g_instance = nullptr;
}

Application *Application::Instance()
{
    return g_instance;
}

FolderItem Application::ExecutableFile() const
{
    return ::ExecutableFile();
}

int Application::MajorVersion() const
{
    return TREVALLONIX_MAJOR_VERSION;
}

int Application::MinorVersion() const
{
    return TREVALLONIX_MINOR_VERSION;
}

void Application::DoEvents(int milliseconds)
{
    Q_UNUSED(milliseconds);
    if (g_doEventsHook)
        g_doEventsHook();
    WatchForTheEventLoopWaiting();
    g_handingOver = true;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool Application::HandsOverNow()
{
    return g_handingOver;
}

void Application::Quit(int exitCode)
{
    QCoreApplication::exit(exitCode);
}

void Application::SetDoEventsHook(std::function<void()> hook)
{
    g_doEventsHook = std::move(hook);
}
