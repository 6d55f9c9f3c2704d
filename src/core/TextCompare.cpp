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

QString TextSortKey(const QString &text)
{
    // The comparison ignoring letter case compares, position by position, each code unit
    // folded; a low surrogate after a high one stands for the folded whole character. Those
    // values run past 16 bits: each from U+FFFF up is written as U+FFFF and its two halves,
    // which keeps the order and leaves no key a prefix of another where the texts differ.
    QString key;
    key.reserve(text.size());
    char32_t last = 0;
    for (const QChar character : text) {
        const char16_t unit = character.unicode();
        char32_t folded;
        if (unit < 0x80) {
            folded = unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit;
        } else {
            char32_t point = unit;
            if (QChar::isLowSurrogate(unit) && QChar::isHighSurrogate(last))
                point = QChar::surrogateToUcs4(static_cast<char16_t>(last), unit);
            folded = QChar::toCaseFolded(point);
        }
        last = unit;
        if (folded < 0xFFFF) {
            key += QChar(static_cast<char16_t>(folded));
        } else {
            key += QChar(static_cast<char16_t>(0xFFFF));
            key += QChar(static_cast<char16_t>(folded >> 16));
            key += QChar(static_cast<char16_t>(folded & 0xFFFF));
        }
    }
    return key;
}
