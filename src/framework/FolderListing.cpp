#include "framework/FolderListing.h"

#include <algorithm>
#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

FolderListing::FolderListing(int folderFd, const QByteArray &name)
{
    do {
        m_fd = ::openat(folderFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0)
        return;
    // The stream reads through a descriptor of its own, which closedir takes with it.
    const int readFd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (readFd < 0)
        return;
    DIR *dir = ::fdopendir(readFd);
    if (!dir) {
        ::close(readFd);
        return;
    }
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray entryName(entry->d_name);
        if (entryName == "." || entryName == "..")
            continue;
        m_names.push_back(entryName);
    }
    ::closedir(dir);
    std::sort(m_names.begin(), m_names.end());
}

FolderListing::~FolderListing()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
