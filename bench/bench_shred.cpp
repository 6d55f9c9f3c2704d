// Measures ShredFile against a plain sequential overwrite with the same flush discipline
// (4 MiB writes, fdatasync after every pass), its peak memory, the longest wait of the event
// loop during a pass and how soon Stop takes effect; then the run on many small files and a
// deep tree against the minimal loop (ShredManyFiles.cpp). Run by hand:
//   bench_shred [--folder DIR] [--size MiB] [--memory-size MiB] [--reps N] [--trace]
//               [--files N] [--depth N] [--only large|many|listed] [--turns]
//   bench_shred --folder DIR --files N --only make-listed|minimal-listed
// The last form makes N small files in DIR, or shreds them with the minimal loop and prints
// the seconds: the two halves of shred_listed_e2e.sh, which times the program itself.
// DIR must be on the disk to measure (default: /var/tmp); it needs room for the largest file.
// --trace prints every wait of the event loop over 100 ms. With --turns, the run on many files
// and the minimal loop take turns within each run, so that a disk whose speed wanders meets
// both alike (ShredManyFiles.cpp). The main window is shown
// (offscreen), so that the progress display costs what it costs a user.
// A slow disk can be imitated as root with a loop-mounted ext4 image and the cgroup v1 blkio
// throttle (blkio.throttle.write_bps_device of the loop device) on the benchmark's process.
#include "BenchFigures.h"
#include "ShredManyFiles.h"

#include "core/App.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/SupPrefs.h"
#include "framework/BinaryStream.h"
#include "framework/FrameworkRunTime.h"
#include "framework/Label.h"
#include "framework/Window.h"
#include "mainwindow/MainWindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 MiB = 1024 * 1024;
constexpr qint64 Block = 4 * MiB;
bool g_trace = false;
bool g_turns = false;

struct Options {
    QString folder = u"/var/tmp"_s;
    qint64 size = 1024 * MiB;
    qint64 memorySize = 2048 * MiB;
    int reps = 3;
    int files = 3000;
    int depth = 3000;
    QByteArray only;
};

Options Parse(int argc, char **argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; ++i) {
        const QByteArray name(argv[i]);
        const QByteArray value(argv[i + 1]);
        if (name == "--folder")
            options.folder = QFile::decodeName(value);
        else if (name == "--size")
            options.size = value.toLongLong() * MiB;
        else if (name == "--memory-size")
            options.memorySize = value.toLongLong() * MiB;
        else if (name == "--reps")
            options.reps = value.toInt();
        else if (name == "--files")
            options.files = value.toInt();
        else if (name == "--depth")
            options.depth = value.toInt();
        else if (name == "--only")
            options.only = value;
    }
    for (int i = 1; i < argc; ++i) {
        g_trace = g_trace || QByteArray(argv[i]) == "--trace";
        g_turns = g_turns || QByteArray(argv[i]) == "--turns";
    }
    return options;
}

// Writes the file through to the disk, as a user's file would be before it is shredded.
void MakeFile(const QByteArray &path, qint64 size)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char> buffer(Block, 'A');
    for (qint64 done = 0; done < size; done += Block)
        (void)!::write(fd, buffer.data(), static_cast<size_t>(std::min(Block, size - done)));
    ::fsync(fd);
    ::close(fd);
}

// The reference: what dd bs=4M conv=notrunc,fdatasync does, three times.
double PlainOverwrite(const QByteArray &path, qint64 size, int passes)
{
    QElapsedTimer timer;
    timer.start();
    std::vector<char> buffer(Block);
    for (int pass = 1; pass <= passes; ++pass) {
        std::memset(buffer.data(), pass == 1 ? 0x00 : pass == 2 ? 0xFF : 0x5A, buffer.size());
        const int fd = ::open(path.constData(), O_WRONLY);
        for (qint64 done = 0; done < size; done += Block)
            (void)!::write(fd, buffer.data(), static_cast<size_t>(std::min(Block, size - done)));
        ::fdatasync(fd);
        ::close(fd);
    }
    return timer.nsecsElapsed() / 1e9;
}

struct ShredFigures {
    double seconds = 0;
    // Up to the last hand-over, that is without the deletion.
    double passesSeconds = 0;
    double longestWaitMs = 0;
};

ShredFigures TimedShred(class MainWindow &window, const QByteArray &path)
{
    QElapsedTimer timer;
    qint64 last = 0;
    qint64 longest = 0;
    Application::SetDoEventsHook([&] {
        const qint64 now = timer.nsecsElapsed();
        longest = std::max(longest, now - last);
        if (g_trace && now - last > 100000000)
            std::printf("  gap %.0f ms at %.2f s, %s %s\n", (now - last) / 1e6, now / 1e9,
                qPrintable(window.stPass()->Text()), qPrintable(window.stPercent()->Text()));
        last = now;
    });
    timer.start();
    window.ShredFile(FolderItem::FromNativePath(path));
    ShredFigures figures;
    figures.seconds = timer.nsecsElapsed() / 1e9;
    figures.longestWaitMs = longest / 1e6;
    figures.passesSeconds = last / 1e9;
    Application::SetDoEventsHook(nullptr);
    return figures;
}

// One large file: memory, Stop, and the speed against the plain overwrite.
void BenchLargeFile(class MainWindow &window, const Options &options, const QString &work)
{
    const QByteArray path = QFile::encodeName(work + u"/victim.bin"_s);
    std::printf("folder %s, %lld MiB, 3 passes, %d rounds\n", qPrintable(options.folder),
        static_cast<long long>(options.size / MiB), options.reps);

    // Memory: the peak while shredding a large file, against the idle process.
    MakeFile(path, options.memorySize);
    const qint64 idle = StatusKiB("VmRSS:");
    const bool peakReset = ResetPeakMemory();
    const ShredFigures memoryRun = TimedShred(window, path);
    const qint64 peak = StatusKiB("VmHWM:");
    std::printf(
        "memory (%lld MiB file): idle %lld KiB, peak %lld KiB%s, growth %.1f MiB; %.2f s, longest wait %.1f ms\n",
        static_cast<long long>(options.memorySize / MiB), static_cast<long long>(idle), static_cast<long long>(peak),
        peakReset ? "" : " (peak not reset: since start)", (peak - idle) / 1024.0, memoryRun.seconds,
        memoryRun.longestWaitMs);

    // Stop: pressed at the third hand-over; how long until ShredFile returns, and how many
    // blocks it still writes.
    MakeFile(path, 256 * MiB);
    int writes = 0;
    int writesAfterStop = -1;
    int handOvers = 0;
    QElapsedTimer sinceStop;
    BinaryStream::SetFailureHook([&](BinaryStream::Operation operation) {
        if (operation == BinaryStream::Operation::Write)
            ++writes;
        return false;
    });
    Application::SetDoEventsHook([&] {
        if (++handOvers == 3) {
            Globals::Aborted = true;
            sinceStop.start();
            writesAfterStop = writes;
        }
    });
    window.ShredFile(FolderItem::FromNativePath(path));
    const double stopMs = sinceStop.nsecsElapsed() / 1e6;
    std::printf("stop: blocks written after Stop %d, ShredFile returned %.1f ms after Stop\n", writes - writesAfterStop,
        stopMs);
    Globals::Aborted = false;
    Application::SetDoEventsHook(nullptr);
    BinaryStream::SetFailureHook(nullptr);
    QFile::remove(QFile::decodeName(path));

    // Speed: the reference and ShredFile on the same freshly written file, taking turns at
    // going first so that neither gains from the order. ShredFile also deletes the file: the
    // reference deletes it too, so that the headline ratio compares the same work; the
    // passes alone are compared as well.
    std::vector<double> ratios, passRatios, waits, deletes;
    for (int rep = 0; rep < options.reps; ++rep) {
        double plain = 0;
        double plainDelete = 0;
        ShredFigures shred;
        for (int turn = 0; turn < 2; ++turn) {
            MakeFile(path, options.size);
            if ((turn == 0) == (rep % 2 == 0)) {
                plain = PlainOverwrite(path, options.size, 3);
                QElapsedTimer timer;
                timer.start();
                ::unlink(path.constData());
                plainDelete = timer.nsecsElapsed() / 1e9;
            } else {
                shred = TimedShred(window, path);
            }
        }
        ratios.push_back(shred.seconds / (plain + plainDelete));
        passRatios.push_back(shred.passesSeconds / plain);
        waits.push_back(shred.longestWaitMs);
        deletes.push_back((shred.seconds - shred.passesSeconds) * 1000);
        std::printf("round %d: plain %.2f s + deletion %.0f ms, ShredFile %.2f s (passes %.2f s + deletion %.0f ms), "
                    "ratio %.3f (passes alone %.3f), longest event-loop wait %.1f ms\n",
            rep + 1, plain, plainDelete * 1000, shred.seconds, shred.passesSeconds, deletes.back(), ratios.back(),
            passRatios.back(), shred.longestWaitMs);
    }
    ReportSpread("ratio ShredFile / plain overwrite, both deleting", ratios);
    ReportSpread("ratio ShredFile passes / plain overwrite passes", passRatios);
    ReportSpread("ShredFile deletion, ms", deletes);
    ReportSpread("longest event-loop wait, ms", waits);
}

} // namespace

int main(int argc, char **argv)
{
    const Options options = Parse(argc, argv);
    if (options.only == "make-listed") {
        MakeListedFiles(options.folder, options.files);
        return 0;
    }
    if (options.only == "minimal-listed") {
        std::printf("minimal loop %.3f s\n", ShredListedMinimally(options.folder, options.files));
        return 0;
    }
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    FrameworkRunTime runTime(argc, argv);
    auto *app = new class App();
    Window::SetEventLoopRunning(true);
    class MainWindow &window = MainWindow();
    SupPrefs::PutPref(Settings::Passes, u"3"_s);
    // The run asks first unless the question is turned off, and nobody answers here.
    SupPrefs::PutPref(Settings::ConfirmShred, Settings::FalseText());

    QTemporaryDir work(options.folder + u"/bench_shred-XXXXXX"_s);
    if (!work.isValid()) {
        std::fprintf(stderr, "cannot make a folder in %s\n", qPrintable(options.folder));
        return 1;
    }
    if (options.only.isEmpty() || options.only == "large")
        BenchLargeFile(window, options, work.path());
    if (options.only.isEmpty() || options.only == "many" || options.only == "listed") {
        ManyFilesOptions many;
        many.work = work.path();
        many.files = options.files;
        many.depth = options.depth;
        many.reps = options.reps;
        many.trace = g_trace;
        many.listedOnly = options.only == "listed";
        many.turns = g_turns;
        BenchManyFiles(window, many);
    }

    delete &window;
    delete app;
    return 0;
}
