#include "framework/ShowURL.h"

#include <QDesktopServices>

using namespace Qt::Literals::StringLiterals;

namespace {
std::function<void(const QUrl &)> g_showURLHook;
}

QUrl URLForShowing(const QString &url)
{
    const QUrl parsed(url, QUrl::TolerantMode);
    // The desktop's handlers need a scheme to pick a program; a bare host name would be
    // taken for a local file.
    if (parsed.scheme().isEmpty())
        return QUrl(u"https://"_s + url, QUrl::TolerantMode);
    return parsed;
}

void ShowURL(const QString &url)
{
    const QUrl target = URLForShowing(url);
    if (g_showURLHook) {
        g_showURLHook(target);
        return;
    }
    QDesktopServices::openUrl(target);
}

void SetShowURLHook(std::function<void(const QUrl &)> hook)
{
    g_showURLHook = std::move(hook);
}
