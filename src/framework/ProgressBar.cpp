#include "framework/ProgressBar.h"

ProgressBar::ProgressBar(QWidget *parent)
    : Control<QProgressBar>(parent)
{
    setTextVisible(false);
    setRange(0, 100);
    setValue(0);
}

void ProgressBar::SetValue(int value)
{
    if (!Window::ShowsLater(this)) {
        m_valuePending = false;
        setValue(value);
        return;
    }
    // A value outside the range leaves the bar as it is, held back or not (a bar from 0 to 0
    // shows that it is busy and takes any value).
    if ((value < minimum() || value > maximum()) && (minimum() != 0 || maximum() != 0))
        return;
    if (!m_valuePending) {
        if (value == this->value())
            return;
        m_valuePending = true;
        Window::ShowWhenDrawn(this, this);
    }
    m_pendingValue = value;
}

void ProgressBar::SetMaximum(int maximum)
{
    // The same range keeps every value as it is: a value held back stays held back.
    if (maximum == this->maximum())
        return;
    // The range decides which values the bar keeps: the value held back comes first.
    ShowPending();
    setMaximum(maximum);
}

void ProgressBar::ShowPending()
{
    if (!m_valuePending)
        return;
    m_valuePending = false;
    setValue(m_pendingValue);
    // Drawn anew even when the value came back to the one shown: Refresh relies on it.
    update();
}
