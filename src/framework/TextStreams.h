#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include <sys/types.h>

// A text file read line by line: UTF-8, lines split at "\n" (a "\r" before it is dropped).
// Only regular files are opened. The file is read in chunks and each byte is looked at once,
// so reading a line takes time in proportion to its length.
class TextInputStream {
public:
    // The file name inside the folder open as folderFd (AT_FDCWD with a path).
    static std::unique_ptr<TextInputStream> Open(int folderFd, const QByteArray &name);
    ~TextInputStream();
    TextInputStream(const TextInputStream &) = delete;
    TextInputStream &operator=(const TextInputStream &) = delete;

    // The next line without its line end; "" at the end of the file.
    QString ReadLine();
    // The same line as the bytes in the file, for texts that must survive undecoded.
    QByteArray ReadLineBytes();
    // The next line when it holds at most maxLength bytes. A longer line is passed over whole
    // without being held in memory, and answers nothing.
    std::optional<QByteArray> ReadLineBytes(qsizetype maxLength);
    bool EOF_() const;
    // True when reading failed at some point (the lines read so far are still valid).
    bool Failed() const { return m_failed; }
    void Close();

private:
    TextInputStream(int fd, qint64 size);
    bool Fill();

    int m_fd = -1;
    // The file's size when it was opened, and how much has been read.
    qint64 m_size = 0;
    qint64 m_read = 0;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_atEnd = false;
    bool m_failed = false;
};

// A text file written whole, UTF-8 with "\n" after every line. The lines go to a new file
// beside the destination, made exclusively (never through a link), and take the
// destination's name only when Close has written every one of them and flushed them to the
// disk. Until then, and whenever a write, the flush or the rename fails, the destination
// stays exactly as it was and the new file is removed; so does a stream destroyed unclosed.
class TextOutputStream {
public:
    // The file name inside the folder open as folderFd (AT_FDCWD with a path). It takes the
    // place of what has the name, a file or a link (a link is replaced, never written
    // through); no stream when the name holds anything else, such as a folder or a FIFO.
    static std::unique_ptr<TextOutputStream> Create(int folderFd, const QByteArray &name);
    // The same for a file that only its owner may read or write (mode 0600), whatever the
    // umask and whatever the mode of the file it replaces.
    static std::unique_ptr<TextOutputStream> CreatePrivate(int folderFd, const QByteArray &name);
    // The same for a file that must be new: nothing is written when anything has the name by
    // the time the file is complete, a link included.
    static std::unique_ptr<TextOutputStream> CreateNew(int folderFd, const QByteArray &name);
    // A new version of an existing regular file, with the same permissions. A link keeps
    // being a link: the file it points to is the one replaced. No stream for a file that its
    // user may not write, nor for one its owner made read-only (root passes every permission
    // check, yet a write-protected file is left alone for root too).
    static std::unique_ptr<TextOutputStream> Replace(const QByteArray &path);
    ~TextOutputStream();
    TextOutputStream(const TextOutputStream &) = delete;
    TextOutputStream &operator=(const TextOutputStream &) = delete;

    void WriteLine(const QString &line);
    void WriteLineBytes(const QByteArray &line);
    // False when any write, the flush or the rename failed: the destination is unchanged.
    bool Close();

    // Tests: asked before every line written; answering true makes that write fail.
    static void SetWriteFailureHook(std::function<bool()> hook);

private:
    // How the finished file takes the destination's name.
    enum class Commit { Replace, OnlyWhereNothingIs };

    static std::unique_ptr<TextOutputStream> Begin(
        int folderFd, const QByteArray &name, Commit commit, std::optional<mode_t> mode);
    TextOutputStream() = default;
    void Flush();
    bool Rename();

    int m_fd = -1;
    // The folder both names are in, held open by the stream (AT_FDCWD for paths).
    int m_folderFd = -1;
    QByteArray m_temporaryName;
    QByteArray m_name;
    Commit m_commit = Commit::Replace;
    QByteArray m_pending;
    bool m_failed = false;
};
