#pragma once

#include "framework/Window.h"

class CheckBox;
class Label;
class PushButton;
class TextField;

// The modal Preferences window: the eight settings that steer shredding and the keeping of
// the item list. It reads the settings each time it opens and keeps nothing of its own;
// every way out closes and discards it.
class PrefsWindow : public Window {
    Q_OBJECT
public:
    PrefsWindow();

    PushButton *btnCancel() const { return m_btnCancel; }
    PushButton *btnOK() const { return m_btnOK; }
    CheckBox *cbConfirmDelete() const { return m_cbConfirmDelete; }
    CheckBox *cbSave() const { return m_cbSave; }
    CheckBox *cbRandom() const { return m_cbRandom; }
    Label *stPassInfo() const { return m_stPassInfo; }
    TextField *edPasses() const { return m_edPasses; }
    Label *stPassesCaption() const { return m_stPassesCaption; }
    CheckBox *cbRename() const { return m_cbRename; }
    CheckBox *cbRedate() const { return m_cbRedate; }
    CheckBox *cbIgnoreFolders() const { return m_cbIgnoreFolders; }
    CheckBox *cbShowFileNames() const { return m_cbShowFileNames; }

    void btnCancel_Action();
    void btnOK_Action();

protected:
    void Event_Open() override;
    bool Event_KeyDown(const QString &key) override;
    void Event_Activate() override;

private:
    void Layout();
    void CreateControls();
    void CreateControls0();
    CheckBox *AddCheckBox(const QString &name, const QString &caption, const QRect &rect);

    PushButton *m_btnCancel = nullptr;
    PushButton *m_btnOK = nullptr;
    CheckBox *m_cbConfirmDelete = nullptr;
    CheckBox *m_cbSave = nullptr;
    CheckBox *m_cbRandom = nullptr;
    Label *m_stPassInfo = nullptr;
    TextField *m_edPasses = nullptr;
    Label *m_stPassesCaption = nullptr;
    CheckBox *m_cbRename = nullptr;
    CheckBox *m_cbRedate = nullptr;
    CheckBox *m_cbIgnoreFolders = nullptr;
    CheckBox *m_cbShowFileNames = nullptr;
};

// The open Preferences window, or a new one, built and filled from the settings.
class PrefsWindow &PrefsWindow();
