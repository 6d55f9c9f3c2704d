// A program on the real run time that reports the application events it receives on
// standard output, one line each, so that tests can watch two processes meet.
#include "framework/Application.h"
#include "framework/FrameworkRunTime.h"
#include "framework/ResourcesFolder.h"
#include "framework/Window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {

class ProbeApp : public Application {
public:
    void Event_Open() override
    {
        // Asked to, tell where the program's pictures and manual are looked for, and end.
        if (qEnvironmentVariableIsSet("PROBE_RESOURCES")) {
            const std::optional<FolderItem> resources = ResourcesFolder();
            Say("resources " + (resources ? resources->NativePath() : QByteArray("none")));
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            return;
        }
        Say("ready");
        // Asked to, hold a modal window up for a while, as a question would be. The window
        // goes a moment before the code that asked has its answer, and the event loop handles
        // what it holds in between: here for long enough to be sure to meet a hand-over.
        if (qEnvironmentVariableIsSet("PROBE_MODAL"))
            QTimer::singleShot(0, [] {
                QPointer<Window> window = new Window(1);
                QTimer::singleShot(1500, window, [window] {
                    window->Hide();
                    QElapsedTimer answering;
                    answering.start();
                    while (answering.elapsed() < 400) {
                        QCoreApplication::processEvents();
                        QThread::msleep(10);
                    }
                });
                Say("modal open");
                window->ShowModal();
                Say("modal closed");
                delete window;
            });
    }
    void Event_OpenDocument(const std::optional<FolderItem> &item) override
    {
        Say(item ? "open " + item->NativePath() : QByteArray("open nothing"));
    }
    bool Event_HandleAppleEvent(const AppleEvent &, const QString &eventClass, const QString &eventID) override
    {
        Say("apple " + eventClass.toUtf8() + ' ' + eventID.toUtf8());
        return false;
    }

    static void Say(const QByteArray &line)
    {
        std::fprintf(stdout, "%s\n", line.constData());
        std::fflush(stdout);
    }
};

void Startup()
{
    new ProbeApp();
}

} // namespace

int main(int argc, char **argv)
{
    return FrameworkRunTime::Run(argc, argv, &Startup);
}
