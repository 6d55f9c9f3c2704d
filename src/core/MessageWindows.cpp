/*
 * Puts questions and messages on screen modally. A question builds its own window and deletes it
 * afterwards, while messages go through Notify, which fills in the window it is given.
 */
#include "core/MessageWindows.h"

#include "core/AskWindow.h"
#include "core/NotifyBoxWindow.h"
#include "core/NotifyWindow.h"
#include "core/Pictures.h"
#include "framework/Canvas.h"
#include "framework/Label.h"

#include <QPointer>

namespace {

void Notify(class NotifyWindow &window, const QPixmap &picture, const QString &message)
{
    window.Canvas1()->SetBackdrop(picture);
    window.stMsg()->SetText(message);
    window.ShowModal();
}

} // namespace

namespace Globals {

bool AskUser(const QString &message)
{
    // Guarded, because the window may be destroyed while ShowModal runs; the pointer then reads
    // null instead of dangling.
    QPointer<AskWindow> window = new AskWindow();
    // Opening resets ButtonPushed, so it has to come before the user can answer.
    window->OpenOnce();
    window->stMsg()->SetText(message);
    window->ShowModal();
    // Closed by the desktop rather than answered, the window is gone: that counts as No.
    const int pushed = window ? window->ButtonPushed : -1;
    if (window)
        window->deleteLater();
    return pushed == 1;
}

void ErrorMsg(const QString &message)
{
    Notify(NotifyWindow(), alert_48(), message);
}

void ErrorBox(const QString &message)
{
    Notify(NotifyBoxWindow(), alert_48(), message);
}

void InfoBox(const QString &message)
{
    Notify(NotifyBoxWindow(), info_48(), message);
}

} // namespace Globals
