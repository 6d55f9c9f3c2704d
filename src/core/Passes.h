#pragma once

#include <QString>

#include <cstdint>

// Overwriting constants and the one conversion of a stored pass count.
inline constexpr std::int64_t ShredBlockSize = 4194304;
inline constexpr int MaxPasses = 35;
inline constexpr int DefaultPasses = 3;

// The leading number of a text, as settings are read: blanks before it are skipped, a sign
// and a fraction are taken; 0 when the text starts with no number.
double Val(const QString &text);
// A stored number as a whole number: the leading number, its fraction dropped, held within
// the 32-bit range.
int WholeNumber(const QString &text);
// The number of passes to use, the one conversion of a stored pass count: WholeNumber when it lies from 1 to MaxPasses, else
// DefaultPasses.
int PassesFromSetting(const QString &text);
