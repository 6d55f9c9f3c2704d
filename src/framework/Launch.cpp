#include "framework/Launch.h"

#include <QDesktopServices>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

bool Launch(const FolderItem &item, bool activate)
{
    Q_UNUSED(activate);
    // Built from the path's bytes, so that a name that is not valid UTF-8 still names the item.
    const QUrl url(u"file://"_s + QString::fromLatin1(item.NativePath().toPercentEncoding("/")), QUrl::StrictMode);
    return QDesktopServices::openUrl(url);
}
