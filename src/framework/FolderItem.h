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

// One item of the file system, named by its absolute path. The path is kept as the bytes
// the file system gave, so a name that is not valid UTF-8 still resolves; texts shown to the
// user are decoded from it. Every query looks at the item itself: a symbolic link is an
// item of its own and is never resolved here.
class FolderItem {
public:
    // An absolute path; a trailing "/" is dropped. Relative or empty paths give no item.
    static std::optional<FolderItem> FromNativePath(const QByteArray &path);
    static std::optional<FolderItem> FromPath(const QString &path);

    QByteArray NativePath() const { return m_path; }
    // The decoded path; a folder's ends with "/", as the program's path functions expect.
    QString AbsolutePath() const;
    QString Name() const;
    QByteArray NativeName() const;
    // The name as a file manager shows it; the root folder is "File System".
    QString DisplayName() const;

    bool Exists() const;
    bool Directory() const;
    bool IsSymbolicLink() const;
    qint64 Length() const;

    std::optional<FolderItem> Parent() const;
    FolderItem Child(const QString &name) const;
    FolderItem NativeChild(const QByteArray &name) const;

    // The items inside a folder, listed once by Count() and then taken by index from
    // 1 to Count(); later changes inside the folder do not renumber them.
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
    void SetCreationDate(const QDateTime &date);
    void SetModificationDate(const QDateTime &date);
    void SetCreationDate(const Date &date);
    void SetModificationDate(const Date &date);
    void Delete();
    // Tests: asked before every Delete; a non-zero answer is the error code the deletion
    // then fails with, and nothing is deleted.
    static void SetDeleteFailureHook(std::function<int(const FolderItem &)> hook);
    void CreateAsFolder();
    int LastErrorCode() const { return m_lastError; }

    // Text files, UTF-8 with "\n" line ends. Both answer no stream when the file cannot be
    // opened, or when it is not a regular file.
    std::unique_ptr<TextInputStream> OpenAsTextFile() const;
    std::unique_ptr<TextOutputStream> CreateTextFile();

    bool operator==(const FolderItem &other) const { return m_path == other.m_path; }

private:
    explicit FolderItem(QByteArray path);
    void SetTimes(int which, const QDateTime &date);

    QByteArray m_path;
    int m_lastError = 0;
    mutable std::shared_ptr<FolderListing> m_listing;
};

// The item at an absolute path, the item itself when it is a link; no item when the path is
// not absolute or its folder does not exist.
std::optional<FolderItem> GetTrueFolderItem(const QString &path);
// The same for a path given as the file system's bytes.
std::optional<FolderItem> GetTrueFolderItem(const QByteArray &nativePath);
// The same, but a path that names a link gives the link's final target.
std::optional<FolderItem> GetFolderItem(const QString &path);
