#pragma once

#include "framework/MenuBar.h"

// The application's menu bar: File, Edit and Help.
class MenuBar1 : public MenuBar {
    Q_OBJECT
public:
    MenuBar1();

private:
    void Constructor();
    // The File, Edit and Help menus.
    void Untitled0();
    void Untitled1();
    void Untitled2();
    void AddMenu(const QString &name, const QString &text);
    // Appends the item to the menu of that name; a separator gets no shortcut.
    void AddItem(const QString &menuName, MenuItem *item, const QString &name, const QString &text,
                 const QString &shortcut = QString());
};

// The one menu bar, made at its first use.
class MenuBar1 &MenuBar1();
