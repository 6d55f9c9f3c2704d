// File systems mounted inside a listed folder: a disk, a backup or another folder shown there
// by a bind mount. The walk stays on the listed folder's own mount and leaves them as they are.
#include "ShredFixture.h"
#include "support/SmallDisk.h"

#include <cerrno>
#include <cstring>

#include <sys/mount.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

class OtherMounts : public ShredFixture {
protected:
    void SetUp() override
    {
        ShredFixture::SetUp();
        SetOn(Settings::Rename, true);
        SetOn(Settings::Date, true);
    }

    // Whatever a test mounted goes before the sandbox is removed, also after a failure: the
    // removal would otherwise reach into it.
    void TearDown() override
    {
        m_disk.Unmount();
        for (auto point = m_bound.crbegin(); point != m_bound.crend(); ++point)
            ::umount2(QFile::encodeName(*point).constData(), MNT_DETACH);
        ShredFixture::TearDown();
    }

    // Shows what (a file or a folder) at where, as `mount --bind` does; "" when done, else why
    // it cannot be done here.
    QString Bind(const QString &what, const QString &where)
    {
        if (::mount(QFile::encodeName(what).constData(), QFile::encodeName(where).constData(), nullptr, MS_BIND,
                nullptr)
            != 0)
            return u"this machine does not allow a bind mount: "_s + QString::fromLocal8Bit(std::strerror(errno));
        m_bound << where;
        return QString();
    }

    static QString Stamp(const QString &path)
    {
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            return u"missing"_s;
        return u"mode %1, modified %2.%3, changed %4.%5"_s.arg(st.st_mode, 0, 8)
            .arg(st.st_mtim.tv_sec)
            .arg(st.st_mtim.tv_nsec)
            .arg(st.st_ctim.tv_sec)
            .arg(st.st_ctim.tv_nsec);
    }

    SmallDisk m_disk;
    QStringList m_bound;
};

// A folder and a file of "outside" bound inside the tree: what they show is not touched, not
// even its permissions or dates, and the folders holding them keep their names. What is the
// tree's own is shredded.
TEST_F(OtherMounts, WhatIsBoundInsideTheListedFolderIsLeftAsItIs)
{
    const QString keep = MakeFile(u"outside/keep.txt"_s, "must survive");
    const QString secret = MakeFile(u"outside/secret.txt"_s, "must survive too");
    ASSERT_EQ(::chmod(QFile::encodeName(PathIn(u"outside"_s)).constData(), 0555), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(secret).constData(), 0444), 0);
    MakeFile(u"tree/own.txt"_s, "the tree's own");
    MakeFile(u"tree/sub/own.txt"_s, "the tree's own");
    const QString shown = MakeFolder(u"tree/sub/shown"_s);
    const QString shownFile = MakeFile(u"tree/shown.txt"_s, "placeholder");
    if (const QString why = Bind(PathIn(u"outside"_s), shown); !why.isEmpty())
        GTEST_SKIP() << qPrintable(why);
    ASSERT_TRUE(Bind(secret, shownFile).isEmpty());
    const QString outsideStamp = Stamp(PathIn(u"outside"_s));
    const QString keepStamp = Stamp(keep);
    const QString secretStamp = Stamp(secret);

    EXPECT_EQ(ShredThroughTheList(PathIn(u"tree"_s)), QStringList{u"tree"_s});

    EXPECT_EQ(Entries(PathIn(u"outside"_s)), (QStringList{u"keep.txt"_s, u"secret.txt"_s}));
    EXPECT_EQ(ReadFile(keep), QByteArray("must survive"));
    EXPECT_EQ(ReadFile(secret), QByteArray("must survive too"));
    EXPECT_EQ(Stamp(PathIn(u"outside"_s)), outsideStamp);
    EXPECT_EQ(Stamp(keep), keepStamp);
    EXPECT_EQ(Stamp(secret), secretStamp);
    // The mount points stay, and the folders above them under their own names; the rest went.
    EXPECT_EQ(Entries(PathIn(u"tree"_s)), (QStringList{u"shown.txt"_s, u"sub"_s}));
    EXPECT_EQ(Entries(PathIn(u"tree/sub"_s)), QStringList{u"shown"_s});
    EXPECT_EQ(Entries(shown), (QStringList{u"keep.txt"_s, u"secret.txt"_s}));
}

// A disk mounted inside the tree: another device, left with everything on it.
TEST_F(OtherMounts, ADiskMountedInsideTheListedFolderIsLeftAsItIs)
{
    MakeFile(u"tree/own.txt"_s, "the tree's own");
    const QString mount = MakeFolder(u"tree/disk"_s);
    if (const QString why = m_disk.Mount(PathIn(u"disk.img"_s), 8 * 1024 * 1024, mount); !why.isEmpty())
        GTEST_SKIP() << qPrintable(why);
    const QString data = mount + u"/data.txt"_s;
    WriteFile(data, "on the disk");
    const QString stamp = Stamp(data);

    EXPECT_EQ(ShredThroughTheList(PathIn(u"tree"_s)), QStringList{u"tree"_s});

    EXPECT_EQ(ReadFile(data), QByteArray("on the disk"));
    EXPECT_EQ(Stamp(data), stamp);
    EXPECT_EQ(Entries(mount), (QStringList{u"data.txt"_s, u"lost+found"_s}));
    EXPECT_EQ(Entries(PathIn(u"tree"_s)), QStringList{u"disk"_s});
}

// A listed folder that is a mount point itself (a disk listed whole): its contents were
// chosen and are shredded; only the mount point stays, and with it the row.
TEST_F(OtherMounts, AListedMountPointIsShreddedToTheMountPoint)
{
    MakeFile(u"stick/photo.jpg"_s, "photo");
    MakeFile(u"stick/album/song.mp3"_s, "song");
    const QString listed = MakeFolder(u"media/stick"_s);
    if (const QString why = Bind(PathIn(u"stick"_s), listed); !why.isEmpty())
        GTEST_SKIP() << qPrintable(why);

    EXPECT_EQ(ShredThroughTheList(listed), QStringList{u"stick"_s});

    EXPECT_TRUE(Entries(PathIn(u"stick"_s)).isEmpty());
    EXPECT_EQ(Entries(PathIn(u"media"_s)), QStringList{u"stick"_s});
}
