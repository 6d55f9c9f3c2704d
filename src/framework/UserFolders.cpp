#include "framework/UserFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace {

FolderItem FolderAt(const QString &path)
{
    // The environment may name a folder as "~/./.config"; an item's path has no "." or "..".
    if (std::optional<FolderItem> item = FolderItem::FromPath(QDir::cleanPath(path)))
        return *item;
    return *FolderItem::FromPath(QDir::homePath());
}

} // namespace

FolderItem SpecialFolder::Preferences()
{
    return FolderAt(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

void SpecialFolder::CreatePreferences()
{
    // The configuration folder always exists on a desktop, but not under a fresh home.
    QDir().mkpath(QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)));
}

FolderItem SpecialFolder::Documents()
{
    // The desktop names ~/Documents also where no such folder was ever made. It may be a
    // link to a folder elsewhere.
    const FolderItem documents = FolderAt(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    const std::optional<FolderItem> target = GetFolderItem(documents.NativePath());
    if (target && target->Directory())
        return documents;
    return FolderAt(QDir::homePath());
}
