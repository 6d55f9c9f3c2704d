#include "core/SupMisc.h"

using namespace Qt::Literals::StringLiterals;

namespace SupMisc {

QString SepChar()
{
    return u"/"_s;
}

QString FormatCount(qint64 count)
{
    const bool negative = count < 0;
    // Work on the digits so that the lowest 64-bit number needs no special case.
    QString digits = QString::number(count);
    if (negative)
        digits.remove(0, 1);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return negative ? u'-' + digits : digits;
}

QString ToBytes(qint64 count, bool withUnit)
{
    QString text = FormatCount(count);
    if (withUnit)
        text += u" Bytes"_s;
    return text;
}

QString QStr(const QString &text)
{
    return u'"' + text + u'"';
}

QString GetFolderName(const QString &path, bool dropSeparator)
{
    // Nothing is trimmed: a name may begin or end with blanks, or be nothing but blanks.
    QString t = path;
    if (t.isEmpty())
        return QString();
    const QString sep = SepChar();
    if (t.endsWith(sep))
        t.chop(sep.size());
    const qsizetype last = t.lastIndexOf(sep);
    if (last < 0)
        return t;
    t.truncate(last + sep.size());
    if (dropSeparator)
        t.chop(sep.size());
    return t;
}

QString MakeFullFolderAndName(const QString &folder, const QString &name)
{
    // Made in one piece: every row of a long list rebuilds its path.
    const QString sep = SepChar();
    const bool separated = folder.endsWith(sep);
    QString path;
    path.reserve(folder.size() + (separated ? 0 : sep.size()) + name.size());
    path += folder;
    if (!separated)
        path += sep;
    path += name;
    return path;
}

QString AnyString(const QString &text, int count)
{
    if (text.isEmpty() || count < 1)
        return QString();
    // A character outside the Basic Multilingual Plane takes two UTF-16 units.
    const qsizetype width = text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate() ? 2 : 1;
    return text.left(width).repeated(count);
}

} // namespace SupMisc
