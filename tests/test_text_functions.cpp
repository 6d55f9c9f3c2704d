/*
 * Table and property tests for path and text helpers, lenient number parsing, block filling and
 * the sort keys of the list. Two tests walk fixed tables of input and expected result, one fills a
 * block twice and counts its bytes, and the last compares two orderings over every pair from a
 * generated set of texts. The tests share no state, so they can run in any order.
 */
#include "core/Globals.h"
#include "core/Passes.h"
#include "core/SupMisc.h"
#include "core/TextCompare.h"
#include "framework/MemoryBlock.h"

#include <QList>
#include <QRandomGenerator>
#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace SupMisc;

TEST(TextFunctions, PathAndTextTable)
{
    struct Case {
        QString what;
        // Filled while the table is being built, so every function under test has already run
        // before the first comparison.
        QString got;
        QString expected;
    };
    // The folder rows fit one rule: a single final separator is ignored, then the text is cut at
    // the last separator left, and the flag decides whether that one is dropped. "/Users/ann/"
    // gives "/Users", while "/Disk/a//" still has a separator after "a" and gives "/Disk/a". A
    // text without a separator comes back whole.
    const Case cases[] = {
        {u"folder of a file"_s, GetFolderName(u"/Users/ann/notes.txt"_s, true), u"/Users/ann"_s},
        {u"folder of a file, separator kept"_s, GetFolderName(u"/Users/ann/notes.txt"_s, false), u"/Users/ann/"_s},
        {u"folder of a folder"_s, GetFolderName(u"/Users/ann/"_s, true), u"/Users"_s},
        {u"folder of a folder, separator kept"_s, GetFolderName(u"/Users/ann/"_s, false), u"/Users/"_s},
        {u"no separator"_s, GetFolderName(u"notes.txt"_s, true), u"notes.txt"_s},
        {u"lone separator"_s, GetFolderName(u"/"_s, true), u""_s},
        {u"empty"_s, GetFolderName(u""_s, true), u""_s},
        {u"blanks are part of the names"_s, GetFolderName(u" /Disk/a /b.txt  "_s, true), u" /Disk/a "_s},
        {u"a name of blanks alone"_s, GetFolderName(u"/x/sub/ "_s, true), u"/x/sub"_s},
        {u"a folder named by blanks alone"_s, GetFolderName(u"/x/  /"_s, true), u"/x"_s},
        {u"two final separators"_s, GetFolderName(u"/Disk/a//"_s, true), u"/Disk/a"_s},
        {u"two final separators, kept"_s, GetFolderName(u"/Disk/a//"_s, false), u"/Disk/a/"_s},
        {u"join"_s, MakeFullFolderAndName(u"/Disk/a"_s, u"b.txt"_s), u"/Disk/a/b.txt"_s},
        {u"join, folder ends with separator"_s, MakeFullFolderAndName(u"/Disk/a/"_s, u"b.txt"_s), u"/Disk/a/b.txt"_s},
        {u"join, empty folder"_s, MakeFullFolderAndName(u""_s, u"b.txt"_s), u"/b.txt"_s},
        {u"root row rebuilds to a name under the root"_s, MakeFullFolderAndName(GetFolderName(u"/"_s, true), u"File System"_s), u"/File System"_s},
        {u"bytes"_s, ToBytes(1234567, true), u"1,234,567 Bytes"_s},
        {u"bytes without unit"_s, ToBytes(1234, false), u"1,234"_s},
        {u"zero bytes"_s, ToBytes(0, true), u"0 Bytes"_s},
        {u"three digits"_s, ToBytes(999, false), u"999"_s},
        {u"largest size"_s, ToBytes(9223372036854775807LL, false), u"9,223,372,036,854,775,807"_s},
        {u"quoted"_s, QStr(u"a \"b\""_s), u"\"a \"b\"\""_s},
        {u"quoted empty"_s, QStr(u""_s), u"\"\""_s},
        {u"any string"_s, AnyString(u"."_s, 3), u"..."_s},
        {u"any string takes the first character"_s, AnyString(u"abc"_s, 2), u"aa"_s},
        {u"any string of a character beyond 16 bits"_s, AnyString(u"\U0001F600ab"_s, 2), u"\U0001F600\U0001F600"_s},
        {u"any string of empty"_s, AnyString(u""_s, 5), u""_s},
        {u"any string zero times"_s, AnyString(u"abc"_s, 0), u""_s},
        {u"separator"_s, SepChar(), u"/"_s},
        {u"version 1.0"_s, Globals::GetVersionStr(1, 0), u"1.00"_s},
        {u"version 1.5"_s, Globals::GetVersionStr(1, 5), u"1.05"_s},
        {u"version 2.10"_s, Globals::GetVersionStr(2, 10), u"2.10"_s},
        {u"version 3.123"_s, Globals::GetVersionStr(3, 123), u"3.123"_s},
    };
    // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it.
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.expected) << qPrintable(c.what);
}

TEST(TextFunctions, LenientNumbers)
{
    struct Case {
        QString text;
        int whole;
        int passes;
    };
    // The number is read from the start of the text up to the first character that cannot continue
    // it, and held within the range of int. Pass counts from 1 to 35 are kept and everything else
    // becomes 3: "35" stays 35, "36" and "0" give 3. The smallest int is written as a subtraction
    // because 2147483648 does not fit an int.
    const Case cases[] = {
        {u""_s, 0, 3},       {u"abc"_s, 0, 3},     {u"0"_s, 0, 3},      {u"-1"_s, -1, 3},
        {u"36"_s, 36, 3},    {u"1"_s, 1, 1},       {u"35"_s, 35, 35},   {u"12abc"_s, 12, 12},
        {u"07"_s, 7, 7},     {u" 5"_s, 5, 5},      {u"2.5"_s, 2, 2},    {u"99999999999"_s, 2147483647, 3},
        {u"-99999999999"_s, -2147483647 - 1, 3},   {u"1e1"_s, 10, 10},  {u"+4"_s, 4, 4},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(WholeNumber(c.text), c.whole) << qPrintable(c.text);
        EXPECT_EQ(PassesFromSetting(c.text), c.passes) << qPrintable(c.text);
    }
    EXPECT_EQ(Globals::MaxYear(), 2040);
}

TEST(TextFunctions, FillMBSetsEveryByte)
{
    MemoryBlock block(4194304);
    Globals::FillMB(block, 255);
    EXPECT_EQ(block.Byte(0), 255);
    EXPECT_EQ(block.Byte(block.Size() - 1), 255);
    // The count covers the whole block, so a gap in the middle fails too, not just a wrong first
    // or last byte.
    EXPECT_EQ(std::count(block.Data(), block.Data() + block.Size(), 255), static_cast<long>(block.Size()));
    // A second value on the same block shows that a fill replaces what an earlier one left.
    Globals::FillMB(block, 0x5A);
    EXPECT_EQ(std::count(block.Data(), block.Data() + block.Size(), 0x5A), static_cast<long>(block.Size()));
}

// The list sorts by keys made once per row: their plain order must be the order of the
// comparison that ignores letter case, for every pair of texts, whatever characters they hold.
TEST(TextFunctions, SortKeysOrderTextsAsTheComparisonDoes)
{
    // Letters whose case folding is out of the ordinary: the sharp s and its capital, the
    // Kelvin sign, the dotted and dotless i, final sigma, Cherokee, a pair outside the basic
    // plane (Deseret), lone surrogates and the last code units.
    const QList<char32_t> alphabet{u'a', u'A', u'b', u'Z', u'z', u'_', u'.', u'/', u' ', 0xDF, 0x1E9E, 0x212A, u'k',
        0x130, 0x131, u'i', u'I', 0x3A3, 0x3C3, 0x3C2, 0x13A0, 0xAB70, 0xC5, 0xE5, 0x10400, 0x10428, 0x1F600, 0xFFFE,
        0xFFFF, 0xD800, 0xDC00, 0xDBFF, 0x10FFFF};
    const auto fromPoints = [](const QList<char32_t> &points) {
        QString text;
        for (const char32_t point : points) {
            if (point >= 0xD800 && point <= 0xDFFF)
                text += QChar(static_cast<char16_t>(point)); // a lone surrogate, as a name may hold
            else
                text += QString::fromUcs4(&point, 1);
        }
        return text;
    };
    QStringList texts{QString(), u"a"_s, u"ab"_s, u"AB"_s, u"/home/Ann/b"_s, u"/home/ann/B"_s, u"/home/ann/bc"_s};
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    QRandomGenerator random(16);
    for (int i = 0; i < 600; ++i) {
        QList<char32_t> points;
        // The upper bound is exclusive: texts have one to four characters, short enough for equal
        // texts and shared beginnings to turn up.
        const int length = random.bounded(1, 5);
        for (int j = 0; j < length; ++j)
            points << alphabet.at(random.bounded(static_cast<int>(alphabet.size())));
        texts << fromPoints(points);
    }
    // QString::compare promises only the sign of its result, so it is reduced to -1, 0 or 1.
    // TextCompare is not reduced and must return exactly those values.
    const auto sign = [](int value) { return (value > 0) - (value < 0); };
    // Code units in hexadecimal, "ab" as "61 62", since lone surrogates cannot be printed as text.
    const auto Hex = [](const QString &text) {
        QStringList units;
        for (const QChar unit : text)
            units << QString::number(unit.unicode(), 16);
        return units.join(u' ').toStdString();
    };
    int disagreements = 0;
    // Each text meets every other in both orders and also itself, so asymmetry and unequal keys
    // for equal texts show up as well. With 7 fixed and 600 random texts that makes 607 * 607 =
    // 368,449 comparisons.
    for (const QString &a : std::as_const(texts)) {
        const QString keyA = TextSortKey(a);
        for (const QString &b : std::as_const(texts)) {
            const int expected = TextCompare(a, b);
            const int byKeys = sign(keyA.compare(TextSortKey(b)));
            if (byKeys != expected && ++disagreements <= 5)
                ADD_FAILURE() << "texts " << Hex(a) << " and " << Hex(b) << ": compared " << expected << ", by keys "
                              << byKeys;
        }
    }
    // Only the first five disagreements are spelled out above; this reports the full number.
    EXPECT_EQ(disagreements, 0);
}
