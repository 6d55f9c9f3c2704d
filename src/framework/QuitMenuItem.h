#pragma once

#include "framework/MenuItem.h"

// A menu item that is the quit command; desktops that gather such commands in one place may show
// it there.
class QuitMenuItem : public MenuItem {
    Q_OBJECT
public:
    explicit QuitMenuItem(const QString &text = QString(), QObject *parent = nullptr);
};
