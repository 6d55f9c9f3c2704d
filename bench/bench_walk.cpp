// Measures the heap the folder walk holds on a wide tree of many empty files and on one very
// deep tree, under the open-file limit of a desktop login (1,024). The walk's speed on many
// small files against the minimal loop is bench_shred's. Run by hand:
//   bench_walk [--folder DIR] [--wide N] [--per-folder P] [--depth D]
// DIR: where the trees are made (default: /var/tmp). --wide files (100,000, empty, 1 pass) in
// folders of --per-folder (100) and a tree --depth levels deep (5,000, one empty file per
// level, 1 pass) show the heap at its highest during the walk.
#include "core/App.h"
#include "core/Settings.h"
#include "core/SupPrefs.h"
#include "framework/Application.h"
#include "framework/FrameworkRunTime.h"
#include "mainwindow/MainWindow.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Options {
    QString folder = u"/var/tmp"_s;
    int wide = 100000;
    int perFolder = 100;
    int depth = 5000;
};

Options Parse(int argc, char **argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; ++i) {
        const QByteArray name(argv[i]);
        const QByteArray value(argv[i + 1]);
        if (name == "--folder")
            options.folder = QFile::decodeName(value);
        else if (name == "--wide")
            options.wide = value.toInt();
        else if (name == "--per-folder")
            options.perFolder = std::max(1, value.toInt());
        else if (name == "--depth")
            options.depth = value.toInt();
    }
    return options;
}

void WriteFile(int folder, const char *name, const std::vector<char> &content)
{
    const int fd = ::openat(folder, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (!content.empty())
        (void)!::write(fd, content.data(), content.size());
    ::close(fd);
}

void SyncFolder(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::syncfs(fd);
    ::close(fd);
}

// files files of the given content in sub-folders of perFolder each, on the disk before the
// walk.
void MakeWideTree(const QByteArray &top, int files, const std::vector<char> &content, int perFolder)
{
    ::mkdir(top.constData(), 0700);
    const int topFd = ::open(top.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int folder = 0; folder * perFolder < files; ++folder) {
        const QByteArray name = QByteArray::number(folder);
        ::mkdirat(topFd, name.constData(), 0700);
        const int fd = ::openat(topFd, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int file = folder * perFolder; file < std::min(files, (folder + 1) * perFolder); ++file)
            WriteFile(fd, QByteArray("f" + QByteArray::number(file)).constData(), content);
        ::close(fd);
    }
    ::close(topFd);
    SyncFolder(top);
}

// Levels folders "d" inside each other, each holding one empty file; deeper than a path can
// name, so made through descriptors.
void MakeDeepTree(const QByteArray &top, int levels)
{
    ::mkdir(top.constData(), 0700);
    int fd = ::open(top.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; level < levels; ++level) {
        WriteFile(fd, "f", {});
        ::mkdirat(fd, "d", 0700);
        const int inner = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = inner;
    }
    ::close(fd);
    SyncFolder(top);
}

double Seconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e9;
}

// The walk of the tree, with the heap in use at its highest (sampled at every 16th hand-over
// to the event loop) above what it was before.
struct WalkFigures {
    double seconds = 0;
    double heapGrowthKiB = 0;
};

WalkFigures Walk(class MainWindow &window, const QByteArray &top)
{
    // Small blocks in the heap proper, and large ones given their own pages.
    const auto heap = [] {
        const struct mallinfo2 info = mallinfo2();
        return static_cast<double>(info.uordblks + info.hblkhd);
    };
    const double before = heap();
    double most = before;
    int handOvers = 0;
    Application::SetDoEventsHook([&] {
        if (++handOvers % 16 == 0)
            most = std::max(most, heap());
    });
    WalkFigures figures;
    figures.seconds = Seconds([&] { window.WalkFolder(*FolderItem::FromNativePath(top)); });
    Application::SetDoEventsHook(nullptr);
    figures.heapGrowthKiB = (most - before) / 1024;
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    const Options options = Parse(argc, argv);
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // As a desktop login starts programs.
    rlimit limit;
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 1024);
    ::setrlimit(RLIMIT_NOFILE, &limit);
    FrameworkRunTime runTime(argc, argv);
    auto *app = new class App();
    class MainWindow &window = MainWindow();

    QTemporaryDir work(options.folder + u"/bench_walk-XXXXXX"_s);
    if (!work.isValid()) {
        std::fprintf(stderr, "cannot make a folder in %s\n", qPrintable(options.folder));
        return 1;
    }
    const QByteArray top = QFile::encodeName(work.path() + u"/tree"_s);

    // Memory: one pass over many empty files, and over a deep tree.
    SupPrefs::PutPref(Settings::Passes, u"1"_s);
    MakeWideTree(top, options.wide, {}, options.perFolder);
    const WalkFigures wide = Walk(window, top);
    std::printf("%d empty files in folders of %d: %.2f s, heap growth %.0f KiB (%.1f bytes per file)\n", options.wide,
        options.perFolder, wide.seconds, wide.heapGrowthKiB, wide.heapGrowthKiB * 1024 / options.wide);
    MakeDeepTree(top, options.depth);
    const WalkFigures deep = Walk(window, top);
    std::printf("%d levels, one empty file each: %.2f s, heap growth %.0f KiB (%.1f bytes per level), %s\n",
        options.depth, deep.seconds, deep.heapGrowthKiB, deep.heapGrowthKiB * 1024 / options.depth,
        ::access(top.constData(), F_OK) == 0 ? "NOT all shredded" : "all shredded");

    delete &window;
    delete app;
    return 0;
}
