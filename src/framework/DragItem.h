#pragma once

#include "framework/FolderItem.h"

#include <QByteArray>

class QMimeData;

// The items of a drop, taken one after the other in the drag's order. Only files and folders
// of this computer that exist count as items: remote addresses and plain text are left out.
// Paths keep the bytes of the file system, so a name that is not valid UTF-8 still resolves.
class DragItem {
public:
    explicit DragItem(const QMimeData &data);

    // Whether the data names at least one file or folder of this computer, without looking
    // at the disk; cheap enough to answer while the mouse moves.
    static bool MayCarryFolderItems(const QMimeData &data);

    // Whether the current item is a file or folder.
    bool FolderItemAvailable() const;
    // The current item; links are items of their own.
    std::optional<::FolderItem> FolderItem() const;
    // Steps to the next item; false when there is none.
    bool NextItem();

private:
    // Reads addresses from the read position on until one names an item, which becomes the
    // current one. A drop of 100,000 files is read one address at a time rather than held
    // a second time as a list of items.
    void FindItem();

    QByteArray m_addresses;
    qsizetype m_next = 0;
    std::optional<::FolderItem> m_current;
};
