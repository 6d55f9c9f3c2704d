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

bool LStat(const QByteArray &path, struct stat &st)
{
    return ::lstat(path.constData(), &st) == 0;
}

QByteArray Normalised(QByteArray path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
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
    return FolderItem(Normalised(path));
}

std::optional<FolderItem> FolderItem::FromPath(const QString &path)
{
    return FromNativePath(QFile::encodeName(path));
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

bool FolderItem::Exists() const
{
    struct stat st;
    return LStat(m_path, st);
}

bool FolderItem::Directory() const
{
    struct stat st;
    return LStat(m_path, st) && S_ISDIR(st.st_mode);
}

bool FolderItem::IsSymbolicLink() const
{
    struct stat st;
    return LStat(m_path, st) && S_ISLNK(st.st_mode);
}

qint64 FolderItem::Length() const
{
    struct stat st;
    if (!LStat(m_path, st) || S_ISDIR(st.st_mode))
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
    m_listing = std::make_shared<FolderListing>(m_path);
    return static_cast<int>(m_listing->Names().size());
}

std::optional<FolderItem> FolderItem::TrueItem(int index) const
{
    if (!m_listing)
        Count();
    const auto &names = m_listing->Names();
    if (index < 1 || index > static_cast<int>(names.size()))
        return std::nullopt;
    return NativeChild(names[static_cast<size_t>(index - 1)]);
}

void FolderItem::SetPermissions(int mode)
{
    struct stat st;
    if (!LStat(m_path, st))
        throw IOException("cannot set the permissions of a missing item");
    m_lastError = 0;
    if (S_ISLNK(st.st_mode))
        return;
    if (::fchmodat(AT_FDCWD, m_path.constData(), static_cast<mode_t>(mode), 0) != 0) {
        m_lastError = errno;
        throw IOException("cannot set the permissions");
    }
}

int FolderItem::Permissions() const
{
    struct stat st;
    if (!LStat(m_path, st))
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
    // Never replace an item that already has the new name.
    int result = ::renameat2(AT_FDCWD, m_path.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
        struct stat st;
        if (LStat(target, st)) {
            errno = EEXIST;
        } else {
            result = ::rename(m_path.constData(), target.constData());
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
    m_lastError = ::utimensat(AT_FDCWD, m_path.constData(), times, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

void FolderItem::SetCreationDate(const QDateTime &date)
{
    SetTimes(0, date);
}

void FolderItem::SetModificationDate(const QDateTime &date)
{
    SetTimes(1, date);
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
    if (!LStat(m_path, st)) {
        m_lastError = errno;
        return;
    }
    const int result = S_ISDIR(st.st_mode) ? ::rmdir(m_path.constData()) : ::unlink(m_path.constData());
    m_lastError = result == 0 ? 0 : errno;
}

void FolderItem::CreateAsFolder()
{
    m_lastError = ::mkdir(m_path.constData(), 0777) == 0 ? 0 : errno;
}

std::unique_ptr<TextInputStream> FolderItem::OpenAsTextFile() const
{
    return TextInputStream::Open(m_path);
}

std::unique_ptr<TextOutputStream> FolderItem::CreateTextFile()
{
    return TextOutputStream::Create(m_path);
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
    std::optional<FolderItem> item = GetTrueFolderItem(path);
    if (!item || !item->IsSymbolicLink())
        return item;
    char resolved[PATH_MAX];
    if (!::realpath(item->NativePath().constData(), resolved))
        return item;
    return FolderItem::FromNativePath(QByteArray(resolved));
}
