#pragma once

#include "framework/FolderItem.h"

// The desktop's file manager, reached over D-Bus as org.freedesktop.FileManager1. File
// managers are started by the bus when first called, which may take a few seconds: the calls
// wait without taking user input, and give up after a while.
class FileManager {
public:
    // Asks the file manager to show the item selected in its folder (ShowItems). When no file
    // manager is on the bus, opens the item's folder with the desktop's default handler
    // instead. True when the request got through; for the default handler, when it succeeded
    // or is still at work after a moment.
    bool Select(const FolderItem &item);
    // True when the file manager answers; after the fallback of Select, when that folder was
    // opened.
    bool Activate();

private:
    bool m_folderOpened = false;
};
