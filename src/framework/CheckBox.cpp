/*
 * Raises Action from clicked, which setChecked, and so SetValue, does not emit.
 */
#include "framework/CheckBox.h"

CheckBox::CheckBox(QWidget *parent)
    : Control<QCheckBox>(parent)
{
    connect(this, &QCheckBox::clicked, this, &CheckBox::Action);
}
