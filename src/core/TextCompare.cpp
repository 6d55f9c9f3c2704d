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
    // Written in place: a sort makes this key for every row of a long list.
    QString key(text.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(key.data());
    qsizetype length = 0;
    char32_t last = 0;
    const qsizetype size = text.size();
    for (qsizetype at = 0; at < size; ++at) {
        const char16_t unit = text.at(at).unicode();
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
            out[length++] = static_cast<char16_t>(folded);
            continue;
        }
        if (length + 3 + (size - at - 1) > key.size()) {
            // Two units more than the text has here: room for them and for the rest.
            key.resize(key.size() + 2);
            out = reinterpret_cast<char16_t *>(key.data());
        }
        out[length++] = 0xFFFF;
        out[length++] = static_cast<char16_t>(folded >> 16);
        out[length++] = static_cast<char16_t>(folded & 0xFFFF);
    }
    key.truncate(length);
    return key;
}
