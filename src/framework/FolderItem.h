#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Date;
class TextInputStream;
class TextOutputStream;
class FolderListing;
struct stat;

// One item of the file system, named by its absolute path. The path is kept as the bytes
// the file system gave, so a name that is not valid UTF-8 still resolves; texts shown to the
// user are decoded from it. Every query looks at the item itself: a symbolic link is an
// item of its own and is never resolved here.
//
// An item taken from a folder with TrueItem is reached through the folder as it was opened
// when it was listed, not through its path: were a folder on the way swapped for a link
// meanwhile, the item still is the one listed, and nothing outside the listed tree is
// reached. The path stays its text.
class FolderItem {
public:
    // An absolute path; a trailing "/" is dropped and "//" counts as "/". Relative or empty
    // paths, and paths with a "." or ".." component, give no item.
    static std::optional<FolderItem> FromNativePath(const QByteArray &path);
    static std::optional<FolderItem> FromPath(const QString &path);

    QByteArray NativePath() const { return m_path; }
    // The decoded path; a folder's ends with "/", as the program's path functions expect.
    QString AbsolutePath() const;
    QString Name() const;
    QByteArray NativeName() const;
    // The name as a file manager shows it; the root folder is "File System".
    QString DisplayName() const;
    // The "file://" address, built from the path's bytes, percent-encoded, so that a name
    // that is not valid UTF-8 still names the item.
    QString URLPath() const;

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
    // a link by the time it is listed has no items.
    int Count() const;
    std::optional<FolderItem> TrueItem(int index) const;

    // Changes. SetPermissions throws IOException when the mode cannot be set; a symbolic
    // link has no permissions of its own, so setting them on one succeeds and changes
    // nothing. The others report failure through LastErrorCode (an errno value, 0 when the
    // last operation succeeded).
    void SetPermissions(int mode);
    int Permissions() const;
    void SetName(const QString &name);
    // Linux keeps no settable creation time: the access time stands in for it.
    void SetCreationDate(const Date &date);
    void SetModificationDate(const Date &date);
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
    // The same for a file that must be new: nothing is written when anything has the name,
    // a link included.
    std::unique_ptr<TextOutputStream> CreateNewTextFile();
    // A new version of an existing file that takes the old one's place only once it is
    // complete (see TextOutputStream::Replace).
    std::unique_ptr<TextOutputStream> ReplaceTextFile();

    bool operator==(const FolderItem &other) const { return m_path == other.m_path; }

    // The longest path the system takes, in bytes.
    static qsizetype MaxPathLength();

private:
    friend class BinaryStream;

    explicit FolderItem(QByteArray path);
    void SetTimes(int which, const QDateTime &date);
    // What the *at() calls take: the descriptor of the folder the item was listed in and
    // its name there, or AT_FDCWD and the path for an item made from a path.
    int FolderFd() const;
    QByteArray NameInFolder() const;
    bool Stat(struct stat &st) const;

    QByteArray m_path;
    int m_lastError = 0;
    // The listing of the folder this item was taken from; empty for an item made from a path.
    std::shared_ptr<const FolderListing> m_folder;
    mutable std::shared_ptr<const FolderListing> m_listing;
};

// The item at an absolute path, the item itself when it is a link; no item when the path is
// not absolute or its folder does not exist.
std::optional<FolderItem> GetTrueFolderItem(const QString &path);
// The same for a path given as the file system's bytes.
std::optional<FolderItem> GetTrueFolderItem(const QByteArray &nativePath);
// The same, but a path that names a link gives the link's final target.
std::optional<FolderItem> GetFolderItem(const QString &path);
std::optional<FolderItem> GetFolderItem(const QByteArray &nativePath);
