/*
 * Gives NotifyWindow's contents frame type 1 and an instance pointer of their own.
 */
#include "core/NotifyBoxWindow.h"

namespace {
QPointer<class NotifyBoxWindow> g_notifyBoxWindow;
}

class NotifyBoxWindow &NotifyBoxWindow()
{
    return OpenInstance(g_notifyBoxWindow);
}

NotifyBoxWindow::NotifyBoxWindow()
    : NotifyWindow(1)
{
}

NotifyBoxWindow::~NotifyBoxWindow() = default;
