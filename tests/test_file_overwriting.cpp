// Overwriting one file: what lands in the file pass by pass, the block rule, the pass count,
// the progress display, Stop and the failure paths.
#include "ShredFixture.h"

#include "framework/Label.h"
#include "framework/ProgressBar.h"

#include <QRegularExpression>

#include <cerrno>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 MiB4 = 4194304;

bool IsRandomName(const QString &name)
{
    static const QRegularExpression pattern(u"^[1-9a-zA-Z]{5,35}$"_s);
    return pattern.match(name).hasMatch();
}

} // namespace

class FileOverwriting : public ShredFixture { };

TEST_F(FileOverwriting, PassesWriteZeroThenOnesThenOneValueNeverZeroOrOnes)
{
    // 35 passes: pass 1 is 0x00, pass 2 0xFF, and each of the other 33 one value in 1..254.
    SetPref(Settings::Passes, u"35"_s);
    const QString path = MakeFile(u"secret.txt"_s, Filled(5000, 'A'));
    std::vector<std::set<int>> afterPass;
    std::vector<qint64> lengths;
    AtHandOver([&](int) {
        afterPass.push_back(BytesOf(path));
        lengths.push_back(QFileInfo(path).size());
    });

    EXPECT_TRUE(W().ShredFile(Item(path)));

    ASSERT_EQ(afterPass.size(), 35u);
    EXPECT_EQ(afterPass[0], std::set<int>{0x00});
    EXPECT_EQ(afterPass[1], std::set<int>{0xFF});
    for (size_t pass = 2; pass < afterPass.size(); ++pass) {
        ASSERT_EQ(afterPass[pass].size(), 1u) << "pass " << pass + 1;
        EXPECT_GE(*afterPass[pass].begin(), 1) << "pass " << pass + 1;
        EXPECT_LE(*afterPass[pass].begin(), 254) << "pass " << pass + 1;
    }
    for (const qint64 length : lengths)
        EXPECT_EQ(length, 5000);
    EXPECT_FALSE(Exists(path));
}

TEST_F(FileOverwriting, RandomSettingDrawsEveryPassFromAllValues)
{
    SetOn(Settings::Random, true);
    const QString path = MakeFile(u"secret.bin"_s, Filled(3000, 'A'));
    std::vector<std::set<int>> afterPass;
    AtHandOver([&](int) { afterPass.push_back(BytesOf(path)); });

    EXPECT_TRUE(W().ShredFile(Item(path)));

    ASSERT_EQ(afterPass.size(), 3u);
    for (const std::set<int> &values : afterPass)
        EXPECT_EQ(values.size(), 1u);
    // The fixed 0x00 / 0xFF start would come up by chance once in 65,536 runs.
    EXPECT_FALSE(*afterPass[0].begin() == 0x00 && *afterPass[1].begin() == 0xFF);
}

TEST_F(FileOverwriting, BlockRuleCoversTheWholeFileAndKeepsItsLength)
{
    struct Case {
        qint64 size;
        int writesPerPass;
        int handOversPerPass;
    };
    const Case cases[] = {{MiB4, 1, 1}, {MiB4 + 1, 2, 2}, {2 * MiB4, 2, 3}};
    SetPref(Settings::Passes, u"2"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        const QString path = MakeFile(u"block-%1.bin"_s.arg(c.size), Filled(c.size, 'A'));
        int writes = 0;
        BinaryStream::SetFailureHook([&](BinaryStream::Operation operation) {
            writes += operation == BinaryStream::Operation::Write;
            return false;
        });
        std::vector<qint64> lengths;
        std::vector<std::set<int>> passEnds;
        AtHandOver([&](int n) {
            lengths.push_back(QFileInfo(path).size());
            if (n % c.handOversPerPass == 0)
                passEnds.push_back(BytesOf(path));
        });

        EXPECT_TRUE(W().ShredFile(Item(path)));

        EXPECT_EQ(writes, 2 * c.writesPerPass);
        EXPECT_EQ(HandOvers(), 2 * c.handOversPerPass);
        for (const qint64 length : lengths)
            EXPECT_EQ(length, c.size);
        ASSERT_EQ(passEnds.size(), 2u);
        EXPECT_EQ(passEnds[0], std::set<int>{0x00});
        EXPECT_EQ(passEnds[1], std::set<int>{0xFF});
    }
}

TEST_F(FileOverwriting, StoredPassCountOutsideOneToThirtyFiveGivesThree)
{
    struct Case {
        QString stored;
        int passes;
    };
    const Case cases[]
        = {{u""_s, 3}, {u"abc"_s, 3}, {u"0"_s, 3}, {u"-1"_s, 3}, {u"36"_s, 3}, {u"1"_s, 1}, {u"35"_s, 35}};
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.stored));
        SetPref(Settings::Passes, c.stored);
        const QString path = MakeFile(u"passes.txt"_s, "data");
        QStringList passTexts;
        AtHandOver([&](int) { passTexts << W().stPass()->Text(); });

        EXPECT_TRUE(W().ShredFile(Item(path)));

        ASSERT_EQ(passTexts.size(), c.passes);
        EXPECT_EQ(passTexts.first(), u"Pass 1/%1"_s.arg(c.passes));
        EXPECT_EQ(passTexts.last(), u"Pass %1/%1"_s.arg(c.passes));
    }
}

TEST_F(FileOverwriting, ProgressClimbsOnceOverAllPasses)
{
    // 10,485,760 bytes in 2 passes: two whole blocks and a remainder of 2 MiB per pass.
    SetPref(Settings::Passes, u"2"_s);
    const QString path = MakeFile(u"ten.bin"_s, Filled(10485760, 'A'));
    W().ProgressBar1()->SetValue(0);
    QList<int> values;
    const QMetaObject::Connection connection
        = QObject::connect(W().ProgressBar1(), &QProgressBar::valueChanged, [&](int value) { values << value; });
    QStringList labels;
    AtHandOver([&](int) { labels << W().stPercent()->Text(); });

    EXPECT_TRUE(W().ShredFile(Item(path)));
    QObject::disconnect(connection);

    EXPECT_EQ(values, (QList<int>{20, 40, 50, 70, 90, 100}));
    // At each hand-over: after block 1 (nothing shown yet), block 2, the close of pass 1,
    // then the same in pass 2; 50 and 100 are each shown twice (remainder, then close).
    EXPECT_EQ(labels, (QStringList{u""_s, u"20%"_s, u"50%"_s, u"50%"_s, u"70%"_s, u"100%"_s}));
    EXPECT_EQ(W().ProgressBar1()->Value(), 100);
}

TEST_F(FileOverwriting, ProgressIsHeldBetweenZeroAndHundred)
{
    struct Case {
        qint64 done;
        qint64 total;
        int percent;
    };
    const Case cases[] = {{5, 4, 100}, {-1, 10, 0}, {0, 0, 100}, {1, 3, 33}, {2, 3, 67}, {0, 10, 0}};
    for (const Case &c : cases) {
        W().UpdateProgressBar(c.done, c.total);
        EXPECT_EQ(W().ProgressBar1()->Value(), c.percent) << c.done << "/" << c.total;
        EXPECT_EQ(W().stPercent()->Text(), u"%1%"_s.arg(c.percent));
    }
}

TEST_F(FileOverwriting, StatusLineNamesTheFileOnlyWhenAsked)
{
    for (const bool showNames : {false, true}) {
        W().ShowFileNames = showNames;
        const QString path = MakeFile(u"Grüße -x.txt"_s, "data");
        QString file, pass;
        AtHandOver([&](int n) {
            if (n == 1) {
                file = W().stFile()->Text();
                pass = W().stPass()->Text();
            }
        });
        EXPECT_TRUE(W().ShredFile(Item(path)));
        EXPECT_EQ(file, showNames ? u"Grüße -x.txt"_s : u"Shredding..."_s);
        EXPECT_EQ(pass, showNames ? u"- Pass 1/3"_s : u"Pass 1/3"_s);
    }
}

TEST_F(FileOverwriting, StopLeavesThePartlyOverwrittenFileUnderItsNameWithOwnerOnlyAccess)
{
    W().prefsRename = true;
    W().prefsDate = true;
    const QString path = MakeFile(u"private.bin"_s, Filled(10485760, 'A'));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0404), 0);
    AtHandOver([&](int n) {
        if (n == 1)
            Globals::Aborted = true;
    });

    EXPECT_FALSE(W().ShredFile(Item(path)));

    // Only the first block of pass 1 was written; the rest of the pass never started.
    const QByteArray content = ReadFile(path);
    ASSERT_EQ(content.size(), 10485760);
    EXPECT_EQ(content.left(MiB4), Filled(MiB4, '\0'));
    EXPECT_EQ(content.mid(MiB4), Filled(10485760 - MiB4, 'A'));
    EXPECT_EQ(Entries(m_work), QStringList{u"private.bin"_s});
    EXPECT_LT(QFileInfo(path).lastModified(), QDateTime::currentDateTime().addDays(1));
    // The owner got read and write; nobody else gained anything.
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    EXPECT_EQ(W().ProgressBar1()->Value(), 100);
}

TEST_F(FileOverwriting, UnopenableFileKeepsItsContentNameAndDates)
{
    // A file of its own that cannot be opened for writing (immutable, append-only, a running
    // program) would be removed with its data still on the disk.
    W().prefsRename = true;
    W().prefsDate = true;
    const QString path = MakeFile(u"locked.txt"_s, "original content");
    const QDateTime modified = QFileInfo(path).lastModified();
    BinaryStream::SetFailureHook(
        [](BinaryStream::Operation operation) { return operation == BinaryStream::Operation::Open; });
    int deletions = 0;
    FolderItem::SetDeleteFailureHook([&](const FolderItem &) {
        ++deletions;
        return 0;
    });

    EXPECT_FALSE(W().ShredFile(Item(path)));

    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(Entries(m_work), QStringList{u"locked.txt"_s});
    EXPECT_EQ(ReadFile(path), QByteArray("original content"));
    EXPECT_EQ(QFileInfo(path).lastModified(), modified);
    EXPECT_EQ(W().ProgressBar1()->Value(), 100);
}

TEST_F(FileOverwriting, FailedWriteOrFlushEndsThePassesAndKeepsTheFile)
{
    W().prefsRename = true;
    W().prefsDate = true;
    for (const BinaryStream::Operation failing : {BinaryStream::Operation::Write, BinaryStream::Operation::Flush}) {
        const QString path = MakeFile(u"failing.bin"_s, Filled(MiB4 + 10, 'A'));
        int opens = 0;
        int writes = 0;
        BinaryStream::SetFailureHook([&](BinaryStream::Operation operation) {
            opens += operation == BinaryStream::Operation::Open;
            writes += operation == BinaryStream::Operation::Write;
            return operation == failing && (failing == BinaryStream::Operation::Flush || writes == 1);
        });

        EXPECT_FALSE(W().ShredFile(Item(path)));

        EXPECT_EQ(opens, 1) << "no pass after the failing one";
        // A failed whole block leaves its loop, yet the remainder is still written.
        EXPECT_EQ(writes, 2);
        EXPECT_EQ(Entries(m_work), QStringList{u"failing.bin"_s});
        EXPECT_EQ(QFileInfo(path).size(), MiB4 + 10);
        EXPECT_LT(QFileInfo(path).lastModified(), QDateTime::currentDateTime().addDays(1));
    }
}

TEST_F(FileOverwriting, FailedDeletionIsTriedOnceAndLeavesTheFileUnderItsOwnName)
{
    struct Case {
        const char *what;
        bool rename;
        // Someone puts an item of their own under the file's name while it has its random one.
        bool nameTaken;
    };
    const Case cases[] = {{"kept name", false, false}, {"name given back", true, false},
        {"name taken meanwhile", true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        W().prefsRename = c.rename;
        const QString path = MakeFile(u"stays.txt"_s, "content");
        int attempts = 0;
        FolderItem::SetDeleteFailureHook([&](const FolderItem &) {
            ++attempts;
            if (c.nameTaken)
                WriteFile(path, "newcomer");
            return EACCES;
        });

        EXPECT_FALSE(W().ShredFile(Item(path)));

        EXPECT_EQ(attempts, 1);
        QStringList left = Entries(m_work);
        ASSERT_EQ(left.size(), c.nameTaken ? 2 : 1);
        EXPECT_TRUE(left.removeOne(u"stays.txt"_s));
        // Still there, holding the last pass's one value; under a random name only when its
        // own was taken, which is never replaced.
        const QString shredded = c.nameTaken ? PathIn(left.first()) : path;
        if (c.nameTaken) {
            EXPECT_TRUE(IsRandomName(left.first())) << qPrintable(left.first());
            EXPECT_EQ(ReadFile(path), QByteArray("newcomer"));
        }
        ASSERT_EQ(ReadFile(shredded).size(), 7);
        const std::set<int> values = BytesOf(shredded);
        ASSERT_EQ(values.size(), 1u);
        EXPECT_GE(*values.begin(), 1);
        EXPECT_LE(*values.begin(), 254);
        FolderItem::SetDeleteFailureHook(nullptr);
        for (const QString &name : Entries(m_work))
            QFile::remove(PathIn(name));
    }
}

TEST_F(FileOverwriting, AFolderOnTheFilesPathSwappedForALinkBetweenPassesLeadsNowhereElse)
{
    W().prefsRename = true;
    W().prefsDate = true;
    const QString victim = MakeFile(u"victim/passwd"_s, Filled(5000, 'V'));
    const QDateTime victimModified = QFileInfo(victim).lastModified();
    const QString proj = PathIn(u"shared/proj"_s);
    const QString moved = PathIn(u"shared/moved"_s);
    const QString chosen = MakeFile(u"shared/proj/passwd"_s, Filled(5000, 'P'));
    // After pass 1, someone who can write to "shared" moves "proj" away and puts a link to
    // "victim" in its place.
    std::vector<std::set<int>> afterPass;
    AtHandOver([&](int handOver) {
        if (handOver == 1)
            SwapForLink(proj, moved, PathIn(u"victim"_s));
        afterPass.push_back(BytesOf(moved + u"/passwd"_s));
    });

    EXPECT_TRUE(W().ShredFile(Item(chosen)));

    EXPECT_EQ(ReadFile(victim), Filled(5000, 'V'));
    EXPECT_EQ(Entries(PathIn(u"victim"_s)), QStringList{u"passwd"_s});
    EXPECT_EQ(QFileInfo(victim).lastModified(), victimModified);
    // The chosen file got every pass, wherever it was moved, and went.
    ASSERT_EQ(afterPass.size(), 3u);
    EXPECT_EQ(afterPass[1], std::set<int>{0xFF});
    EXPECT_TRUE(Entries(moved).isEmpty());
}

TEST_F(FileOverwriting, AFileSwappedForAnotherBetweenPassesEndsThePassesAndIsKept)
{
    W().prefsRename = true;
    const QString path = MakeFile(u"proj/passwd"_s, Filled(5000, 'P'));
    const QString old = PathIn(u"proj/passwd.old"_s);
    // After pass 1 the name is given to a file of someone else's.
    AtHandOver([&](int handOver) {
        if (handOver != 1)
            return;
        ASSERT_EQ(::rename(QFile::encodeName(path).constData(), QFile::encodeName(old).constData()), 0);
        WriteFile(path, Filled(5000, 'N'));
    });

    EXPECT_FALSE(W().ShredFile(Item(path)));

    EXPECT_EQ(HandOvers(), 1) << "no pass after the swap";
    EXPECT_EQ(ReadFile(path), Filled(5000, 'N'));
    EXPECT_EQ(BytesOf(old), std::set<int>{0x00});
    EXPECT_EQ(Entries(PathIn(u"proj"_s)), (QStringList{u"passwd"_s, u"passwd.old"_s}));
}

// A special file has no data to overwrite: it only loses its name, and is never even
// opened (opening a device node or a FIFO can do things of its own).
TEST_F(FileOverwriting, ASpecialFileIsNeverOpenedAndOnlyLosesItsName)
{
    const QString path = PathIn(u"pipe"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(path).constData(), IN_OPEN), 0);

    W().ShredFile(Item(path));

    // The watch also reports its own end when the name goes.
    alignas(inotify_event) char events[4096];
    const ssize_t length = ::read(watch, events, sizeof events);
    bool opened = false;
    for (ssize_t at = 0; at < length;) {
        const auto *event = reinterpret_cast<const inotify_event *>(events + at);
        opened = opened || (event->mask & IN_OPEN) != 0;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
    ::close(watch);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(Exists(path));
}

TEST_F(FileOverwriting, NothingToDoAnswersTrue)
{
    EXPECT_TRUE(W().ShredFile(std::nullopt));
    W().IgnoreFolders = true;
    const QString folder = MakeFolder(u"kept"_s);
    EXPECT_TRUE(W().ShredFile(Item(folder)));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// A file that shares its data with a name outside what was chosen (a backup set or a
// de-duplicated library does that) is not changed in any way, with every setting that would
// change it on: listed alone or inside a listed folder, it keeps its names, content,
// permissions and dates, and its row stays.
TEST_F(FileOverwriting, AFileWithANameOutsideTheChoiceStaysExactlyAsItIs)
{
    SetOn(Settings::Rename, true);
    SetOn(Settings::Date, true);
    struct Case {
        QString listed;
        QStringList rows;
    };
    const Case cases[] = {{u"backup.1/data.bin"_s, {u"data.bin"_s}}, {u"backup.1"_s, {u"backup.1"_s}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.listed));
        const QString other = MakeFile(u"backup.2/data.bin"_s, Filled(5000, 'D'));
        const QString chosen = MakeFolder(u"backup.1"_s) + u"/data.bin"_s;
        const struct stat before = LinkedReadOnly(other, chosen);

        EXPECT_EQ(ShredThroughTheList(PathIn(c.listed)), c.rows);

        ExpectUnchanged({other, chosen}, before);
        EXPECT_EQ(ReadFile(other), Filled(5000, 'D'));
        EXPECT_EQ(Entries(m_work), (QStringList{u"backup.1"_s, u"backup.2"_s}));
        EXPECT_EQ(Entries(PathIn(u"backup.1"_s)), QStringList{u"data.bin"_s});
        QDir(PathIn(u"backup.1"_s)).removeRecursively();
        QDir(PathIn(u"backup.2"_s)).removeRecursively();
    }
}

TEST_F(FileOverwriting, AFileThatGrowsIsOverwrittenToItsNewEndOrKept)
{
    // Another program appends to a log while it is shredded: a later pass overwrites what was
    // added; what was added during or after the last pass was never overwritten, so the file
    // stays where it is, and so does its row.
    struct Case {
        const char *what;
        qint64 size;
        // The hand-over after which the lines are appended: 1 is after pass 1 of a small
        // file; a file of two blocks hands over twice a pass.
        int appendAt;
        bool shredded;
    };
    const Case cases[] = {{"after pass 1", 5000, 1, true}, {"after the last pass", 5000, 3, false},
        {"during the last pass", MiB4 + 5000, 5, false}};
    const QByteArray lines = QByteArray("a line the log gained\n").repeated(50);
    SetOn(Settings::Rename, true);
    SetOn(Settings::Date, true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = MakeFile(u"app.log"_s, Filled(c.size, 'L'));
        std::vector<std::set<int>> afterHandOver;
        AtHandOver([&](int n) {
            if (n == c.appendAt) {
                QFile log(path);
                ASSERT_TRUE(log.open(QIODevice::Append));
                ASSERT_EQ(log.write(lines), lines.size());
            }
            if (Exists(path))
                afterHandOver.push_back(BytesOf(path));
        });

        const QStringList rows = ShredThroughTheList(path);

        if (c.shredded) {
            EXPECT_TRUE(rows.isEmpty());
            EXPECT_TRUE(Entries(m_work).isEmpty());
            // Pass 2 reached the new end.
            ASSERT_GE(afterHandOver.size(), 2u);
            EXPECT_EQ(afterHandOver[1], std::set<int>{0xFF});
        } else {
            EXPECT_EQ(rows, QStringList{u"app.log"_s});
            EXPECT_EQ(Entries(m_work), QStringList{u"app.log"_s});
            const QByteArray content = ReadFile(path);
            ASSERT_EQ(content.size(), c.size + lines.size());
            EXPECT_TRUE(content.endsWith(lines));
            EXPECT_LT(QFileInfo(path).lastModified(), QDateTime::currentDateTime().addDays(1));
            QFile::remove(path);
        }
    }
}
