#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// A text file read line by line: UTF-8, lines split at "\n" (a "\r" before it is dropped).
// Only regular files are opened; the file is read in chunks, so a long line costs no more
// than its own length.
class TextInputStream {
public:
    static std::unique_ptr<TextInputStream> Open(const QByteArray &path);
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
    // Creates the file, or empties an existing one; no stream when that fails or when the
    // path names something other than a regular file.
    static std::unique_ptr<TextOutputStream> Create(const QByteArray &path);
    ~TextOutputStream();
    TextOutputStream(const TextOutputStream &) = delete;
    TextOutputStream &operator=(const TextOutputStream &) = delete;

    void WriteLine(const QString &line);
    void WriteLineBytes(const QByteArray &line);
    // False when any write, or the close itself, failed.
    bool Close();

private:
    explicit TextOutputStream(int fd);
    void WriteAll(const char *data, qsizetype size);

    int m_fd = -1;
    bool m_failed = false;
};
