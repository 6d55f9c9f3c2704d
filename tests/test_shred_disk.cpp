// What reaches the disk: files shredded on a real ext4 file system in a loop image leave no
// trace of their content anywhere on the image once it is unmounted.
#include "ShredFixture.h"

#include <QProcess>
#include <QStandardPaths>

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

bool RunTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

class ShredOnDisk : public ShredFixture {
protected:
    void SetUp() override
    {
        ShredFixture::SetUp();
        if (!RunningAsRoot())
            GTEST_SKIP() << "mounting a loop image needs root";
        const QString mkfs
            = QStandardPaths::findExecutable(u"mkfs.ext4"_s, {u"/usr/sbin"_s, u"/sbin"_s, u"/usr/bin"_s});
        if (mkfs.isEmpty())
            GTEST_SKIP() << "mkfs.ext4 (e2fsprogs) is not installed";
        m_image = PathIn(u"disk.img"_s);
        QFile image(m_image);
        ASSERT_TRUE(image.open(QIODevice::WriteOnly) && image.resize(64 * 1024 * 1024));
        image.close();
        ASSERT_TRUE(RunTool(mkfs, {u"-q"_s, u"-F"_s, m_image}));
        m_mount = MakeFolder(u"mnt"_s);
        if (!RunTool(u"mount"_s, {u"-o"_s, u"loop"_s, m_image, m_mount}))
            GTEST_SKIP() << "this machine does not allow mounting a loop image";
        m_mounted = true;
    }

    void TearDown() override
    {
        if (m_mounted)
            RunTool(u"umount"_s, {m_mount});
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

    bool Unmount()
    {
        m_mounted = !RunTool(u"umount"_s, {m_mount});
        return !m_mounted;
    }

    QString m_image;
    QString m_mount;
    bool m_mounted = false;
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
