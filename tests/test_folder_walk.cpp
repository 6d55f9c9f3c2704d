// Walking folder trees: the order, kept folders, Stop, links and other items that must not be
// written through, and the random names and dates.
#include "ShredFixture.h"

#include "framework/Date.h"
#include "framework/Label.h"

#include <QProcess>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

class FolderWalk : public ShredFixture {
protected:
    // Notes, at every hand-over, which of the paths have gone since the last one.
    void RecordDisappearances(const QStringList &paths)
    {
        m_gone.clear();
        AtHandOver([this, paths](int) { NoteGone(paths); });
    }
    void NoteGone(const QStringList &paths)
    {
        for (const QString &path : paths) {
            if (!m_gone.contains(path) && !Exists(path))
                m_gone << path;
        }
    }
    QStringList m_gone;

    // Folders "d" inside each other, levels deep, each holding an empty file "a" (quick to
    // shred, and still only gone when it was reached; taken after "d", so only once the walk
    // has found its way back up): deeper than a path can name, so made through descriptors.
    static void MakeDeepTree(const QString &top, int levels)
    {
        ASSERT_TRUE(QDir().mkpath(top));
        int fd = ::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int level = 0; level < levels && fd >= 0; ++level) {
            const int file = ::openat(fd, "a", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            ASSERT_GE(file, 0);
            ::close(file);
            ASSERT_EQ(::mkdirat(fd, "d", 0700), 0);
            const int inner = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(fd);
            fd = inner;
        }
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    // The folder levels deep in such a tree.
    static QString AtDepth(const QString &top, int levels) { return top + QString(u"/d"_s).repeated(levels); }
    // What a failed walk left of such a tree; the sandbox's own clean-up goes by paths.
    static void RemoveDeepTree(const QString &top)
    {
        if (Exists(top))
            QProcess::execute(u"rm"_s, {u"-rf"_s, top});
    }
};

TEST_F(FolderWalk, TreeIsShreddedDeepestFirstAndTheFolderItselfLast)
{
    W().prefsRename = true;
    W().prefsDate = true;
    const QString top = MakeFolder(u"top folder"_s);
    MakeFile(u"top folder/a.txt"_s, "a");
    MakeFile(u"top folder/b/x.txt"_s, "x");
    MakeFile(u"top folder/b/deep/-y ü.txt"_s, "y");
    MakeFile(u"top folder/c.txt"_s, "c");
    const QStringList order{top + u"/c.txt"_s, top + u"/b/x.txt"_s, top + u"/b/deep/-y ü.txt"_s, top + u"/b/deep"_s,
        top + u"/b"_s, top + u"/a.txt"_s, top};
    RecordDisappearances(order);

    W().WalkFolder(Item(top));
    NoteGone(order);

    EXPECT_EQ(m_gone, order);
    EXPECT_TRUE(Entries(m_work).isEmpty()) << qPrintable(Entries(m_work).join(u' '));
    EXPECT_FALSE(W().WalkFolderErr);
}

TEST_F(FolderWalk, IgnoreFoldersKeepsEveryFolderAndShredsEveryFile)
{
    W().IgnoreFolders = true;
    W().prefsRename = true;
    const QString top = MakeFolder(u"keep"_s);
    MakeFile(u"keep/one.txt"_s, "1");
    MakeFile(u"keep/sub/two.txt"_s, "2");
    MakeFolder(u"keep/sub/empty"_s);
    ASSERT_EQ(::chmod(QFile::encodeName(top + u"/sub"_s).constData(), 0755), 0);
    // Access times (the creation dates here) older than the changes, which reading a folder
    // would bring up to now.
    const QStringList folders{top, top + u"/sub"_s, top + u"/sub/empty"_s};
    const timespec dates[2] = {{1000000000, 0}, {1100000000, 0}};
    for (const QString &folder : folders)
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), dates, 0), 0);

    W().WalkFolder(Item(top));

    struct stat st;
    for (const QString &folder : folders) {
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
        EXPECT_EQ(st.st_atim.tv_sec, dates[0].tv_sec) << qPrintable(folder);
    }
    EXPECT_EQ(Entries(top), QStringList{u"sub"_s});
    EXPECT_EQ(Entries(top + u"/sub"_s), QStringList{u"empty"_s});
    ASSERT_EQ(::stat(QFile::encodeName(top + u"/sub"_s).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    EXPECT_FALSE(W().WalkFolderErr);
}

TEST_F(FolderWalk, EmptyFolderIsRenamedAndDeleted)
{
    W().prefsRename = true;
    W().prefsDate = true;
    const QString folder = MakeFolder(u"empty"_s);
    W().WalkFolder(Item(folder));
    EXPECT_TRUE(Entries(m_work).isEmpty());
    EXPECT_FALSE(W().WalkFolderErr);
}

TEST_F(FolderWalk, StopInADeepTreeTouchesNothingElse)
{
    W().ShowFileNames = true;
    const QString top = MakeFolder(u"deep"_s);
    const QStringList files{u"deep/a.bin"_s, u"deep/z/b.bin"_s, u"deep/z/y/c.bin"_s, u"deep/z/y/d.bin"_s};
    for (const QString &file : files)
        MakeFile(file, Filled(1000, 'A'));
    // Walked last first: d.bin is done, then c.bin is stopped after its first pass.
    AtHandOver([&](int) {
        if (W().stFile()->Text() == u"c.bin"_s && W().stPass()->Text() == u"- Pass 1/3"_s)
            Globals::Aborted = true;
    });

    W().WalkFolder(Item(top));

    EXPECT_TRUE(Globals::Aborted);
    EXPECT_TRUE(W().WalkFolderErr);
    EXPECT_FALSE(Exists(PathIn(u"deep/z/y/d.bin"_s)));
    EXPECT_EQ(BytesOf(PathIn(u"deep/z/y/c.bin"_s)), std::set<int>{0});
    EXPECT_EQ(ReadFile(PathIn(u"deep/z/b.bin"_s)), Filled(1000, 'A'));
    EXPECT_EQ(ReadFile(PathIn(u"deep/a.bin"_s)), Filled(1000, 'A'));
    EXPECT_TRUE(QFileInfo(PathIn(u"deep/z/y"_s)).isDir());
}

TEST_F(FolderWalk, LinksFifosAndUnreadableFilesAreRemovedWithoutWritingThroughThem)
{
    const QString outsideFile = MakeFile(u"outside/target.txt"_s, "must survive");
    MakeFile(u"outside/folder/inner.txt"_s, "must survive too");
    const QString top = MakeFolder(u"walked"_s);
    ASSERT_EQ(
        ::symlink(QFile::encodeName(outsideFile).constData(), QFile::encodeName(top + u"/to-file"_s).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(PathIn(u"outside/folder"_s)).constData(),
                  QFile::encodeName(top + u"/to-folder"_s).constData()),
        0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(top + u"/pipe"_s).constData(), 0600), 0);
    const QString unreadable = MakeFile(u"walked/unreadable.txt"_s, "hidden");
    ASSERT_EQ(::chmod(QFile::encodeName(unreadable).constData(), 0200), 0);

    W().WalkFolder(Item(top));

    EXPECT_EQ(ReadFile(outsideFile), QByteArray("must survive"));
    EXPECT_EQ(ReadFile(PathIn(u"outside/folder/inner.txt"_s)), QByteArray("must survive too"));
    EXPECT_EQ(Entries(m_work), QStringList{u"outside"_s});
    // Links and the FIFO cannot be opened for overwriting: removed, but reported as not shredded.
    EXPECT_TRUE(W().WalkFolderErr);
}

// A copy made with cp -al: every name of the file lies inside the listed folder, so the file
// was chosen whole. Whichever name the walk meets last, the file is overwritten once and
// every name goes, with the folders that held them; with folders kept, the folders stay. A
// file beside it with a name outside stays as it is.
TEST_F(FolderWalk, AFileWhoseEveryNameIsInsideIsOverwrittenAndEveryNameGoes)
{
    SetOn(Settings::Rename, true);
    for (const bool keepFolders : {false, true}) {
        SCOPED_TRACE(keepFolders ? "folders kept" : "folders shredded");
        SetOn(Settings::IgnoreFolders, keepFolders);
        // Two byte values: no pass, which writes one value throughout, can leave it as it was.
        const QString first = MakeFile(u"copy/a/data.bin"_s, Filled(2500, 'D') + Filled(2500, 'E'));
        for (const QString &name : {u"copy/b/data.bin"_s, u"copy/data.bin"_s}) {
            MakeFolder(QFileInfo(name).path());
            ASSERT_EQ(::link(QFile::encodeName(first).constData(), QFile::encodeName(PathIn(name)).constData()), 0);
        }
        MakeFile(u"copy/b/plain.txt"_s, "plain");
        if (keepFolders) {
            const QString outside = MakeFile(u"outside.bin"_s, "shared");
            ASSERT_EQ(::link(QFile::encodeName(outside).constData(),
                          QFile::encodeName(PathIn(u"copy/a/shared.bin"_s)).constData()),
                0);
        }
        const int held = ::open(QFile::encodeName(first).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);

        const QStringList rows = ShredThroughTheList(PathIn(u"copy"_s));

        ExpectOverwrittenAndNameless(held, 5000);
        if (keepFolders) {
            EXPECT_EQ(rows, QStringList{u"copy"_s});
            EXPECT_EQ(Entries(PathIn(u"copy"_s)), (QStringList{u"a"_s, u"b"_s}));
            EXPECT_EQ(Entries(PathIn(u"copy/a"_s)), QStringList{u"shared.bin"_s});
            EXPECT_EQ(ReadFile(PathIn(u"copy/a/shared.bin"_s)), QByteArray("shared"));
            EXPECT_TRUE(Entries(PathIn(u"copy/b"_s)).isEmpty());
        } else {
            EXPECT_TRUE(rows.isEmpty());
            EXPECT_TRUE(Entries(m_work).isEmpty()) << qPrintable(Entries(m_work).join(u' '));
        }
        QDir(PathIn(u"copy"_s)).removeRecursively();
        QFile::remove(PathIn(u"outside.bin"_s));
    }
}

TEST_F(FolderWalk, AFolderSwappedForALinkAfterItWasListedLeadsNowhereElse)
{
    const QString victim = MakeFile(u"outside/victim.txt"_s, "must survive");
    const QString other = MakeFile(u"outside/other.txt"_s, "must survive too");
    MakeFile(u"shared/sub/victim.txt"_s, Filled(3000, 'L'));
    MakeFile(u"shared/sub/other.txt"_s, Filled(3000, 'L'));
    const QString shared = PathIn(u"shared"_s);
    // Hand-over 1 comes before "sub" is taken, hand-over 2 right after it was listed: someone
    // who can write into the tree moves it away and puts a link to "outside" in its place.
    AtHandOver([&](int handOver) {
        if (handOver == 2)
            SwapForLink(shared + u"/sub"_s, PathIn(u"moved"_s), PathIn(u"outside"_s));
    });

    W().WalkFolder(Item(shared));

    ASSERT_GE(HandOvers(), 2);
    EXPECT_EQ(ReadFile(victim), QByteArray("must survive"));
    EXPECT_EQ(ReadFile(other), QByteArray("must survive too"));
    EXPECT_EQ(Entries(PathIn(u"outside"_s)), (QStringList{u"other.txt"_s, u"victim.txt"_s}));
    // The folder listed is the one walked, wherever it went.
    EXPECT_EQ(Entries(PathIn(u"moved"_s)), QStringList());
}

TEST_F(FolderWalk, AListedFoldersOwnFolderSwappedForALinkLeadsNowhereElse)
{
    W().prefsRename = true;
    W().prefsDate = true;
    const QString victim = PathIn(u"victim/data"_s);
    MakeFile(u"victim/data/a.txt"_s, "victim a");
    MakeFile(u"victim/data/b.txt"_s, "victim b");
    const QDateTime victimModified = QFileInfo(victim).lastModified();
    MakeFile(u"shared/proj/data/a.txt"_s, "chosen a");
    MakeFile(u"shared/proj/data/b.txt"_s, "chosen b");
    const QString proj = PathIn(u"shared/proj"_s);
    // Before the first item, someone who can write to "shared" moves "proj" away and puts a
    // link to "victim" in its place.
    AtHandOver([&](int handOver) {
        if (handOver == 1)
            SwapForLink(proj, PathIn(u"shared/moved"_s), PathIn(u"victim"_s));
    });

    W().WalkFolder(Item(proj + u"/data"_s));

    EXPECT_EQ(Entries(PathIn(u"victim"_s)), QStringList{u"data"_s});
    EXPECT_EQ(Entries(victim), (QStringList{u"a.txt"_s, u"b.txt"_s}));
    EXPECT_EQ(ReadFile(victim + u"/a.txt"_s), QByteArray("victim a"));
    EXPECT_EQ(ReadFile(victim + u"/b.txt"_s), QByteArray("victim b"));
    EXPECT_EQ(QFileInfo(victim).lastModified(), victimModified);
    // The folder chosen went, wherever it was moved.
    EXPECT_TRUE(Entries(PathIn(u"shared/moved"_s)).isEmpty());
    EXPECT_FALSE(W().WalkFolderErr);
}

TEST_F(FolderWalk, ATreeDeeperThanTheOpenFileLimitIsShreddedCompletely)
{
    SetPref(Settings::Passes, u"1"_s);
    rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    struct Case {
        const char *what;
        int levels;
        qsizetype free;
    };
    // A desktop login's usual soft limit of 1,024, and a process with few descriptors left.
    const Case cases[] = {{"limit 1,024", 5000, 1024 - OpenDescriptors()}, {"a handful free", 300, 8}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString top = PathIn(u"deep"_s);
        MakeDeepTree(top, c.levels);
        W().WalkFolderErr = false;
        const qsizetype before = OpenDescriptors();
        rlimit limit = saved;
        limit.rlim_cur = std::min<rlim_t>(saved.rlim_max, static_cast<rlim_t>(before + c.free));
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
        qsizetype most = before;
        AtHandOver([&](int handOver) {
            if (handOver % 16 == 0)
                most = std::max(most, OpenDescriptors());
        });

        W().WalkFolder(Item(top));

        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
        EXPECT_FALSE(Exists(top));
        EXPECT_FALSE(W().WalkFolderErr);
        EXPECT_LE(most - before, 40);
        EXPECT_EQ(OpenDescriptors(), before);
        RemoveDeepTree(top);
    }
}

TEST_F(FolderWalk, AFolderMovedAwayDeepInAWalkLeavesTheWayBackCheckedByNames)
{
    // Deeper than the walk keeps folders open, so that on its way back up it must open
    // folders again.
    SetPref(Settings::Passes, u"1"_s);
    const QString top = PathIn(u"deep"_s);
    MakeDeepTree(top, 80);
    const QString victim = MakeFile(u"victim/a"_s, "must survive");
    // Once the deepest folder is done, someone moves level 40 away with all below it and puts
    // a link to "victim" in its place. From there, ".." no longer leads to level 39.
    bool swapped = false;
    AtHandOver([&](int) {
        if (!swapped && !Exists(AtDepth(top, 80))) {
            swapped = true;
            SwapForLink(AtDepth(top, 40), PathIn(u"moved"_s), PathIn(u"victim"_s));
        }
    });

    W().WalkFolder(Item(top));

    ASSERT_TRUE(swapped);
    EXPECT_EQ(Entries(PathIn(u"victim"_s)), QStringList{u"a"_s});
    EXPECT_EQ(ReadFile(victim), QByteArray("must survive"));
    // What was moved was listed: shredded wherever it went, down to its own folder.
    EXPECT_EQ(Entries(PathIn(u"moved"_s)), QStringList());
    // Every level above was found again and its file shredded; the folders stay, as the
    // link in level 39 is not the folder that was there.
    for (int level = 0; level < 40; ++level)
        EXPECT_EQ(Entries(AtDepth(top, level)), QStringList{u"d"_s}) << level;
    EXPECT_TRUE(QFileInfo(AtDepth(top, 40)).isSymLink());
    EXPECT_TRUE(W().WalkFolderErr);
}

TEST_F(FolderWalk, TheWayBackUpADeepTreeHandsOverBetweenFolders)
{
    // Nothing is left to shred on the way back up a chain of folders: only the folders go,
    // one after another, and the window must not wait for all of them.
    constexpr int Levels = 60;
    const QString chain = PathIn(u"chain"_s);
    MakeFolder(u"chain"_s + QString(u"/d"_s).repeated(Levels));
    const auto levelsLeft = [&] {
        int levels = 0;
        while (levels <= Levels && QFileInfo(AtDepth(chain, levels)).isDir())
            ++levels;
        return levels;
    };
    QList<int> seen;
    AtHandOver([&](int) { seen << levelsLeft(); });

    W().WalkFolder(Item(chain));
    seen << levelsLeft();

    EXPECT_EQ(seen.last(), 0);
    int mostAtOnce = 0;
    for (qsizetype i = 1; i < seen.size(); ++i)
        mostAtOnce = std::max(mostAtOnce, seen.at(i - 1) - seen.at(i));
    EXPECT_EQ(mostAtOnce, 1) << "folders removed between two hand-overs";
    EXPECT_FALSE(W().WalkFolderErr);

    // Each of those hand-overs is a moment for Stop: the folders above stay.
    MakeFolder(u"chain"_s + QString(u"/d"_s).repeated(Levels));
    AtHandOver([&](int) {
        if (levelsLeft() == Levels / 2)
            Globals::Aborted = true;
    });
    W().WalkFolder(Item(chain));
    EXPECT_EQ(levelsLeft(), Levels / 2);
}

TEST_F(FolderWalk, AWalkKeepsOneFolderOpenPerLevel)
{
    const QString top = MakeFolder(u"wide"_s);
    for (int i = 0; i < 30; ++i)
        MakeFile(u"wide/%1/a/b/file.txt"_s.arg(i, 2, 10, QChar(u'0')), "x");
    const qsizetype before = OpenDescriptors();
    qsizetype most = before;
    AtHandOver([&](int) { most = std::max(most, OpenDescriptors()); });

    W().WalkFolder(Item(top));

    EXPECT_FALSE(Exists(top));
    // Four levels of folders and the folder that holds the listed one; finished folders
    // are closed.
    EXPECT_GE(most - before, 4);
    EXPECT_LE(most - before, 5);
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(FolderWalk, DeleteFolderRemovesATreeWithoutFollowingLinks)
{
    const QString outsideFile = MakeFile(u"outside.txt"_s, "kept");
    MakeFile(u"tree/sub/file.txt"_s, "gone");
    ASSERT_EQ(::symlink(QFile::encodeName(outsideFile).constData(),
                  QFile::encodeName(PathIn(u"tree/sub/link"_s)).constData()),
        0);
    W().DeleteFolder(Item(PathIn(u"tree"_s)));
    EXPECT_EQ(Entries(m_work), QStringList{u"outside.txt"_s});
    EXPECT_EQ(ReadFile(outsideFile), QByteArray("kept"));
}

TEST_F(FolderWalk, RandomNamesUseDigitsOneToNineAndLettersOfBothCases)
{
    static const QRegularExpression pattern(u"^[1-9a-zA-Z]{5,35}$"_s);
    QSet<int> lengths;
    QString all;
    for (int i = 0; i < 500; ++i) {
        const QString name = W().RandomName();
        EXPECT_TRUE(pattern.match(name).hasMatch()) << qPrintable(name);
        lengths.insert(name.size());
        all += name;
    }
    EXPECT_TRUE(lengths.contains(5) && lengths.contains(35));
    for (const QString &kind : {u"[1-9]"_s, u"[a-z]"_s, u"[A-Z]"_s})
        EXPECT_TRUE(all.contains(QRegularExpression(kind))) << qPrintable(kind);
}

TEST_F(FolderWalk, DateCarriesFieldsBeyondTheirRange)
{
    struct Case {
        const char *what;
        Date date;
        Date expected;
    };
    auto set = [](Date date, void (Date::*setter)(int), int value) {
        (date.*setter)(value);
        return date;
    };
    const Date jan31(2011, 1, 31, 10, 30, 0);
    const Case cases[] = {
        {"day 33 of January", set(jan31, &Date::SetDay, 33), Date(2011, 2, 2, 10, 30, 0)},
        {"month 14", set(jan31, &Date::SetMonth, 14), Date(2012, 3, 2, 10, 30, 0)},
        {"February 31st", set(jan31, &Date::SetMonth, 2), Date(2011, 3, 3, 10, 30, 0)},
        {"hour 27", set(jan31, &Date::SetHour, 27), Date(2011, 2, 1, 3, 30, 0)},
        {"minute 95 on New Year's Eve", set(Date(2040, 12, 31, 23, 0, 0), &Date::SetMinute, 95),
            Date(2041, 1, 1, 0, 35, 0)},
        {"day 29 of February in a leap year", set(Date(2012, 2, 1, 0, 0, 0), &Date::SetDay, 29),
            Date(2012, 2, 29, 0, 0, 0)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.date, c.expected) << c.what << ": " << qPrintable(c.date.ToDateTime().toString(Qt::ISODate));
    }
    EXPECT_EQ(Date(2011, 2, 2, 10, 30, 0).Month(), 2);
}

TEST_F(FolderWalk, RandomDatesLieInTheDrawnRange)
{
    const QDateTime earliest(QDate(2012, 5, 17), QTime(11, 1, 1));
    const QDateTime latest(QDate(2041, 4, 9), QTime(22, 59, 59));
    const Date now(2011, 3, 15, 10, 0, 0);
    QSet<int> years;
    for (int i = 0; i < 2000; ++i) {
        const QDateTime date = W().RandomDate(now).ToDateTime();
        ASSERT_GE(date, earliest);
        ASSERT_LE(date, latest);
        years.insert(date.date().year());
    }
    EXPECT_TRUE(years.contains(2012) && years.contains(2040));

    // From 2040 on, the year draw gives 2040, so the date may lie before now.
    const Date later(2045, 6, 1, 10, 0, 0);
    for (int i = 0; i < 200; ++i) {
        const Date date = W().RandomDate(later);
        ASSERT_GE(date.Year(), 2040);
        ASSERT_LE(date.Year(), 2041);
    }
}

TEST_F(FolderWalk, CreationAndModificationDatesAreSeparateDraws)
{
    W().prefsDate = true;
    const QString path = MakeFile(u"dated.txt"_s, "x");
    QDateTime accessed, modified;
    FolderItem::SetDeleteFailureHook([&](const FolderItem &item) {
        const QFileInfo info(QFile::decodeName(item.NativePath()));
        accessed = info.lastRead();
        modified = info.lastModified();
        return 0;
    });
    EXPECT_TRUE(W().ShredFile(Item(path)));
    const QDateTime nextYear = QDateTime::currentDateTime().addYears(1);
    EXPECT_GT(accessed, nextYear);
    EXPECT_GT(modified, nextYear);
    EXPECT_NE(accessed, modified);
}

namespace {

// An item's access and modification times, in nanoseconds.
std::pair<qint64, qint64> TimesOf(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {
        st.st_atim.tv_sec * 1000000000LL + st.st_atim.tv_nsec, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
}

} // namespace

TEST_F(FolderWalk, AKeptItemGetsItsOwnNameAndDatesBack)
{
    W().prefsRename = true;
    W().prefsDate = true;
    {
        SCOPED_TRACE("a file whose deletion is refused");
        const QString path = MakeFile(u"kept.txt"_s, "content");
        // The dates it has once its passes are done: the last hand-over comes after the last pass.
        std::pair<qint64, qint64> afterPasses;
        AtHandOver([&](int) { afterPasses = TimesOf(path); });
        FolderItem::SetDeleteFailureHook([](const FolderItem &) { return EPERM; });

        EXPECT_FALSE(W().ShredFile(Item(path)));

        FolderItem::SetDeleteFailureHook(nullptr);
        Application::SetDoEventsHook(nullptr);
        EXPECT_EQ(Entries(m_work), QStringList{u"kept.txt"_s});
        EXPECT_EQ(TimesOf(path), afterPasses);
        ASSERT_TRUE(QFile::remove(path));
    }
    SCOPED_TRACE("a folder holding a file that may not be changed");
    const QString folder = MakeFolder(u"album"_s);
    const QString photo = MakeFile(u"album/photo.jpg"_s, "photo");
    const timespec past[2] = {{1262304000, 123456789}, {1262390400, 987654321}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), past, 0), 0);
    if (!SetImmutable(photo, true))
        GTEST_SKIP() << "the file system or the machine does not let a file be made immutable";
    const std::pair<qint64, qint64> before = TimesOf(folder);

    W().WalkFolder(Item(folder));

    SetImmutable(photo, false);
    EXPECT_TRUE(W().WalkFolderErr);
    EXPECT_EQ(Entries(m_work), QStringList{u"album"_s});
    EXPECT_EQ(ReadFile(photo), QByteArray("photo"));
    EXPECT_EQ(TimesOf(folder), before);
}
