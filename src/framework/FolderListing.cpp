/*
 * Reads a folder's entries in blocks straight from the kernel into one run of bytes, then sorts
 * the offsets of the names, not the names themselves.
 */
#include "framework/FolderListing.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>

FolderListing::FolderListing(std::shared_ptr<HeldFolder> folder)
    : m_folder(std::move(folder))
{
    if (!m_folder)
        return;
    const int fd = m_folder->Fd();
    alignas(dirent64) char buffer[32768];
    for (;;) {
        const ssize_t size = ::getdents64(fd, buffer, sizeof buffer);
        if (size < 0 && errno == EINTR)
            continue;
        if (size <= 0)
            break;
        for (ssize_t at = 0; at < size;) {
            const auto *entry = reinterpret_cast<const dirent64 *>(buffer + at);
            at += entry->d_reclen;
            const char *name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                continue;
            // Taken before the append, so it is the name's first byte: "ab" then "c" start at 0
            // and 3.
            m_starts.push_back(m_names.size());
            m_names.append(name, static_cast<qsizetype>(std::strlen(name)) + 1);
        }
    }
    // Taken after the last append, since growing may move the bytes.
    const char *names = m_names.constData();
    std::sort(m_starts.begin(), m_starts.end(),
        [names](qsizetype a, qsizetype b) { return std::strcmp(names + a, names + b) < 0; });
}
