// Runs under dbus-run-session: a private session bus on which the test plays the file manager.
#include "core/MessageWindows.h"
#include "core/NotifyBoxWindow.h"
#include "core/NotifyWindow.h"
#include "core/SupShell.h"
#include "framework/FileManager.h"
#include "framework/FolderItem.h"
#include "framework/Listbox.h"
#include "framework/Label.h"
#include "framework/PushButton.h"
#include "framework/ResourcesFolder.h"
#include "mainwindow/MainWindow.h"
#include "support/Sandbox.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// GoogleTest finds this overload through the namespace of QString, which is the global one, so it
// cannot move into the unnamed namespace below. It makes failed comparisons print readable text.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

const QString Service = u"org.freedesktop.FileManager1"_s;

// A file manager that records what it is asked to show. It can answer, answer with an error,
// or leave the bus right after answering.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    enum class Mode { Answer, Refuse, AnswerAndLeave };

    explicit FakeFileManager(const QDBusConnection &bus)
        : m_bus(bus)
    {
        // The object stays registered for the life of the connection; only the service name comes
        // and goes with Start and Stop. The slots are exported under the interface named in
        // Q_CLASSINFO.
        m_bus.registerObject(u"/org/freedesktop/FileManager1"_s, this, QDBusConnection::ExportAllSlots);
    }

    // May be called again while the name is already held, as the table of failures does before its
    // cases.
    bool Start() { return m_bus.registerService(Service); }
    void Stop() { m_bus.unregisterService(Service); }

    Mode mode = Mode::Answer;
    // One entry per call, holding that call's addresses, so three calls with one item each differ
    // from one call with three items.
    QList<QStringList> calls;

public slots:
    // The trailing QDBusMessage is not part of the D-Bus signature: Qt fills it in with the
    // incoming call, which is needed to build the reply.
    void ShowItems(const QStringList &uris, const QString &startupId, const QDBusMessage &message)
    {
        Q_UNUSED(startupId);
        calls.append(uris);
        // Stops Qt from sending an automatic reply when the slot returns, so each path below has
        // to send exactly one answer itself.
        message.setDelayedReply(true);
        if (mode == Mode::Refuse) {
            m_bus.send(message.createErrorReply(u"org.freedesktop.DBus.Error.Failed"_s, u"cannot show"_s));
            return;
        }
        // The name is given up before the reply goes out, so a caller that looks for the service
        // after reading the answer no longer finds it.
        if (mode == Mode::AnswerAndLeave)
            Stop();
        m_bus.send(message.createReply());
    }

private:
    QDBusConnection m_bus;
};

// The texts of the message windows shown while the action ran, each answered with OK.
QStringList MessagesDuring(const std::function<void()> &action)
{
    QStringList seen;
    QTimer answerer;
    answerer.setInterval(5);
    // The timer fires only while events are processed, which includes the nested loop of a modal
    // window, so a window opened by the action can be answered although the action has not
    // returned.
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto *window = qobject_cast<class NotifyWindow *>(QApplication::activeModalWidget());
        // A window already closed but still the active modal one is skipped, or its text would be
        // recorded twice. Modal windows of another class are not answered.
        if (window && window->isVisible() && !window->Closed()) {
            seen.append(window->stMsg()->Text());
            window->btnOk()->Push();
        }
    });
    answerer.start();
    action();
    answerer.stop();
    return seen;
}

// Builds the expected address from text: "a folder/nötes 1.txt" ends as
// "a%20folder/n%C3%B6tes%201.txt". Names that are not valid UTF-8 cannot pass through a QString,
// so the tests for those compare bytes.
QString Uri(const QString &path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

// Starts each test with the fake on the bus, answering normally, and with an opener that fails. A
// test that needs the bus without a file manager calls Stop itself.
class RevealTest : public SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
        ASSERT_TRUE(fake.Start());
        // Without a file manager on the bus, the desktop's opener gets the folder; here it
        // fails, as xdg-open does on a desktop it does not know.
        PutOnPath(u"xdg-open"_s, "#!/bin/sh\necho 'xdg-open: no method available for opening' >&2\nexit 3\n");
    }
    void TearDown() override
    {
        // connectToBus returns the existing connection when its name is already known, so the
        // connection outlives the fixture and would keep the service name without this call.
        fake.Stop();
        SandboxTest::TearDown();
    }

    // A connection apart from the shared session one. The fake's slot runs on the test's own
    // thread, so a call made from that thread is answered only while events are processed.
    FakeFileManager fake{QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"fake-file-manager"_s)};
};

} // namespace

TEST_F(RevealTest, OneFileAndThreeFilesAreShownInRowOrder)
{
    const QString one = MakeFile(u"a folder/nötes 1.txt"_s, "x");
    EXPECT_EQ(MessagesDuring([&] { SupShell::ShowFileInFinder(one, true); }), QStringList());
    ASSERT_EQ(fake.calls, QList<QStringList>{{Uri(one)}});

    // The item list reveals each selected row on its own, quietly when several are selected.
    fake.calls.clear();
    // The order is deliberately not alphabetical, so sorted calls would fail the comparison; the
    // folder goes through its own function.
    const QStringList rows{MakeFile(u"c.txt"_s), MakeFile(u"a.txt"_s), MakeFolder(u"b folder"_s)};
    const QStringList seen = MessagesDuring([&] {
        SupShell::ShowFileInFinder(rows.at(0), false);
        SupShell::ShowFileInFinder(rows.at(1), false);
        SupShell::ShowFolderInFinder(rows.at(2), false);
    });
    EXPECT_EQ(seen, QStringList());
    EXPECT_EQ(fake.calls, (QList<QStringList>{{Uri(rows.at(0))}, {Uri(rows.at(1))}, {Uri(rows.at(2))}}));

    // A link is revealed as the item it points to.
    fake.calls.clear();
    const QString link = PathIn(u"link to a"_s);
    ASSERT_TRUE(QFile::link(rows.at(1), link));
    SupShell::ShowFileInFinder(link, true);
    EXPECT_EQ(fake.calls, QList<QStringList>{{Uri(rows.at(1))}});
}

TEST_F(RevealTest, ANameThatIsNotUtf8IsRevealedAsItself)
{
    // The byte E9 followed by a space is not valid UTF-8. The space also ends the hex escape,
    // which would otherwise swallow any hex digits after it.
    const QByteArray odd = QFile::encodeName(m_work) + "/caf\xe9 1.txt";
    // The file is made with POSIX calls because they take the raw bytes. If open fails it returns
    // -1, and close then fails as well, so one check covers both.
    ASSERT_EQ(::close(::open(odd.constData(), O_CREAT | O_WRONLY, 0644)), 0);
    const std::optional<FolderItem> item = GetTrueFolderItem(odd);
    ASSERT_TRUE(item && item->Exists());
    FileManager finder;
    EXPECT_TRUE(finder.Select(*item));
    ASSERT_EQ(fake.calls.size(), 1);
    ASSERT_EQ(fake.calls.at(0).size(), 1);
    // The address names the file's own bytes, not a decoded text with a replacement character.
    const QString uri = fake.calls.at(0).at(0);
    EXPECT_TRUE(uri.endsWith(u"/caf%E9%201.txt"_s)) << qPrintable(uri);
    // A percent-encoded address is plain ASCII, so toLatin1 loses nothing and decoding yields the
    // original bytes.
    EXPECT_EQ(QByteArray::fromPercentEncoding(uri.toLatin1()), "file://" + odd);
}

// A row reveals the item it stands for, through the path's own bytes: a name that is not
// valid UTF-8, or that is blanks alone, is shown as itself, with no message.
TEST_F(RevealTest, EachRowRevealsItsOwnItem)
{
    const QByteArray work = QFile::encodeName(m_work);
    MakeFolder(u"sub"_s);
    // The first two names differ only in one invalid byte, which decoding would turn into the same
    // replacement character. The last two are both a single blank, in different folders. A row
    // that kept only decoded or visible text would reveal the wrong item.
    const QList<QByteArray> files{work + "/caf\xe9 1.txt", work + "/caf\xe8 1.txt", work + "/sub/ ", work + "/ "};
    for (const QByteArray &file : files)
        ASSERT_EQ(::close(::open(file.constData(), O_CREAT | O_WRONLY, 0644)), 0);
    Window::SetEventLoopRunning(true);
    // The function MainWindow() hides the class of the same name, so the type needs the word
    // class.
    class MainWindow &window = MainWindow();
    for (const QByteArray &file : files)
        window.AddItem(*FolderItem::FromNativePath(file));
    Listbox *list = window.Listbox1();
    ASSERT_EQ(list->ListCount(), files.size());
    for (int row = 0; row < list->ListCount(); ++row) {
        fake.calls.clear();
        // Only one row may be selected, because exactly one call is expected, and it is compared
        // with the file of the same index.
        list->clearSelection();
        list->SetSelected(row, true);
        EXPECT_EQ(MessagesDuring([&] { window.OpenInFinder(); }), QStringList()) << row;
        ASSERT_EQ(fake.calls.size(), 1) << row;
        EXPECT_EQ(QByteArray::fromPercentEncoding(fake.calls.at(0).value(0).toLatin1()), "file://" + files.at(row));
    }
    delete &window;
    // The flag is static and would carry over into the next test.
    Window::SetEventLoopRunning(false);
}

TEST_F(RevealTest, FailuresAreShownOnlyWhenAsked)
{
    const QString file = MakeFile(u"file.txt"_s);
    const QString folder = MakeFolder(u"folder"_s);
    // callsExpected holds for a single reveal, with or without messages. An empty message means
    // that no window appears even when errors are to be shown.
    struct Case {
        const char *what;
        FakeFileManager::Mode mode;
        bool fileManagerOnBus;
        std::function<void(bool)> reveal;
        int callsExpected;
        QString message;
    };
    // A missing file is reported before the file manager is asked, hence no call. A missing folder
    // is sent as long as its parent exists, as with "gone"; with "no/such/folder" the parent is
    // missing too, and the request ends silently without a call. An answered call still ends in
    // the message when the fake has given up its name.
    const Case cases[] = {
        {"missing file", FakeFileManager::Mode::Answer, true,
            [&](bool show) { SupShell::ShowFileInFinder(PathIn(u"gone.txt"_s), show); }, 0,
            u"The file does not exist."_s},
        {"folder path that names no item", FakeFileManager::Mode::Answer, true,
            [&](bool show) { SupShell::ShowFolderInFinder(PathIn(u"no/such/folder"_s), show); }, 0, QString()},
        {"missing folder is still sent", FakeFileManager::Mode::Answer, true,
            [&](bool show) { SupShell::ShowFolderInFinder(PathIn(u"gone"_s), show); }, 1, QString()},
        {"file manager refuses a file", FakeFileManager::Mode::Refuse, true,
            [&](bool show) { SupShell::ShowFileInFinder(file, show); }, 1, u"Unable to display file in file manager."_s},
        {"file manager refuses a folder", FakeFileManager::Mode::Refuse, true,
            [&](bool show) { SupShell::ShowFolderInFinder(folder, show); }, 1,
            u"Unable to display the folder in file manager."_s},
        {"file shown, then the file manager is gone", FakeFileManager::Mode::AnswerAndLeave, true,
            [&](bool show) { SupShell::ShowFileInFinder(file, show); }, 1, u"Unable to display file in file manager."_s},
        // The desktop's opener fails on the folder too.
        {"no file manager", FakeFileManager::Mode::Answer, false,
            [&](bool show) { SupShell::ShowFileInFinder(file, show); }, 0, u"Unable to display file in file manager."_s},
    };
    for (const Case &c : cases) {
        for (const bool showErrors : {true, false}) {
            fake.calls.clear();
            fake.mode = c.mode;
            // The name is claimed anew for each run, because AnswerAndLeave releases it during the
            // run before.
            if (c.fileManagerOnBus)
                ASSERT_TRUE(fake.Start());
            else
                fake.Stop();
            const QStringList seen = MessagesDuring([&] { c.reveal(showErrors); });
            const QStringList expected = showErrors && !c.message.isEmpty() ? QStringList{c.message} : QStringList();
            EXPECT_EQ(seen, expected) << c.what << (showErrors ? ", with messages" : ", quiet");
            EXPECT_EQ(fake.calls.size(), c.callsExpected) << c.what;
        }
    }
}

// Without a file manager on the bus the folder goes to the desktop's opener, whose answer
// decides: a failure is shown, a success or an opener still at work after a moment is not.
TEST_F(RevealTest, WithoutAFileManagerTheOpenerDecides)
{
    fake.Stop();
    const QString file = MakeFile(u"docs/file.txt"_s);
    const QString folder = MakeFolder(u"docs/sub"_s);
    const QString got = PathIn(u"opener-got"_s);
    const QString done = PathIn(u"opener-done"_s);
    // The common head of each script stores its first argument before the rest runs, so the
    // address is recorded even when the opener goes on working. printf adds no newline, which
    // allows an exact comparison.
    const QByteArray note = "#!/bin/sh\nprintf '%s' \"$1\" > '" + got.toUtf8() + "'\n";
    struct Case {
        const char *what;
        QByteArray rest;
        bool fails;
    };
    // The last opener fails too, but only after 3 seconds, when nobody is waiting for its result;
    // touch marks that it got that far.
    const Case cases[] = {
        {"opener fails", "exit 3\n", true},
        {"opener ends with success", "exit 0\n", false},
        {"opener still at work", "sleep 3\ntouch '" + done.toUtf8() + "'\nexit 1\n", false},
    };
    for (const Case &c : cases) {
        PutOnPath(u"xdg-open"_s, note + c.rest);
        for (const bool isFolder : {false, true}) {
            // An address left by the previous run would otherwise pass for this one's.
            QFile::remove(got);
            QElapsedTimer clock;
            clock.start();
            const QStringList seen = MessagesDuring([&] {
                if (isFolder)
                    SupShell::ShowFolderInFinder(folder, true);
                else
                    SupShell::ShowFileInFinder(file, true);
            });
            // The limit lies below the 3 seconds the slow opener sleeps, so waiting for its end
            // would fail here.
            EXPECT_LT(clock.elapsed(), 2500) << c.what << ": the wait for the opener is short";
            const QString message = isFolder ? u"Unable to display the folder in file manager."_s
                                             : u"Unable to display file in file manager."_s;
            EXPECT_EQ(seen, c.fails ? QStringList{message} : QStringList()) << c.what;
            // Both docs/file.txt and docs/sub lie directly in docs, so one expected address serves
            // both kinds.
            EXPECT_EQ(QString::fromUtf8(ReadFile(got)), Uri(PathIn(u"docs"_s))) << c.what << ": the opener gets the item's folder";
        }
    }
    // The opener that was left at work ends by itself.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(done); }, 10000));
    QTest::qWait(500);
}

// With no document viewer the manual goes to the desktop's opener, which is not waited for
// and whose failure shows nothing.
TEST_F(RevealTest, TheManualWithoutAViewerShowsNothingAndDoesNotWait)
{
    SetResourcesFolderForTesting(MakeFolder(u"Resources"_s));
    MakeFile(u"Resources/help.pdf"_s, "%PDF-1.4\n");
    PutOnPath(u"xdg-open"_s, "#!/bin/sh\nsleep 20\nexit 3\n");
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
    // Viewers are found through desktop entries in the XDG data folders; pointing both variables
    // at an empty folder hides those installed on the machine.
    qputenv("XDG_DATA_HOME", QFile::encodeName(MakeFolder(u"empty"_s)));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(MakeFolder(u"empty"_s)));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(MessagesDuring([] { Globals::DoHelp(); }), QStringList());
    // The opener sleeps for 20 seconds, so returning within one second shows that it was not
    // waited for.
    EXPECT_LT(clock.elapsed(), 1000);
    // A variable that was unset before comes back as empty, which the XDG base directory rules
    // treat like unset.
    qputenv("XDG_DATA_HOME", dataHome);
    qputenv("XDG_DATA_DIRS", dataDirs);
    SetResourcesFolderForTesting(QString());
}

TEST_F(RevealTest, TheManualIsOpenedWithTheDocumentViewer)
{
    // Missing manual.
    SetResourcesFolderForTesting(MakeFolder(u"Resources"_s));
    // The folder is still empty here; the manual has to be created after this check.
    EXPECT_EQ(MessagesDuring([] { Globals::DoHelp(); }), QStringList{u"User manual was not found, it is missing."_s});

    // A viewer installed for this desktop gets the manual; nothing is shown.
    const QString manual = MakeFile(u"Resources/help.pdf"_s, "%PDF-1.4\n");
    const QString marker = PathIn(u"viewer-got"_s);
    const QString viewer = MakeFile(u"viewer.sh"_s, "#!/bin/sh\nprintf '%s' \"$1\" > '" + marker.toUtf8() + "'\n");
    // The desktop entry starts the script directly, so it needs the right to execute.
    ASSERT_TRUE(QFile::setPermissions(viewer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString data = MakeFolder(u"data"_s);
    // %f in the Exec line stands for the path of the opened file, which the script receives as its
    // first argument and writes to the marker.
    MakeFile(u"data/applications/org.gnome.Evince.desktop"_s,
        "[Desktop Entry]\nType=Application\nName=Viewer\nExec=" + viewer.toUtf8() + " %f\n");
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(MakeFolder(u"empty"_s)));
    EXPECT_EQ(MessagesDuring([] { Globals::DoHelp(); }), QStringList());
    // The viewer is a separate process and may write after DoHelp has returned, so the marker is
    // read again until it holds the whole path or 5 seconds pass.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ReadFile(marker) == manual.toUtf8(); }, 5000))
        << ReadFile(marker).constData();
    qputenv("XDG_DATA_HOME", dataHome);
    qputenv("XDG_DATA_DIRS", dataDirs);
    SetResourcesFolderForTesting(QString());
}

#include "test_reveal.moc"
