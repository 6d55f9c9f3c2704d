#pragma once

#include "framework/MenuItem.h"

// The menus of the application, in the order of the bar. A window that shows the bar gets
// every choice reported, and raises its EnableMenuItems event before a menu opens.
class MenuBar : public MenuItem {
    Q_OBJECT
public:
    explicit MenuBar(QObject *parent = nullptr);
};
