#pragma once

#include "framework/FileType.h"

// The file types the program declares.
namespace FileTypes1 {

// Any file or folder: the type under which the item list accepts drops.
const FileType &pAny();
void Init();

} // namespace FileTypes1
