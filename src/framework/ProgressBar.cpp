#include "framework/ProgressBar.h"

ProgressBar::ProgressBar(QWidget *parent)
    : Control<QProgressBar>(parent)
{
    setTextVisible(false);
    setRange(0, 100);
    setValue(0);
}
