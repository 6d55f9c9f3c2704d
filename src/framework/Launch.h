#pragma once

#include "framework/FolderItem.h"

// Opens the item with the desktop's default handler (xdg-open), as a double-click in the
// file manager would; the opening program comes to the front by itself, so `activate` asks
// for nothing more. True when the handler took the request.
bool Launch(const FolderItem &item, bool activate = true);

// Opens the item with the desktop's default handler and waits up to waitMs to learn how that
// went, drawing the windows meanwhile but taking no input. True when the handler ended with
// success, or is still at work when the time is up (it then goes on by itself); false when
// it failed or is not installed.
bool LaunchAndCheck(const FolderItem &item, int waitMs);
