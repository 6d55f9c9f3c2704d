#include "core/TextCompare.h"

bool TextEquals(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

int TextCompare(const QString &a, const QString &b)
{
    const int result = a.compare(b, Qt::CaseInsensitive);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}
