/*
 * Builds a menu item whose action carries Qt's quit role.
 */
#include "framework/QuitMenuItem.h"

#include <QAction>

QuitMenuItem::QuitMenuItem(const QString &text, QObject *parent)
    : MenuItem(text, parent)
{
    Action()->setMenuRole(QAction::QuitRole);
}
