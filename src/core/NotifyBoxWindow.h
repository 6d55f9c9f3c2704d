#pragma once

#include "core/NotifyWindow.h"

// The movable message window: NotifyWindow's picture, message and OK in the movable modal
// dialog frame. At most one exists at a time, reached through NotifyBoxWindow(); it is
// independent of NotifyWindow's instance.
class NotifyBoxWindow : public NotifyWindow {
    Q_OBJECT
public:
    NotifyBoxWindow();
    ~NotifyBoxWindow() override;
};

// The open NotifyBoxWindow, or a newly built and opened one.
class NotifyBoxWindow &NotifyBoxWindow();
