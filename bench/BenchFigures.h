#pragma once

// Figures the benchmarks share: the process's memory from /proc, the spread of a figure over
// several rounds, and how often a widget is drawn.

#include <QByteArray>
#include <QEvent>
#include <QFile>
#include <QObject>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

// A field of /proc/self/status in KiB ("VmRSS:", "VmHWM:"); -1 when it cannot be read.
inline qint64 StatusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(static_cast<qsizetype>(std::strlen(field))).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Makes VmHWM start again from the present VmRSS; false when the kernel does not allow it,
// and the peak then counts from the start of the process.
inline bool ResetPeakMemory()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

// "median 1.050 (min 1.010, max 1.120)" for the figure's values over the rounds.
inline void ReportSpread(const char *what, std::vector<double> values)
{
    if (values.empty())
        return;
    std::sort(values.begin(), values.end());
    std::printf(
        "%s: median %.3f (min %.3f, max %.3f)\n", what, values[values.size() / 2], values.front(), values.back());
    std::fflush(stdout);
}

// Counts the paints of a widget: how often it reaches the screen.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QObject *watched) { watched->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};
