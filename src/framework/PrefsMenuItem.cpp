/*
 * Builds a menu item whose action carries Qt's preferences role.
 */
#include "framework/PrefsMenuItem.h"

#include <QAction>

PrefsMenuItem::PrefsMenuItem(const QString &text, QObject *parent)
    : MenuItem(text, parent)
{
    Action()->setMenuRole(QAction::PreferencesRole);
}
