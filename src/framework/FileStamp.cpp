#include "framework/FileStamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>

namespace {

// FAT keeps the time of a change to two seconds; every other file system is finer.
constexpr qint64 kCoarsestClockNs = 3'000'000'000;

qint64 Ns(const statx_timestamp &time)
{
    return static_cast<qint64>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

} // namespace

std::optional<FileStamp> FileStamp::Of(const FolderItem &item)
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    struct statx look {};
    // Forced to ask the server where the file is reached over a network, as opening it does.
    const unsigned mask = STATX_TYPE | STATX_INO | STATX_SIZE | STATX_MTIME | STATX_CTIME;
    if (::statx(AT_FDCWD, item.NativePath().constData(), AT_STATX_FORCE_SYNC, mask, &look) != 0)
        return std::nullopt;
    if ((look.stx_mask & mask) != mask || !S_ISREG(look.stx_mode))
        return std::nullopt;
    FileStamp stamp;
    stamp.m_device = makedev(look.stx_dev_major, look.stx_dev_minor);
    stamp.m_inode = look.stx_ino;
    stamp.m_length = static_cast<qint64>(look.stx_size);
    stamp.m_modifiedNs = Ns(look.stx_mtime);
    stamp.m_changedNs = Ns(look.stx_ctime);
    stamp.m_lookedNs = static_cast<qint64>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    return stamp;
}

bool FileStamp::operator==(const FileStamp &other) const
{
    return m_device == other.m_device && m_inode == other.m_inode && m_length == other.m_length
        && m_modifiedNs == other.m_modifiedNs && m_changedNs == other.m_changedNs;
}

bool FileStamp::Settled() const
{
    // A change after the look is stamped with a time after the look; one within the same
    // tick of a coarse clock as the change seen could repeat the times seen.
    return m_changedNs < m_lookedNs - kCoarsestClockNs && m_modifiedNs < m_lookedNs - kCoarsestClockNs;
}
