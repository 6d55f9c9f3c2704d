#include "framework/FolderListing.h"

#include <algorithm>

#include <dirent.h>

FolderListing::FolderListing(const QByteArray &folderPath)
{
    DIR *dir = ::opendir(folderPath.constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        m_names.push_back(name);
    }
    ::closedir(dir);
    std::sort(m_names.begin(), m_names.end());
}
