/*
 * Turns a path or a listing entry into an item, then answers queries about it and changes it
 * through system calls that do not follow a final link. An item is in one of two states: with
 * m_folder empty it is addressed by m_path, and otherwise by the open folder and m_name; FolderFd
 * and NameInFolder hide the difference from the calls. Checks go through Stat, which also refuses
 * a held item whose name leads elsewhere. Hold moves an item from the first state to the second,
 * and Count must have made a listing before TrueItem can take from it, which TrueItem sees to
 * itself. Most changes leave their errno in m_lastError, while queries leave it alone.
 */
#include "framework/FolderItem.h"

#include "framework/Date.h"
#include "framework/Exceptions.h"
#include "framework/FolderListing.h"
#include "framework/HeldFolder.h"
#include "framework/QuietStat.h"
#include "framework/TextStreams.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// One hook for the whole process: once set, it is asked for every item's Delete until an empty
// function takes its place.
std::function<int(const FolderItem &)> g_deleteFailureHook;

// Whether the path has a component after every "/" and none of them is "." or "..": looked
// for in one pass, as a long list asks it of every row.
bool WrittenAsItShould(const QByteArray &path)
{
    const char *text = path.constData();
    const qsizetype size = path.size();
    // The root "/" ends with a slash and is still right, so it is left to Normalised, which builds
    // it anew as "/".
    if (size <= 1)
        return false;
    for (qsizetype at = 0; at < size; ++at) {
        if (text[at] != '/')
            continue;
        const qsizetype rest = size - at - 1;
        const char *next = text + at + 1;
        if (rest == 0 || next[0] == '/')
            return false;
        // The count of bytes left is tested before each byte is read, so "/a/." and "/a/.." are
        // recognised at the very end of the path. Names that merely begin with dots pass: in
        // "/a/..b" the third byte is "b", neither an end nor a slash.
        if (next[0] == '.' && (rest == 1 || next[1] == '/' || (next[1] == '.' && (rest == 2 || next[2] == '/'))))
            return false;
    }
    return true;
}

// The path with "//" taken as "/" and without a trailing "/"; empty when a component is "."
// or "..", which would make the path name another item than its text shows.
QByteArray Normalised(const QByteArray &path)
{
    // Most paths are written as they should be: those are kept as they are.
    if (WrittenAsItShould(path))
        return path;
    // For "//a//b/" the parts are "", "", "a", "", "b", "": the empty ones are skipped and "/a/b"
    // is left. For "/" nothing but this first slash remains.
    QByteArray normal("/");
    for (const QByteArray &component : path.split('/')) {
        if (component.isEmpty())
            continue;
        if (component == "." || component == "..")
            return QByteArray();
        // The first component follows the leading slash directly; a separator here would give
        // "//a".
        if (normal.size() > 1)
            normal += '/';
        normal += component;
    }
    return normal;
}

ItemLook LookOf(const struct stat &st, std::uint64_t mount)
{
    ItemLook look;
    look.directory = S_ISDIR(st.st_mode);
    look.symbolicLink = S_ISLNK(st.st_mode);
    look.regularFile = S_ISREG(st.st_mode);
    // The system's link count can be wider than an int, so it is capped rather than allowed to
    // wrap to a negative number.
    look.names = static_cast<int>(std::min<nlink_t>(st.st_nlink, INT_MAX));
    look.length = look.directory ? 0 : st.st_size;
    // Keeps the permission bits with set-user-ID, set-group-ID and sticky, and drops the file type
    // bits that share st_mode.
    look.permissions = static_cast<int>(st.st_mode & 07777);
    look.device = st.st_dev;
    look.inode = st.st_ino;
    look.mount = mount;
    return look;
}

} // namespace

bool ItemLook::OnMountOf(const ItemLook &folder) const
{
    // Mounts are compared only when both are known; otherwise the device alone decides. With
    // device 5 on both sides, mounts 30 and 41 give false, while 30 and 0 give true.
    return device == folder.device && (mount == 0 || folder.mount == 0 || mount == folder.mount);
}

// Takes the path as it is: callers must pass one that is already absolute and normal, as
// NormalPath makes it.
FolderItem::FolderItem(QByteArray path)
    : m_path(std::move(path))
{
}

FolderItem::FolderItem(std::shared_ptr<HeldFolder> folder, QByteArray name)
    : m_folder(std::move(folder))
    , m_name(std::move(name))
{
}

QByteArray FolderItem::NormalPath(const QByteArray &path)
{
    // A zero byte would end the path early in a system call, which would then reach another item
    // than the one named.
    if (!path.startsWith('/') || path.contains('\0'))
        return QByteArray();
    return Normalised(path);
}

std::optional<FolderItem> FolderItem::FromNativePath(const QByteArray &path)
{
    QByteArray normal = NormalPath(path);
    if (normal.isEmpty())
        return std::nullopt;
    return FolderItem(std::move(normal));
}

std::optional<FolderItem> FolderItem::FromPath(const QString &path)
{
    return FromNativePath(QFile::encodeName(path));
}

int FolderItem::FolderFd() const
{
    // Without a folder the name is an absolute path, for which the system ignores the folder
    // argument, so the working directory plays no part.
    return m_folder ? m_folder->Fd() : AT_FDCWD;
}

QByteArray FolderItem::NameInFolder() const
{
    return m_folder ? m_name : m_path;
}

bool FolderItem::IsHeldItem(const struct stat &st) const
{
    // An item not held has no identity to compare, so whatever has its name now is accepted. Hold
    // relies on this for its own first look.
    return !m_held || (st.st_dev == m_heldLook.device && st.st_ino == m_heldLook.inode);
}

bool FolderItem::Stat(struct stat &st, std::uint64_t *mount) const
{
    // Answered without asking the disk, so a new item that takes the deleted one's name is not
    // mistaken for it.
    if (m_gone) {
        errno = ENOENT;
        return false;
    }
    if (!QuietStat(FolderFd(), NameInFolder().constData(), AT_SYMLINK_NOFOLLOW, st, mount))
        return false;
    if (IsHeldItem(st))
        return true;
    // The name exists but leads to another item; callers that pass errno on can tell this from a
    // missing one (ENOENT).
    errno = ESTALE;
    return false;
}

int FolderItem::OpenInFolder(int flags) const
{
    if (m_folder)
        return m_folder->OpenInside(m_name, flags);
    int fd;
    do {
        fd = ::openat(AT_FDCWD, m_path.constData(), flags | O_CLOEXEC);
    } while (fd < 0 && (errno == EINTR || HeldFolder::MadeRoom(nullptr)));
    return fd;
}

bool FolderItem::Hold()
{
    // Holding twice keeps the first identity; the item is not looked at again.
    if (m_held)
        return true;
    if (!m_folder) {
        const std::optional<FolderItem> parent = Parent();
        // The root has no folder above it to be reached through, so it cannot be held.
        if (!parent) {
            m_lastError = EINVAL;
            return false;
        }
        std::shared_ptr<HeldFolder> folder = HeldFolder::AtPath(parent->m_path, false);
        if (!folder) {
            m_lastError = errno;
            return false;
        }
        // The name must be read while m_path is still filled and m_folder still empty, as
        // NativeName chooses between them by m_folder.
        m_name = NativeName();
        m_path.clear();
        m_folder = std::move(folder);
        m_listing.reset();
    }
    struct stat st;
    std::uint64_t mount;
    // On failure here the item stays reached through its folder but is not held; another call goes
    // straight to this look.
    if (!Stat(st, &mount)) {
        m_lastError = errno;
        return false;
    }
    m_heldLook = LookOf(st, mount);
    m_held = true;
    m_lastError = 0;
    return true;
}

QByteArray FolderItem::NativePath() const
{
    if (!m_folder)
        return m_path;
    QByteArray path = m_folder->Path();
    if (!path.endsWith('/'))
        path += '/';
    return path + m_name;
}

QString FolderItem::AbsolutePath() const
{
    // Unless the look was already taken, this costs a look at the disk. A link to a folder gets no
    // slash, as the look sees the link itself.
    const QByteArray native = NativePath();
    QString path = QFile::decodeName(native);
    if (native != "/" && Directory())
        path += u'/';
    return path;
}

QByteArray FolderItem::NativeName() const
{
    if (m_folder)
        return m_name;
    if (m_path == "/")
        return m_path;
    // In "/a/b" the last slash is at 2, so the name begins at 3: "b".
    return m_path.mid(m_path.lastIndexOf('/') + 1);
}

QString FolderItem::Name() const
{
    // Decoded where it lies in the path, as QFile::decodeName would: a long list asks every
    // item's name, and a copy of its bytes first would cost as much as the decoding.
    if (!m_folder && m_path != "/")
        return QString::fromLocal8Bit(QByteArrayView(m_path).sliced(m_path.lastIndexOf('/') + 1));
    return QFile::decodeName(NativeName());
}

QString FolderItem::DisplayName() const
{
    if (!m_folder && m_path == "/")
        return u"File System"_s;
    return Name();
}

QString FolderItem::URLPath() const
{
    // Slashes stay unencoded as separators; what percent-encoding gives is plain ASCII, so Latin-1
    // decodes it exactly.
    return u"file://"_s + QString::fromLatin1(NativePath().toPercentEncoding("/"));
}

ItemLook FolderItem::HeldLook() const
{
    if (m_held)
        return m_heldLook;
    return Look().value_or(ItemLook());
}

QByteArray FolderItem::HeldName() const
{
    if (!m_folder)
        return m_path;
    QByteArray name;
    name.reserve(2 * sizeof(quint64) + m_name.size());
    // The two numbers always take 16 bytes in front, so where the name begins is never in doubt.
    // They are raw bytes and may contain zeros: the result is for comparing, not for showing.
    const quint64 folder[2] = {m_folder->Device(), m_folder->Inode()};
    name.append(reinterpret_cast<const char *>(folder), sizeof(folder));
    return name + m_name;
}

std::optional<ItemLook> FolderItem::Look() const
{
    // A taken look is never renewed, even when it found nothing or when this copy has since been
    // changed or deleted. Stat does not use it, so changes still check the disk.
    if (m_lookTaken)
        return m_takenLook;
    struct stat st;
    std::uint64_t mount;
    if (!Stat(st, &mount))
        return std::nullopt;
    return LookOf(st, mount);
}

FolderItem FolderItem::LookedAt() const
{
    FolderItem looked = *this;
    if (!looked.m_lookTaken) {
        looked.m_takenLook = Look();
        looked.m_lookTaken = true;
    }
    return looked;
}

bool FolderItem::Exists() const
{
    return Look().has_value();
}

bool FolderItem::Directory() const
{
    // A missing item answers like an empty look, so false does not prove that something other than
    // a folder is there; Exists tells the two apart.
    return Look().value_or(ItemLook()).directory;
}

bool FolderItem::IsSymbolicLink() const
{
    return Look().value_or(ItemLook()).symbolicLink;
}

qint64 FolderItem::Length() const
{
    return Look().value_or(ItemLook()).length;
}

std::optional<FolderItem> FolderItem::Parent() const
{
    const QByteArray path = NativePath();
    if (path == "/")
        return std::nullopt;
    // Cuts the text only: "/a/b" gives "/a", and "/a", with its slash at 0, gives "/".
    const qsizetype slash = path.lastIndexOf('/');
    return FolderItem(slash == 0 ? QByteArray("/") : path.left(slash));
}

FolderItem FolderItem::NativeChild(const QByteArray &name) const
{
    // The name is joined on without passing NormalPath, so it must be a single component, neither
    // empty nor "." or "..".
    const QByteArray path = NativePath();
    return FolderItem(path == "/" ? "/" + name : path + '/' + name);
}

FolderItem FolderItem::Child(const QString &name) const
{
    return NativeChild(QFile::encodeName(name));
}

int FolderItem::Count() const
{
    // Opened through the folder this one is reached through, so that the tree below a
    // listed folder is reached without resolving a path again.
    std::shared_ptr<HeldFolder> folder = m_folder ? HeldFolder::Inside(m_folder, m_name) : HeldFolder::AtPath(m_path, true);
    // Compared after opening, so the folder checked is the very one that is listed.
    if (folder && m_held && (folder->Device() != m_heldLook.device || folder->Inode() != m_heldLook.inode))
        folder.reset();
    // Each call makes a new listing and so may renumber the items; a loop should take the count
    // once and then use TrueItem.
    m_listing = std::make_shared<const FolderListing>(std::move(folder));
    return m_listing->Count();
}

std::optional<FolderItem> FolderItem::TrueItem(int index) const
{
    if (!m_listing)
        Count();
    // Asks the listing for its count, as this item's own Count would list again. Indexes begin at
    // 1 here and at 0 in the listing, so item 1 is Name(0).
    if (index < 1 || index > m_listing->Count())
        return std::nullopt;
    return FolderItem(m_listing->Folder(), m_listing->Name(index - 1));
}

void FolderItem::SetPermissions(int mode)
{
    struct stat st;
    if (!Stat(st))
        throw IOException("cannot set the permissions of a missing item");
    m_lastError = 0;
    if (S_ISLNK(st.st_mode))
        return;
    // Not following a link that replaced the item since it was looked at; the C library
    // needs a descriptor for that.
    int result;
    do {
        // The folder's descriptor is asked for again on every round, since one obtained earlier is
        // only good until another folder is opened.
        result = ::fchmodat(FolderFd(), NameInFolder().constData(), static_cast<mode_t>(mode), AT_SYMLINK_NOFOLLOW);
    } while (result != 0 && HeldFolder::MadeRoom(m_folder.get()));
    if (result != 0) {
        m_lastError = errno;
        throw IOException("cannot set the permissions");
    }
    // Keeps HeldLook true without another look at the disk.
    m_heldLook.permissions = mode & 07777;
}

int FolderItem::Permissions() const
{
    return Look().value_or(ItemLook()).permissions;
}

void FolderItem::SetName(const QString &name)
{
    SetNativeName(QFile::encodeName(name));
}

void FolderItem::SetNativeName(const QByteArray &newName)
{
    // The new name must be one component: a slash would move the item to another folder.
    if ((!m_folder && m_path == "/") || newName.isEmpty() || newName.contains('/') || newName == "."
        || newName == "..") {
        m_lastError = EINVAL;
        return;
    }
    struct stat st;
    if (m_held && !Stat(st)) {
        m_lastError = errno;
        return;
    }
    // Within the same folder: the one the item is reached through, when it is.
    const QByteArray to = m_folder ? newName : Parent()->NativeChild(newName).m_path;
    // For "/a/b" renamed to "c", both names are whole paths, "/a/b" and "/a/c"; for an item in a
    // folder they are bare names under the same descriptor.
    const int folder = FolderFd();
    const QByteArray from = NameInFolder();
    // Never replace an item that already has the new name.
    int result = ::renameat2(folder, from.constData(), folder, to.constData(), RENAME_NOREPLACE);
    // Some file systems do not know the no-replace flag and some kernels lack the call. The new
    // name is then looked up first, because a plain rename would replace a file there. Links are
    // not followed, so even a dangling one counts as having the name.
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
        struct stat st;
        if (::fstatat(folder, to.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            errno = EEXIST;
        } else {
            result = ::renameat(folder, from.constData(), folder, to.constData());
        }
    }
    if (result != 0) {
        m_lastError = errno;
        return;
    }
    m_lastError = 0;
    if (m_folder)
        m_name = newName;
    else
        m_path = to;
    // The listing was made under the old name; the next TrueItem lists the folder again.
    m_listing.reset();
}

void FolderItem::SetTimes(int which, const QDateTime &date)
{
    timespec times[2];
    // Index 0 is the access time and 1 the modification time, as utimensat orders them; the one
    // not chosen is left untouched.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_nsec = UTIME_OMIT;
    const qint64 ms = date.toMSecsSinceEpoch();
    times[which].tv_sec = static_cast<time_t>(ms / 1000);
    times[which].tv_nsec = static_cast<long>((ms % 1000) * 1000000);
    // Before 1970 the division leaves a negative remainder, which the system refuses. For -1500
    // ms, -1 s and -500000000 ns become -2 s and 500000000 ns, the same moment.
    if (times[which].tv_nsec < 0) {
        times[which].tv_sec -= 1;
        times[which].tv_nsec += 1000000000L;
    }
    ApplyTimes(times);
}

void FolderItem::ApplyTimes(const struct timespec *times)
{
    struct stat st;
    if (m_held && !Stat(st)) {
        m_lastError = errno;
        return;
    }
    // Set on a link, the times are the link's own, not its target's.
    m_lastError = ::utimensat(FolderFd(), NameInFolder().constData(), times, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

std::optional<ItemDates> FolderItem::Dates() const
{
    // The times themselves: the quiet look leaves them out.
    struct stat st;
    if (m_gone || ::fstatat(FolderFd(), NameInFolder().constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !IsHeldItem(st))
        return std::nullopt;
    return ItemDates{st.st_atim.tv_sec, st.st_atim.tv_nsec, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

void FolderItem::SetDates(const ItemDates &dates)
{
    timespec times[2];
    times[0].tv_sec = static_cast<time_t>(dates.accessSeconds);
    times[0].tv_nsec = static_cast<long>(dates.accessNanoseconds);
    times[1].tv_sec = static_cast<time_t>(dates.modificationSeconds);
    times[1].tv_nsec = static_cast<long>(dates.modificationNanoseconds);
    ApplyTimes(times);
}

void FolderItem::SetCreationDate(const Date &date)
{
    SetTimes(0, date.ToDateTime());
}

void FolderItem::SetModificationDate(const Date &date)
{
    SetTimes(1, date.ToDateTime());
}

void FolderItem::SetDeleteFailureHook(std::function<int(const FolderItem &)> hook)
{
    g_deleteFailureHook = std::move(hook);
}

void FolderItem::Delete()
{
    if (g_deleteFailureHook) {
        // Asked before any look at the disk, so the injected error is reported even for a missing
        // item.
        if (const int injected = g_deleteFailureHook(*this)) {
            m_lastError = injected;
            return;
        }
    }
    struct stat st;
    if (!Stat(st)) {
        m_lastError = errno;
        return;
    }
    // Folders need their own flag, and only an empty one is removed. A link to a folder is not a
    // folder here: the link goes and its target stays.
    const int result = ::unlinkat(FolderFd(), NameInFolder().constData(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0);
    m_lastError = result == 0 ? 0 : errno;
    // A folder or a file with no other name, once removed, can never be given a name again:
    // the held item is gone for good, and nothing needs to look for it.
    m_gone = result == 0 && m_held && (S_ISDIR(st.st_mode) || st.st_nlink == 1);
}

void FolderItem::CreateAsFolder()
{
    // The process's umask takes bits away from 0777. Anything that already has the name, a link
    // included, makes this fail with EEXIST.
    m_lastError = ::mkdirat(FolderFd(), NameInFolder().constData(), 0777) == 0 ? 0 : errno;
}

std::unique_ptr<TextInputStream> FolderItem::OpenAsTextFile() const
{
    return TextInputStream::Open(FolderFd(), NameInFolder());
}

std::unique_ptr<TextOutputStream> FolderItem::CreateTextFile()
{
    return TextOutputStream::Create(FolderFd(), NameInFolder());
}

std::unique_ptr<TextOutputStream> FolderItem::CreatePrivateTextFile()
{
    return TextOutputStream::CreatePrivate(FolderFd(), NameInFolder());
}

std::unique_ptr<TextOutputStream> FolderItem::CreateNewTextFile()
{
    return TextOutputStream::CreateNew(FolderFd(), NameInFolder());
}

std::unique_ptr<TextOutputStream> FolderItem::ReplaceTextFile()
{
    return TextOutputStream::Replace(NativePath());
}

std::optional<FolderItem> GetTrueFolderItem(const QString &path)
{
    return GetTrueFolderItem(QFile::encodeName(path));
}

std::optional<FolderItem> GetTrueFolderItem(const QByteArray &nativePath)
{
    std::optional<FolderItem> item = FolderItem::FromNativePath(nativePath);
    if (!item)
        return std::nullopt;
    // The root has no parent and needs no check.
    const std::optional<FolderItem> parent = item->Parent();
    if (parent) {
        struct stat st;
        // The kernel resolves links among the folders above; only the item itself is taken as it is.
        if (::stat(parent->NativePath().constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return std::nullopt;
    }
    return item;
}

std::optional<FolderItem> GetExistingTrueFolderItem(const QByteArray &nativePath)
{
    const std::optional<FolderItem> item = FolderItem::FromNativePath(nativePath);
    if (!item)
        return std::nullopt;
    // Exists then answers from the look just taken, and the caller's queries do too.
    FolderItem looked = item->LookedAt();
    if (!looked.Exists())
        return std::nullopt;
    return looked;
}

std::optional<FolderItem> GetFolderItem(const QString &path)
{
    return GetFolderItem(QFile::encodeName(path));
}

std::optional<FolderItem> GetFolderItem(const QByteArray &nativePath)
{
    std::optional<FolderItem> item = GetTrueFolderItem(nativePath);
    if (!item || !item->IsSymbolicLink())
        return item;
    char resolved[PATH_MAX];
    // A link whose target cannot be resolved, such as a dangling one, is returned as the link
    // itself, so a result may still be a link.
    if (!::realpath(item->NativePath().constData(), resolved))
        return item;
    return FolderItem::FromNativePath(QByteArray(resolved));
}

qsizetype FolderItem::MaxPathLength()
{
    return PATH_MAX;
}
