/*
 * Builds and runs the About window, with its program details, a mail link, a web link and an OK
 * button. The constructor sets up the frame and creates the controls at fixed positions;
 * Event_Open then fills in the label texts and the picture, so it relies on the controls being
 * there. Signals from the links and the button lead to the handlers at the end.
 */
#include "dialogs/AboutWindow.h"

#include "core/Globals.h"
#include "core/Pictures.h"
#include "dialogs/Vendor.h"
#include "framework/Canvas.h"
#include "framework/Cursors.h"
#include "framework/Label.h"
#include "framework/PushButton.h"
#include "framework/ShowURL.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace {
// QPointer becomes null by itself when the window is destroyed, so no dangling pointer is left
// here.
QPointer<class AboutWindow> g_aboutWindow;
}

// The function has the same name as the type and hides it, so the type must be written with
// `class` wherever both are visible.
class AboutWindow &AboutWindow()
{
    return OpenInstance(g_aboutWindow);
}

AboutWindow::AboutWindow()
    : Window(1)
{
    Layout();
    CreateControls();
}

void AboutWindow::Layout()
{
    SetTitle(u"About"_s);
    SetPlacement(1);
    SetWidth(401);
    SetHeight(228);
    SetResizable(false);
    SetCloseButton(true);
}

void AboutWindow::CreateControls()
{
    CreateControls0();
}

// Gives a label its common look. The text is made black here, so a link must set its own colour
// after this call.
Label *AboutWindow::AddLabel(const QString &name, const QRect &rect, int textSize)
{
    auto *label = new Label;
    AddControl(label, name, rect);
    label->SetTextSize(textSize);
    label->SetTextColor(Qt::black);
    return label;
}

void AboutWindow::CreateControls0()
{
    m_stProgramName = AddLabel(u"stProgramName"_s, QRect(20, 14, 295, 20), 14);
    m_stProgramName->SetBold(true);
    m_stVersion = AddLabel(u"stVersion"_s, QRect(20, 46, 295, 20), 12);
    m_stCopyright = AddLabel(u"stCopyright"_s, QRect(20, 68, 361, 20), 12);

    const QColor link(0x00, 0x00, 0xFF);
    m_stEmail = AddLabel(u"stEmail"_s, QRect(20, 100, 191, 20), 12);
    m_stEmail->SetUnderline(true);
    m_stEmail->SetTextColor(link);
    m_stEmail->SetHelpTag(u"Open default email application to compose an email"_s);
    m_stURL = AddLabel(u"stURL"_s, QRect(20, 124, 271, 20), 12);
    m_stURL->SetUnderline(true);
    m_stURL->SetTextColor(link);
    m_stURL->SetHelpTag(u"Open default web browser and go to applications' website"_s);

    m_canvas1 = new Canvas;
    // The right edge lies at 333 + 48 = 381, which leaves 20 of the window's width of 401, the
    // same margin as the labels have on the left.
    AddControl(m_canvas1, u"Canvas1"_s, QRect(333, 14, 48, 48));

    m_btnOk = new PushButton;
    // Centred: 160 + 80 / 2 = 200, half the window's width. The bottom edge at 188 + 20 = 208
    // leaves 20 of the height of 228.
    AddControl(m_btnOk, u"btnOk"_s, QRect(160, 188, 80, 20));
    m_btnOk->SetCaption(u"OK"_s);

    // With `this` as the context object, the connections end when the window is destroyed. The
    // lambdas drop the bool that the MouseDown handlers return.
    connect(m_stEmail, &Label::MouseDown, this, [this](int x, int y) { stEmail_MouseDown(m_stEmail, x, y); });
    connect(m_stEmail, &Label::MouseEnter, this, [this] { stEmail_MouseEnter(m_stEmail); });
    connect(m_stEmail, &Label::MouseExit, this, [this] { stEmail_MouseExit(m_stEmail); });
    connect(m_stURL, &Label::MouseDown, this, [this](int x, int y) { stURL_MouseDown(m_stURL, x, y); });
    connect(m_stURL, &Label::MouseEnter, this, [this] { stURL_MouseEnter(m_stURL); });
    connect(m_stURL, &Label::MouseExit, this, [this] { stURL_MouseExit(m_stURL); });
    connect(m_btnOk, &PushButton::Action, this, [this] { btnOk_Action(m_btnOk); });
}

void AboutWindow::Event_Open()
{
    m_canvas1->SetBackdrop(App48());
    m_stCopyright->SetText(u"© Trevallonix. Shredded items cannot be recovered."_s);
    m_stProgramName->SetText(ProgramTitle());
    m_stVersion->SetText(u"Version "_s + Globals::GetVersionStr());
    m_stEmail->SetText(VendorMailAddress());
    m_stURL->SetText(VendorWebSite());
}

bool AboutWindow::stEmail_MouseDown(Label *label, int x, int y)
{
    Q_UNUSED(label);
    Q_UNUSED(x);
    Q_UNUSED(y);
    // The address is read back from the label, so the link follows the text that Event_Open put
    // there.
    ShowURL(u"mailto:"_s + m_stEmail->Text());
    return false;
}

void AboutWindow::stEmail_MouseEnter(Label *label)
{
    label->SetMouseCursor(Cursors::FingerPointer());
}

void AboutWindow::stEmail_MouseExit(Label *label)
{
    label->SetMouseCursor(Cursors::StandardPointer());
}

bool AboutWindow::stURL_MouseDown(Label *label, int x, int y)
{
    Q_UNUSED(label);
    Q_UNUSED(x);
    Q_UNUSED(y);
    // Asks for the site again instead of reading the label, so a change to the label's text alone
    // would not change the target.
    ShowURL(VendorWebSite());
    return false;
}

void AboutWindow::stURL_MouseEnter(Label *label)
{
    label->SetMouseCursor(Cursors::FingerPointer());
}

void AboutWindow::stURL_MouseExit(Label *label)
{
    label->SetMouseCursor(Cursors::StandardPointer());
}

void AboutWindow::btnOk_Action(PushButton *button)
{
    Q_UNUSED(button);
    Close();
}
