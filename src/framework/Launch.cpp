#include "framework/Launch.h"

#include "framework/LocalWait.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

bool Launch(const FolderItem &item, bool activate)
{
    Q_UNUSED(activate);
    const QUrl url(item.URLPath(), QUrl::StrictMode);
    return QDesktopServices::openUrl(url);
}

bool LaunchAndCheck(const FolderItem &item, int waitMs)
{
    // The handler QDesktopServices starts, run here so that its exit status can be heard.
    const QString opener = QStandardPaths::findExecutable(u"xdg-open"_s);
    if (opener.isEmpty())
        return false;
    auto *process = new QProcess;
    process->setProgram(opener);
    process->setArguments({item.URLPath()});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QEventLoop loop;
    QObject::connect(process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    process->start();
    if (process->state() != QProcess::NotRunning && !RunWithoutInput(loop, waitMs)) {
        // Still at work, as a handler that shows the item itself may be: it is left to end on
        // its own, since ending it here would close what it opened.
        QObject::disconnect(process, nullptr, &loop, nullptr);
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    const bool opened = process->error() == QProcess::UnknownError && process->exitStatus() == QProcess::NormalExit
        && process->exitCode() == 0;
    delete process;
    return opened;
}
