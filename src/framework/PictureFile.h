#pragma once

#include "framework/FolderItem.h"

#include <QPixmap>

// The file's content as a picture; a null picture when the file is missing or holds no
// readable picture.
QPixmap OpenAsPicture(const FolderItem &file);
