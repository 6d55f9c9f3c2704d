#include "core/NotifyBoxWindow.h"

#include <QPointer>

namespace {
QPointer<class NotifyBoxWindow> g_notifyBoxWindow;
}

class NotifyBoxWindow &NotifyBoxWindow()
{
    if (!g_notifyBoxWindow || g_notifyBoxWindow->Closed()) {
        g_notifyBoxWindow = new class NotifyBoxWindow();
        g_notifyBoxWindow->OpenOnce();
    }
    return *g_notifyBoxWindow;
}

NotifyBoxWindow::NotifyBoxWindow()
    : NotifyWindow(1)
{
}

NotifyBoxWindow::~NotifyBoxWindow() = default;
