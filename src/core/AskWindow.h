#pragma once

#include "framework/Window.h"

class Canvas;
class Label;
class PushButton;

// The Yes/No question window. Every question builds a new one; only Yes and No end it, and
// ButtonPushed tells which: -1 none, 1 Yes, 2 No.
class AskWindow : public Window {
    Q_OBJECT
public:
    AskWindow();
    ~AskWindow() override;

    int ButtonPushed = -1;

    PushButton *btnYes() const { return m_btnYes; }
    Label *stMsg() const { return m_stMsg; }
    Canvas *Canvas1() const { return m_canvas1; }
    PushButton *btnNo() const { return m_btnNo; }

    void btnYes_Action();
    void btnNo_Action();

protected:
    void Event_Open() override;

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();

    PushButton *m_btnYes = nullptr;
    Label *m_stMsg = nullptr;
    Canvas *m_canvas1 = nullptr;
    PushButton *m_btnNo = nullptr;
};
