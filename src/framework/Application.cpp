#include "framework/Application.h"

#include "framework/ExecutableFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {
Application *g_instance = nullptr;
std::function<void()> g_doEventsHook;
QElapsedTimer g_lastHandOver;
constexpr qint64 kHandingOverMs = 250;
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
    g_lastHandOver.start();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool Application::HandsOverNow()
{
    return g_lastHandOver.isValid() && g_lastHandOver.elapsed() < kHandingOverMs;
}

void Application::Quit(int exitCode)
{
    QCoreApplication::exit(exitCode);
}

void Application::SetDoEventsHook(std::function<void()> hook)
{
    g_doEventsHook = std::move(hook);
}
