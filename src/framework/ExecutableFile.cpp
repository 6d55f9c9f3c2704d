/*
 * Takes the path Qt reports and falls back on the kernel's /proc/self/exe link.
 */
#include "framework/ExecutableFile.h"

#include <QCoreApplication>

FolderItem ExecutableFile()
{
    if (std::optional<FolderItem> item = FolderItem::FromPath(QCoreApplication::applicationFilePath()))
        return *item;
    return *FolderItem::FromNativePath("/proc/self/exe");
}
