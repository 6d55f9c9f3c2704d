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
        const QString path = m_mount + u'/' + relative;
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
