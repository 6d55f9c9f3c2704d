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
