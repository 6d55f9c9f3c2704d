#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// A text file read line by line: UTF-8, lines split at "\n" (a "\r" before it is dropped).
// Only regular files are opened; the file is read in chunks, so a long line costs no more
// than its own length.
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
    bool EOF_() const;
    // True when reading failed at some point (the lines read so far are still valid).
    bool Failed() const { return m_failed; }
    void Close();

private:
    explicit TextInputStream(int fd);
    bool Fill();

    int m_fd = -1;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_atEnd = false;
    bool m_failed = false;
};

// A text file written line by line, UTF-8 with "\n" after every line.
class TextOutputStream {
public:
    // Creates the file name inside the folder open as folderFd (AT_FDCWD with a path), or
    // empties an existing one; no stream when that fails or when the name is something
    // other than a regular file.
    static std::unique_ptr<TextOutputStream> Create(int folderFd, const QByteArray &name);
    // Creates a file that must be new: no stream when anything has the name, a link included.
    static std::unique_ptr<TextOutputStream> CreateNew(int folderFd, const QByteArray &name);
    // A new version of an existing regular file: the lines go to a temporary file beside it,
    // with the same permissions, which takes the file's place at once when Close succeeds.
    // Until then, and whenever a write or the close fails, the file stays as it was and the
    // temporary file is removed. A link keeps being a link: the file it points to is the one
    // replaced.
    static std::unique_ptr<TextOutputStream> Replace(const QByteArray &path);
    ~TextOutputStream();
    TextOutputStream(const TextOutputStream &) = delete;
    TextOutputStream &operator=(const TextOutputStream &) = delete;

    void WriteLine(const QString &line);
    void WriteLineBytes(const QByteArray &line);
    // False when any write, or the close itself, failed (for a replacement: when the file
    // was not replaced).
    bool Close();

    // Tests: asked before every write; answering true makes the write fail.
    static void SetWriteFailureHook(std::function<bool()> hook);

private:
    explicit TextOutputStream(int fd);
    void WriteAll(const char *data, qsizetype size);

    int m_fd = -1;
    bool m_failed = false;
    // For a replacement: the temporary file and the file it is to replace.
    QByteArray m_temporaryPath;
    QByteArray m_replacedPath;
};
