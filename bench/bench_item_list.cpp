// Times adding 10,000 items to the item list the three ways a user does it at once: one drop,
// one open-dialog choice (the same AddItem loop, without the dialog) and a loaded list file.
// Run it from the build: bench/bench_item_list [count]
#include "core/Settings.h"
#include "core/SupPrefs.h"
#include "framework/FrameworkRunTime.h"
#include "framework/Listbox.h"
#include "framework/Window.h"
#include "mainwindow/ItemListFile.h"
#include "mainwindow/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

double Time(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e9;
}

void Report(const char *what, int rows, double seconds)
{
    std::printf("%-40s %6d rows  %7.3f s\n", what, rows, seconds);
    std::fflush(stdout);
}

// Answers the long-list question with Yes, as the user who wants the list kept would.
void AnswerYesSoon()
{
    QTimer::singleShot(10, [] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            AnswerYesSoon();
            return;
        }
        for (QAbstractButton *button : modal->findChildren<QAbstractButton *>()) {
            if (button->text().remove(u'&') == u"Yes"_s)
                button->click();
        }
    });
}

} // namespace

int main(int argc, char **argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    ::setenv("HOME", QFile::encodeName(root.path()).constData(), 1);
    ::setenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + u"/config"_s).constData(), 1);
    ::setenv("XDG_RUNTIME_DIR", QFile::encodeName(root.path()).constData(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    FrameworkRunTime runTime(argc, argv);
    Window::SetEventLoopRunning(true);

    // Files in a few folders with a mix of types, as a real selection would have.
    const QStringList kinds{u"txt"_s, u"pdf"_s, u"jpg"_s, u"odt"_s, u"zip"_s};
    QList<QUrl> urls;
    for (int i = 0; i < count; ++i) {
        const QString folder = root.path() + u"/data/folder%1"_s.arg(i % 20);
        if (i < 20)
            QDir().mkpath(folder);
        const QString path = folder + u"/File %1.%2"_s.arg(i).arg(kinds.at(i % kinds.size()));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        urls << QUrl::fromLocalFile(path);
    }

    class MainWindow &window = MainWindow();
    Listbox *list = window.Listbox1();

    QMimeData data;
    data.setUrls(urls);
    const auto dropAll = [&] {
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &enter);
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &drop);
    };
    const double drop = Time(dropAll);
    Report("one drop", list->ListCount(), drop);
    const double again = Time(dropAll);
    Report("the same drop again (all duplicates)", list->ListCount(), again);

    list->DeleteAllRows();
    const double chosen = Time([&] {
        for (const QUrl &url : std::as_const(urls))
            window.AddItem(*FolderItem::FromPath(url.toLocalFile()));
        window.ToolbarStatus();
        window.UpdateCount();
    });
    Report("AddItem loop (open dialog choice)", list->ListCount(), chosen);

    SupPrefs::PutPref(Settings::Save, Settings::TrueText());
    const double save = Time([] {
        AnswerYesSoon();
        Globals::SaveList();
    });
    Report("save list file (question answered)", list->ListCount(), save);
    const double load = Time([&] { window.LoadList(0); });
    Report("load list file", list->ListCount(), load);

    const double sort = Time([&] { list->sortItems(1, Qt::AscendingOrder); });
    Report("sort by a heading", list->ListCount(), sort);

    delete &window;
    return list == nullptr;
}
