// What reaches the disk: files shredded on a real ext4 file system in a loop image leave no
// trace of their content anywhere on the image once it is unmounted.
#include "ShredFixture.h"
#include "support/SmallDisk.h"

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QByteArray Marker = "TRVX-MARKER-5c0ffee-";

QByteArray Markers(qint64 size)
{
    QByteArray content;
    while (content.size() < size)
        content += Marker;
    content.truncate(size);
    return content;
}

} // namespace

class ShredOnDisk : public ShredFixture {
protected:
    void SetUp() override
    {
        ShredFixture::SetUp();
        m_image = PathIn(u"disk.img"_s);
        m_mount = MakeFolder(u"mnt"_s);
        if (const QString why = m_disk.Mount(m_image, 64 * 1024 * 1024, m_mount); !why.isEmpty())
            GTEST_SKIP() << qPrintable(why);
    }

    void TearDown() override
    {
        m_disk.Unmount();
        ShredFixture::TearDown();
    }

    QString MakeDurableFile(const QString &relative, const QByteArray &content)
    {
        return MakeDurableFileAt(m_mount + u'/' + relative, content);
    }

    static QString MakeDurableFileAt(const QString &path, const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(content), content.size());
        file.flush();
        EXPECT_EQ(::fsync(file.handle()), 0);
        return path;
    }

    bool Unmount() { return m_disk.Unmount(); }

    QString m_image;
    QString m_mount;
    SmallDisk m_disk;
};

TEST_F(ShredOnDisk, NoContentIsLeftOnTheImage)
{
    W().prefsRename = true;
    W().prefsDate = true;
    const QString big = MakeDurableFile(u"big.bin"_s, Markers(6 * 1024 * 1024 + 123));
    const QString small = MakeDurableFile(u"small.txt"_s, "x" + Marker + "y");
    MakeDurableFile(u"folder/sub/inner.txt"_s, Markers(100000));
    const int fd = ::open(QFile::encodeName(m_mount).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    ::syncfs(fd);
    ::close(fd);
    // The originals are on the image, so the search below can find what is left of them.
    ASSERT_TRUE(ReadFile(m_image).contains(Marker));

    EXPECT_TRUE(W().ShredFile(Item(big)));
    EXPECT_TRUE(W().ShredFile(Item(small)));
    W().WalkFolder(Item(m_mount + u"/folder"_s));
    EXPECT_FALSE(W().WalkFolderErr);
    EXPECT_EQ(Entries(m_mount), QStringList{u"lost+found"_s});

    ASSERT_TRUE(Unmount());
    const QByteArray image = ReadFile(m_image);
    ASSERT_EQ(image.size(), 64 * 1024 * 1024);
    EXPECT_FALSE(image.contains(Marker.left(11)));
}

// A pass over a small file costs the disk what its data and flush cost, and the checks around
// it add nothing: a look at a file's times between two of its writes (a plain stat) makes
// the kernel stamp the next write afresh (fine-grained timestamps), and ext4 without a
// journal then writes the file's inode at every pass: a quarter more requests in all.
TEST_F(ShredOnDisk, ManySmallFilesCostTheDiskNoMoreThanOverwritingThemDoes)
{
    SetPref(Settings::Passes, u"3"_s);
    SmallDisk disk;
    const QString mount = MakeFolder(u"journalless"_s);
    if (const QString why = disk.Mount(PathIn(u"journalless.img"_s), 32 * 1024 * 1024, mount, u"^has_journal"_s);
        !why.isEmpty())
        GTEST_SKIP() << qPrintable(why);
    constexpr int Files = 60;
    // The disk's own write-back comes when it will, and on a busy machine it may fall on
    // either side: the best of a few rounds is what the program costs. A program that costs
    // more in every round fails all of them.
    qint64 least = 0;
    qint64 program = 0;
    for (int round = 1; round <= 3; ++round) {
        const QString plain = mount + u"/plain%1"_s.arg(round);
        const QString shredded = mount + u"/shredded%1"_s.arg(round);
        for (const QString &folder : {plain, shredded}) {
            for (int n = 0; n < Files; ++n)
                MakeDurableFileAt(folder + u"/file%1"_s.arg(n), Filled(4096, 'A'));
        }
        const qint64 start = disk.WriteRequests();
        if (start < 0)
            GTEST_SKIP() << "the kernel does not count the disk's requests here";

        // What the passes and the deletion take at the least: per pass open, write, flush,
        // close.
        const int folder = ::open(QFile::encodeName(plain).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(folder, 0);
        for (int n = 0; n < Files; ++n) {
            const QByteArray name = "file" + QByteArray::number(n);
            for (const char byte : {'\0', '\xff', 'Z'}) {
                const int fd = ::openat(folder, name.constData(), O_WRONLY | O_CLOEXEC);
                ASSERT_EQ(::write(fd, Filled(4096, byte).constData(), 4096), 4096);
                ASSERT_EQ(::fdatasync(fd), 0);
                ::close(fd);
            }
            ASSERT_EQ(::unlinkat(folder, name.constData(), 0), 0);
        }
        ::close(folder);
        least = disk.WriteRequests() - start;

        W().WalkFolder(Item(shredded));
        program = disk.WriteRequests() - start - least;

        ASSERT_FALSE(Exists(shredded));
        if (program <= least + least / 20 + 4)
            break;
    }
    EXPECT_LE(program, least + least / 20 + 4) << "overwriting alone took " << least;
}

// What the disk does not let the program shred stays where the user can see it.

TEST_F(ShredOnDisk, AFileThePassesCannotCoverKeepsItsNameAndItsRow)
{
    SetOn(Settings::Rename, true);
    SetOn(Settings::Date, true);
    // A sparse file far larger than the disk, with data half-way: the first pass fills the
    // disk long before it gets there.
    constexpr qint64 Size = 1024LL * 1024 * 1024;
    constexpr qint64 DataAt = Size / 2;
    const QString path = m_mount + u"/sparse.bin"_s;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.seek(DataAt));
        ASSERT_EQ(file.write(Marker), Marker.size());
        ASSERT_TRUE(file.resize(Size));
        file.flush();
        ASSERT_EQ(::fsync(file.handle()), 0);
    }
    const QDateTime modified = QFileInfo(path).lastModified();

    EXPECT_EQ(ShredThroughTheList(path), QStringList{u"sparse.bin"_s});

    EXPECT_EQ(Entries(m_mount), (QStringList{u"lost+found"_s, u"sparse.bin"_s}));
    EXPECT_EQ(QFileInfo(path).size(), Size);
    EXPECT_LT(QFileInfo(path).lastModified(), modified.addDays(1));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly) && file.seek(DataAt));
    EXPECT_EQ(file.read(Marker.size()), Marker) << "the data the passes never reached is still there";
}

TEST_F(ShredOnDisk, AFolderThatCannotBeEmptiedGetsItsNameBackAndKeepsItsRow)
{
    SetOn(Settings::Rename, true);
    SetOn(Settings::Date, true);
    const QString locked = MakeDurableFile(u"folder/locked.txt"_s, "immutable");
    MakeDurableFile(u"folder/free.txt"_s, "free");
    if (!SetImmutable(locked, true))
        GTEST_SKIP() << "this machine does not allow making a file immutable";

    const QStringList rows = ShredThroughTheList(m_mount + u"/folder"_s);
    ASSERT_TRUE(SetImmutable(locked, false));

    EXPECT_EQ(rows, QStringList{u"folder"_s});
    EXPECT_EQ(Entries(m_mount), (QStringList{u"folder"_s, u"lost+found"_s}));
    EXPECT_EQ(Entries(m_mount + u"/folder"_s), QStringList{u"locked.txt"_s});
    EXPECT_EQ(ReadFile(locked), QByteArray("immutable"));
}
