#include "support/Sandbox.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <algorithm>

#include <signal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class SingleInstanceTest : public SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        // Without a session bus: the hand-over must not depend on one.
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
        m_env.insert(u"XDG_RUNTIME_DIR"_s, MakeFolder(u"runtime"_s));
        QFile::setPermissions(PathIn(u"runtime"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void TearDown() override
    {
        for (QProcess *process : m_processes) {
            process->kill();
            process->waitForFinished(5000);
            delete process;
        }
        SandboxTest::TearDown();
    }

    QProcess *Start(const QString &program, const QStringList &arguments, const QString &folder = QString())
    {
        auto *process = new QProcess;
        process->setProcessEnvironment(m_env);
        process->setProcessChannelMode(QProcess::SeparateChannels);
        if (!folder.isEmpty())
            process->setWorkingDirectory(folder);
        process->start(program, arguments);
        m_processes << process;
        return process;
    }

    // Reads the process's lines until one equals the expected line.
    bool WaitForLine(QProcess *process, const QByteArray &expected, int timeoutMs = 15000)
    {
        QByteArray &seen = m_seen[process];
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            seen += process->readAllStandardOutput();
            if (seen.split('\n').contains(expected))
                return true;
            process->waitForReadyRead(100);
        }
        ADD_FAILURE() << "never saw: " << expected.constData() << "\nsaw:\n" << seen.constData();
        return false;
    }

    QProcessEnvironment m_env;
    QList<QProcess *> m_processes;
    QHash<QProcess *, QByteArray> m_seen;
};

TEST_F(SingleInstanceTest, LaterStartsHandOverTheirItemsOrAskToBeShown)
{
    const QString file = MakeFile(u"one file.txt"_s, "x");
    MakeFile(u"sub/two.txt"_s, "y");

    QProcess *first = Start(QStringLiteral(INSTANCE_PROBE), {});
    ASSERT_TRUE(WaitForLine(first, "ready"));

    // A relative path is taken from the later start's own folder.
    QProcess *second = Start(QStringLiteral(INSTANCE_PROBE), {file, u"two.txt"_s}, PathIn(u"sub"_s));
    ASSERT_TRUE(second->waitForFinished(15000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(second->readAllStandardOutput().isEmpty()) << "the later start must not run on its own";
    EXPECT_TRUE(WaitForLine(first, "open " + QFile::encodeName(file)));
    EXPECT_TRUE(WaitForLine(first, "open " + QFile::encodeName(PathIn(u"sub/two.txt"_s))));

    QProcess *third = Start(QStringLiteral(INSTANCE_PROBE), {});
    ASSERT_TRUE(third->waitForFinished(15000));
    EXPECT_EQ(third->exitCode(), 0);
    EXPECT_TRUE(WaitForLine(first, "apple aevt rapp"));
    EXPECT_EQ(first->state(), QProcess::Running);
}

TEST_F(SingleInstanceTest, ItemsHandedOverWhileAModalWindowIsUpWaitForIt)
{
    const QString file = MakeFile(u"late.txt"_s, "x");
    m_env.insert(u"PROBE_MODAL"_s, u"1"_s);
    QProcess *first = Start(QStringLiteral(INSTANCE_PROBE), {});
    ASSERT_TRUE(WaitForLine(first, "modal open"));
    m_env.remove(u"PROBE_MODAL"_s);

    QProcess *second = Start(QStringLiteral(INSTANCE_PROBE), {file});
    ASSERT_TRUE(second->waitForFinished(15000));
    EXPECT_EQ(second->exitCode(), 0);
    ASSERT_TRUE(WaitForLine(first, "open " + QFile::encodeName(file)));
    // Seen by the time the item arrives: the code that asked already has its answer.
    const QList<QByteArray> lines = m_seen[first].split('\n');
    const qsizetype closed = lines.indexOf("modal closed");
    EXPECT_TRUE(closed >= 0 && closed < lines.indexOf("open " + QFile::encodeName(file)))
        << "the item arrived before the modal window's answer was taken:\n" << m_seen[first].constData();
}

TEST_F(SingleInstanceTest, EveryArgumentIsTheItemTheSystemMeansByIt)
{
    // sub/lnk is a link to ../other/sub, so lnk/../secret is other/secret, not sub/secret.
    MakeFile(u"other/sub/inner.txt"_s);
    MakeFile(u"other/secret"_s);
    MakeFile(u"sub/secret"_s);
    MakeFolder(u"sub/x"_s);
    ASSERT_TRUE(QFile::link(u"../other/sub"_s, PathIn(u"sub/lnk"_s)));
    const QByteArray sub = QFile::encodeName(PathIn(u"sub"_s));
    const QByteArray other = QFile::encodeName(PathIn(u"other"_s));
    struct Case {
        QString argument;
        QByteArray opened; // "": no item
    };
    const Case cases[] = {
        {u"lnk/../secret"_s, other + "/secret"},
        {u"lnk"_s, sub + "/lnk"}, // the link, not the folder it points to
        {u"lnk/.."_s, other},
        {u"./x/../y//z"_s, sub + "/y/z"},
        {u"missing/../secret"_s, ""},
        // Options of Qt's are items here like any other argument.
        {u"-reverse"_s, sub + "/-reverse"},
        {u"-title"_s, sub + "/-title"},
        {u"b.txt"_s, sub + "/b.txt"},
        {u"-style"_s, sub + "/-style"},
        {PathIn(u"other/secret"_s), other + "/secret"},
    };
    QStringList arguments;
    QList<QByteArray> expected;
    for (const Case &c : cases) {
        arguments << c.argument;
        if (!c.opened.isEmpty())
            expected << "open " + c.opened;
    }
    // Last, bytes that no QString could carry, handed over by the shell.
    expected << "open " + sub + "/bad\xff name.txt";
    const QStringList command = QStringList{u"-c"_s, u"exec \"$0\" \"$@\" \"$(printf 'bad\\377 name.txt')\""_s,
                                    QStringLiteral(INSTANCE_PROBE)}
        + arguments;
    const auto opened = [this](QProcess *process) {
        QList<QByteArray> lines;
        for (const QByteArray &line : m_seen[process].split('\n')) {
            if (line.startsWith("open "))
                lines << line;
        }
        return lines;
    };

    // As the first start's own arguments, then as those a later start hands over.
    QProcess *first = Start(u"/bin/sh"_s, command, QFile::decodeName(sub));
    ASSERT_TRUE(WaitForLine(first, expected.last()));
    EXPECT_EQ(opened(first), expected);
    m_seen[first].clear();
    QProcess *second = Start(u"/bin/sh"_s, command, QFile::decodeName(sub));
    ASSERT_TRUE(second->waitForFinished(15000));
    EXPECT_EQ(second->exitCode(), 0);
    ASSERT_TRUE(WaitForLine(first, expected.last()));
    EXPECT_EQ(opened(first), expected);
}

// Started from a folder deleted under the shell, "tmp" names nothing (as for any other
// program), not the "/tmp" that a path built from no folder at all would be.
TEST_F(SingleInstanceTest, RelativeArgumentsFromADeletedWorkingFolderNameNothing)
{
    const QString file = MakeFile(u"kept.txt"_s);
    ASSERT_TRUE(QFile::exists(u"/tmp"_s));
    const QStringList command{u"-c"_s, u"rmdir \"$PWD\" && exec \"$0\" \"$@\""_s, QStringLiteral(INSTANCE_PROBE),
        u"tmp"_s, u"./etc"_s, file};
    const QByteArray opened = "open " + QFile::encodeName(file);
    const auto openLines = [this](QProcess *process) {
        QList<QByteArray> lines;
        for (const QByteArray &line : m_seen[process].split('\n')) {
            if (line.startsWith("open "))
                lines << line;
        }
        return lines;
    };

    // As the first start's own arguments, then as those a later start hands over.
    QProcess *first = Start(u"/bin/sh"_s, command, MakeFolder(u"gone one"_s));
    ASSERT_TRUE(WaitForLine(first, opened));
    EXPECT_FALSE(QFile::exists(PathIn(u"gone one"_s)));
    EXPECT_EQ(openLines(first), QList<QByteArray>{opened});
    m_seen[first].clear();

    QProcess *second = Start(u"/bin/sh"_s, command, MakeFolder(u"gone two"_s));
    ASSERT_TRUE(second->waitForFinished(15000));
    EXPECT_EQ(second->exitCode(), 0);
    ASSERT_TRUE(WaitForLine(first, opened));
    EXPECT_EQ(openLines(first), QList<QByteArray>{opened});
}

TEST_F(SingleInstanceTest, ACallerWithoutAWholeMessageIsDropped)
{
    QProcess *first = Start(QStringLiteral(INSTANCE_PROBE), {});
    ASSERT_TRUE(WaitForLine(first, "ready"));
    const auto header = [](quint32 size, quint32 magic) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << size << magic;
        return bytes;
    };
    const QByteArray countTooLarge = [&] {
        QByteArray bytes = header(8, 0x54525631);
        QDataStream out(&bytes, QIODevice::Append);
        out << quint32(0x7fffffff);
        return bytes;
    }();
    const QList<QByteArray> sent = {
        QByteArray(), // connects and says nothing
        header(100, 0x54525631), // half a message
        header(0xfffffff0, 0x54525631), // longer than any message may be
        countTooLarge, // a list longer than the message that holds it
    };
    QList<QLocalSocket *> callers;
    for (const QByteArray &bytes : sent) {
        auto *caller = new QLocalSocket;
        callers << caller;
        caller->connectToServer(PathIn(u"runtime/trevallonix-shredder.socket"_s));
        ASSERT_TRUE(caller->waitForConnected(5000));
        caller->write(bytes);
        caller->flush();
    }
    const bool allDropped = QTest::qWaitFor(
        [&callers] {
            return std::all_of(callers.begin(), callers.end(),
                [](QLocalSocket *c) { return c->state() == QLocalSocket::UnconnectedState; });
        },
        10000);
    for (int i = 0; i < callers.size(); ++i)
        EXPECT_EQ(callers[i]->state(), QLocalSocket::UnconnectedState) << "caller " << i;
    EXPECT_TRUE(allDropped);
    qDeleteAll(callers);

    // The running copy still takes what a later start hands over.
    const QString file = MakeFile(u"after.txt"_s);
    QProcess *later = Start(QStringLiteral(INSTANCE_PROBE), {file});
    ASSERT_TRUE(later->waitForFinished(15000));
    EXPECT_EQ(later->exitCode(), 0);
    EXPECT_TRUE(WaitForLine(first, "open " + QFile::encodeName(file)));
}

TEST_F(SingleInstanceTest, ALockLeftByACrashedCopyDoesNotBlockTheNextStart)
{
    QProcess *first = Start(QStringLiteral(INSTANCE_PROBE), {});
    ASSERT_TRUE(WaitForLine(first, "ready"));
    ::kill(static_cast<pid_t>(first->processId()), SIGKILL);
    ASSERT_TRUE(first->waitForFinished(5000));

    QProcess *next = Start(QStringLiteral(INSTANCE_PROBE), {});
    EXPECT_TRUE(WaitForLine(next, "ready"));
}

TEST_F(SingleInstanceTest, OpeningFilesWithTheProgramStartsItOnceAndPassesThemOn)
{
    const QString file = MakeFile(u"a.txt"_s, "a");
    QProcess *first = Start(QStringLiteral(SHREDDER_BINARY), {file});
    // The first copy keeps running with its window; a second start with a file ends at once.
    ASSERT_FALSE(first->waitForFinished(1500));
    QProcess *second = Start(QStringLiteral(SHREDDER_BINARY), {file});
    ASSERT_TRUE(second->waitForFinished(15000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);
}

} // namespace
