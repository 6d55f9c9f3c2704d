// Times adding 10,000 items to the item list the three ways a user does it at once: one drop,
// one open-dialog choice (the same AddItem loop, without the dialog) and a loaded list file;
// first for names with an extension, then for names without one. Gives the process's memory
// with the list full and at most, the heap the rows hold, and how often the window drew
// while one drop added the rows.
// Then, on a long list (100,000 rows unless told), the operations a user starts on all of it
// at once, each over several rounds: loading the list file until the window has drawn it,
// sorting by either heading, removing every tenth row (selected; 10,000 of 100,000), Select all then Remove,
// Remove non-existent items with every other item gone, and a run stopped at its first row,
// whose clean-up tests every row. Goals: each under 0.5 s, the load under 1.5 s, the process
// under 150 MB.
// Run it from the build: bench/bench_item_list [count] [long list rows] [rounds] [--only what]
// where what names the long-list operations to time, separated by commas (load, sort,
// missing, cleanup, remove), with no first part, for profiling one of them; without it, all.
#include "BenchFigures.h"

#include "core/Globals.h"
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
#include <QHeaderView>
#include <QItemSelection>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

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

// The long list: files spread over 20 folders, row i in folder i % 20, so that taking the
// even folders away makes every other row missing.
QString LongListFile(const QString &root, int i)
{
    return root + u"/folder%1/Item file %2.txt"_s.arg(i % 20).arg(i);
}

bool MakeLongList(const QString &root, int rows, const QString &listFile)
{
    QFile list(listFile);
    if (!list.open(QIODevice::WriteOnly))
        return false;
    for (int i = 0; i < rows; ++i) {
        const QString path = LongListFile(root, i);
        if (i < 20)
            QDir().mkpath(root + u"/folder%1"_s.arg(i));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        list.write(QFile::encodeName(path) + '\n');
    }
    return true;
}

// Moves the even folders aside (away) or back.
void TakeEvenFoldersAway(const QString &root, bool away)
{
    for (int folder = 0; folder < 20; folder += 2) {
        const QString here = root + u"/folder%1"_s.arg(folder);
        const QString aside = here + u" aside"_s;
        QDir().rename(away ? here : aside, away ? aside : here);
    }
}

// Selects every nth row in one go (row by row, Qt merges each into the selection so far,
// which takes minutes for tens of thousands of rows: no user selects that way).
void SelectEvery(Listbox *list, int nth)
{
    QItemSelection rows;
    for (int row = 0; row < list->ListCount(); row += nth)
        rows.select(list->model()->index(row, 0), list->model()->index(row, list->ColumnCount() - 1));
    list->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
}

// Clicks a heading as the user would (the first click sorts ascending).
void ClickHeading(Listbox *list, int column)
{
    list->header()->setSortIndicator(-1, Qt::AscendingOrder);
    list->header()->setSortIndicator(column, Qt::AscendingOrder);
}

void BenchLongList(class MainWindow &window, const QString &root, int rows, int rounds, const QStringList &only)
{
    const auto timed = [&only](const QString &what) { return only.isEmpty() || only.contains(what); };
    Listbox *list = window.Listbox1();
    list->DeleteAllRows();
    QCoreApplication::processEvents();
    const QString listFile = Globals::SaveFileName();
    if (!MakeLongList(root, rows, listFile)) {
        std::printf("cannot make the long list\n");
        return;
    }
    SupPrefs::PutPref(Settings::Save, Settings::TrueText());
    SupPrefs::PutPref(Settings::ConfirmShred, Settings::FalseText());
    std::printf("a list of %d rows, %d rounds\n", rows, rounds);
    std::fflush(stdout);
    ResetPeakMemory();

    std::vector<double> load, usable, byName, byLocation, someSelected, allSelected, missing, cleanUp;
    const auto expect = [list](const char *what, int count) {
        if (list->ListCount() != count)
            std::printf("  %s left %d rows, not %d\n", what, list->ListCount(), count);
    };
    for (int round = 0; round < rounds; ++round) {
        if (timed(u"load"_s) || timed(u"sort"_s)) {
            list->DeleteAllRows();
            QCoreApplication::processEvents();
            QElapsedTimer clock;
            clock.start();
            window.LoadList(0);
            load.push_back(clock.nsecsElapsed() / 1e9);
            // Usable: the window has taken the events that waited and drawn the list.
            QCoreApplication::processEvents();
            list->viewport()->repaint();
            usable.push_back(clock.nsecsElapsed() / 1e9);
            expect("the load", rows);
            Report("load list file, window usable", list->ListCount(), usable.back());
        }

        if (timed(u"sort"_s)) {
            byName.push_back(Time([&] { ClickHeading(list, 0); }));
            Report("sort by the Name heading", list->ListCount(), byName.back());
            byLocation.push_back(Time([&] { ClickHeading(list, 1); }));
            Report("sort by the Location heading", list->ListCount(), byLocation.back());
        }

        if (timed(u"missing"_s)) {
            // Every third row selected: the rows that stay keep their selection.
            window.LoadList(-1);
            SelectEvery(list, 3);
            TakeEvenFoldersAway(root, true);
            missing.push_back(Time([&] { window.RemoveItemsNonExist(); }));
            expect("Remove non-existent items", rows / 2);
            Report("Remove non-existent items (half gone)", rows, missing.back());
            TakeEvenFoldersAway(root, false);
        }

        if (timed(u"cleanup"_s)) {
            // A run stopped at its first row (whose item is gone): the clean-up tests every row.
            window.LoadList(-1);
            TakeEvenFoldersAway(root, true);
            QTimer::singleShot(0, [] { Globals::Aborted = true; });
            cleanUp.push_back(Time([&] { window.ShredItems(false); }));
            expect("the clean-up after a run", rows / 2);
            Report("run stopped at once, clean-up", rows, cleanUp.back());
            TakeEvenFoldersAway(root, false);
        }

        if (timed(u"remove"_s)) {
            window.LoadList(-1);
            // 10,000 rows scattered through the list, every tenth one.
            const int scattered = std::min(10000, rows / 10);
            SelectEvery(list, rows / scattered);
            someSelected.push_back(Time([&] { window.RemoveItems(); }));
            expect("Remove", rows - scattered);
            std::printf("  Remove %d scattered selected rows of %d  %7.3f s\n", scattered, rows, someSelected.back());

            list->scrollToBottom();
            allSelected.push_back(Time([&] {
                list->RaiseMenuAction(u"EditSelectAll"_s);
                window.RemoveItems();
            }));
            expect("Select all, Remove", 0);
            Report("Select all, then Remove", rows - scattered, allSelected.back());
        }

    }
    ReportSpread("  load list file (LoadList alone), s", load);
    ReportSpread("  load list file, window usable, s", usable);
    ReportSpread("  sort by the Name heading, s", byName);
    ReportSpread("  sort by the Location heading, s", byLocation);
    ReportSpread("  Remove every tenth row (selected), s", someSelected);
    ReportSpread("  Select all, then Remove, s", allSelected);
    ReportSpread("  Remove non-existent items, s", missing);
    ReportSpread("  run stopped at once, clean-up, s", cleanUp);
    std::printf("  %-40s at most %lld MiB\n", "memory of the process", StatusKiB("VmHWM:") / 1024);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<const char *> numbers;
    QStringList only;
    for (int arg = 1; arg < argc; ++arg) {
        if (std::strcmp(argv[arg], "--only") == 0 && arg + 1 < argc)
            only = QString::fromLocal8Bit(argv[++arg]).split(u',', Qt::SkipEmptyParts);
        else
            numbers.push_back(argv[arg]);
    }
    const int count = !only.isEmpty() ? 0 : numbers.size() > 0 ? std::atoi(numbers[0]) : 10000;
    const int longRows = numbers.size() > 1 ? std::atoi(numbers[1]) : 100000;
    const int rounds = numbers.size() > 2 ? std::atoi(numbers[2]) : 3;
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
        if (count <= 0)
            break;
        const QStringList paths = MakeFiles(root.path() + (extension ? u"/named"_s : u"/bare"_s), count, extension);
        if (paths.isEmpty())
            return 1;
        std::printf("%d names %s\n", count, extension ? "with an extension" : "without an extension");
        BenchNames(window, paths);
    }
    if (longRows > 0)
        BenchLongList(window, root.path() + u"/long"_s, longRows, rounds, only);

    delete &window;
    return 0;
}
