#include "support/Sandbox.h"

#include "core/SupPrefs.h"
#include "framework/ExecutableFile.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

bool RunningAsRoot()
{
    return ::geteuid() == 0;
}

void SandboxTest::SetUp()
{
    ASSERT_TRUE(m_root.isValid());
    // Kept before the test can change it through PutOnPath().
    m_path = qgetenv("PATH");
    m_work = m_root.path() + u"/work"_s;
    ASSERT_TRUE(QDir().mkpath(m_work));
    const QString config = m_root.path() + u"/config"_s;
    ASSERT_TRUE(QDir().mkpath(config));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    qputenv("HOME", QFile::encodeName(m_root.path() + u"/home"_s));
    QDir().mkpath(m_root.path() + u"/home/Documents"_s);
}

void SandboxTest::TearDown()
{
    qputenv("PATH", m_path);
    // Folders a test made unreadable must not keep the temporary folder from going.
    const QString root = m_root.path();
    QDir(root).removeRecursively();
}

QString SandboxTest::PathIn(const QString &relative) const
{
    return m_work + u'/' + relative;
}

QString SandboxTest::MakeFile(const QString &relative, const QByteArray &content)
{
    const QString path = PathIn(relative);
    // Opening a file for writing does not create its folders: for "a/b/c.txt", "a/b" has to be
    // made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    WriteFile(path, content);
    return path;
}

QString SandboxTest::MakeFolder(const QString &relative)
{
    const QString path = PathIn(relative);
    QDir().mkpath(path);
    return path;
}

void SandboxTest::PutOnPath(const QString &name, const QByteArray &script)
{
    const QString bin = m_root.path() + u"/bin"_s;
    QDir().mkpath(bin);
    const QString program = bin + u'/' + name;
    WriteFile(program, script);
    // Without the execute permission the script would not be run when looked up on PATH.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Adds the folder once, however many programs a test puts there. The colon makes the whole
    // entry match, so a first entry that merely begins with the same characters does not count.
    if (!qgetenv("PATH").startsWith(QFile::encodeName(bin) + ':'))
        qputenv("PATH", QFile::encodeName(bin) + ':' + qgetenv("PATH"));
}

QString SandboxTest::PrefsPath() const
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + u"/Trevallonix/"_s + SupPrefs::PrefFileName(ExecutableFile().Name());
}

QByteArray SandboxTest::ReadFile(const QString &path) const
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so an empty result does not prove that the file
    // exists.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void SandboxTest::WriteFile(const QString &path, const QByteArray &content) const
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

void SandboxTest::WriteFileWithHole(
    const QString &path, const QByteArray &first, qint64 size, const QByteArray &last) const
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(first), first.size());
    // The size counts from the start of the file and must not be below the length of the first
    // bytes, or they are cut. With 3 first bytes, size 1000 and 2 last bytes, the file has 997
    // zero bytes in between and is 1002 long.
    ASSERT_TRUE(file.resize(size));
    ASSERT_TRUE(file.seek(size));
    ASSERT_EQ(file.write(last), last.size());
}
