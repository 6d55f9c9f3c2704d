// A program on the real run time that reports the application events it receives on
// standard output, one line each, so that tests can watch two processes meet.
#include "framework/Application.h"
#include "framework/FrameworkRunTime.h"
#include "framework/ResourcesFolder.h"

#include <QCoreApplication>

#include <QDialog>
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
        // Asked to, hold a modal window up for a while, as a question would be.
        if (qEnvironmentVariableIsSet("PROBE_MODAL"))
            QTimer::singleShot(0, [] {
                QDialog dialog;
                QTimer::singleShot(1500, &dialog, &QDialog::accept);
                Say("modal open");
                dialog.exec();
                Say("modal closed");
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
