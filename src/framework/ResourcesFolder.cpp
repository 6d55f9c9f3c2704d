/*
 * Finds the resources folder by going up two levels from the executable and trying the build
 * layout before the installed one. A folder set for testing comes before both and is not checked
 * for existence.
 */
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
    const FolderItem built = bundle->Child(u"Resources"_s);
    if (built.Exists())
        return built;
    // Installed: <prefix>/bin holds the executable, the data folder is under <prefix>/share.
    FolderItem installed = *bundle;
    // Goes down one name at a time, skipping the empty parts that doubled or outer slashes would
    // give.
    for (const QString &name : QStringLiteral(TREVALLONIX_DATA_DIR).split(u'/', Qt::SkipEmptyParts))
        installed = installed.Child(name);
    return installed.Exists() ? installed : built;
}

void SetResourcesFolderForTesting(const QString &path)
{
    g_testFolder = path;
}
