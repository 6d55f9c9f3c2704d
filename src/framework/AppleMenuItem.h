#pragma once

#include "framework/MenuItem.h"

// A menu item that is the About command; desktops that gather such commands in one place may show
// it there.
class AppleMenuItem : public MenuItem {
    Q_OBJECT
public:
    explicit AppleMenuItem(const QString &text = QString(), QObject *parent = nullptr);
};
