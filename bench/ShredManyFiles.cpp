// The many-small-files cases of bench_shred: a folder of small files, the same files listed
// one by one, and a deep tree with a file on every level, each shredded by the run
// (ShredItems, as "Shred all" does) and by the minimal loop that does the same disk work:
// per pass open, write, fdatasync, close; then unlink (and rmdir for the folders). Both
// sides delete, so their ratio compares like with like. Renaming and re-dating are off: the
// minimal loop does neither.
#include "ShredManyFiles.h"

#include "BenchFigures.h"

#include "core/Globals.h"
#include "framework/Application.h"
#include "framework/Label.h"
#include "framework/Listbox.h"
#include "mainwindow/MainWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kSmallSize = 4096;
constexpr int kPasses = 3;

enum class Case { Folder, Listed, Tree };

const char *CaseName(Case c)
{
    switch (c) {
    case Case::Folder:
        return "folder";
    case Case::Listed:
        return "listed one by one";
    case Case::Tree:
        return "deep tree";
    }
    return "";
}

void MakeSmallFile(int folder, const char *name)
{
    static const QByteArray content(kSmallSize, 'A');
    const int fd = ::openat(folder, name, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    (void)!::write(fd, content.constData(), static_cast<size_t>(content.size()));
    ::close(fd);
}

QByteArray SmallName(int n)
{
    return QByteArray("file") + QByteArray::number(n).rightJustified(6, '0');
}

// The files exist on the disk before the timing starts, as a user's files would.
void MakeFolderOfFiles(const QByteArray &folder, int files)
{
    ::mkdir(folder.constData(), 0700);
    const int fd = ::open(folder.constData(), O_DIRECTORY | O_RDONLY);
    for (int n = 0; n < files; ++n)
        MakeSmallFile(fd, SmallName(n).constData());
    ::syncfs(fd);
    ::close(fd);
}

// levels folders, one inside the other, each named "d" and each with a file "f"; made
// through descriptors, since the innermost path is longer than a path may be.
void MakeTree(const QByteArray &top, int levels)
{
    ::mkdir(top.constData(), 0700);
    int fd = ::open(top.constData(), O_DIRECTORY | O_RDONLY);
    for (int level = 1; level <= levels; ++level) {
        MakeSmallFile(fd, "f");
        if (level == levels)
            break;
        ::mkdirat(fd, "d", 0700);
        const int inner = ::openat(fd, "d", O_DIRECTORY | O_RDONLY);
        ::close(fd);
        fd = inner;
    }
    ::syncfs(fd);
    ::close(fd);
}

void MinimalShred(int folder, const char *name)
{
    static char buffer[kSmallSize];
    for (int pass = 1; pass <= kPasses; ++pass) {
        std::memset(buffer, pass == 1 ? 0x00 : pass == 2 ? 0xFF : 0x5A, sizeof buffer);
        const int fd = ::openat(folder, name, O_WRONLY);
        (void)!::write(fd, buffer, sizeof buffer);
        ::fdatasync(fd);
        ::close(fd);
    }
    ::unlinkat(folder, name, 0);
}

double MinimalFolder(const QByteArray &folder)
{
    QElapsedTimer timer;
    timer.start();
    DIR *listing = ::opendir(folder.constData());
    std::vector<QByteArray> names;
    while (const dirent *entry = ::readdir(listing)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    for (const QByteArray &name : names)
        MinimalShred(::dirfd(listing), name.constData());
    ::closedir(listing);
    ::rmdir(folder.constData());
    return timer.nsecsElapsed() / 1e9;
}

double MinimalListed(const QByteArray &folder, int files)
{
    QElapsedTimer timer;
    timer.start();
    for (int n = 0; n < files; ++n)
        MinimalShred(AT_FDCWD, (folder + '/' + SmallName(n)).constData());
    return timer.nsecsElapsed() / 1e9;
}

double MinimalTree(const QByteArray &top, int levels)
{
    QElapsedTimer timer;
    timer.start();
    int fd = ::open(top.constData(), O_DIRECTORY | O_RDONLY);
    for (int level = 1; level <= levels; ++level) {
        MinimalShred(fd, "f");
        if (level == levels)
            break;
        const int inner = ::openat(fd, "d", O_DIRECTORY | O_RDONLY);
        ::close(fd);
        fd = inner;
    }
    for (int level = levels; level > 1; --level) {
        const int outer = ::openat(fd, "..", O_DIRECTORY | O_RDONLY);
        ::close(fd);
        fd = outer;
        ::unlinkat(fd, "d", AT_REMOVEDIR);
    }
    ::close(fd);
    ::rmdir(top.constData());
    return timer.nsecsElapsed() / 1e9;
}

struct RunFigures {
    double seconds = 0;
    double longestWaitMs = 0;
    qint64 peakGrowthKiB = 0;
    int displayPaints = 0;
};

// Counts the paints of the percentage label: how often the progress display reaches the
// screen.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QObject *watched)
    {
        watched->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

RunFigures ProgramRun(class MainWindow &window, bool trace)
{
    PaintCounter counter(window.stPercent());
    QElapsedTimer timer;
    qint64 last = 0;
    qint64 longest = 0;
    Application::SetDoEventsHook([&] {
        const qint64 now = timer.nsecsElapsed();
        longest = std::max(longest, now - last);
        if (trace && now - last > 100000000)
            std::printf("  gap %.0f ms at %.2f s\n", (now - last) / 1e6, now / 1e9);
        last = now;
    });
    const qint64 before = StatusKiB("VmRSS:");
    ResetPeakMemory();
    timer.start();
    window.ShredItems(false);
    RunFigures figures;
    figures.seconds = timer.nsecsElapsed() / 1e9;
    figures.peakGrowthKiB = StatusKiB("VmHWM:") - before;
    longest = std::max(longest, timer.nsecsElapsed() - last);
    figures.longestWaitMs = longest / 1e6;
    Application::SetDoEventsHook(nullptr);
    // What the display still owes the screen once the run is over.
    QCoreApplication::processEvents();
    figures.displayPaints = counter.paints;
    return figures;
}

qsizetype EntriesLeft(const QString &path)
{
    if (!QFileInfo::exists(path))
        return 0;
    return QDir(path).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot).size() + 1;
}

} // namespace

void BenchManyFiles(class MainWindow &window, const ManyFilesOptions &options)
{
    const QString folderPath = options.work + u"/many"_s;
    const QString treePath = options.work + u"/tree"_s;
    const QByteArray folder = QFile::encodeName(folderPath);
    const QByteArray tree = QFile::encodeName(treePath);
    std::printf("\n%d files of %d bytes, a tree of %d levels, %d passes, settings Rename and Date off\n",
        options.files, kSmallSize, options.depth, kPasses);

    for (const Case c : {Case::Folder, Case::Listed, Case::Tree}) {
        std::vector<double> ratios, minimals, programs, waits, growths;
        int paints = 0;
        for (int rep = 0; rep < options.reps; ++rep) {
            double minimal = 0;
            RunFigures program;
            qsizetype left = 0;
            for (int turn = 0; turn < 2; ++turn) {
                if (c == Case::Tree)
                    MakeTree(tree, options.depth);
                else
                    MakeFolderOfFiles(folder, options.files);
                const bool minimalTurn = (turn == 0) == (rep % 2 == 0);
                if (minimalTurn) {
                    if (c == Case::Folder)
                        minimal = MinimalFolder(folder);
                    else if (c == Case::Listed)
                        minimal = MinimalListed(folder, options.files);
                    else
                        minimal = MinimalTree(tree, options.depth);
                } else {
                    Listbox *list = window.Listbox1();
                    list->DeleteAllRows();
                    if (c == Case::Listed) {
                        for (int n = 0; n < options.files; ++n)
                            window.AddItem(*FolderItem::FromNativePath(folder + '/' + SmallName(n)));
                    } else {
                        window.AddItem(*FolderItem::FromNativePath(c == Case::Tree ? tree : folder));
                    }
                    program = ProgramRun(window, options.trace);
                    left = c == Case::Listed ? EntriesLeft(folderPath) - 1 : EntriesLeft(treePath) + EntriesLeft(folderPath);
                }
                if (c == Case::Listed)
                    ::rmdir(folder.constData());
            }
            ratios.push_back(program.seconds / minimal);
            minimals.push_back(minimal);
            programs.push_back(program.seconds);
            waits.push_back(program.longestWaitMs);
            growths.push_back(static_cast<double>(program.peakGrowthKiB));
            paints = program.displayPaints;
            std::printf("%s round %d: minimal loop %.2f s, program %.2f s, ratio %.3f, longest event-loop wait %.1f ms, "
                        "memory peak +%lld KiB, display painted %d times%s\n",
                CaseName(c), rep + 1, minimal, program.seconds, ratios.back(), program.longestWaitMs,
                static_cast<long long>(program.peakGrowthKiB), paints,
                left == 0 ? "" : qPrintable(u", %1 entries LEFT BEHIND"_s.arg(left)));
            std::fflush(stdout);
        }
        const QByteArray name(CaseName(c));
        ReportSpread(("  " + name + ": ratio program / minimal loop").constData(), ratios);
        ReportSpread(("  " + name + ": minimal loop, s").constData(), minimals);
        ReportSpread(("  " + name + ": program, s").constData(), programs);
        ReportSpread(("  " + name + ": longest event-loop wait, ms").constData(), waits);
        if (c == Case::Tree) {
            std::vector<double> perLevel;
            for (const double kib : growths)
                perLevel.push_back(kib * 1024 / options.depth);
            ReportSpread(("  " + name + ": memory peak growth per level, bytes").constData(), perLevel);
        } else {
            ReportSpread(("  " + name + ": memory peak growth, KiB").constData(), growths);
        }
    }
}
