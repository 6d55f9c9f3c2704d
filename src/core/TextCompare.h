#pragma once

#include <QString>

// The program's one ordinary text comparison: letter case is ignored. Settings keys,
// Boolean settings and the item list's sort all use it.
bool TextEquals(const QString &a, const QString &b);
// Below 0, 0 or above 0 as a sorts before, with or after b.
int TextCompare(const QString &a, const QString &b);
// A text whose plain comparison, code unit by code unit (QString's operator<), orders and
// matches texts exactly as TextCompare does: made once per text, it spares a long sort the
// case folding of every comparison.
QString TextSortKey(const QString &text);
