/*
 * Looks up a monitor through Qt and reports its available geometry.
 */
#include "framework/Screen.h"

#include <QGuiApplication>
#include <QScreen>

ScreenInfo Screen(int index)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    // Negative indexes and those past the end give null, hence an all-zero ScreenInfo.
    QScreen *screen = index == 0 ? QGuiApplication::primaryScreen()
                                 : (index > 0 && index < screens.size() ? screens.at(index) : nullptr);
    if (!screen)
        return {};
    const QRect area = screen->availableGeometry();
    return {area.x(), area.y(), area.width(), area.height()};
}
