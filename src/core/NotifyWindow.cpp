/*
 * Builds the message window and keeps track of its one instance. The public constructor picks
 * frame type 8, and the protected one lets NotifyBoxWindow pass another while sharing the layout
 * and controls. Callers set the picture and text on the opened window before showing it modally.
 */
#include "core/NotifyWindow.h"

#include "framework/Canvas.h"
#include "framework/Label.h"
#include "framework/PushButton.h"

using namespace Qt::Literals::StringLiterals;

namespace {
// A guarded pointer: it becomes null when the window is destroyed, so a discarded window is not
// handed out again.
QPointer<class NotifyWindow> g_notifyWindow;
}

class NotifyWindow &NotifyWindow()
{
    return OpenInstance(g_notifyWindow);
}

NotifyWindow::NotifyWindow()
    : NotifyWindow(8)
{
}

NotifyWindow::NotifyWindow(int frameType)
    : Window(frameType)
{
    Layout();
    CreateControls();
}

NotifyWindow::~NotifyWindow() = default;

void NotifyWindow::Layout()
{
    SetTitle(u"Untitled"_s);
    SetPlacement(2);
    SetCloseButton(false);
    SetWidth(387);
    SetHeight(146);
    SetResizable(false);
}

void NotifyWindow::CreateControls()
{
    _CreateControls0();
}

void NotifyWindow::_CreateControls0()
{
    m_btnOk = new PushButton();
    m_btnOk->SetCaption(u"OK"_s);
    m_btnOk->SetDefault(true);
    AddControl(m_btnOk, u"btnOk"_s, QRect(287, 106, 80, 20));

    m_stMsg = new Label();
    m_stMsg->SetMultiline(true);
    m_stMsg->SetText(u"Message"_s);
    // The text ends at 14 + 80 = 94, which leaves 12 above the button at 106.
    AddControl(m_stMsg, u"stMsg"_s, QRect(80, 14, 287, 80));

    m_canvas1 = new Canvas();
    // Left without a picture, since Notify sets one for each message.
    AddControl(m_canvas1, u"Canvas1"_s, QRect(20, 14, 48, 48));

    SetTabOrder({m_btnOk, m_stMsg, m_canvas1});

    connect(m_btnOk, &PushButton::Action, this, &NotifyWindow::btnOk_Action);
}

void NotifyWindow::Event_Open()
{
    SetTitle(u"Trevallonix Shredder"_s);
}

void NotifyWindow::btnOk_Action()
{
    Close();
}
