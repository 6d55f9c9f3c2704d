#pragma once

// A control that takes a new value at once (reading it back gives that value) but leaves
// what it costs to show it, such as laying out a text, scrolling a view or telling
// accessibility clients, until its window next draws: a loop that sets thousands of values a
// second between two drawings then pays for showing only the last of them (Window).
class PendingDisplay {
public:
    // Hands the value taken last to the widget that shows it.
    virtual void ShowPending() = 0;
    // Whether a value waits to be shown: the window's next drawing draws the control anew.
    virtual bool Pending() const = 0;

protected:
    ~PendingDisplay() = default;
};
