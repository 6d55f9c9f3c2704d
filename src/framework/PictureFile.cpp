/*
 * Loads a picture only from an existing item that is no folder.
 */
#include "framework/PictureFile.h"

QPixmap OpenAsPicture(const FolderItem &file)
{
    QPixmap picture;
    if (file.Exists() && !file.Directory())
        picture.load(QString::fromUtf8(file.NativePath()));
    return picture;
}
