// The shredding run: the question, the rows taken, the busy window, Stop, the clean-up of the
// list and the restore, also when something fails inside.
#include "ShredFixture.h"

#include "core/AskWindow.h"
#include "framework/Exceptions.h"
#include "framework/Label.h"
#include "framework/Listbox.h"
#include "framework/ProgressBar.h"
#include "framework/PushButton.h"
#include "mainwindow/ItemListFile.h"
#include "support/ModalAnswer.h"

#include <QFileInfo>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// 5000 bytes of two values: no pass, which writes one value throughout, can leave them as
// they were.
QByteArray TwoValues()
{
    return QByteArray(2500, 'D') + QByteArray(2500, 'E');
}

// Root passes every folder whatever its permissions: this acts, until it goes, as user
// nobody does, through the effective ids and without root's groups.
class AsNobody {
public:
    AsNobody()
    {
        const passwd *nobody = ::getpwnam("nobody");
        m_uid = nobody ? nobody->pw_uid : 65534;
        m_gid = nobody ? nobody->pw_gid : 65534;
    }
    ~AsNobody() { Leave(); }
    uid_t Uid() const { return m_uid; }
    gid_t Gid() const { return m_gid; }
    bool Enter()
    {
        m_groups.resize(static_cast<size_t>(std::max(0, ::getgroups(0, nullptr))));
        if (::getgroups(static_cast<int>(m_groups.size()), m_groups.data()) < 0)
            return false;
        m_entered = ::setgroups(0, nullptr) == 0;
        if (!m_entered)
            return false;
        if (::setegid(m_gid) != 0 || ::seteuid(m_uid) != 0) {
            Leave();
            return false;
        }
        return true;
    }
    void Leave()
    {
        if (!m_entered)
            return;
        m_entered = false;
        EXPECT_EQ(::seteuid(0), 0);
        EXPECT_EQ(::setegid(0), 0);
        EXPECT_EQ(::setgroups(m_groups.size(), m_groups.data()), 0);
    }

private:
    uid_t m_uid;
    gid_t m_gid;
    std::vector<gid_t> m_groups;
    bool m_entered = false;
};

} // namespace

class ShreddingRun : public ShredFixture {
protected:
    void SetUp() override
    {
        ShredFixture::SetUp();
        List().DeleteAllRows();
        // Runs start unasked unless a test wants the question.
        SetOn(Settings::ConfirmShred, false);
    }

    Listbox &List() { return *W().Listbox1(); }

    void AddRow(const QString &path) { W().AddItem(Item(path)); }
    QStringList RowNames()
    {
        QStringList names;
        for (int row = 0; row < List().ListCount(); ++row)
            names << List().Cell(row, 0);
        return names;
    }
    void ExpectIdleWindow()
    {
        EXPECT_TRUE(List().Enabled());
        EXPECT_TRUE(W().stCount()->Visible());
        EXPECT_FALSE(W().stFile()->Visible());
        EXPECT_FALSE(W().stPass()->Visible());
        EXPECT_FALSE(W().stPercent()->Visible());
        EXPECT_FALSE(W().ProgressBar1()->Visible());
        EXPECT_FALSE(Globals::Shredding);
        EXPECT_FALSE(Globals::Aborted);
    }
};

TEST_F(ShreddingRun, QuestionNamesWhatWillBeShreddedAndNoChangesNothing)
{
    struct Case {
        bool selectedOnly;
        int rows;
        QList<int> selected;
        QString question;
    };
    const Case cases[] = {
        {false, 1, {}, u"Are you sure you want to shred the item \"file 0.txt\"?"_s},
        {false, 3, {1}, u"Are you sure you want to shred ALL items?"_s},
        {true, 3, {1}, u"Are you sure you want to shred the item \"file 1.txt\"?"_s},
        {true, 3, {0, 2}, u"Are you sure you want to shred the selected items?"_s},
    };
    SetOn(Settings::ConfirmShred, true);
    SetOn(Settings::Rename, true);
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.question));
        List().DeleteAllRows();
        for (int i = 0; i < c.rows; ++i)
            AddRow(MakeFile(u"file %1.txt"_s.arg(i), "keep"));
        for (const int row : c.selected)
            List().SetSelected(row, true);
        // Neither the snapshot nor the flags may change on No.
        W().prefsRename = false;
        Globals::Aborted = true;
        QString question;
        AnswerQuestion(u"No"_s, &question);

        W().ShredItems(c.selectedOnly);

        EXPECT_EQ(question, c.question);
        EXPECT_EQ(List().ListCount(), c.rows);
        for (int i = 0; i < c.rows; ++i)
            EXPECT_EQ(ReadFile(PathIn(u"file %1.txt"_s.arg(i))), QByteArray("keep"));
        EXPECT_FALSE(W().prefsRename);
        EXPECT_TRUE(Globals::Aborted);
        EXPECT_FALSE(Globals::Shredding);
        EXPECT_TRUE(List().Enabled());
    }
}

TEST_F(ShreddingRun, OnlyAConfirmationSettingThatSaysFalseSkipsTheQuestion)
{
    struct Case {
        const char *what;
        std::optional<QByteArray> settings; // none: a FIFO in the file's place
        bool asks;
    };
    const Case cases[] = {
        {"an empty file", QByteArray(""), true},
        {"binary bytes", QByteArray("\x00\xff\xfe ConfirmShred\x01=\x02\n\x80\x81", 12), true},
        {"no ConfirmShred line", QByteArray("X=-1\nY=-1\nSave=False\nPasses=3\n"), true},
        {"an empty value", QByteArray("ConfirmShred=\n"), true},
        {"another word", QByteArray("ConfirmShred=no\n"), true},
        {"a FIFO", std::nullopt, true},
        {"the text of true", QByteArray("ConfirmShred=True\n"), true},
        // Last, as no question comes: the wait for one must end before the next case.
        {"the text of false", QByteArray("ConfirmShred=False\n"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        List().DeleteAllRows();
        QFile::remove(PrefsPath());
        if (c.settings)
            WriteFile(PrefsPath(), *c.settings);
        else
            ASSERT_EQ(::mkfifo(QFile::encodeName(PrefsPath()).constData(), 0600), 0);
        const QString file = MakeFile(u"chosen.txt"_s, "keep");
        AddRow(file);
        QString question;
        AnswerQuestion(u"No"_s, &question, c.asks ? 5000 : 300);

        W().ShredItems(false);

        EXPECT_EQ(question, c.asks ? u"Are you sure you want to shred the item \"chosen.txt\"?"_s : QString());
        EXPECT_EQ(Exists(file), c.asks);
        EXPECT_EQ(List().ListCount(), c.asks ? 1 : 0);
    }
    QTest::qWait(350);
}

TEST_F(ShreddingRun, EmptyListAsksNothing)
{
    SetOn(Settings::ConfirmShred, true);
    QString question;
    AnswerQuestion(u"No"_s, &question, 300);
    W().ShredItems(false);
    EXPECT_TRUE(question.isEmpty());
    EXPECT_FALSE(Globals::Shredding);
    QTest::qWait(350);
}

TEST_F(ShreddingRun, ShredsOnlyTheSelectedRowsInOrderAndCleansUpTheList)
{
    SetOn(Settings::ConfirmShred, true);
    SetOn(Settings::ShowFileNames, true);
    const QString first = MakeFile(u"a first.txt"_s, "1");
    const QString second = MakeFile(u"b second.txt"_s, "2");
    const QString folder = MakeFolder(u"c folder"_s);
    MakeFile(u"c folder/inner.txt"_s, "3");
    const QString fourth = MakeFile(u"d fourth.txt"_s, "4");
    const QString vanished = MakeFile(u"e vanished.txt"_s, "5");
    for (const QString &path : {first, second, folder, fourth, vanished})
        AddRow(path);
    List().SetSelected(0, true);
    List().SetSelected(2, true);
    ASSERT_TRUE(QFile::remove(vanished));
    W().WalkFolderErr = true;

    QStringList shredded;
    bool busyChecked = false;
    AtHandOver([&](int) {
        if (!shredded.isEmpty() && shredded.last() == W().stFile()->Text())
            return;
        shredded << W().stFile()->Text();
        if (busyChecked)
            return;
        busyChecked = true;
        const int top = W().stCount()->Top();
        EXPECT_FALSE(W().stCount()->Visible());
        for (Label *label : {W().stFile(), W().stPass(), W().stPercent()}) {
            EXPECT_TRUE(label->Visible());
            EXPECT_EQ(label->Top(), top);
        }
        EXPECT_TRUE(W().ProgressBar1()->Visible());
        EXPECT_EQ(W().ProgressBar1()->Top(), top - 1);
        EXPECT_FALSE(List().Enabled());
        EXPECT_TRUE(Globals::Shredding);
    });
    QString question;
    AnswerQuestion(u"Yes"_s, &question);

    W().ShredItems(true);

    EXPECT_EQ(question, u"Are you sure you want to shred the selected items?"_s);
    EXPECT_EQ(shredded, (QStringList{u"a first.txt"_s, u"inner.txt"_s}));
    EXPECT_FALSE(W().WalkFolderErr);
    EXPECT_EQ(Entries(m_work), (QStringList{u"b second.txt"_s, u"d fourth.txt"_s}));
    EXPECT_EQ(ReadFile(second), QByteArray("2"));
    EXPECT_EQ(RowNames(), (QStringList{u"b second.txt"_s, u"d fourth.txt"_s}));
    ExpectIdleWindow();
}

TEST_F(ShreddingRun, ListScrollsToEachTakenRow)
{
    SetOn(Settings::ShowFileNames, true);
    for (int i = 0; i < 40; ++i)
        AddRow(MakeFile(u"row %1.txt"_s.arg(i, 2, 10, QChar(u'0')), "x"));
    List().SetSelected(5, true);
    List().SetSelected(20, true);
    QMap<QString, int> topRowWhileShredding;
    AtHandOver([&](int) { topRowWhileShredding.insert(W().stFile()->Text(), List().ScrollPosition()); });

    W().ShredItems(true);

    EXPECT_EQ(topRowWhileShredding.value(u"row 05.txt"_s, -1), 5);
    EXPECT_EQ(topRowWhileShredding.value(u"row 20.txt"_s, -1), 20);
    EXPECT_EQ(List().ListCount(), 38);
}

TEST_F(ShreddingRun, StopDuringTheSecondRowLeavesTheRestAlone)
{
    SetOn(Settings::ShowFileNames, true);
    QStringList paths;
    for (int i = 1; i <= 5; ++i) {
        paths << MakeFile(u"row %1.bin"_s.arg(i), QByteArray(1000, 'A'));
        AddRow(paths.last());
    }
    AtHandOver([&](int) {
        if (W().stFile()->Text() == u"row 2.bin"_s)
            Globals::Aborted = true;
    });

    W().ShredItems(false);

    EXPECT_FALSE(Exists(paths[0]));
    EXPECT_EQ(BytesOf(paths[1]), std::set<int>{0});
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(ReadFile(paths[i]), QByteArray(1000, 'A'));
    EXPECT_EQ(RowNames(), (QStringList{u"row 2.bin"_s, u"row 3.bin"_s, u"row 4.bin"_s, u"row 5.bin"_s}));
    ExpectIdleWindow();
}

TEST_F(ShreddingRun, NameThatIsNotUtf8IsShreddedAndItsRowRemoved)
{
    const QByteArray path = QFile::encodeName(m_work) + "/caf\xe9 \xff.txt";
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "secret", 6), 6);
    ::close(fd);
    W().AddItem(*FolderItem::FromNativePath(path));
    ASSERT_EQ(List().ListCount(), 1);

    W().ShredItems(false);

    EXPECT_EQ(List().ListCount(), 0);
    EXPECT_TRUE(Entries(m_work).isEmpty());
}

TEST_F(ShreddingRun, UndeletableFileKeepsItsNameAndItsRow)
{
    for (const bool rename : {false, true}) {
        SCOPED_TRACE(rename);
        List().DeleteAllRows();
        SetOn(Settings::Rename, rename);
        const QString path = MakeFile(u"stuck.txt"_s, "x");
        AddRow(path);
        FolderItem::SetDeleteFailureHook([](const FolderItem &) { return EPERM; });

        W().ShredItems(false);

        EXPECT_EQ(RowNames(), QStringList{u"stuck.txt"_s});
        EXPECT_EQ(Entries(m_work), QStringList{u"stuck.txt"_s});
        FolderItem::SetDeleteFailureHook(nullptr);
        QFile::remove(path);
    }
}

TEST_F(ShreddingRun, FailureInsideRestoresTheWindowAndReachesTheDefaultHandling)
{
    AddRow(MakeFile(u"one.txt"_s, "1"));
    AddRow(MakeFile(u"two.txt"_s, "2"));
    AddRow(MakeFile(u"gone.txt"_s, "3"));
    ASSERT_TRUE(QFile::remove(PathIn(u"gone.txt"_s)));
    AtHandOver([](int) { throw IOException("injected"); });
    QString handled;
    FrameworkRunTime::SetUnhandledExceptionHandler([&](const QString &message) { handled = message; });

    // Started as the menu starts it, from an event.
    QTimer::singleShot(0, [this] { W().ShredItems(false); });

    ASSERT_TRUE(QTest::qWaitFor([&] { return !handled.isEmpty(); }, 5000));
    EXPECT_TRUE(handled.contains(u"IOException"_s)) << qPrintable(handled);
    ExpectIdleWindow();
    EXPECT_EQ(ReadFile(PathIn(u"two.txt"_s)), QByteArray("2"));
    ASSERT_EQ(List().ListCount(), 2) << "the row of an item that is gone leaves the list";
    EXPECT_EQ(List().Cell(1, 0), u"two.txt"_s);
}

TEST_F(ShreddingRun, RowsOfOneFolderAreReachedThroughTheFolderFoundForTheFirst)
{
    const QString victimB = MakeFile(u"victim/b"_s, "victim's own");
    AddRow(MakeFile(u"shared/proj/a"_s, "aaaa"));
    AddRow(MakeFile(u"shared/proj/b"_s, "bbbb"));
    // Once the first row is done (three passes, then the row's own hand-over), someone who
    // can write to "shared" moves "proj" away and puts a link to "victim" in its place.
    AtHandOver([&](int handOver) {
        if (handOver == 4)
            SwapForLink(PathIn(u"shared/proj"_s), PathIn(u"shared/moved"_s), PathIn(u"victim"_s));
    });

    W().ShredItems(false);

    EXPECT_EQ(ReadFile(victimB), QByteArray("victim's own"));
    // The chosen "b" was shredded where it was moved to; its row stays, since its path now
    // leads to the file behind the link.
    EXPECT_TRUE(Entries(PathIn(u"shared/moved"_s)).isEmpty());
    EXPECT_EQ(RowNames(), QStringList{u"b"_s});
}

TEST_F(ShreddingRun, AnItemReachedThroughALinkedFolderIsShreddedThereAndNowhereElse)
{
    // "Documents" is a link to a folder on another disk, and the row names the file through it.
    const QString other = MakeFile(u"elsewhere/secret.txt"_s, "someone else's");
    const QString real = MakeFolder(u"disk/Documents"_s);
    const QString link = PathIn(u"Documents"_s);
    ASSERT_EQ(::symlink(QFile::encodeName(real).constData(), QFile::encodeName(link).constData()), 0);
    for (const bool retargeted : {false, true}) {
        SCOPED_TRACE(retargeted ? "the link retargeted during the passes" : "the link left alone");
        List().DeleteAllRows();
        MakeFile(u"disk/Documents/secret.txt"_s, QByteArray(5000, 'S'));
        AddRow(link + u"/secret.txt"_s);
        // After pass 1 the link is pointed at another folder that holds a file of that name.
        AtHandOver([&](int handOver) {
            if (!retargeted || handOver != 1)
                return;
            const QByteArray elsewhere = QFile::encodeName(PathIn(u"elsewhere"_s));
            ASSERT_EQ(::unlink(QFile::encodeName(link).constData()), 0);
            ASSERT_EQ(::symlink(elsewhere.constData(), QFile::encodeName(link).constData()), 0);
        });

        W().ShredItems(false);

        EXPECT_TRUE(Entries(real).isEmpty()) << "the file the row named when its turn came is shredded";
        EXPECT_EQ(ReadFile(other), QByteArray("someone else's"));
        EXPECT_EQ(Entries(PathIn(u"elsewhere"_s)), QStringList{u"secret.txt"_s});
        // Retargeted, the row's path leads to the other file, which is there.
        EXPECT_EQ(RowNames(), retargeted ? QStringList{u"secret.txt"_s} : QStringList());
        Application::SetDoEventsHook(nullptr);
        ASSERT_EQ(::unlink(QFile::encodeName(link).constData()), 0);
        ASSERT_EQ(::symlink(QFile::encodeName(real).constData(), QFile::encodeName(link).constData()), 0);
    }
}

TEST_F(ShreddingRun, ARowStaysWhileItsItemCannotBeLookedAt)
{
    // The user's own folder loses its search permission during the run: the file in it is
    // neither shredded nor known to be gone, and its row must not go as if it had been.
    const QString mine = MakeFolder(u"mine"_s);
    const QString first = MakeFile(u"mine/first.txt"_s, "first");
    const QString closed = MakeFolder(u"mine/closed"_s);
    const QString kept = MakeFile(u"mine/closed/kept.txt"_s, "still here");
    AsNobody nobody;
    const bool root = RunningAsRoot();
    if (root) {
        ASSERT_EQ(::chmod(QFile::encodeName(m_root.path()).constData(), 0711), 0);
        for (const QString &path : {mine, first, closed, kept})
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), nobody.Uid(), nobody.Gid()), 0);
        if (!nobody.Enter())
            GTEST_SKIP() << "user nobody cannot be taken on here";
        const bool reachable = ::access(QFile::encodeName(kept).constData(), R_OK) == 0;
        nobody.Leave();
        if (!reachable)
            GTEST_SKIP() << "user nobody cannot reach the temporary folder";
    }
    AddRow(first);
    AddRow(kept);
    // After the first pass of the first row.
    AtHandOver([&](int handOver) {
        if (handOver != 1)
            return;
        if (root) {
            ASSERT_TRUE(nobody.Enter());
        }
        ASSERT_EQ(::chmod(QFile::encodeName(closed).constData(), 0600), 0);
    });

    W().ShredItems(false);

    nobody.Leave();
    Application::SetDoEventsHook(nullptr);
    ASSERT_EQ(::chmod(QFile::encodeName(closed).constData(), 0700), 0);
    EXPECT_EQ(Entries(mine), QStringList{u"closed"_s}) << "the first row's file was shredded";
    EXPECT_EQ(ReadFile(kept), QByteArray("still here"));
    EXPECT_EQ(RowNames(), QStringList{u"kept.txt"_s});
    // And the list kept for the next session still names it.
    SetOn(Settings::Save, true);
    Globals::SaveList();
    EXPECT_EQ(ReadFile(Globals::SaveFileName()), QFile::encodeName(kept) + '\n');
}

// A file with several names is chosen whole when the run takes every one of them, whatever
// rows they come from: listed one by one, or one listed and another inside a listed folder, in
// either order. It is overwritten once and each of its names goes, and so do its rows.
TEST_F(ShreddingRun, AFileWhoseEveryNameTheRunTakesIsOverwrittenAndEveryNameGoes)
{
    SetOn(Settings::Rename, true);
    SetOn(Settings::Date, true);
    struct Case {
        const char *what;
        // The rows, in their order; the file's names are "a/data.bin" and "b/data.bin".
        QStringList rows;
    };
    const Case cases[] = {{"both names listed", {u"a/data.bin"_s, u"b/data.bin"_s}},
        {"a name listed, then a folder holding the other", {u"a/data.bin"_s, u"b"_s}},
        {"a folder holding a name, then the other name listed", {u"b"_s, u"a/data.bin"_s}},
        {"a name listed, and a folder holding both", {u"a/data.bin"_s, u"."_s}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString top = MakeFolder(u"top"_s);
        const QString first = MakeFile(u"top/a/data.bin"_s, TwoValues());
        const QString second = MakeFolder(u"top/b"_s) + u"/data.bin"_s;
        ASSERT_EQ(::link(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()), 0);
        MakeFile(u"top/b/plain.txt"_s, "plain");
        const int held = ::open(QFile::encodeName(first).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        for (const QString &row : c.rows)
            AddRow(row == u"."_s ? top : top + u'/' + row);

        W().ShredItems(false);

        ExpectOverwrittenAndNameless(held, 5000);
        EXPECT_TRUE(RowNames().isEmpty()) << qPrintable(RowNames().join(u' '));
        EXPECT_FALSE(Exists(first));
        EXPECT_FALSE(Exists(second));
        // A folder kept at first for a name still in it goes too.
        if (c.rows.contains(u"b"_s) || c.rows.contains(u"."_s)) {
            EXPECT_FALSE(Exists(top + u"/b"_s)) << qPrintable(Entries(top + u"/b"_s).join(u' '));
        }
        ExpectIdleWindow();
        QDir(top).removeRecursively();
        List().DeleteAllRows();
    }
}

// A name the run does not take leaves the file exactly as it is, under all its names, and
// every row stays: Shred selected that takes one of two rows naming it, and a name taken twice
// (listed, and inside a listed folder), which still is only one of its names.
TEST_F(ShreddingRun, AFileWithANameTheRunDoesNotTakeStaysExactlyAsItIs)
{
    SetOn(Settings::Rename, true);
    SetOn(Settings::Date, true);
    struct Case {
        const char *what;
        // The second row; the first is "a/data.bin". The file's other name is "b/data.bin".
        QString second;
        bool onlyFirstTaken;
    };
    const Case cases[] = {{"the other name's row not taken", u"b/data.bin"_s, true},
        {"the other name's folder not taken", u"b"_s, true}, {"one name taken twice", u"a"_s, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString first = MakeFile(u"a/data.bin"_s, Filled(5000, 'D'));
        const QString second = MakeFolder(u"b"_s) + u"/data.bin"_s;
        const struct stat before = LinkedReadOnly(first, second);
        AddRow(first);
        AddRow(PathIn(c.second));
        List().SetSelected(0, true);

        W().ShredItems(c.onlyFirstTaken);

        ExpectUnchanged({first, second}, before);
        EXPECT_EQ(ReadFile(first), Filled(5000, 'D'));
        EXPECT_EQ(RowNames(), (QStringList{u"data.bin"_s, QFileInfo(c.second).fileName()}));
        ExpectIdleWindow();
        QDir(PathIn(u"a"_s)).removeRecursively();
        QDir(PathIn(u"b"_s)).removeRecursively();
        List().DeleteAllRows();
    }
}

// Stop ends the run at once: no second pass comes to remove the names met before the last one
// of a file overwritten, and nothing after Stop is touched.
TEST_F(ShreddingRun, StopAfterAFileWithSeveralNamesWasOverwrittenEndsTheRunThere)
{
    const QString first = MakeFile(u"a/data.bin"_s, TwoValues());
    const QString second = MakeFolder(u"b"_s) + u"/data.bin"_s;
    ASSERT_EQ(::link(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()), 0);
    const QString third = MakeFile(u"c.txt"_s, "untouched");
    AddRow(first);
    AddRow(second);
    AddRow(third);
    // The user presses Stop as the second name goes.
    AtHandOver([&](int) {
        if (!Exists(second))
            Globals::Aborted = true;
    });

    W().ShredItems(false);

    EXPECT_FALSE(Exists(second));
    ASSERT_TRUE(Exists(first));
    const QByteArray left = ReadFile(first);
    ASSERT_EQ(left.size(), 5000);
    EXPECT_EQ(left, Filled(5000, left.at(0)));
    EXPECT_EQ(ReadFile(third), QByteArray("untouched"));
    EXPECT_EQ(RowNames(), (QStringList{u"data.bin"_s, u"c.txt"_s}));
    ExpectIdleWindow();
}

// The names left of a file overwritten through its last one are removed at the end of the run
// only through what the rows led to the first time: a folder on a row's path swapped for a
// link meanwhile leads the end of the run nowhere else.
TEST_F(ShreddingRun, TheEndOfARunReachesOnlyWhatItsRowsLedToAtFirst)
{
    const QString top = MakeFolder(u"top"_s);
    const QString first = MakeFile(u"top/a/data.bin"_s, Filled(5000, 'D'));
    const QString second = MakeFolder(u"top/b"_s) + u"/data.bin"_s;
    ASSERT_EQ(::link(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()), 0);
    const QString empty = MakeFolder(u"other/b/empty"_s);
    const QString other = MakeFile(u"other/b/keep.txt"_s, "keep");
    AddRow(top + u"/b"_s);
    AddRow(first);
    // Once the file is overwritten through its last name, before the run's end.
    AtHandOver([&](int) {
        if (!Exists(first) && !QFileInfo(top).isSymLink())
            SwapForLink(top, PathIn(u"top.moved"_s), PathIn(u"other"_s));
    });

    W().ShredItems(false);

    EXPECT_TRUE(QFileInfo(empty).isDir());
    EXPECT_EQ(ReadFile(other), QByteArray("keep"));
    EXPECT_EQ(Entries(PathIn(u"other/b"_s)), (QStringList{u"empty"_s, u"keep.txt"_s}));
    EXPECT_EQ(RowNames(), QStringList{u"b"_s});
    ExpectIdleWindow();
    Application::SetDoEventsHook(nullptr);
    ASSERT_EQ(::unlink(QFile::encodeName(top).constData()), 0);
}

// The settings Random and Passes are read afresh for every file: what another program does to
// the settings file while a run is under way counts from the next file on. A file left alone
// is read once for the whole run rather than for every file.
TEST_F(ShreddingRun, TheSettingsFileIsTakenAsItIsAtEveryFileYetReadOnlyWhenItChanged)
{
    struct Case {
        const char *what;
        std::function<void(const QByteArray &prefs)> change;
        QString secondFilePass;
    };
    // Each change keeps the file's length; those in place put its old times back as well.
    const auto rewrite = [](const QByteArray &prefs, const QByteArray &content) {
        struct stat before {};
        ASSERT_EQ(::stat(prefs.constData(), &before), 0);
        const int fd = ::open(prefs.constData(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, content.constData(), static_cast<size_t>(content.size()), 0), content.size());
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::futimens(fd, times), 0);
        ::close(fd);
    };
    const QList<Case> cases{
        {"left alone", [](const QByteArray &) {}, u"Pass 1/2"_s},
        {"rewritten in place, its times put back", [&](const QByteArray &prefs) { rewrite(prefs, "Passes=1\n"); },
            u"Pass 1/1"_s},
        {"replaced by another file",
            [&](const QByteArray &prefs) {
                const QByteArray other = prefs + ".new";
                ASSERT_TRUE(QFile::copy(QFile::decodeName(prefs), QFile::decodeName(other)));
                rewrite(other, "Passes=5\n");
                ASSERT_EQ(::rename(other.constData(), prefs.constData()), 0);
            },
            u"Pass 1/5"_s},
        {"removed", [](const QByteArray &prefs) { ASSERT_EQ(::unlink(prefs.constData()), 0); }, u"Pass 1/3"_s},
    };

    // A settings folder for each case, all written now: a file is read once only when its
    // times lie well behind the moment it is read.
    const QByteArray original = qgetenv("XDG_CONFIG_HOME");
    const QString prefsName = QFileInfo(PrefsPath()).fileName();
    for (qsizetype i = 0; i < cases.size(); ++i)
        WriteFile(MakeFolder(u"config %1/Trevallonix"_s.arg(i)) + u'/' + prefsName, "Passes=2\nConfirmShred=False\n");
    QThread::msleep(3500);

    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case &c = cases.at(i);
        SCOPED_TRACE(c.what);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(PathIn(u"config %1"_s.arg(i))));
        const QByteArray prefs = QFile::encodeName(PrefsPath());
        List().DeleteAllRows();
        for (int n = 1; n <= 3; ++n)
            AddRow(MakeFile(u"case %1/file %2.bin"_s.arg(i).arg(n), "data"));
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        // Closings too: the kernel merges an event into the same one unread before it.
        ASSERT_GE(::inotify_add_watch(watch, prefs.constData(), IN_OPEN | IN_CLOSE_NOWRITE), 0);
        // The first file has 2 passes: a hand-over after each and one after its row.
        QStringList passes;
        AtHandOver([&](int n) {
            passes << W().stPass()->Text();
            if (n == 3)
                c.change(prefs);
        });

        W().ShredItems(false);

        EXPECT_EQ(List().ListCount(), 0);
        ASSERT_GE(passes.size(), 4);
        EXPECT_EQ(passes.first(), u"Pass 1/2"_s);
        EXPECT_EQ(passes.at(3), c.secondFilePass);
        if (i == 0) {
            // The run's own settings, then those of every file, from one reading.
            alignas(inotify_event) char events[4096];
            const ssize_t got = ::read(watch, events, sizeof events);
            int openings = 0;
            for (ssize_t at = 0; at < got; at += static_cast<ssize_t>(sizeof(inotify_event))) {
                const auto *event = reinterpret_cast<const inotify_event *>(events + at);
                openings += (event->mask & IN_OPEN) != 0;
                at += event->len;
            }
            EXPECT_EQ(openings, 1) << "openings of the settings file";
        }
        ::close(watch);
    }
    qputenv("XDG_CONFIG_HOME", original);
}
