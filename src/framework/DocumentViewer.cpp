/*
 * Finds an installed document viewer and starts it on a set of files. Find gives the first desktop
 * entry present, in order of preference, and Open passes such an entry with the documents' paths
 * to the gio command. Open blocks in a local event loop until gio ends, fails or runs out of time.
 */
#include "framework/DocumentViewer.h"

#include "framework/LocalWait.h"

#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace DocumentViewer {

namespace {
constexpr int LaunchTimeoutMs = 10000;
}

std::optional<QString> Find()
{
    for (const QString &id :
        {u"org.gnome.Evince.desktop"_s, u"org.kde.okular.desktop"_s, u"atril.desktop"_s, u"xreader.desktop"_s}) {
        const QString file = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
        if (!file.isEmpty())
            return file;
    }
    return std::nullopt;
}

bool Open(const QString &desktopFile, const QList<FolderItem> &documents)
{
    QStringList arguments{u"launch"_s, desktopFile};
    for (const FolderItem &document : documents)
        arguments.append(QFile::decodeName(document.NativePath()));
    QProcess gio;
    QEventLoop loop;
    QObject::connect(&gio, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&gio, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    gio.start(u"gio"_s, arguments);
    // A start that fails at once may signal before the loop runs, and that quit would be lost; the
    // state check avoids waiting out the whole timeout.
    if (gio.state() != QProcess::NotRunning && !RunWithoutInput(loop, LaunchTimeoutMs)) {
        gio.kill();
        gio.waitForFinished(1000);
        return false;
    }
    // UnknownError is what QProcess reports when no error has occurred, so a failed start gives
    // false here.
    return gio.error() == QProcess::UnknownError && gio.exitStatus() == QProcess::NormalExit && gio.exitCode() == 0;
}

} // namespace DocumentViewer
