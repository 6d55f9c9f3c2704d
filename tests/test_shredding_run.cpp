// The shredding run: the question, the rows taken, the busy window, Stop, the clean-up of the
// list and the restore, also when something fails inside.
#include "ShredFixture.h"

#include "core/AskWindow.h"
#include "framework/Exceptions.h"
#include "framework/Label.h"
#include "framework/Listbox.h"
#include "framework/ProgressBar.h"
#include "framework/PushButton.h"
#include "support/ModalAnswer.h"

#include <QFileInfo>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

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
