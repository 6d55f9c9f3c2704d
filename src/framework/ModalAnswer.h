#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

// Lives while a modal window is being answered: from before the window shows until the code
// that asked has the answer. The window goes a moment before that, and the event loop still
// handles what it holds in between, so whatever must not change under the answer (the list a
// question was about) asks Awaited rather than whether a modal window is up.
//
// When it ends, the keyboard goes back to the window that was active before the modal one:
// without a window manager nothing else does, and the user goes on working there.
class ModalAnswer {
public:
    ModalAnswer()
        : m_before(QApplication::activeWindow())
    {
        ++s_awaited;
    }
    ~ModalAnswer()
    {
        --s_awaited;
        if (m_before && m_before->isVisible())
            m_before->activateWindow();
    }
    ModalAnswer(const ModalAnswer &) = delete;
    ModalAnswer &operator=(const ModalAnswer &) = delete;

    // The window that was active before the modal one.
    QWidget *Before() const { return m_before.data(); }

    static bool Awaited() { return s_awaited > 0; }

private:
    QPointer<QWidget> m_before;
    static inline int s_awaited = 0;
};
