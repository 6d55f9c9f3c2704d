#pragma once

#include <QElapsedTimer>
#include <QTimer>

class QWidget;

// Paces the drawing of one window while the program works in a loop of its own that hands
// control to the event loop now and then (DoEvents): every repaint, immediate or not,
// reaches the screen, but no sooner than Interval after the window's last drawing. A loop
// that refreshes its controls thousands of times a second then draws about 25 times a
// second, which a person cannot tell from drawing every value, and the work is not held up
// by a round trip to the display per value. A window slow to draw (a large one, a slow
// display) is drawn less often, so that drawing takes no more than a fortieth of the work's
// time, yet at least every LongestInterval. What is held back is drawn once its time is up,
// at the next pass of the event loop, so the screen catches up with the last values as soon
// as the work hands control to the event loop, waits or ends. While the program only waits
// for the user, every drawing is made at once.
class RepaintPacer {
public:
    static constexpr int Interval = 40; // milliseconds
    static constexpr int LongestInterval = 100;
    // The time from one drawing to the next is at least this many times the last drawing's.
    static constexpr int DrawingShare = 40;

    explicit RepaintPacer(QWidget *window);

    // Asked when the window is told to draw what has changed (Qt's UpdateRequest): true when
    // the drawing must wait, and the pacer then draws it once its time has come.
    bool Defer();
    // Told when a drawing that Defer let through has ended.
    void Drawn();
    // Whether a drawing asked for now would be made at once.
    bool Due() const;

private:
    void DrawNow();

    QWidget *m_window;
    QElapsedTimer m_lastDrawn;
    qint64 m_intervalNs = Interval * 1000000LL;
    QTimer m_due;
    bool m_drawing = false;
};
