#include "framework/Launch.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

bool Launch(const FolderItem &item, bool activate)
{
    Q_UNUSED(activate);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(item.NativePath())));
}
