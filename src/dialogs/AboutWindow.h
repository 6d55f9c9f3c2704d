#pragma once

#include "framework/Window.h"

class Canvas;
class Label;
class PushButton;

// The modal About window: the program's name and version, a notice, and the maker's mail
// and web links. Closing discards it.
class AboutWindow : public Window {
    Q_OBJECT
public:
    AboutWindow();

    Label *stProgramName() const { return m_stProgramName; }
    Label *stVersion() const { return m_stVersion; }
    Label *stCopyright() const { return m_stCopyright; }
    Label *stEmail() const { return m_stEmail; }
    Label *stURL() const { return m_stURL; }
    Canvas *Canvas1() const { return m_canvas1; }
    PushButton *btnOk() const { return m_btnOk; }

    bool stEmail_MouseDown(Label *label, int x, int y);
    void stEmail_MouseEnter(Label *label);
    void stEmail_MouseExit(Label *label);
    bool stURL_MouseDown(Label *label, int x, int y);
    void stURL_MouseEnter(Label *label);
    void stURL_MouseExit(Label *label);
    void btnOk_Action(PushButton *button);

protected:
    void Event_Open() override;

private:
    void Layout();
    void CreateControls();
    void CreateControls0();
    Label *AddLabel(const QString &name, const QRect &rect, int textSize);

    Label *m_stProgramName = nullptr;
    Label *m_stVersion = nullptr;
    Label *m_stCopyright = nullptr;
    Label *m_stEmail = nullptr;
    Label *m_stURL = nullptr;
    Canvas *m_canvas1 = nullptr;
    PushButton *m_btnOk = nullptr;
};

// The open About window, or a new one.
class AboutWindow &AboutWindow();
