#pragma once

#include "framework/Control.h"

#include <QPushButton>

// A push button. The window presses its default button on Return and its cancel button on
// Escape when the control with the focus does not take those keys itself.
class PushButton : public Control<QPushButton> {
    Q_OBJECT
public:
    explicit PushButton(QWidget *parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString &caption) { setText(caption); }
    bool Default() const { return m_default; }
    void SetDefault(bool isDefault);
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool isCancel) { m_cancel = isCancel; }
    // Presses the button as a click would.
    void Push() { click(); }

signals:
    void Action();

private:
    bool m_default = false;
    bool m_cancel = false;
};
