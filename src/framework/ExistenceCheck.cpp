#include "framework/ExistenceCheck.h"

#include "framework/FolderItem.h"
#include "framework/QuietStat.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Folders kept open at once: a list spread over more folders reopens them now and then.
constexpr qsizetype kFoldersHeld = 64;
// A folder is read once this many of its items have been asked about: reading a large
// folder for a few of its items would cost more than looking at them.
constexpr int kReadAfter = 32;

} // namespace

ExistenceCheck::~ExistenceCheck()
{
    CloseAll();
}

void ExistenceCheck::CloseAll()
{
    for (const Folder &folder : std::as_const(m_folders)) {
        if (folder.fd >= 0)
            ::close(folder.fd);
    }
    m_folders.clear();
}

ExistenceCheck::Folder &ExistenceCheck::FolderOf(const QByteArray &path, qsizetype slash)
{
    // The folder's path is looked up where it lies in the item's: most items are found in a
    // folder already open, and no copy of its path is made for them.
    const qsizetype length = slash == 0 ? 1 : slash;
    const auto held = m_folders.find(QByteArray::fromRawData(path.constData(), length));
    if (held != m_folders.end())
        return *held;
    if (m_folders.size() >= kFoldersHeld)
        CloseAll();
    const QByteArray folderPath(path.constData(), length);
    // Followed as stat follows it: a link to a folder leads to the folder.
    Folder folder;
    do {
        folder.fd = ::open(folderPath.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    } while (folder.fd < 0 && errno == EINTR);
    if (folder.fd < 0)
        folder.fd = -errno;
    return *m_folders.insert(folderPath, std::move(folder));
}

bool ExistenceCheck::Holds(Folder &folder, const char *name)
{
    if (!folder.read) {
        if (++folder.asked != kReadAfter)
            return false;
        ReadNames(folder);
        if (!folder.read)
            return false;
    }
    return folder.held.contains(QByteArrayView(name));
}

void ExistenceCheck::ReadNames(Folder &folder)
{
    // A name read from the folder is as good as a look at it only where a look would pass
    // the folder; elsewhere every item is looked at.
    if (::faccessat(folder.fd, ".", X_OK, AT_EACCESS) != 0)
        return;
    int fd;
    do {
        fd = ::openat(folder.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return;
    alignas(dirent64) char buffer[32768];
    std::vector<qsizetype> starts;
    bool complete = false;
    for (;;) {
        const ssize_t size = ::getdents64(fd, buffer, sizeof buffer);
        if (size < 0 && errno == EINTR)
            continue;
        complete = size == 0;
        if (size <= 0)
            break;
        for (ssize_t at = 0; at < size;) {
            const auto *entry = reinterpret_cast<const dirent64 *>(buffer + at);
            at += entry->d_reclen;
            starts.push_back(folder.names.size());
            folder.names.append(entry->d_name, static_cast<qsizetype>(std::strlen(entry->d_name)) + 1);
        }
    }
    ::close(fd);
    if (!complete) {
        folder.names.clear();
        return;
    }
    // Found by hash, each name asked about costs a probe or two, not a search through a large
    // folder's names. The names are placed once the folder is read whole: the buffer no
    // longer moves.
    const char *names = folder.names.constData();
    folder.held.reserve(static_cast<qsizetype>(starts.size()));
    for (const qsizetype start : starts)
        folder.held.insert(QByteArrayView(names + start));
    folder.read = true;
}

int ExistenceCheck::Look(const QByteArray &nativePath)
{
    const QByteArray path = FolderItem::NormalPath(nativePath);
    if (path.isEmpty())
        return ENOENT;
    if (path == "/")
        return 0;
    const qsizetype slash = path.lastIndexOf('/');
    Folder &folder = FolderOf(path, slash);
    if (folder.fd < 0)
        return -folder.fd;
    const char *name = path.constData() + slash + 1;
    // A name not found is looked at all the same: the file system may take names that differ
    // in letter case for one.
    if (Holds(folder, name))
        return 0;
    struct stat st;
    return QuietStat(folder.fd, name, AT_SYMLINK_NOFOLLOW, st) ? 0 : errno;
}

bool ExistenceCheck::Exists(const QByteArray &nativePath)
{
    return Look(nativePath) == 0;
}

bool ExistenceCheck::Gone(const QByteArray &nativePath)
{
    const int error = Look(nativePath);
    return error == ENOENT || error == ENOTDIR;
}
