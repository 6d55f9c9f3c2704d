#pragma once

#include <QString>

// The program's one ordinary text comparison: letter case is ignored. Settings keys,
// Boolean settings and the item list's sort all use it.
bool TextEquals(const QString &a, const QString &b);
// Below 0, 0 or above 0 as a sorts before, with or after b.
int TextCompare(const QString &a, const QString &b);
