// Times adding 10,000 items to the item list the three ways a user does it at once: one drop,
// one open-dialog choice (the same AddItem loop, without the dialog) and a loaded list file;
// first for names with an extension, then for names without one. Gives the process's memory
// with the list full and at most, the heap the rows hold, and how often the window drew
// while one drop added the rows.
// Run it from the build: bench/bench_item_list [count]
#include "BenchFigures.h"

#include "core/Settings.h"
#include "core/SupPrefs.h"
#include "framework/FrameworkRunTime.h"
#include "framework/Label.h"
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

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <malloc.h>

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
    std::printf("  %-40s %6d rows  %7.3f s\n", what, rows, seconds);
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

// A drop as the desktop hands it over: the addresses as bytes, read when asked for. (A
// QMimeData given a text/uri-list keeps it as a list of QUrl, several times the size.)
class DesktopDrop : public QMimeData {
public:
    explicit DesktopDrop(QByteArray addresses)
        : m_addresses(std::move(addresses))
    {
    }
    QStringList formats() const override { return {u"text/uri-list"_s}; }
    bool hasFormat(const QString &type) const override { return type == u"text/uri-list"_s; }

protected:
    QVariant retrieveData(const QString &type, QMetaType) const override
    {
        return type == u"text/uri-list"_s ? QVariant(m_addresses) : QVariant();
    }

private:
    QByteArray m_addresses;
};

// Files in a few folders with a mix of types, as a real selection would have; or names
// without an extension, which the MIME database can only place the slow way.
QStringList MakeFiles(const QString &root, int count, bool extension)
{
    const QStringList kinds{u".txt"_s, u".pdf"_s, u".jpg"_s, u".odt"_s, u".zip"_s};
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString folder = root + u"/folder%1"_s.arg(i % 20);
        if (i < 20)
            QDir().mkpath(folder);
        const QString path = folder + u"/File %1"_s.arg(i) + (extension ? kinds.at(i % kinds.size()) : QString());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        paths << path;
    }
    return paths;
}

void BenchNames(class MainWindow &window, const QStringList &paths)
{
    Listbox *list = window.Listbox1();
    list->DeleteAllRows();
    QCoreApplication::processEvents();
    ResetPeakMemory();

    QByteArray addresses;
    for (const QString &path : paths)
        addresses += QUrl::fromLocalFile(path).toEncoded() + "\r\n";
    const DesktopDrop data(addresses);
    const auto dropAll = [&] {
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &enter);
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &drop);
    };
    PaintCounter counter(window.stCount());
    const double drop = Time(dropAll);
    Report("one drop", list->ListCount(), drop);
    std::printf("  %-40s %d times\n", "item count drawn during the drop", counter.paints);
    const double again = Time(dropAll);
    Report("the same drop again (all duplicates)", list->ListCount(), again);

    list->DeleteAllRows();
    const double chosen = Time([&] {
        for (const QString &path : paths)
            window.AddItem(*FolderItem::FromPath(path));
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
    QCoreApplication::processEvents();
    std::printf("  %-40s %lld MiB with the list full, at most %lld MiB\n", "memory of the process",
        StatusKiB("VmRSS:") / 1024, StatusKiB("VmHWM:") / 1024);

    // The rows' own share: the heap they hold, found by letting them go.
    const size_t heapFull = mallinfo2().uordblks;
    list->DeleteAllRows();
    QCoreApplication::processEvents();
    std::printf("  %-40s %zu bytes a row\n", "heap held by the rows",
        static_cast<size_t>((heapFull - mallinfo2().uordblks) / std::max<qsizetype>(1, paths.size())));
    window.LoadList(0);
    const double sort = Time([&] { list->sortItems(1, Qt::AscendingOrder); });
    Report("sort by a heading", list->ListCount(), sort);
    std::fflush(stdout);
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

    class MainWindow &window = MainWindow();
    for (const bool extension : {true, false}) {
        const QStringList paths = MakeFiles(root.path() + (extension ? u"/named"_s : u"/bare"_s), count, extension);
        if (paths.isEmpty())
            return 1;
        std::printf("%d names %s\n", count, extension ? "with an extension" : "without an extension");
        BenchNames(window, paths);
    }

    delete &window;
    return 0;
}
