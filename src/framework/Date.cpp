/*
 * Keeps a local date and time as separate fields and brings them back into range after each
 * change. The constructors and setters hand a whole set of fields to Normalise, a setter putting
 * its new value in place of the stored one. Normalise alone writes the members, so ToDateTime can
 * build its result from them without checks.
 */
#include "framework/Date.h"

#include <QDate>
#include <QTime>

namespace {

// Floor division, so that a negative field borrows from the next unit.
qint64 FloorDiv(qint64 value, qint64 unit)
{
    return value / unit - ((value % unit != 0 && value < 0) ? 1 : 0);
}

// The remainder is never negative for a positive unit: second -1 gives 59 here, while FloorDiv
// gives -1, one minute borrowed.
qint64 FloorMod(qint64 value, qint64 unit)
{
    return value - FloorDiv(value, unit) * unit;
}

} // namespace

Date::Date()
    : Date(QDateTime::currentDateTime())
{
}

Date::Date(const QDateTime &dateTime)
{
    const QDateTime local = dateTime.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    Normalise(time.second(), time.minute(), time.hour(), date.day(), date.month(), date.year());
}

Date::Date(int year, int month, int day, int hour, int minute, int second)
{
    Normalise(second, minute, hour, day, month, year);
}

void Date::Normalise(qint64 second, qint64 minute, qint64 hour, qint64 day, qint64 month, qint64 year)
{
    // Each carry must be added before the next larger unit is divided: second 3600 adds 60
    // minutes, which then add an hour.
    minute += FloorDiv(second, 60);
    hour += FloorDiv(minute, 60);
    day += FloorDiv(hour, 24);
    // Months count from 1, so they are shifted to 0 for the division: month 14 gives one year and
    // month 2, month 0 gives December of the year before. This comes before the days, whose carry
    // depends on the month's length.
    year += FloorDiv(month - 1, 12);
    month = FloorMod(month - 1, 12) + 1;
    // The days past the first of the month, counted on the calendar, carry into months
    // and years with each month's own length.
    const QDate first(static_cast<int>(year), static_cast<int>(month), 1);
    const QDate date = QDate::fromJulianDay(first.toJulianDay() + day - 1);
    m_year = date.year();
    m_month = date.month();
    m_day = date.day();
    m_hour = static_cast<int>(FloorMod(hour, 24));
    m_minute = static_cast<int>(FloorMod(minute, 60));
    m_second = static_cast<int>(FloorMod(second, 60));
}

void Date::SetYear(int year)
{
    Normalise(m_second, m_minute, m_hour, m_day, m_month, year);
}

// The day is kept and may spill over: January 31 set to month 2 becomes March 3, or March 2 in a
// leap year.
void Date::SetMonth(int month)
{
    Normalise(m_second, m_minute, m_hour, m_day, month, m_year);
}

void Date::SetDay(int day)
{
    Normalise(m_second, m_minute, m_hour, day, m_month, m_year);
}

void Date::SetHour(int hour)
{
    Normalise(m_second, m_minute, hour, m_day, m_month, m_year);
}

void Date::SetMinute(int minute)
{
    Normalise(m_second, minute, m_hour, m_day, m_month, m_year);
}

void Date::SetSecond(int second)
{
    Normalise(second, m_minute, m_hour, m_day, m_month, m_year);
}

QDateTime Date::ToDateTime() const
{
    return QDateTime(QDate(m_year, m_month, m_day), QTime(m_hour, m_minute, m_second));
}
