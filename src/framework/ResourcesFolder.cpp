#include "framework/ResourcesFolder.h"

#include "framework/ExecutableFile.h"

using namespace Qt::Literals::StringLiterals;

namespace {
QString g_testFolder;
}

std::optional<FolderItem> ResourcesFolder()
{
    if (!g_testFolder.isEmpty())
        return FolderItem::FromPath(g_testFolder);
    const std::optional<FolderItem> folder = ExecutableFile().Parent();
    const std::optional<FolderItem> bundle = folder ? folder->Parent() : std::nullopt;
    if (!bundle)
        return std::nullopt;
    return bundle->Child(u"Resources"_s);
}

void SetResourcesFolderForTesting(const QString &path)
{
    g_testFolder = path;
}
