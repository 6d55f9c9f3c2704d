/*
 * Builds the bar as a menu item with an empty caption.
 */
#include "framework/MenuBar.h"

MenuBar::MenuBar(QObject *parent)
    : MenuItem(QString(), parent)
{
}
