/*
 * Builds the Preferences window in code and carries values between its controls and the stored
 * settings. The constructor sizes the window and creates the controls, with the boxes cleared;
 * Event_Open then fills them through SupPrefs, so the controls must exist by that time. Edits live
 * only in the controls until btnOK_Action writes them back, while Cancel and Escape just close.
 */
#include "dialogs/PrefsWindow.h"

#include "core/MessageWindows.h"
#include "core/Passes.h"
#include "core/Settings.h"
#include "core/SupPrefs.h"
#include "framework/CheckBox.h"
#include "framework/Label.h"
#include "framework/PushButton.h"
#include "framework/TextField.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace {

// The function PrefsWindow() hides the class of the same name, so the type has to be written with
// the class keyword. QPointer turns null by itself once the window is destroyed.
QPointer<class PrefsWindow> g_prefsWindow;

void PutBool(const QString &key, const CheckBox *box)
{
    SupPrefs::PutPref(key, Settings::BoolText(box->Value()));
}

} // namespace

class PrefsWindow &PrefsWindow()
{
    return OpenInstance(g_prefsWindow);
}

PrefsWindow::PrefsWindow()
    : Window(8)
{
    Layout();
    CreateControls();
}

// The control rectangles in CreateControls0 are fixed pixels for this size: Cancel ends at x = 339
// + 80 = 419, 14 short of the width of 433. A new width or height means moving them too.
void PrefsWindow::Layout()
{
    SetTitle(u"Preferences"_s);
    SetWidth(433);
    SetHeight(415);
    SetResizable(false);
    SetCloseButton(true);
}

void PrefsWindow::CreateControls()
{
    CreateControls0();
}

// The box starts cleared whatever the setting says; the stored value arrives in Event_Open.
CheckBox *PrefsWindow::AddCheckBox(const QString &name, const QString &caption, const QRect &rect)
{
    auto *box = new CheckBox;
    AddControl(box, name, rect);
    box->SetCaption(caption);
    box->SetValue(false);
    return box;
}

void PrefsWindow::CreateControls0()
{
    m_btnCancel = new PushButton;
    AddControl(m_btnCancel, u"btnCancel"_s, QRect(339, 375, 80, 20));
    m_btnCancel->SetCaption(u"Cancel"_s);
    connect(m_btnCancel, &PushButton::Action, this, &PrefsWindow::btnCancel_Action);

    m_btnOK = new PushButton;
    AddControl(m_btnOK, u"btnOK"_s, QRect(247, 375, 80, 20));
    m_btnOK->SetCaption(u"OK"_s);
    connect(m_btnOK, &PushButton::Action, this, &PrefsWindow::btnOK_Action);

    m_cbConfirmDelete = AddCheckBox(u"cbConfirmDelete"_s, u"Confirm shredding operations"_s, QRect(20, 14, 217, 20));
    m_cbSave = AddCheckBox(u"cbSave"_s, u"Save the item list when application quits"_s, QRect(20, 46, 288, 20));
    m_cbRandom = AddCheckBox(u"cbRandom"_s, u"Always use random byte values (0-255) regardless of pass"_s,
                             QRect(20, 208, 399, 20));

    m_stPassInfo = new Label;
    AddControl(m_stPassInfo, u"stPassInfo"_s, QRect(20, 110, 393, 86));
    m_stPassInfo->SetMultiline(true);
    m_stPassInfo->SetTextSize(10);
    m_stPassInfo->SetTextColor(QColor(0x3F, 0x3F, 0x3F));

    m_edPasses = new TextField;
    AddControl(m_edPasses, u"edPasses"_s, QRect(233, 78, 32, 22));

    m_stPassesCaption = new Label;
    AddControl(m_stPassesCaption, u"stPassesCaption"_s, QRect(20, 79, 209, 20));
    m_stPassesCaption->SetTextColor(Qt::black);

    m_cbRename = AddCheckBox(u"cbRename"_s, u"Rename items prior to deleting"_s, QRect(20, 240, 224, 20));
    m_cbRedate = AddCheckBox(u"cbRedate"_s, u"Re-date items prior to deleting (up to year 2040)"_s, QRect(20, 272, 393, 20));
    m_cbIgnoreFolders = AddCheckBox(u"cbIgnoreFolders"_s, u"Do not shred folders, only the files within their structure"_s,
                                    QRect(20, 304, 393, 20));
    m_cbShowFileNames = AddCheckBox(u"cbShowFileNames"_s, u"Show names of items being shredded during shredding"_s,
                                    QRect(20, 336, 393, 20));

    // Comes after all the controls are made, because the list copies the pointers as they are now,
    // and one not yet created would go in as null. The two labels take no part.
    SetTabOrder({m_btnCancel, m_btnOK, m_cbConfirmDelete, m_cbSave, m_cbRandom, m_edPasses, m_cbRename, m_cbRedate,
                 m_cbIgnoreFolders, m_cbShowFileNames});
}

void PrefsWindow::Event_Open()
{
    // Checked whenever a run would ask, which it does unless the setting reads as off.
    m_cbConfirmDelete->SetValue(!SupPrefs::PrefIsOff(Settings::ConfirmShred));
    // Unlike the confirmation box, these are checked only when the setting reads as on, so one
    // that reads as neither on nor off leaves them clear.
    m_cbSave->SetValue(SupPrefs::PrefIsOn(Settings::Save));
    m_cbIgnoreFolders->SetValue(SupPrefs::PrefIsOn(Settings::IgnoreFolders));
    m_cbShowFileNames->SetValue(SupPrefs::PrefIsOn(Settings::ShowFileNames));
    m_stPassesCaption->SetText(u"Passes when erasing data (1-"_s + QString::number(MaxPasses) + u")"_s);
    const QString endOfLine = u"\n"_s;
    m_stPassInfo->SetText(u"A minimum of three passes is recommended for data erasing."_s + endOfLine + endOfLine
                          + u"1st pass - data is overwritten with a byte value of 0 (0 hex)"_s + endOfLine
                          + u"2nd pass - data is overwritten with a byte value of 255 (FF hex)"_s + endOfLine
                          + u"3rd pass - data is overwritten with a random byte value between 1 and 254"_s);
    m_edPasses->SetText(QString::number(PassesFromSetting(SupPrefs::GetPref(Settings::Passes))));
    m_cbRandom->SetValue(SupPrefs::PrefIsOn(Settings::Random));
    m_cbRename->SetValue(SupPrefs::PrefIsOn(Settings::Rename));
    m_cbRedate->SetValue(SupPrefs::PrefIsOn(Settings::Date));
}

void PrefsWindow::btnOK_Action()
{
    PutBool(Settings::ConfirmShred, m_cbConfirmDelete);
    PutBool(Settings::Save, m_cbSave);
    PutBool(Settings::IgnoreFolders, m_cbIgnoreFolders);
    PutBool(Settings::ShowFileNames, m_cbShowFileNames);
    const int passes = WholeNumber(m_edPasses->Text());
    // Both ends are allowed: 1 and MaxPasses pass, 0 and MaxPasses + 1 do not. On a refusal the
    // window stays open with the focus in the field, and the pass count is not stored.
    if (passes < 1 || passes > MaxPasses) {
        Globals::ErrorMsg(u"Number of passes must be between "_s + QString::number(1) + u" and "_s
                          + QString::number(MaxPasses) + u"."_s);
        m_edPasses->SetFocus();
        return;
    }
    // Stores the digits of the checked number, not the text as typed.
    SupPrefs::PutPref(Settings::Passes, QString::number(passes));
    PutBool(Settings::Random, m_cbRandom);
    PutBool(Settings::Rename, m_cbRename);
    PutBool(Settings::Date, m_cbRedate);
    Close();
}

void PrefsWindow::btnCancel_Action()
{
    Close();
}

bool PrefsWindow::Event_KeyDown(const QString &key)
{
    // 27 is the Escape character. The empty test must come first, since at(0) needs at least one
    // character; other keys answer false.
    if (!key.isEmpty() && key.at(0).unicode() == 27) {
        Close();
        return true;
    }
    return false;
}

// Does nothing on activation: reading the settings here would overwrite edits not yet confirmed
// with OK.
void PrefsWindow::Event_Activate() {}
