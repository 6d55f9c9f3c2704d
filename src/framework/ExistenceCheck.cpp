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

int ExistenceCheck::FolderFd(const QByteArray &path, qsizetype slash)
{
    // The folder's path is looked up where it lies in the item's: most items are found in a
    // folder already open, and no copy of its path is made for them.
    const qsizetype length = slash == 0 ? 1 : slash;
    const auto held = m_folders.constFind(QByteArray::fromRawData(path.constData(), length));
    if (held != m_folders.constEnd())
        return *held;
    if (m_folders.size() >= kFoldersHeld)
        CloseAll();
    const QByteArray folder(path.constData(), length);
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
    const QByteArray path = FolderItem::NormalPath(nativePath);
    if (path.isEmpty())
        return ENOENT;
    if (path == "/")
        return 0;
    const qsizetype slash = path.lastIndexOf('/');
    const int folder = FolderFd(path, slash);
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
