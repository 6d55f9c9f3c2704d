#pragma once

#include "framework/FolderItem.h"

#include <QtGlobal>

#include <cstddef>
#include <functional>
#include <memory>

class MemoryBlock;

// A regular file opened for writing in place, from byte 0, without truncating it. Only a
// regular file is ever opened: a symbolic link, a FIFO, a socket or a device node is refused
// (IOException), so nothing behind such an item is written; nor is, for writing, a file with
// more names (hard links) than the caller chose, whose data the other names share; nor, for a
// held item, a file that is no longer the one held. Every failure throws IOException.
class BinaryStream {
public:
    // The operations a test can make fail.
    enum class Operation { Open, Write, Flush };

    ~BinaryStream();
    Q_DISABLE_COPY_MOVE(BinaryStream)

    // Opens an existing regular file for reading and writing (writable) or for reading; for
    // writing, only while the file has no more names than namesChosen.
    static std::unique_ptr<BinaryStream> Open(const FolderItem &item, bool writable, qint64 namesChosen = 1);

    // The file's length when it was opened.
    qint64 Length() const { return m_length; }

    // Writes the first count bytes of the block at the current position.
    void Write(const MemoryBlock &block, std::size_t count);
    // Hands what has been written so far to the disk in the background and waits for data
    // written well before, so that only a few blocks are ever waiting in memory and Flush
    // has little left to do. Advisory: a failure here shows up at Flush.
    void StartWriteBack();
    // Returns once everything written has reached the disk.
    void Flush();
    void Close();

    // Tests: the hook is asked before each operation and makes it fail by answering true.
    static void SetFailureHook(std::function<bool(Operation)> hook);

private:
    BinaryStream(int fd, qint64 length);

    int m_fd;
    qint64 m_length;
    qint64 m_position = 0;
    qint64 m_writeBackStarted = 0;
    qint64 m_writeBackDone = 0;
    // How far the finished write-back may trail the writes, and the disk speed it follows.
    qint64 m_writeBackLag;
    double m_bytesPerSecond = 0;
    qint64 m_lastWaitEndNs = 0;
};
