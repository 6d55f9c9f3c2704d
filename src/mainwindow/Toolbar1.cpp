#include "mainwindow/Toolbar1.h"

Toolbar1::Toolbar1(QWidget *parent)
    : Toolbar(parent)
{
}
