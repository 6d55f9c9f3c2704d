#pragma once

#include "framework/FolderItem.h"

// The per-user folders the program works with.
namespace SpecialFolder {
// The user's configuration folder ($XDG_CONFIG_HOME, else ~/.config), which may not exist.
FolderItem Preferences();
// Makes the configuration folder, and the folders above it, when they are missing.
void CreatePreferences();
// The user's documents folder (XDG), else the home folder.
FolderItem Documents();
} // namespace SpecialFolder
