#include "framework/TextStreams.h"

#include "framework/Blocking.h"

#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype kChunk = 64 * 1024;

std::function<bool()> g_writeFailureHook;

// Opens without blocking (a FIFO must not hang the program) and accepts only a regular file,
// whose size it gives.
int OpenRegular(int folderFd, const QByteArray &name, int flags, qint64 &size)
{
    const int fd = ::openat(folderFd, name.constData(), flags | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    size = st.st_size;
    return fd;
}


// A name beside the given one that nothing has yet, made as an empty file only this call
// can have made; -1 when none can be made.
int MakeTemporary(int folderFd, const QByteArray &name, mode_t mode, QByteArray &temporary)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = name + '.';
        for (int i = 0; i < 6; ++i)
            temporary += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
        const int fd
            = ::openat(folderFd, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Root passes every permission check; a file that its owner made read-only is still meant to
// stay as it is.
bool MayWrite(const char *path, const struct stat &st)
{
    if (::access(path, W_OK) != 0)
        return false;
    return st.st_uid != ::geteuid() || (st.st_mode & S_IWUSR) != 0;
}

// Nothing, a file or a link has the name: what a new file may replace.
bool MayTakeThePlaceOf(int folderFd, const QByteArray &name)
{
    struct stat st;
    return ::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISREG(st.st_mode)
        || S_ISLNK(st.st_mode);
}

} // namespace

std::unique_ptr<TextInputStream> TextInputStream::Open(int folderFd, const QByteArray &name)
{
    qint64 size = 0;
    const int fd = OpenRegular(folderFd, name, O_RDONLY, size);
    if (fd < 0)
        return nullptr;
    return std::unique_ptr<TextInputStream>(new TextInputStream(fd, size));
}

TextInputStream::TextInputStream(int fd, qint64 size)
    : m_fd(fd)
    , m_size(size)
{
    Fill();
}

TextInputStream::~TextInputStream()
{
    Close();
}

// Appends the next chunk of the file, after dropping the lines already read.
bool TextInputStream::Fill()
{
    if (m_fd < 0 || m_atEnd)
        return false;
    if (m_pos > 0) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    const qsizetype old = m_buffer.size();
    m_buffer.resize(old + kChunk);
    ssize_t got;
    do {
        got = ::read(m_fd, m_buffer.data() + old, kChunk);
    } while (got < 0 && (errno == EINTR || (errno == EAGAIN && WaitFromNowOn(m_fd))));
    if (got <= 0) {
        m_buffer.resize(old);
        m_atEnd = true;
        m_failed = m_failed || got < 0;
        return false;
    }
    m_buffer.resize(old + got);
    m_read += got;
    // A read that came short once the file's size was reached met its end: asking again only
    // to hear so costs the settings, read for every file shredded, a system call each. A file
    // that tells no size (such as those of /proc) is read until a read brings nothing.
    if (got < kChunk && m_size > 0 && m_read >= m_size)
        m_atEnd = true;
    return true;
}

std::optional<QByteArray> TextInputStream::ReadLineBytes(qsizetype maxLength)
{
    bool tooLong = false;
    // How many bytes from the line's start are known to hold no line end: each byte is
    // searched once, however many chunks the line spans.
    qsizetype searched = 0;
    qsizetype end;
    for (;;) {
        end = m_buffer.indexOf('\n', m_pos + searched);
        if (end >= 0)
            break;
        searched = m_buffer.size() - m_pos;
        // One byte more may be the "\r" of a "\r\n" line end.
        if (searched - 1 > maxLength) {
            tooLong = true;
            m_pos = m_buffer.size();
            searched = 0;
        }
        if (!Fill()) {
            end = m_buffer.size();
            break;
        }
    }
    QByteArray line;
    const bool atLineEnd = end < m_buffer.size();
    if (!tooLong && m_pos == 0 && end > kChunk) {
        // A long line leaves as the buffer itself rather than as a copy of it.
        QByteArray rest = m_buffer.mid(end);
        line = std::move(m_buffer);
        line.truncate(end);
        m_buffer = std::move(rest);
        end = 0;
    } else if (!tooLong) {
        line = m_buffer.mid(m_pos, end - m_pos);
    }
    m_pos = atLineEnd ? end + 1 : end;
    if (m_pos >= m_buffer.size())
        Fill();
    if (line.endsWith('\r'))
        line.chop(1);
    if (tooLong || line.size() > maxLength)
        return std::nullopt;
    return line;
}

QByteArray TextInputStream::ReadLineBytes()
{
    return *ReadLineBytes(std::numeric_limits<qsizetype>::max());
}

QString TextInputStream::ReadLine()
{
    return QString::fromUtf8(ReadLineBytes());
}

bool TextInputStream::EOF_() const
{
    return m_pos >= m_buffer.size() && (m_atEnd || m_fd < 0);
}

void TextInputStream::Close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

std::unique_ptr<TextOutputStream> TextOutputStream::Create(int folderFd, const QByteArray &name)
{
    if (!MayTakeThePlaceOf(folderFd, name))
        return nullptr;
    return Begin(folderFd, name, Commit::Replace, std::nullopt);
}

std::unique_ptr<TextOutputStream> TextOutputStream::CreatePrivate(int folderFd, const QByteArray &name)
{
    if (!MayTakeThePlaceOf(folderFd, name))
        return nullptr;
    return Begin(folderFd, name, Commit::Replace, S_IRUSR | S_IWUSR);
}

std::unique_ptr<TextOutputStream> TextOutputStream::CreateNew(int folderFd, const QByteArray &name)
{
    return Begin(folderFd, name, Commit::OnlyWhereNothingIs, std::nullopt);
}

std::unique_ptr<TextOutputStream> TextOutputStream::Replace(const QByteArray &path)
{
    char resolved[PATH_MAX];
    if (!::realpath(path.constData(), resolved))
        return nullptr;
    const QByteArray target(resolved);
    struct stat st;
    if (::stat(target.constData(), &st) != 0 || !S_ISREG(st.st_mode) || !MayWrite(target.constData(), st))
        return nullptr;
    return Begin(AT_FDCWD, target, Commit::Replace, st.st_mode & 07777);
}

std::unique_ptr<TextOutputStream> TextOutputStream::Begin(
    int folderFd, const QByteArray &name, Commit commit, std::optional<mode_t> mode)
{
    std::unique_ptr<TextOutputStream> stream(new TextOutputStream);
    stream->m_name = name;
    stream->m_commit = commit;
    // The stream may outlive whatever holds the folder open.
    stream->m_folderFd = folderFd == AT_FDCWD ? AT_FDCWD : ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
    if (stream->m_folderFd == -1)
        return nullptr;
    stream->m_fd = MakeTemporary(stream->m_folderFd, name, mode.value_or(0666), stream->m_temporaryName);
    if (stream->m_fd < 0)
        return nullptr;
    // The new file's permissions are the old file's exactly, whatever the umask.
    if (mode && ::fchmod(stream->m_fd, *mode) != 0)
        return nullptr;
    return stream;
}

void TextOutputStream::SetWriteFailureHook(std::function<bool()> hook)
{
    g_writeFailureHook = std::move(hook);
}

TextOutputStream::~TextOutputStream()
{
    // A file that was never closed is abandoned, not put in place half written.
    m_failed = true;
    Close();
    if (m_folderFd >= 0)
        ::close(m_folderFd);
}

void TextOutputStream::Flush()
{
    const char *data = m_pending.constData();
    qsizetype size = m_pending.size();
    while (size > 0 && !m_failed) {
        const ssize_t written = ::write(m_fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            m_failed = true;
            break;
        }
        data += written;
        size -= written;
    }
    m_pending.clear();
}

void TextOutputStream::WriteLineBytes(const QByteArray &line)
{
    if (m_fd < 0 || m_failed)
        return;
    if (g_writeFailureHook && g_writeFailureHook()) {
        m_failed = true;
        return;
    }
    m_pending += line;
    m_pending += '\n';
    if (m_pending.size() >= kChunk)
        Flush();
}

void TextOutputStream::WriteLine(const QString &line)
{
    WriteLineBytes(line.toUtf8());
}

bool TextOutputStream::Rename()
{
    const char *from = m_temporaryName.constData();
    const char *to = m_name.constData();
    if (m_commit == Commit::Replace)
        return ::renameat(m_folderFd, from, m_folderFd, to) == 0;
    if (::renameat2(m_folderFd, from, m_folderFd, to, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system that cannot rename without replacing can still link without replacing.
    if (::linkat(m_folderFd, from, m_folderFd, to, 0) != 0)
        return false;
    ::unlinkat(m_folderFd, from, 0);
    return true;
}

bool TextOutputStream::Close()
{
    if (m_fd < 0)
        return !m_failed;
    if (!m_failed)
        Flush();
    // The file must be on the disk before it takes the old one's place: a crash right after
    // must find the old content or the new one, never an empty or cut-off file.
    if (!m_failed && ::fsync(m_fd) != 0)
        m_failed = true;
    if (::close(m_fd) != 0)
        m_failed = true;
    m_fd = -1;
    if (m_failed || !Rename()) {
        m_failed = true;
        ::unlinkat(m_folderFd, m_temporaryName.constData(), 0);
    }
    return !m_failed;
}
