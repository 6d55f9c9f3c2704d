/*
 * Decides for each update request whether the window draws now or later. Defer starts the clock
 * and lets the drawing through, or arms a timer whose end makes DrawNow send the request again;
 * Drawn sets the next interval from the time measured.
 */
#include "framework/RepaintPacer.h"

#include "framework/Application.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

RepaintPacer::RepaintPacer(QWidget *window)
    : m_window(window)
{
    m_due.setSingleShot(true);
    m_due.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_due, &QTimer::timeout, window, [this] { DrawNow(); });
}

bool RepaintPacer::Due() const
{
    if (!Application::HandsOverNow())
        return true;
    return !m_lastDrawn.isValid() || m_lastDrawn.nsecsElapsed() >= m_intervalNs;
}

bool RepaintPacer::Defer()
{
    if (m_drawing)
        return false;
    if (!Due()) {
        // Rounded up to whole milliseconds so the timer does not end early: 27.3 ms left gives 28.
        // Later requests join the wait already running.
        if (!m_due.isActive())
            m_due.start(static_cast<int>((m_intervalNs - m_lastDrawn.nsecsElapsed() + 999999) / 1000000));
        return true;
    }
    m_due.stop();
    m_lastDrawn.start();
    return false;
}

void RepaintPacer::Drawn()
{
    // A drawing of 2 ms gives 80 ms; one of 5 ms would give 200 and is held to 100.
    if (m_lastDrawn.isValid())
        m_intervalNs = std::clamp(m_lastDrawn.nsecsElapsed() * DrawingShare, Interval * 1000000LL,
            LongestInterval * 1000000LL);
}

void RepaintPacer::DrawNow()
{
    // Qt keeps what has changed until the window draws; this asks it to draw all of it.
    m_drawing = true;
    // Defer returns at once while m_drawing is set, so the clock is started here.
    m_lastDrawn.start();
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(m_window, &request);
    m_drawing = false;
}
