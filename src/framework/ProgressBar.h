#pragma once

#include "framework/Control.h"
#include "framework/PendingDisplay.h"

#include <QProgressBar>

// A horizontal bar from 0 to Maximum, without a text of its own. During a loop that hands
// over to the event loop, a new value reaches the bar, which then tells accessibility clients
// and asks to be drawn, when its window next draws (PendingDisplay).
class ProgressBar : public Control<QProgressBar>, public PendingDisplay {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget *parent = nullptr);

    int Value() const { return m_valuePending ? m_pendingValue : value(); }
    void SetValue(int value);
    int Maximum() const { return maximum(); }
    void SetMaximum(int maximum);
    void ShowPending() override;
    bool Pending() const override { return m_valuePending; }

private:
    bool m_valuePending = false;
    int m_pendingValue = 0;
};
