#pragma once

#include <QString>

// A file system of its own for one test: an ext4 image in the test's folder, loop-mounted on
// a folder of the test's choice, so that a test can fill a disk or read back what reached it.
// Mounting needs root and a machine that allows loop devices; Mount() says why when not.
class SmallDisk {
public:
    SmallDisk() = default;
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    // Makes the image file of the size and mounts it on the folder, with the file system's
    // features as mkfs.ext4 -O takes them ("^has_journal": without a journal). Answers ""
    // when done, else why it cannot be done here (a reason to skip the test).
    QString Mount(const QString &image, qint64 bytes, const QString &mountPoint, const QString &features = {});
    bool Unmount();
    // Takes every free block, root's reserve included, so that the next write that needs a
    // block fails with "no space left on the device".
    bool Fill();
    // How many write requests the disk under the mounted image has completed, once all it was
    // given has been written; -1 when the kernel does not tell.
    qint64 WriteRequests() const;

private:
    QString m_mountPoint;
    bool m_mounted = false;
};
