#include "framework/HeldFolder.h"

#include "framework/QuietStat.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How many folders opened inside others keep their descriptors at once: more than most
// trees are deep, so that a walk seldom opens anything again, and a small part of the usual
// limit of 1,024 open files. Halved each time the process runs out of descriptors all the
// same, so that what else needs one finds it, until no such folder is left.
constexpr int kMostOpen = 32;
int g_mostOpen = kMostOpen;
// The folders opened inside others that exist, with or without a descriptor.
int g_inner = 0;

// The folders opened inside others that hold a descriptor, from the most recently used one to
// the least recently used one.
HeldFolder *g_newest = nullptr;
HeldFolder *g_oldest = nullptr;
int g_open = 0;

// Reading a folder's names sets its access time, which stands for its creation date here,
// and costs the disk a write for every folder of a walk; a folder the walk keeps keeps its
// dates. Only the folder's owner (or root) may leave the time alone: for anyone else the
// folder is read as usual.
constexpr int kListing = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NOATIME;

int OpenAt(int folder, const char *name, int flags)
{
    int fd;
    do {
        fd = ::openat(folder, name, flags | O_CLOEXEC);
        if (fd < 0 && errno == EPERM && (flags & O_NOATIME) != 0) {
            flags &= ~O_NOATIME;
            fd = ::openat(folder, name, flags | O_CLOEXEC);
        }
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

HeldFolder::HeldFolder(std::shared_ptr<HeldFolder> parent, QByteArray name)
    : m_parent(std::move(parent))
    , m_name(std::move(name))
    , m_inner(m_parent != nullptr)
{
    if (m_inner)
        ++g_inner;
}

HeldFolder::~HeldFolder()
{
    Release();
    if (m_inner && --g_inner == 0)
        g_mostOpen = kMostOpen;
    if (m_parent && m_parent->m_lastChild == this)
        m_parent->m_lastChild = nullptr;
    // The folders above go with this one when nothing else holds them: one by one, not each
    // from the destructor of the one below, for the chain is as long as the tree is deep.
    std::shared_ptr<HeldFolder> above = std::move(m_parent);
    while (above && above.use_count() == 1) {
        std::shared_ptr<HeldFolder> next = std::move(above->m_parent);
        if (next && next->m_lastChild == above.get())
            next->m_lastChild = nullptr;
        above.reset();
        above = std::move(next);
    }
}

std::shared_ptr<HeldFolder> HeldFolder::AtPath(const QByteArray &path, bool listable)
{
    static std::weak_ptr<HeldFolder> lastAtPath;
    if (std::shared_ptr<HeldFolder> last = lastAtPath.lock()) {
        if (last->m_name == path && (last->m_listable || !listable))
            return last;
    }
    const int flags = listable ? kListing : O_PATH | O_DIRECTORY;
    int fd;
    do {
        fd = OpenAt(AT_FDCWD, path.constData(), flags);
    } while (fd < 0 && MadeRoom(nullptr));
    if (fd < 0)
        return nullptr;
    std::shared_ptr<HeldFolder> folder(new HeldFolder(nullptr, path));
    if (!folder->Adopt(fd))
        return nullptr;
    folder->m_listable = listable;
    lastAtPath = folder;
    return folder;
}

std::shared_ptr<HeldFolder> HeldFolder::Inside(const std::shared_ptr<HeldFolder> &parent, const QByteArray &name)
{
    const int fd = parent->OpenInside(name, kListing);
    if (fd < 0)
        return nullptr;
    std::shared_ptr<HeldFolder> folder(new HeldFolder(parent, name));
    if (!folder->Adopt(fd))
        return nullptr;
    parent->m_lastChild = folder.get();
    return folder;
}

int HeldFolder::Fd()
{
    if (m_fd < 0 && !Reopen())
        return -1;
    if (m_inner)
        MarkUsed();
    return m_fd;
}

QByteArray HeldFolder::Path() const
{
    std::vector<const HeldFolder *> below;
    const HeldFolder *top = this;
    for (; top->m_parent; top = top->m_parent.get())
        below.push_back(top);
    QByteArray path = top->m_name;
    for (auto folder = below.rbegin(); folder != below.rend(); ++folder) {
        if (!path.endsWith('/'))
            path += '/';
        path += (*folder)->m_name;
    }
    return path;
}

int HeldFolder::OpenInside(const QByteArray &name, int flags)
{
    int fd;
    do {
        const int folder = Fd();
        if (folder < 0)
            return -1;
        fd = OpenAt(folder, name.constData(), flags);
    } while (fd < 0 && MadeRoom(this));
    return fd;
}

bool HeldFolder::Adopt(int fd)
{
    struct stat st;
    const bool same = QuietStat(fd, "", AT_EMPTY_PATH, st) && S_ISDIR(st.st_mode)
        && (!m_identityKnown || (st.st_dev == m_device && st.st_ino == m_inode));
    if (!same) {
        ::close(fd);
        errno = ESTALE;
        return false;
    }
    m_device = st.st_dev;
    m_inode = st.st_ino;
    m_identityKnown = true;
    m_fd = fd;
    if (m_inner)
        MarkUsed();
    return true;
}

bool HeldFolder::Reopen()
{
    // Up from the sub-folder opened last, which a walk has just finished.
    if (m_lastChild && m_lastChild->m_fd >= 0) {
        const int fd = m_lastChild->OpenInside("..", O_PATH | O_DIRECTORY);
        if (fd >= 0 && Adopt(fd))
            return true;
    }
    // Else down by names from the nearest folder above that is open.
    std::vector<HeldFolder *> closed;
    for (HeldFolder *folder = this; folder->m_fd < 0; folder = folder->m_parent.get()) {
        if (!folder->m_parent) {
            errno = ESTALE;
            return false;
        }
        closed.push_back(folder);
    }
    for (auto folder = closed.rbegin(); folder != closed.rend(); ++folder) {
        const int fd = (*folder)->m_parent->OpenInside((*folder)->m_name, O_PATH | O_DIRECTORY | O_NOFOLLOW);
        if (fd < 0 || !(*folder)->Adopt(fd))
            return false;
    }
    return true;
}

void HeldFolder::Release()
{
    if (m_inUseList)
        Unlink();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

void HeldFolder::MarkUsed()
{
    if (g_newest == this)
        return;
    if (m_inUseList)
        Unlink();
    m_older = g_newest;
    m_newer = nullptr;
    (g_newest ? g_newest->m_newer : g_oldest) = this;
    g_newest = this;
    m_inUseList = true;
    ++g_open;
    while (g_open > g_mostOpen)
        g_oldest->Release();
}

void HeldFolder::Unlink()
{
    (m_newer ? m_newer->m_older : g_newest) = m_older;
    (m_older ? m_older->m_newer : g_oldest) = m_newer;
    m_newer = nullptr;
    m_older = nullptr;
    m_inUseList = false;
    --g_open;
}

bool HeldFolder::MadeRoom(const HeldFolder *keep)
{
    if (errno != EMFILE && errno != ENFILE)
        return false;
    const int before = g_open;
    g_mostOpen = std::max(2, g_open / 2);
    for (HeldFolder *folder = g_oldest; folder;) {
        HeldFolder *newer = folder->m_newer;
        if (folder != keep)
            folder->Release();
        folder = newer;
    }
    errno = EMFILE;
    return g_open < before;
}
