#pragma once

#include "framework/FolderItem.h"

#include <QPixmap>

// The icon a file manager shows for an item, from the desktop's icon theme by the item's
// MIME type (folders: "folder"). Only the name is looked at, never the content, so a FIFO
// or an unreadable file costs nothing.
// The icon, width pixels square.
QPixmap IconMBS(const FolderItem &item, int width, int windowsFlags = 0);
// Its mask: black where the icon is opaque, with the icon's alpha as the picture's alpha.
QPixmap IconMaskMBS(const FolderItem &item, int width, int windowsFlags = 0);
