/*
 * Gives the item's action AboutRole, which macOS moves to the application menu.
 */
#include "framework/AppleMenuItem.h"

#include <QAction>

AppleMenuItem::AppleMenuItem(const QString &text, QObject *parent)
    : MenuItem(text, parent)
{
    Action()->setMenuRole(QAction::AboutRole);
}
