#include "framework/PushButton.h"

PushButton::PushButton(QWidget *parent)
    : Control<QPushButton>(parent)
{
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &PushButton::Action);
}

void PushButton::SetDefault(bool isDefault)
{
    m_default = isDefault;
    // Drawn as the default button; the window itself presses it on Return.
    setDefault(isDefault);
}
