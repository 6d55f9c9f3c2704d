#pragma once

#include "framework/FolderItem.h"

// Opens the item with the desktop's default handler (xdg-open), as a double-click in the
// file manager would; the opening program comes to the front by itself, so `activate` asks
// for nothing more. True when the handler took the request.
bool Launch(const FolderItem &item, bool activate = true);
