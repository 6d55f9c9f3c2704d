/*
 * Reads numbers from setting text so that bad input still yields a usable value. Val takes the
 * number at the start of the text and ignores what follows, WholeNumber cuts it to an int, and
 * PassesFromSetting falls back to the default outside the allowed range.
 */
#include "core/Passes.h"

#include <cmath>
#include <limits>

double Val(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text.at(i) == u' ' || text.at(i) == u'\t'))
        ++i;
    const qsizetype start = i;
    const bool negative = i < n && text.at(i) == u'-';
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    qsizetype digits = 0;
    qint64 whole = 0;
    // isDigit also accepts digits of other scripts; the limit of 128 keeps to ASCII, which
    // subtracting '0' needs.
    while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128) {
        if (digits < 15)
            whole = whole * 10 + (text.at(i).unicode() - u'0');
        ++i;
        ++digits;
    }
    // A whole number of up to 15 digits is exact as a double: the common setting is read
    // for every file, without a conversion through the locale.
    const bool fractionOrExponent = i < n && (text.at(i) == u'.' || text.at(i) == u'e' || text.at(i) == u'E');
    if (digits > 0 && digits <= 15 && !fractionOrExponent)
        return negative ? -static_cast<double>(whole) : static_cast<double>(whole);
    if (i < n && text.at(i) == u'.') {
        ++i;
        while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        // The exponent is taken only if a digit follows: "2e3" gives 2000, but "2e" and "2e+" give
        // 2.
        qsizetype j = i + 1;
        if (j < n && (text.at(j) == u'+' || text.at(j) == u'-'))
            ++j;
        if (j < n && text.at(j).isDigit() && text.at(j).unicode() < 128) {
            while (j < n && text.at(j).isDigit() && text.at(j).unicode() < 128)
                ++j;
            i = j;
        }
    }
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    // A number too large for a double, such as "1e999", gives 0.
    return ok && std::isfinite(value) ? value : 0;
}

int WholeNumber(const QString &text)
{
    const double value = std::trunc(Val(text));
    // Clamped before the cast, because converting a double outside the range of int is undefined.
    if (value >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value <= std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int PassesFromSetting(const QString &text)
{
    const int passes = WholeNumber(text);
    // "2.9" is cut to 2, while "0.5" and empty text become 0 and so give DefaultPasses.
    return passes < 1 || passes > MaxPasses ? DefaultPasses : passes;
}
