#include "framework/TextStreams.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype kChunk = 64 * 1024;

std::function<bool()> g_writeFailureHook;

// Opens without blocking (a FIFO must not hang the program) and accepts only a regular file.
int OpenRegular(int folderFd, const QByteArray &name, int flags, mode_t mode = 0)
{
    const int fd = ::openat(folderFd, name.constData(), flags | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0)
        ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    return fd;
}

} // namespace

std::unique_ptr<TextInputStream> TextInputStream::Open(int folderFd, const QByteArray &name)
{
    const int fd = OpenRegular(folderFd, name, O_RDONLY);
    if (fd < 0)
        return nullptr;
    return std::unique_ptr<TextInputStream>(new TextInputStream(fd));
}

TextInputStream::TextInputStream(int fd)
    : m_fd(fd)
{
    Fill();
}

TextInputStream::~TextInputStream()
{
    Close();
}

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
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
        m_buffer.resize(old);
        m_atEnd = true;
        m_failed = m_failed || got < 0;
        return false;
    }
    m_buffer.resize(old + got);
    return true;
}

QByteArray TextInputStream::ReadLineBytes()
{
    for (;;) {
        const qsizetype newline = m_buffer.indexOf('\n', m_pos);
        if (newline >= 0) {
            QByteArray line = m_buffer.mid(m_pos, newline - m_pos);
            m_pos = newline + 1;
            if (line.endsWith('\r'))
                line.chop(1);
            if (m_pos >= m_buffer.size())
                Fill();
            return line;
        }
        if (!Fill()) {
            QByteArray line = m_buffer.mid(m_pos);
            m_pos = m_buffer.size();
            if (line.endsWith('\r'))
                line.chop(1);
            return line;
        }
    }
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
    const int fd = OpenRegular(folderFd, name, O_WRONLY | O_CREAT, 0666);
    if (fd < 0)
        return nullptr;
    if (::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<TextOutputStream>(new TextOutputStream(fd));
}

std::unique_ptr<TextOutputStream> TextOutputStream::CreateNew(int folderFd, const QByteArray &name)
{
    const int fd = OpenRegular(folderFd, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    if (fd < 0)
        return nullptr;
    return std::unique_ptr<TextOutputStream>(new TextOutputStream(fd));
}

std::unique_ptr<TextOutputStream> TextOutputStream::Replace(const QByteArray &path)
{
    // The file a link points to is the one replaced, so that the link stays in place.
    char resolved[PATH_MAX];
    if (!::realpath(path.constData(), resolved))
        return nullptr;
    const QByteArray target(resolved);
    struct stat st;
    if (::stat(target.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return nullptr;
    QByteArray temporary = target + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    if (::fchmod(fd, st.st_mode & 07777) != 0) {
        ::close(fd);
        ::unlink(temporary.constData());
        return nullptr;
    }
    std::unique_ptr<TextOutputStream> stream(new TextOutputStream(fd));
    stream->m_temporaryPath = temporary;
    stream->m_replacedPath = target;
    return stream;
}

void TextOutputStream::SetWriteFailureHook(std::function<bool()> hook)
{
    g_writeFailureHook = std::move(hook);
}

TextOutputStream::TextOutputStream(int fd)
    : m_fd(fd)
{
}

TextOutputStream::~TextOutputStream()
{
    // A replacement that was never closed is abandoned, not committed half written.
    if (!m_temporaryPath.isEmpty())
        m_failed = true;
    Close();
}

void TextOutputStream::WriteAll(const char *data, qsizetype size)
{
    while (size > 0 && m_fd >= 0) {
        if (g_writeFailureHook && g_writeFailureHook()) {
            m_failed = true;
            return;
        }
        const ssize_t written = ::write(m_fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            m_failed = true;
            return;
        }
        data += written;
        size -= written;
    }
}

void TextOutputStream::WriteLineBytes(const QByteArray &line)
{
    WriteAll(line.constData(), line.size());
    WriteAll("\n", 1);
}

void TextOutputStream::WriteLine(const QString &line)
{
    WriteLineBytes(line.toUtf8());
}

bool TextOutputStream::Close()
{
    if (m_fd >= 0) {
        // A replacement must be on the disk before it takes the old file's place: a crash
        // right after must find the old content or the new one, never an empty file.
        if (!m_temporaryPath.isEmpty() && !m_failed && ::fsync(m_fd) != 0)
            m_failed = true;
        if (::close(m_fd) != 0)
            m_failed = true;
        m_fd = -1;
        if (!m_temporaryPath.isEmpty()) {
            if (m_failed || ::rename(m_temporaryPath.constData(), m_replacedPath.constData()) != 0) {
                m_failed = true;
                ::unlink(m_temporaryPath.constData());
            }
            m_temporaryPath.clear();
        }
    }
    return !m_failed;
}
