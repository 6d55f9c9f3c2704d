#include "framework/ExistenceCheck.h"

#include "framework/FolderItem.h"
#include "framework/QuietStat.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Folders kept open at once: a list spread over more folders reopens them now and then.
constexpr qsizetype kFoldersHeld = 64;

} // namespace

ExistenceCheck::~ExistenceCheck()
{
    CloseAll();
}

void ExistenceCheck::CloseAll()
{
    for (const int fd : std::as_const(m_folders)) {
        if (fd >= 0)
            ::close(fd);
    }
    m_folders.clear();
}

int ExistenceCheck::FolderFd(const QByteArray &folder)
{
    const auto held = m_folders.constFind(folder);
    if (held != m_folders.constEnd())
        return *held;
    if (m_folders.size() >= kFoldersHeld)
        CloseAll();
    // Followed as stat follows it: a link to a folder leads to the folder.
    int fd;
    do {
        fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        fd = -errno;
    m_folders.insert(folder, fd);
    return fd;
}

int ExistenceCheck::Look(const QByteArray &nativePath)
{
    const std::optional<FolderItem> item = FolderItem::FromNativePath(nativePath);
    if (!item)
        return ENOENT;
    const QByteArray path = item->NativePath();
    if (path == "/")
        return 0;
    const qsizetype slash = path.lastIndexOf('/');
    const int folder = FolderFd(slash == 0 ? QByteArray("/") : path.left(slash));
    if (folder < 0)
        return -folder;
    struct stat st;
    return QuietStat(folder, path.constData() + slash + 1, AT_SYMLINK_NOFOLLOW, st) ? 0 : errno;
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
