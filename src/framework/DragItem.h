#pragma once

#include "framework/FolderItem.h"

#include <QList>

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
    QList<::FolderItem> m_items;
    qsizetype m_current = 0;
};
