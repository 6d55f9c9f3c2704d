#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QSet>

// Answers, for many paths one after the other, whether the item at each exists: the answer
// of GetExistingTrueFolderItem (the item itself, a link not followed; the folders on the way
// followed). Each folder is opened once and its items are looked at through it, so a long
// list of items from a few folders costs one short look an item rather than a walk down
// every path; a folder asked about many times is read once, and a name found in it needs no
// look of its own. Meant for one pass over a list: a folder replaced meanwhile is still the
// one opened, and a folder read holds the names it had then.
class ExistenceCheck {
public:
    ExistenceCheck() = default;
    ~ExistenceCheck();
    ExistenceCheck(const ExistenceCheck &) = delete;
    ExistenceCheck &operator=(const ExistenceCheck &) = delete;

    bool Exists(const QByteArray &nativePath);
    // Known to be gone: nothing under its name (ENOENT), or a folder on the way that is no
    // folder (ENOTDIR). An item that could not be looked at (no permission to pass its
    // folder, a disk error, a stale network handle) is not known to be gone. A path
    // that names no item at all (not absolute, or with "." or "..") is gone.
    bool Gone(const QByteArray &nativePath);

private:
    struct Folder {
        // The folder open, or minus the error when it cannot be opened as a folder.
        int fd = -1;
        int asked = 0;
        bool read = false;
        // Its names as read, each followed by '\0', and each of them found by hash.
        QByteArray names;
        QSet<QByteArrayView> held;
    };

    // What looking at the item gave: 0 when it exists, else the error.
    int Look(const QByteArray &nativePath);
    // The folder of the item at path, whose last "/" is at slash.
    Folder &FolderOf(const QByteArray &path, qsizetype slash);
    // Whether the folder, read once it has been asked about often enough, holds the name.
    bool Holds(Folder &folder, const char *name);
    static void ReadNames(Folder &folder);
    void CloseAll();

    QHash<QByteArray, Folder> m_folders;
};
