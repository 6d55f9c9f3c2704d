#include "framework/TextField.h"

TextField::TextField(QWidget *parent)
    : Control<QLineEdit>(parent)
{
    connect(this, &QLineEdit::textChanged, this, &TextField::TextChange);
}
