#include "framework/FolderItem.h"

#include "framework/Date.h"
#include "framework/Exceptions.h"
#include "framework/FolderListing.h"
#include "framework/TextStreams.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

std::function<int(const FolderItem &)> g_deleteFailureHook;

// The path with "//" taken as "/" and without a trailing "/"; empty when a component is "."
// or "..", which would make the path name another item than its text shows.
QByteArray Normalised(const QByteArray &path)
{
    QByteArray normal("/");
    for (const QByteArray &component : path.split('/')) {
        if (component.isEmpty())
            continue;
        if (component == "." || component == "..")
            return QByteArray();
        if (normal.size() > 1)
            normal += '/';
        normal += component;
    }
    return normal;
}

} // namespace

FolderItem::FolderItem(QByteArray path)
    : m_path(std::move(path))
{
}

std::optional<FolderItem> FolderItem::FromNativePath(const QByteArray &path)
{
    if (!path.startsWith('/') || path.contains('\0'))
        return std::nullopt;
    QByteArray normal = Normalised(path);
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
    return m_folder ? m_folder->Fd() : AT_FDCWD;
}

QByteArray FolderItem::NameInFolder() const
{
    return m_folder ? NativeName() : m_path;
}

bool FolderItem::Stat(struct stat &st) const
{
    return ::fstatat(FolderFd(), NameInFolder().constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

QString FolderItem::AbsolutePath() const
{
    QString path = QFile::decodeName(m_path);
    if (m_path != "/" && Directory())
        path += u'/';
    return path;
}

QByteArray FolderItem::NativeName() const
{
    if (m_path == "/")
        return m_path;
    return m_path.mid(m_path.lastIndexOf('/') + 1);
}

QString FolderItem::Name() const
{
    return QFile::decodeName(NativeName());
}

QString FolderItem::DisplayName() const
{
    if (m_path == "/")
        return u"File System"_s;
    return Name();
}

QString FolderItem::URLPath() const
{
    return u"file://"_s + QString::fromLatin1(m_path.toPercentEncoding("/"));
}

bool FolderItem::Exists() const
{
    struct stat st;
    return Stat(st);
}

bool FolderItem::Directory() const
{
    struct stat st;
    return Stat(st) && S_ISDIR(st.st_mode);
}

bool FolderItem::IsSymbolicLink() const
{
    struct stat st;
    return Stat(st) && S_ISLNK(st.st_mode);
}

qint64 FolderItem::Length() const
{
    struct stat st;
    if (!Stat(st) || S_ISDIR(st.st_mode))
        return 0;
    return st.st_size;
}

std::optional<FolderItem> FolderItem::Parent() const
{
    if (m_path == "/")
        return std::nullopt;
    const qsizetype slash = m_path.lastIndexOf('/');
    return FolderItem(slash == 0 ? QByteArray("/") : m_path.left(slash));
}

FolderItem FolderItem::NativeChild(const QByteArray &name) const
{
    return FolderItem(m_path == "/" ? "/" + name : m_path + '/' + name);
}

FolderItem FolderItem::Child(const QString &name) const
{
    return NativeChild(QFile::encodeName(name));
}

int FolderItem::Count() const
{
    // Opened through the folder this one was listed in, so that the tree below a listed
    // folder is reached without resolving a path again.
    m_listing = std::make_shared<const FolderListing>(FolderFd(), NameInFolder());
    return static_cast<int>(m_listing->Names().size());
}

std::optional<FolderItem> FolderItem::TrueItem(int index) const
{
    if (!m_listing)
        Count();
    const auto &names = m_listing->Names();
    if (index < 1 || index > static_cast<int>(names.size()))
        return std::nullopt;
    FolderItem item = NativeChild(names[static_cast<size_t>(index - 1)]);
    item.m_folder = m_listing;
    return item;
}

void FolderItem::SetPermissions(int mode)
{
    struct stat st;
    if (!Stat(st))
        throw IOException("cannot set the permissions of a missing item");
    m_lastError = 0;
    if (S_ISLNK(st.st_mode))
        return;
    // Not following a link that replaced the item since it was looked at.
    if (::fchmodat(FolderFd(), NameInFolder().constData(), static_cast<mode_t>(mode), AT_SYMLINK_NOFOLLOW) != 0) {
        m_lastError = errno;
        throw IOException("cannot set the permissions");
    }
}

int FolderItem::Permissions() const
{
    struct stat st;
    if (!Stat(st))
        return 0;
    return static_cast<int>(st.st_mode & 07777);
}

void FolderItem::SetName(const QString &name)
{
    const QByteArray newName = QFile::encodeName(name);
    const std::optional<FolderItem> parent = Parent();
    if (!parent || newName.isEmpty() || newName.contains('/') || newName == "." || newName == "..") {
        m_lastError = EINVAL;
        return;
    }
    const QByteArray target = parent->NativeChild(newName).m_path;
    // Within the same folder: the one listed, for an item taken from a listing.
    const int folder = FolderFd();
    const QByteArray from = NameInFolder();
    const QByteArray to = m_folder ? newName : target;
    // Never replace an item that already has the new name.
    int result = ::renameat2(folder, from.constData(), folder, to.constData(), RENAME_NOREPLACE);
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
    m_path = target;
    m_listing.reset();
}

void FolderItem::SetTimes(int which, const QDateTime &date)
{
    timespec times[2];
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_nsec = UTIME_OMIT;
    const qint64 ms = date.toMSecsSinceEpoch();
    times[which].tv_sec = static_cast<time_t>(ms / 1000);
    times[which].tv_nsec = static_cast<long>((ms % 1000) * 1000000);
    if (times[which].tv_nsec < 0) {
        times[which].tv_sec -= 1;
        times[which].tv_nsec += 1000000000L;
    }
    m_lastError = ::utimensat(FolderFd(), NameInFolder().constData(), times, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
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
    const int result = ::unlinkat(FolderFd(), NameInFolder().constData(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0);
    m_lastError = result == 0 ? 0 : errno;
}

void FolderItem::CreateAsFolder()
{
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

std::unique_ptr<TextOutputStream> FolderItem::CreateNewTextFile()
{
    return TextOutputStream::CreateNew(FolderFd(), NameInFolder());
}

std::unique_ptr<TextOutputStream> FolderItem::ReplaceTextFile()
{
    return TextOutputStream::Replace(m_path);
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
    const std::optional<FolderItem> parent = item->Parent();
    if (parent) {
        struct stat st;
        // The kernel resolves links among the folders above; only the item itself is taken as it is.
        if (::stat(parent->NativePath().constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return std::nullopt;
    }
    return item;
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
    if (!::realpath(item->NativePath().constData(), resolved))
        return item;
    return FolderItem::FromNativePath(QByteArray(resolved));
}

qsizetype FolderItem::MaxPathLength()
{
    return PATH_MAX;
}
