#include "mainwindow/MenuBar1.h"

MenuBar1::MenuBar1() = default;

class MenuBar1 &MenuBar1()
{
    static class MenuBar1 *bar = new class MenuBar1();
    return *bar;
}
