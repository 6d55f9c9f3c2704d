#pragma once

#include "framework/MenuBar.h"

// The application's menu bar: File, Edit and Help.
class MenuBar1 : public MenuBar {
    Q_OBJECT
public:
    MenuBar1();
};

// The one menu bar, made at its first use.
class MenuBar1 &MenuBar1();
