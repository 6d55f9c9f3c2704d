#pragma once

#include "framework/FolderItem.h"

// The per-user folders the program works with.
namespace SpecialFolder {
// The user's configuration folder ($XDG_CONFIG_HOME, else ~/.config).
FolderItem Preferences();
// The user's documents folder (XDG), else the home folder.
FolderItem Documents();
} // namespace SpecialFolder
