#pragma once

// Shared by the shredding tests: a main window with the run's settings at known values, hooks
// on the hand-overs to the event loop and on the layer's failures, and byte-level checks of
// real files.

#include "core/App.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/SupPrefs.h"
#include "framework/BinaryStream.h"
#include "framework/FolderItem.h"
#include "framework/FrameworkRunTime.h"
#include "framework/Listbox.h"
#include "mainwindow/MainWindow.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFileInfo>

#include <functional>
#include <set>

#include <cstdio>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

class ShredFixture : public SandboxTest {
protected:
    static void SetUpTestSuite()
    {
        if (!Application::Instance())
            s_app = new class App();
    }
    static void TearDownTestSuite()
    {
        delete s_app;
        s_app = nullptr;
    }

    void SetUp() override
    {
        SandboxTest::SetUp();
        m_window = &MainWindow();
        m_window->prefsRename = false;
        m_window->prefsDate = false;
        m_window->IgnoreFolders = false;
        m_window->ShowFileNames = false;
        m_window->WalkFolderErr = false;
        Globals::Aborted = false;
        Globals::Shredding = false;
    }

    void TearDown() override
    {
        Application::SetDoEventsHook(nullptr);
        BinaryStream::SetFailureHook(nullptr);
        FolderItem::SetDeleteFailureHook(nullptr);
        FrameworkRunTime::SetUnhandledExceptionHandler(nullptr);
        Globals::Aborted = false;
        Globals::Shredding = false;
        SandboxTest::TearDown();
    }

    class MainWindow &W() { return *m_window; }

    // Runs the action at every hand-over to the event loop, with the hand-over's number
    // counted from 1.
    void AtHandOver(std::function<void(int)> action)
    {
        m_handOvers = 0;
        Application::SetDoEventsHook([this, action = std::move(action)] { action(++m_handOvers); });
    }
    int HandOvers() const { return m_handOvers; }

    static FolderItem Item(const QString &path) { return *GetTrueFolderItem(path); }
    static void SetPref(const QString &key, const QString &value) { SupPrefs::PutPref(key, value); }
    static void SetOn(const QString &key, bool on) { SupPrefs::PutPref(key, Settings::BoolText(on)); }

    static QByteArray Filled(qint64 size, char byte) { return QByteArray(size, byte); }
    // The byte values a file holds.
    std::set<int> BytesOf(const QString &path) const
    {
        std::set<int> values;
        const QByteArray content = ReadFile(path);
        bool seen[256] = {};
        for (const char c : content)
            seen[static_cast<unsigned char>(c)] = true;
        for (int v = 0; v < 256; ++v) {
            if (seen[v])
                values.insert(v);
        }
        return values;
    }
    static bool Exists(const QString &path) { return QFileInfo(path).exists() || QFileInfo(path).isSymLink(); }
    static QStringList Entries(const QString &folder);
    // What someone who can write to a folder's parent does: moves the folder away and puts a
    // link to target in its place.
    static void SwapForLink(const QString &folder, const QString &movedTo, const QString &target)
    {
        ASSERT_EQ(::rename(QFile::encodeName(folder).constData(), QFile::encodeName(movedTo).constData()), 0);
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(folder).constData()), 0);
    }
    // Shreds the item through its list row, as the user does, without the question; answers
    // the names of the rows left.
    QStringList ShredThroughTheList(const QString &path)
    {
        SetOn(Settings::ConfirmShred, false);
        Listbox &list = *W().Listbox1();
        list.DeleteAllRows();
        W().AddItem(Item(path));
        W().ShredItems(false);
        QStringList rows;
        for (int row = 0; row < list.ListCount(); ++row)
            rows << list.Cell(row, 0);
        return rows;
    }
    // Gives the file at first a second name, read-only permissions and old dates; answers what
    // it is then, change time included, which any change at all would move.
    static struct stat LinkedReadOnly(const QString &first, const QString &second)
    {
        struct stat before {};
        const QByteArray name = QFile::encodeName(first);
        const timespec dates[2] = {{1000000000, 0}, {1100000000, 0}};
        EXPECT_EQ(::link(name.constData(), QFile::encodeName(second).constData()), 0);
        EXPECT_EQ(::chmod(name.constData(), 0444), 0);
        EXPECT_EQ(::utimensat(AT_FDCWD, name.constData(), dates, 0), 0);
        EXPECT_EQ(::stat(name.constData(), &before), 0);
        return before;
    }
    // Each name still leads to that file, and nothing about it changed.
    static void ExpectUnchanged(const QStringList &names, const struct stat &before)
    {
        for (const QString &name : names) {
            SCOPED_TRACE(qPrintable(name));
            struct stat after {};
            ASSERT_EQ(::stat(QFile::encodeName(name).constData(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_nlink, before.st_nlink);
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_atim.tv_sec, before.st_atim.tv_sec);
            EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
            EXPECT_EQ(after.st_ctim.tv_sec, before.st_ctim.tv_sec);
            EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
        }
    }
    // The data of a file, read through a descriptor opened before it was shredded (unlinking
    // alone would leave it as it was), is one pass value throughout and the file has no name
    // left. Closes the descriptor.
    static void ExpectOverwrittenAndNameless(int held, qint64 size)
    {
        QByteArray data(size + 1000, 'x');
        const ssize_t read = ::pread(held, data.data(), data.size(), 0);
        struct stat st {};
        const int looked = ::fstat(held, &st);
        ::close(held);
        ASSERT_EQ(looked, 0);
        ASSERT_EQ(read, size);
        EXPECT_EQ(st.st_nlink, 0u);
        data.truncate(size);
        EXPECT_EQ(data, Filled(size, data.at(0)));
    }
    // Sets or clears the flag that keeps a file from being changed, renamed or deleted; false
    // where the file system or the machine does not allow it.
    static bool SetImmutable(const QString &path, bool on)
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }
    // The descriptors the process holds open, of every kind.
    static qsizetype OpenDescriptors()
    {
        return QDir(QStringLiteral("/proc/self/fd"))
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)
            .size();
    }

private:
    static inline class App *s_app = nullptr;
    class MainWindow *m_window = nullptr;
    int m_handOvers = 0;
};

inline QStringList ShredFixture::Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}
