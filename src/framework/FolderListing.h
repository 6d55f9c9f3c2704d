#pragma once

#include <QByteArray>

#include <vector>

// One folder, opened once, and the names inside it as read at that moment, in a fixed order
// (by name, so that a walk visits them predictably). The folder stays open while the listing
// lives: the items taken from it are reached through it, not through its path. Never copied,
// so that the descriptor has one owner.
class FolderListing {
public:
    // Opens the folder name inside the folder open as folderFd (AT_FDCWD with an absolute
    // path), never through a link. A folder that cannot be opened lists nothing.
    FolderListing(int folderFd, const QByteArray &name);
    ~FolderListing();
    FolderListing(const FolderListing &) = delete;
    FolderListing &operator=(const FolderListing &) = delete;

    const std::vector<QByteArray> &Names() const { return m_names; }
    // The open folder; -1 when it could not be opened.
    int Fd() const { return m_fd; }

private:
    int m_fd = -1;
    std::vector<QByteArray> m_names;
};
