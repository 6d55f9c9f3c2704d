#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <memory>

// A folder opened once and from then on known by what it is (its device and inode), not by
// its path: the items inside it are reached through its descriptor, so that a folder above
// it renamed or swapped for a link meanwhile leads nowhere else.
//
// A folder opened inside another one may give its descriptor back while deeper folders are
// in use, so that a walk of any depth holds only a few descriptors and never runs into the
// open-file limit. It is opened again when next needed: through ".." of a sub-folder still
// open (one step, whatever the depth), else by its name inside its own folder; either way
// only when what is found is still the same folder. A folder opened by its path keeps its
// descriptor while it lives.
class HeldFolder {
public:
    // The folder at an absolute path. Listable opens it for reading its names, and not when
    // the path ends in a link; else it is opened only for reaching the items inside it, and
    // the path is followed as it is named, links included, so that the folder of an item is
    // the one its path leads to now. Nothing (errno set) when it cannot be opened. While the
    // folder last opened by the same path is still held by someone, that one is given again:
    // items of one folder taken one after another (the rows of a run) are all reached
    // through the folder as the first of them found it.
    static std::shared_ptr<HeldFolder> AtPath(const QByteArray &path, bool listable);
    // The folder name inside parent, never through a link, opened for reading its names.
    static std::shared_ptr<HeldFolder> Inside(const std::shared_ptr<HeldFolder> &parent, const QByteArray &name);
    ~HeldFolder();
    Q_DISABLE_COPY_MOVE(HeldFolder)

    // The descriptor for the *at() calls, opened again when it was given back; -1 (errno
    // set) when the folder cannot be reached as itself any more. It stays valid until
    // another folder is opened.
    int Fd();
    quint64 Device() const { return m_device; }
    quint64 Inode() const { return m_inode; }
    // The path the folder was reached by, built when asked.
    QByteArray Path() const;
    // Opens name inside the folder (openat with flags), making room when the process is out
    // of descriptors.
    int OpenInside(const QByteArray &name, int flags);
    // After a call failed: when errno says the process is out of descriptors, the folders
    // that can be opened again, but keep, give theirs back, and fewer are held from then
    // on. Answers whether that made room, so that the call is worth trying again.
    static bool MadeRoom(const HeldFolder *keep);

private:
    HeldFolder(std::shared_ptr<HeldFolder> parent, QByteArray name);
    // Takes fd as the folder's descriptor when it is this folder; closes it otherwise.
    bool Adopt(int fd);
    bool Reopen();
    void Release();
    void MarkUsed();
    void Unlink();

    // The folder this one was opened in (none for one opened by its path) and its name
    // there; for one opened by its path, the path.
    std::shared_ptr<HeldFolder> m_parent;
    QByteArray m_name;
    const bool m_inner;
    bool m_listable = false;
    int m_fd = -1;
    quint64 m_device = 0;
    quint64 m_inode = 0;
    // The sub-folder opened last inside this one, while it lives: the way back up.
    HeldFolder *m_lastChild = nullptr;
    // The folders opened inside others that hold a descriptor, most recently used first.
    HeldFolder *m_newer = nullptr;
    HeldFolder *m_older = nullptr;
    bool m_inUseList = false;
    bool m_identityKnown = false;
};
