/*
 * Builds the question window and keeps the user's answer. The constructor sets the frame and makes
 * the controls; opening then sets the real title and resets ButtonPushed. Each button records its
 * number and merely hides the window, so that AskUser can still read the answer before it deletes
 * the window.
 */
#include "core/AskWindow.h"

#include "core/Pictures.h"
#include "framework/Canvas.h"
#include "framework/Label.h"
#include "framework/PushButton.h"

using namespace Qt::Literals::StringLiterals;

AskWindow::AskWindow()
    : Window(8)
{
    Layout();
    CreateControls();
}

AskWindow::~AskWindow() = default;

void AskWindow::Layout()
{
    SetTitle(u"Untitled"_s);
    SetPlacement(2);
    SetCloseButton(false);
    SetWidth(387);
    SetHeight(114);
    SetResizable(false);
}

void AskWindow::CreateControls()
{
    _CreateControls0();
}

void AskWindow::_CreateControls0()
{
    m_btnYes = new PushButton();
    m_btnYes->SetCaption(u"Yes"_s);
    AddControl(m_btnYes, u"btnYes"_s, QRect(195, 74, 80, 20));

    m_stMsg = new Label();
    m_stMsg->SetMultiline(true);
    m_stMsg->SetText(u"Message"_s);
    // The text starts 12 after the picture (20 + 48 + 12 = 80) and ends at 80 + 287 = 367, level
    // with the right edge of btnNo.
    AddControl(m_stMsg, u"stMsg"_s, QRect(80, 14, 287, 48));

    m_canvas1 = new Canvas();
    m_canvas1->SetBackdrop(help_48());
    AddControl(m_canvas1, u"Canvas1"_s, QRect(20, 14, 48, 48));

    m_btnNo = new PushButton();
    m_btnNo->SetCaption(u"No"_s);
    AddControl(m_btnNo, u"btnNo"_s, QRect(287, 74, 80, 20));

    SetTabOrder({m_btnYes, m_stMsg, m_canvas1, m_btnNo});
    // The window itself takes the keys at first, so that no key answers the question
    // before the user has chosen a button.
    setFocus(Qt::OtherFocusReason);

    connect(m_btnYes, &PushButton::Action, this, &AskWindow::btnYes_Action);
    connect(m_btnNo, &PushButton::Action, this, &AskWindow::btnNo_Action);
}

void AskWindow::Event_Open()
{
    SetTitle(u"Trevallonix Shredder"_s);
    ButtonPushed = -1;
}

void AskWindow::btnYes_Action()
{
    // Set before Hide, so the answer is in place by the time the modal wait can end.
    ButtonPushed = 1;
    Hide();
}

void AskWindow::btnNo_Action()
{
    ButtonPushed = 2;
    Hide();
}
