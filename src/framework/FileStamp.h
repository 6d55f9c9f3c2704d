#pragma once

#include "framework/FolderItem.h"

#include <optional>

// What tells one version of a regular file from another without reading it: which file it is,
// its length and the times of its last change, looked up through the file system itself also
// where it is reached over a network, with the moment of the look.
class FileStamp {
public:
    // The stamp of the file an item names, links followed; none for what is not a regular
    // file or cannot be looked at.
    static std::optional<FileStamp> Of(const FolderItem &item);

    // The same file, length and change times (the moments of the looks aside).
    bool operator==(const FileStamp &other) const;
    qint64 Length() const { return m_length; }
    // Whether any change made to the file after the look gives it another stamp: its change
    // times lie so far before the look that a file system's coarsest clock cannot give a
    // later change the same times again.
    bool Settled() const;

private:
    FileStamp() = default;

    quint64 m_device = 0;
    quint64 m_inode = 0;
    qint64 m_length = 0;
    qint64 m_modifiedNs = 0;
    qint64 m_changedNs = 0;
    qint64 m_lookedNs = 0;
};
