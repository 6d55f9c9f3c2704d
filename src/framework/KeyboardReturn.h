#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

// Hands the keyboard back, when a modal window ends, to the window that was active before
// it: without a window manager nothing else does, and the user goes on working there.
class KeyboardReturn {
public:
    KeyboardReturn()
        : m_before(QApplication::activeWindow())
    {
    }
    ~KeyboardReturn()
    {
        if (m_before && m_before->isVisible())
            m_before->activateWindow();
    }
    KeyboardReturn(const KeyboardReturn &) = delete;
    KeyboardReturn &operator=(const KeyboardReturn &) = delete;

    QWidget *Before() const { return m_before.data(); }

private:
    QPointer<QWidget> m_before;
};
