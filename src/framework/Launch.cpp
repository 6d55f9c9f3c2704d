#include "framework/Launch.h"

#include <QDesktopServices>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

bool Launch(const FolderItem &item, bool activate)
{
    Q_UNUSED(activate);
    const QUrl url(item.URLPath(), QUrl::StrictMode);
    return QDesktopServices::openUrl(url);
}
