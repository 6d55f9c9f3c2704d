#pragma once

#include <QDateTime>

// A local date and time held as its fields. Setting a field beyond its range carries the
// excess into the next larger unit at once (day 33 of a 31-day month is the 2nd of the next
// month, month 14 is February of the next year, hour 27 is 3 o'clock the next day), so the
// fields always name a real date.
class Date {
public:
    // Now, in local time.
    Date();
    explicit Date(const QDateTime &dateTime);
    Date(int year, int month, int day, int hour, int minute, int second);

    int Year() const { return m_year; }
    int Month() const { return m_month; }
    int Day() const { return m_day; }
    int Hour() const { return m_hour; }
    int Minute() const { return m_minute; }
    int Second() const { return m_second; }

    void SetYear(int year);
    void SetMonth(int month);
    void SetDay(int day);
    void SetHour(int hour);
    void SetMinute(int minute);
    void SetSecond(int second);

    // The moment these local fields name.
    QDateTime ToDateTime() const;

    bool operator==(const Date &other) const = default;

private:
    void Normalise(qint64 second, qint64 minute, qint64 hour, qint64 day, qint64 month, qint64 year);

    int m_year = 1;
    int m_month = 1;
    int m_day = 1;
    int m_hour = 0;
    int m_minute = 0;
    int m_second = 0;
};
