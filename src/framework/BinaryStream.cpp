#include "framework/BinaryStream.h"

#include "framework/Blocking.h"
#include "framework/Exceptions.h"
#include "framework/MemoryBlock.h"
#include "framework/QuietStat.h"

#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

std::function<bool(BinaryStream::Operation)> g_failureHook;

// The disk is kept about this far behind the writes: enough queued work to keep it busy,
// little enough that a final flush is quick. The distance in bytes follows the disk's measured
// speed, within one block and a fixed ceiling.
constexpr qint64 kWriteBackWindowNs = 100 * 1000000LL;
constexpr qint64 kMinWriteBackLag = 4 * 1024 * 1024;
constexpr qint64 kMaxWriteBackLag = 64 * 1024 * 1024;
constexpr qint64 kFirstWriteBackLag = 8 * 1024 * 1024;
// A wait this long was held up by the disk.
constexpr qint64 kBlockedNs = 2 * 1000000LL;

qint64 NowNs()
{
    timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

bool Injected(BinaryStream::Operation operation)
{
    return g_failureHook && g_failureHook(operation);
}

[[noreturn]] void Fail(const char *what, int error)
{
    throw IOException(std::string(what) + ": " + std::strerror(error));
}

} // namespace

void BinaryStream::SetFailureHook(std::function<bool(Operation)> hook)
{
    g_failureHook = std::move(hook);
}

BinaryStream::BinaryStream(int fd, qint64 length)
    : m_fd(fd)
    , m_length(length)
    , m_writeBackLag(kFirstWriteBackLag)
{
}

BinaryStream::~BinaryStream()
{
    Close();
}

std::unique_ptr<BinaryStream> BinaryStream::Open(const FolderItem &item, bool writable, qint64 namesChosen)
{
    if (Injected(Operation::Open))
        Fail("cannot open the file", EIO);
    // Look first, so that not even opening touches a device node; the check after opening
    // is the one that counts. A held item was looked at when it was held and is only ever
    // that very item: that look serves, and the check after opening catches a swap since,
    // as it would catch one between a fresh look and the opening.
    struct stat st;
    if (item.IsHeld()) {
        if (!item.HeldLook().regularFile)
            Fail("cannot open the file", EINVAL);
    } else {
        if (!item.Stat(st))
            Fail("cannot open the file", errno);
        if (!S_ISREG(st.st_mode))
            Fail("cannot open the file", EINVAL);
    }
    // O_NONBLOCK: an item swapped for a FIFO meanwhile must not hang the program; O_NOCTTY:
    // nor one swapped for a terminal become the program's.
    const int fd
        = item.OpenInFolder((writable ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        Fail("cannot open the file", errno);
    if (!QuietStat(fd, "", AT_EMPTY_PATH, st) || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Fail("cannot open the file", EINVAL);
    }
    // A held item swapped for another file since it was held is not the file to write.
    if (!item.IsHeldItem(st)) {
        ::close(fd);
        Fail("cannot open the file", ESTALE);
    }
    // A file with other names shares its data with them: overwriting it would destroy the
    // data under the names that were not asked for.
    if (writable && static_cast<qint64>(st.st_nlink) > namesChosen) {
        ::close(fd);
        Fail("cannot open the file", EMLINK);
    }
    // The look that proved the descriptor a regular file gave its length too.
    return std::unique_ptr<BinaryStream>(new BinaryStream(fd, st.st_size));
}

void BinaryStream::Write(const MemoryBlock &block, std::size_t count)
{
    if (m_fd < 0)
        Fail("cannot write", EBADF);
    if (count > block.Size())
        Fail("cannot write", EINVAL);
    if (Injected(Operation::Write))
        Fail("cannot write", EIO);
    const std::uint8_t *data = block.Data();
    std::size_t left = count;
    while (left > 0) {
        const ssize_t written = ::write(m_fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno == EAGAIN && WaitFromNowOn(m_fd))
            continue;
        if (written <= 0)
            Fail("cannot write", written < 0 ? errno : ENOSPC);
        data += written;
        left -= static_cast<std::size_t>(written);
        m_position += written;
    }
}

void BinaryStream::StartWriteBack()
{
    if (m_fd < 0)
        return;
    if (m_position > m_writeBackStarted) {
        ::sync_file_range(m_fd, m_writeBackStarted, m_position - m_writeBackStarted, SYNC_FILE_RANGE_WRITE);
        m_writeBackStarted = m_position;
    }
    const qint64 waitUpTo = m_position - m_writeBackLag;
    if (waitUpTo <= m_writeBackDone)
        return;
    const qint64 before = NowNs();
    ::sync_file_range(m_fd, m_writeBackDone, waitUpTo - m_writeBackDone,
        SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
    const qint64 now = NowNs();
    // A wait that had to block shows how fast the disk really is: it finished these bytes in
    // the time since the last wait ended. Short of that, the disk keeps up, and the lag grows
    // by one step, up to what the measured speed writes in the window.
    if (now - before >= kBlockedNs && m_lastWaitEndNs > 0 && now > m_lastWaitEndNs) {
        const double speed
            = static_cast<double>(waitUpTo - m_writeBackDone) * 1e9 / static_cast<double>(now - m_lastWaitEndNs);
        m_bytesPerSecond = m_bytesPerSecond > 0 ? (m_bytesPerSecond + speed) / 2 : speed;
    }
    qint64 lag = m_writeBackLag + kMinWriteBackLag;
    if (m_bytesPerSecond > 0)
        lag = std::min(lag, static_cast<qint64>(m_bytesPerSecond * static_cast<double>(kWriteBackWindowNs) / 1e9));
    m_writeBackLag = std::clamp(lag, kMinWriteBackLag, kMaxWriteBackLag);
    m_lastWaitEndNs = now;
    m_writeBackDone = waitUpTo;
}

void BinaryStream::Flush()
{
    if (m_fd < 0)
        Fail("cannot flush", EBADF);
    if (Injected(Operation::Flush))
        Fail("cannot flush", EIO);
    int result;
    do {
        result = ::fdatasync(m_fd);
    } while (result != 0 && errno == EINTR);
    // A file system without fdatasync may still offer fsync.
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
        do {
            result = ::fsync(m_fd);
        } while (result != 0 && errno == EINTR);
    }
    if (result != 0)
        Fail("cannot flush", errno);
}

void BinaryStream::Close()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
}
