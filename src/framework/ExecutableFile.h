#pragma once

#include "framework/FolderItem.h"

// The running program's executable file.
FolderItem ExecutableFile();
