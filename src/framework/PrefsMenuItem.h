#pragma once

#include "framework/MenuItem.h"

// A menu item that is the preferences command; desktops that gather such commands in one place may show
// it there.
class PrefsMenuItem : public MenuItem {
    Q_OBJECT
public:
    explicit PrefsMenuItem(const QString &text = QString(), QObject *parent = nullptr);
};
