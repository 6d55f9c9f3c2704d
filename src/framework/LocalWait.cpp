/*
 * Runs the caller's event loop under a single-shot timer, which quits the loop and records that
 * the time ran out.
 */
#include "framework/LocalWait.h"

#include <QEventLoop>
#include <QTimer>

bool RunWithoutInput(QEventLoop &loop, int timeoutMs)
{
    bool timedOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    timer.start(timeoutMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return !timedOut;
}
