#include "support/SmallDisk.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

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

SmallDisk::~SmallDisk()
{
    Unmount();
}

QString SmallDisk::Mount(const QString &image, qint64 bytes, const QString &mountPoint, const QString &features)
{
    if (::geteuid() != 0)
        return u"mounting a loop image needs root"_s;
    const QString mkfs = QStandardPaths::findExecutable(u"mkfs.ext4"_s, {u"/usr/sbin"_s, u"/sbin"_s, u"/usr/bin"_s});
    if (mkfs.isEmpty())
        return u"mkfs.ext4 (e2fsprogs) is not installed"_s;
    QFile file(image);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(bytes))
        return u"the image file cannot be made"_s;
    file.close();
    QStringList arguments{u"-q"_s, u"-F"_s};
    if (!features.isEmpty())
        arguments << u"-O"_s << features;
    if (!RunTool(mkfs, arguments << image))
        return u"mkfs.ext4 failed"_s;
    if (!RunTool(u"mount"_s, {u"-o"_s, u"loop"_s, image, mountPoint}))
        return u"this machine does not allow mounting a loop image"_s;
    m_mountPoint = mountPoint;
    m_mounted = true;
    return QString();
}

bool SmallDisk::Unmount()
{
    if (m_mounted)
        m_mounted = !RunTool(u"umount"_s, {m_mountPoint});
    return !m_mounted;
}

bool SmallDisk::Fill()
{
    const QByteArray path = QFile::encodeName(m_mountPoint + u"/.filler"_s);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    static const char block[64 * 1024] = {};
    // Blocks held back for writes still in memory come free when they reach the disk: fill
    // again until a round finds no room at all.
    bool full = true;
    for (qint64 round = 1; round > 0 && full;) {
        round = 0;
        for (const size_t size : {sizeof block, size_t(1024)}) {
            ssize_t written;
            while ((written = ::write(fd, block, size)) > 0)
                round += written;
            full = full && written < 0 && errno == ENOSPC;
        }
        ::fsync(fd);
    }
    ::close(fd);
    return full;
}

qint64 SmallDisk::WriteRequests() const
{
    if (!m_mounted)
        return -1;
    // What is still waiting in the page cache belongs to the work before this reading: written
    // out now, it is counted there and not in whatever is measured next, however long the
    // work took on a busy machine.
    const int fd = ::open(QFile::encodeName(m_mountPoint).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    const bool known = ::syncfs(fd) == 0 && ::fstat(fd, &st) == 0;
    ::close(fd);
    if (!known)
        return -1;
    QFile stat(u"/sys/dev/block/%1:%2/stat"_s.arg(major(st.st_dev)).arg(minor(st.st_dev)));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // The fifth figure: write requests completed.
    const QList<QByteArray> figures = stat.readAll().simplified().split(' ');
    return figures.size() > 4 ? figures.at(4).toLongLong() : -1;
}
