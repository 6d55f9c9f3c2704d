#pragma once

#include "framework/FolderItem.h"

#include <optional>

// The folder of the program's pictures and manual: the folder "Resources" in the parent of the
// folder that holds the executable (<build>/Resources) or, installed, the program's data folder
// under that parent (<prefix>/share/trevallonix-shredder). No item when the executable's
// folders cannot be had. The folder need not exist: then it is the first of the two.
std::optional<FolderItem> ResourcesFolder();

// Tests point the Resources folder elsewhere; an empty path gives the bundle's back.
void SetResourcesFolderForTesting(const QString &path);
