#pragma once

#include "framework/Window.h"

class Canvas;
class Label;
class PushButton;

// The sheet-style message window: a picture, the message and OK, which closes and discards
// it. At most one exists at a time, reached through NotifyWindow().
class NotifyWindow : public Window {
    Q_OBJECT
public:
    NotifyWindow();
    ~NotifyWindow() override;

    PushButton *btnOk() const { return m_btnOk; }
    Label *stMsg() const { return m_stMsg; }
    Canvas *Canvas1() const { return m_canvas1; }

    void btnOk_Action();

protected:
    // NotifyBoxWindow is the same window in another frame type.
    explicit NotifyWindow(int frameType);
    void Event_Open() override;

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();

    PushButton *m_btnOk = nullptr;
    Label *m_stMsg = nullptr;
    Canvas *m_canvas1 = nullptr;
};

// The open NotifyWindow, or a newly built and opened one.
class NotifyWindow &NotifyWindow();
