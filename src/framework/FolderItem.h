#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Date;
class TextInputStream;
class TextOutputStream;
class FolderListing;
class HeldFolder;
struct stat;
struct timespec;

// What one look at an item saw.
struct ItemLook {
    bool directory = false;
    bool symbolicLink = false;
    // A regular file: the only kind of item with data that overwriting destroys. Links and
    // special files have none.
    bool regularFile = false;
    // How many names the item has, in all folders together: a regular file with more than
    // one (hard links) shares its data with each of them. Beside the flags, where it takes no
    // room of its own: a walk holds a look per level of the tree.
    int names = 1;
    // 0 for a folder.
    qint64 length = 0;
    int permissions = 0;
    // Which file it is: another name with the same device and inode is the same file.
    quint64 device = 0;
    quint64 inode = 0;
    // The mount the item was reached through: a bind mount shows a device again under a mount
    // of its own. 0 where the system does not tell.
    quint64 mount = 0;

    // Whether the item lies on the very mounted file system that folder lies on, and not on
    // another one mounted inside it, nor on the same one mounted there once more.
    bool OnMountOf(const ItemLook &folder) const;
};

// An item's access and modification times, to the nanosecond, as the file system keeps them.
struct ItemDates {
    qint64 accessSeconds = 0;
    qint64 accessNanoseconds = 0;
    qint64 modificationSeconds = 0;
    qint64 modificationNanoseconds = 0;
};

// One item of the file system, named by its absolute path. The path is kept as the bytes
// the file system gave, so a name that is not valid UTF-8 still resolves; texts shown to the
// user are decoded from it. Every query looks at the item itself: a symbolic link is an
// item of its own and is never resolved here.
//
// An item taken from a folder with TrueItem is reached through the folder as it was opened
// when it was listed, not through its path, and so is an item once it is held (Hold): were a
// folder on the way swapped for a link meanwhile, the item still is the one listed or held,
// and nothing outside it is reached. The path stays its text.
class FolderItem {
public:
    // An absolute path; a trailing "/" is dropped and "//" counts as "/". Relative or empty
    // paths, and paths with a "." or ".." component, give no item.
    static std::optional<FolderItem> FromNativePath(const QByteArray &path);
    // The path of the item FromNativePath gives, empty when it gives none.
    static QByteArray NormalPath(const QByteArray &path);
    static std::optional<FolderItem> FromPath(const QString &path);

    QByteArray NativePath() const;
    // The decoded path; a folder's ends with "/", as the program's path functions expect.
    QString AbsolutePath() const;
    QString Name() const;
    QByteArray NativeName() const;
    // The name as a file manager shows it; the root folder is "File System".
    QString DisplayName() const;
    // The "file://" address, built from the path's bytes, percent-encoded, so that a name
    // that is not valid UTF-8 still names the item.
    QString URLPath() const;

    // Holds the item where it is now: its folder is found by following the path as it is
    // named, links to folders included, and opened once; every later operation goes through
    // that folder, whatever becomes of the path. The item itself is taken as it is, a link
    // as the link. Its identity (device and inode) is noted too, and from then on the item
    // only answers, and is only changed, while its name still leads to that very item; were
    // it swapped meanwhile, it is as if it no longer existed. False when the item or its
    // folder cannot be reached.
    bool Hold();
    // Whether Hold has succeeded for this item, and it has not been deleted since.
    bool IsHeld() const { return m_held && !m_gone; }
    // What Hold saw, kept up to date with the permissions set through this item since, so
    // that what the item was a moment ago is not asked again. An item not held is looked at
    // now (nothing seen when it does not exist).
    ItemLook HeldLook() const;
    // Which name of its item a held item is: the device and inode of its folder, and its name
    // there. One name reached by two paths (through a link to a folder) gives the same bytes.
    QByteArray HeldName() const;

    // Everything the queries below answer, from one look; nothing when the item is missing.
    std::optional<ItemLook> Look() const;
    // A copy of the item that answers the queries below (and AbsolutePath) from one look
    // taken now, or already taken for the item: several texts made from it agree with one
    // another and cost one look at the disk.
    FolderItem LookedAt() const;
    bool Exists() const;
    bool Directory() const;
    bool IsSymbolicLink() const;
    qint64 Length() const;

    // Items reached by their paths, also for an item taken from a listing.
    std::optional<FolderItem> Parent() const;
    FolderItem Child(const QString &name) const;
    FolderItem NativeChild(const QByteArray &name) const;

    // The items inside a folder, listed once by Count() and then taken by index from
    // 1 to Count(); later changes inside the folder do not renumber them. A folder that is
    // a link by the time it is listed has no items, nor has a held folder that is no longer
    // the one held.
    int Count() const;
    std::optional<FolderItem> TrueItem(int index) const;

    // Changes. SetPermissions throws IOException when the mode cannot be set; a symbolic
    // link has no permissions of its own, so setting them on one succeeds and changes
    // nothing. The others report failure through LastErrorCode (an errno value, 0 when the
    // last operation succeeded).
    void SetPermissions(int mode);
    int Permissions() const;
    // Renames the item inside its folder, never in place of an item that has the name.
    void SetName(const QString &name);
    // The same with the name as the file system's bytes.
    void SetNativeName(const QByteArray &name);
    // Linux keeps no settable creation time: the access time stands in for it.
    void SetCreationDate(const Date &date);
    void SetModificationDate(const Date &date);
    // Both times exactly, as Dates read them; nothing when the item cannot be looked at.
    std::optional<ItemDates> Dates() const;
    void SetDates(const ItemDates &dates);
    void Delete();
    // Tests: asked before every Delete; a non-zero answer is the error code the deletion
    // then fails with, and nothing is deleted.
    static void SetDeleteFailureHook(std::function<int(const FolderItem &)> hook);
    void CreateAsFolder();
    int LastErrorCode() const { return m_lastError; }

    // Text files, UTF-8 with "\n" line ends. Reading answers no stream when the file cannot
    // be opened, or when it is not a regular file. A file created is written whole: it takes
    // the item's place only once complete, replacing a file or a link, never writing through
    // one (see TextOutputStream::Create).
    std::unique_ptr<TextInputStream> OpenAsTextFile() const;
    std::unique_ptr<TextOutputStream> CreateTextFile();
    // The same, readable and writable by its owner alone (mode 0600).
    std::unique_ptr<TextOutputStream> CreatePrivateTextFile();
    // The same for a file that must be new: nothing is written when anything has the name,
    // a link included.
    std::unique_ptr<TextOutputStream> CreateNewTextFile();
    // A new version of an existing file that takes the old one's place only once it is
    // complete (see TextOutputStream::Replace).
    std::unique_ptr<TextOutputStream> ReplaceTextFile();

    bool operator==(const FolderItem &other) const { return NativePath() == other.NativePath(); }

    // The longest path the system takes, in bytes.
    static qsizetype MaxPathLength();

private:
    friend class BinaryStream;

    explicit FolderItem(QByteArray path);
    FolderItem(std::shared_ptr<HeldFolder> folder, QByteArray name);
    void SetTimes(int which, const QDateTime &date);
    void ApplyTimes(const struct timespec *times);
    // What the *at() calls take: the descriptor of the folder the item is reached through
    // and its name there, or AT_FDCWD and the path for an item made from a path. The
    // descriptor stays valid until another folder is opened.
    int FolderFd() const;
    QByteArray NameInFolder() const;
    // Looks at the item itself, all but its times (QuietStat), and at its mount when asked;
    // false (errno set) when it is missing, or when a held item's name now leads to another
    // item.
    bool Stat(struct stat &st, std::uint64_t *mount = nullptr) const;
    bool IsHeldItem(const struct stat &st) const;
    // Opens the item (openat with flags), making room when the process is out of descriptors.
    int OpenInFolder(int flags) const;

    // The path of an item made from its path; empty for one reached through a folder.
    QByteArray m_path;
    // The folder an item taken from a listing or held is reached through, and its name there.
    std::shared_ptr<HeldFolder> m_folder;
    QByteArray m_name;
    bool m_held = false;
    // What Hold saw, the item's identity (device and inode) with it.
    ItemLook m_heldLook;
    bool m_gone = false;
    int m_lastError = 0;
    mutable std::shared_ptr<const FolderListing> m_listing;
    // LookedAt's look, which stands for every later one.
    bool m_lookTaken = false;
    std::optional<ItemLook> m_takenLook;
};

// The item at an absolute path, the item itself when it is a link; no item when the path is
// not absolute or its folder does not exist.
std::optional<FolderItem> GetTrueFolderItem(const QString &path);
// The same for a path given as the file system's bytes.
std::optional<FolderItem> GetTrueFolderItem(const QByteArray &nativePath);
// The item at the path when it exists, as GetTrueFolderItem followed by Exists would answer,
// with one look at the disk (an item reached through its folder's path shows that the path
// leads to a folder); looked at (LookedAt).
std::optional<FolderItem> GetExistingTrueFolderItem(const QByteArray &nativePath);
// The same, but a path that names a link gives the link's final target.
std::optional<FolderItem> GetFolderItem(const QString &path);
std::optional<FolderItem> GetFolderItem(const QByteArray &nativePath);
