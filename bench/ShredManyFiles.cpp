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
#include <functional>
#include <vector>

#include <dirent.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kSmallSize = 4096;
constexpr int kPasses = 3;
// The files (or levels of a tree) the minimal loop shreds in one turn.
constexpr int kTurnUnits = 250;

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

// The processor time the process has used, user and system, in seconds.
double CpuSeconds()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct RunFigures {
    // Without the minimal loop's turns, if any.
    double seconds = 0;
    double cpuSeconds = 0;
    // The minimal loop's turns: their seconds, processor seconds and how many files (or
    // levels) they shredded.
    double turnSeconds = 0;
    double turnCpuSeconds = 0;
    int turnUnits = 0;
    double longestWaitMs = 0;
    int displayPaints = 0;
    // The largest growth of the heap in use, in bytes, when measured.
    qint64 heapGrowth = 0;
};

qint64 HeapInUse()
{
    return static_cast<qint64>(mallinfo2().uordblks);
}

// A disk's speed may change by half from one second to the next, more than the run and the
// minimal loop differ. Taking turns, both meet the disk as it was during the same seconds:
// every half second of the run, at its next hand-over, the minimal loop shreds a batch of its
// own files (made beforehand), and its time is left out of the run's.
constexpr qint64 kTurnNs = 500 * 1000000LL;
using LoopTurn = std::function<int()>; // shreds one batch, answering how many units; 0 when done

// "Shred all" over the list as it stands. With measureHeap, the heap in use is read at every
// hand-over to the event loop, which costs time: such a run is not timed.
RunFigures ProgramRun(class MainWindow &window, bool trace, bool measureHeap, const LoopTurn &turn = {})
{
    PaintCounter counter(window.stPercent());
    QElapsedTimer timer;
    qint64 last = 0;
    qint64 longest = 0;
    const qint64 heapBefore = measureHeap ? HeapInUse() : 0;
    qint64 heapMost = heapBefore;
    RunFigures figures;
    qint64 turnsNs = 0;
    qint64 turnStarted = 0;
    Application::SetDoEventsHook([&] {
        const qint64 now = timer.nsecsElapsed();
        longest = std::max(longest, now - last);
        if (trace && now - last > 100000000)
            std::printf("  gap %.0f ms at %.2f s\n", (now - last) / 1e6, now / 1e9);
        if (measureHeap)
            heapMost = std::max(heapMost, HeapInUse());
        last = now;
        if (turn && now - turnStarted >= kTurnNs) {
            const double cpu = CpuSeconds();
            QElapsedTimer loop;
            loop.start();
            figures.turnUnits += turn();
            turnsNs += loop.nsecsElapsed();
            figures.turnCpuSeconds += CpuSeconds() - cpu;
            // The loop's turn is no wait of the run's.
            last = turnStarted = timer.nsecsElapsed();
        }
    });
    const double cpu = CpuSeconds();
    timer.start();
    window.ShredItems(false);
    figures.seconds = (timer.nsecsElapsed() - turnsNs) / 1e9;
    figures.turnSeconds = turnsNs / 1e9;
    figures.cpuSeconds = CpuSeconds() - cpu - figures.turnCpuSeconds;
    longest = std::max(longest, timer.nsecsElapsed() - last);
    figures.longestWaitMs = longest / 1e6;
    figures.heapGrowth = heapMost - heapBefore;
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

// One case made on the disk and shredded by the minimal loop or by the program.
class CaseRun {
public:
    CaseRun(class MainWindow &window, const ManyFilesOptions &options, Case c)
        : m_window(window)
        , m_options(options)
        , m_case(c)
        , m_folderPath(options.work + u"/many"_s)
        , m_treePath(options.work + u"/tree"_s)
        , m_folder(QFile::encodeName(m_folderPath))
        , m_tree(QFile::encodeName(m_treePath))
        , m_loopPath(QFile::encodeName(options.work + u"/loop"_s))
    {
    }

    // Seconds and processor seconds.
    std::pair<double, double> Minimal(int size)
    {
        MakeAt(Top(), size);
        const double cpu = CpuSeconds();
        const double seconds = MinimalAt(Top(), size);
        const double cpuSeconds = CpuSeconds() - cpu;
        ::rmdir(m_folder.constData());
        return {seconds, cpuSeconds};
    }

    // With turns, the minimal loop's files are made too, in batches of kTurnUnits (see
    // ProgramRun): as many as the run's.
    RunFigures Program(int size, bool measureHeap, bool turns = false)
    {
        MakeAt(Top(), size);
        std::vector<QByteArray> batches;
        if (turns)
            ::mkdir(m_loopPath.constData(), 0700);
        for (int made = 0; turns && made < size; made += kTurnUnits) {
            batches.push_back(m_loopPath + '/' + QByteArray::number(batches.size()));
            MakeAt(batches.back(), kTurnUnits);
        }
        std::size_t next = 0;
        const LoopTurn turn = [&]() -> int {
            if (next == batches.size())
                return 0;
            const QByteArray &batch = batches.at(next++);
            MinimalAt(batch, kTurnUnits);
            // The files listed one by one leave their folder behind.
            ::rmdir(batch.constData());
            return kTurnUnits;
        };
        Listbox *list = m_window.Listbox1();
        list->DeleteAllRows();
        if (m_case == Case::Listed) {
            for (int n = 0; n < size; ++n)
                m_window.AddItem(*FolderItem::FromNativePath(m_folder + '/' + SmallName(n)));
        } else {
            m_window.AddItem(*FolderItem::FromNativePath(Top()));
        }
        const RunFigures figures = ProgramRun(m_window, m_options.trace, measureHeap, turns ? turn : LoopTurn());
        QDir(QFile::decodeName(m_loopPath)).removeRecursively();
        m_left = m_case == Case::Listed ? EntriesLeft(m_folderPath) - 1
                                        : EntriesLeft(m_treePath) + EntriesLeft(m_folderPath);
        ::rmdir(m_folder.constData());
        return figures;
    }

    // What the program's last run left of what it was to shred.
    qsizetype Left() const { return m_left; }

private:
    // Where the case's files are made: the top of the tree, or the folder of the files.
    const QByteArray &Top() const { return m_case == Case::Tree ? m_tree : m_folder; }

    // The case's files (or tree levels), made at top.
    void MakeAt(const QByteArray &top, int size) const
    {
        if (m_case == Case::Tree)
            MakeTree(top, size);
        else
            MakeFolderOfFiles(top, size);
    }

    // The minimal loop over the case's files made at top; its seconds.
    double MinimalAt(const QByteArray &top, int size) const
    {
        if (m_case == Case::Folder)
            return MinimalFolder(top);
        if (m_case == Case::Listed)
            return MinimalListed(top, size);
        return MinimalTree(top, size);
    }

    class MainWindow &m_window;
    const ManyFilesOptions &m_options;
    Case m_case;
    QString m_folderPath;
    QString m_treePath;
    QByteArray m_folder;
    QByteArray m_tree;
    QByteArray m_loopPath;
    qsizetype m_left = 0;
};

} // namespace

void MakeListedFiles(const QString &folder, int files)
{
    MakeFolderOfFiles(QFile::encodeName(folder), files);
}

double ShredListedMinimally(const QString &folder, int files)
{
    return MinimalListed(QFile::encodeName(folder), files);
}

void BenchManyFiles(class MainWindow &window, const ManyFilesOptions &options)
{
    std::printf("\n%d files of %d bytes, a tree of %d levels, %d passes, settings Rename and Date off\n",
        options.files, kSmallSize, options.depth, kPasses);

    for (const Case c : {Case::Folder, Case::Listed, Case::Tree}) {
        if (options.listedOnly && c != Case::Listed)
            continue;
        CaseRun run(window, options, c);
        const int size = c == Case::Tree ? options.depth : options.files;
        std::vector<double> ratios, minimals, programs, waits;
        for (int rep = 0; rep < options.reps; ++rep) {
            // Taking turns at going first, so that neither side gains from the order.
            std::pair<double, double> minimal;
            RunFigures program;
            if (options.turns) {
                program = run.Program(size, false, true);
                // A run too short for a turn is taken against the loop on its own.
                if (program.turnUnits == 0)
                    minimal = run.Minimal(size);
                else
                    minimal = {program.turnSeconds * size / program.turnUnits,
                        program.turnCpuSeconds * size / program.turnUnits};
            } else if (rep % 2 == 0) {
                minimal = run.Minimal(size);
                program = run.Program(size, false);
            } else {
                program = run.Program(size, false);
                minimal = run.Minimal(size);
            }
            ratios.push_back(program.seconds / minimal.first);
            minimals.push_back(minimal.first);
            programs.push_back(program.seconds);
            waits.push_back(program.longestWaitMs);
            std::printf("%s round %d: minimal loop %.2f s (processor %.2f s), program %.2f s (processor %.2f s), "
                        "ratio %.3f, longest event-loop wait %.1f ms, display drawn %d times%s\n",
                CaseName(c), rep + 1, minimal.first, minimal.second, program.seconds, program.cpuSeconds,
                ratios.back(), program.longestWaitMs, program.displayPaints,
                run.Left() == 0 ? "" : qPrintable(u", %1 entries LEFT BEHIND"_s.arg(run.Left())));
            std::fflush(stdout);
        }
        const QByteArray name = "  " + QByteArray(CaseName(c)) + ": ";
        ReportSpread((name + "ratio program / minimal loop").constData(), ratios);
        ReportSpread((name + "minimal loop, s").constData(), minimals);
        ReportSpread((name + "program, s").constData(), programs);
        ReportSpread((name + "longest event-loop wait, ms").constData(), waits);
        // Memory, in runs of their own: how the heap in use grows with a third of the size
        // and with the whole of it.
        const qint64 third = run.Program(std::max(1, size / 3), true).heapGrowth;
        const qint64 whole = run.Program(size, true).heapGrowth;
        if (c == Case::Tree)
            std::printf("%sheap growth %lld KiB at %d levels, %lld KiB at %d (%lld bytes a level)\n", name.constData(),
                third / 1024, std::max(1, size / 3), whole / 1024, size, whole / size);
        else
            std::printf("%sheap growth %lld KiB with %d files, %lld KiB with %d\n", name.constData(), third / 1024,
                std::max(1, size / 3), whole / 1024, size);
        std::fflush(stdout);
    }
}
