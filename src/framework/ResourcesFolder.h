#pragma once

#include "framework/FolderItem.h"

#include <optional>

// The bundle's Resources folder: the folder "Resources" in the parent of the folder that holds
// the executable (<build>/Resources, or <prefix>/lib/trevallonix-shredder/Resources once
// installed). No item when the executable's folders cannot be had. The folder need not exist.
std::optional<FolderItem> ResourcesFolder();

// Tests point the Resources folder elsewhere; an empty path gives the bundle's back.
void SetResourcesFolderForTesting(const QString &path);
