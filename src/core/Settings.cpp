/*
 * Holds the texts that stand for true and false and the table of first-start defaults. Both
 * default functions walk the table in All, so a new setting needs a row there and a larger array
 * size in the declaration and the definition.
 */
#include "core/Settings.h"

#include "core/TextCompare.h"

using namespace Qt::Literals::StringLiterals;

namespace Settings {

QString TrueText()
{
    return u"True"_s;
}

QString FalseText()
{
    return u"False"_s;
}

QString BoolText(bool value)
{
    return value ? TrueText() : FalseText();
}

// Letter case is ignored, so "TRUE" is on too. An empty or damaged text is neither on nor off.
bool IsOn(const QString &stored)
{
    return TextEquals(stored, TrueText());
}

bool IsOff(const QString &stored)
{
    return TextEquals(stored, FalseText());
}

const std::array<Setting, 13> &All()
{
    // X and Y of -1 lie off the screen, so the first window is centred.
    static const std::array<Setting, 13> table = {{
        {X, u"-1"_s},
        {Y, u"-1"_s},
        {W, u"460"_s},
        {H, u"320"_s},
        {ColWidths, u"55%,25%,*"_s},
        {ConfirmShred, TrueText()},
        {Save, FalseText()},
        {Passes, u"3"_s},
        {Random, FalseText()},
        {Rename, FalseText()},
        {Date, FalseText()},
        {IgnoreFolders, FalseText()},
        {ShowFileNames, TrueText()},
    }};
    return table;
}

QString FirstStartDefault(const QString &key)
{
    for (const Setting &setting : All()) {
        // Letter case counts here, unlike in TextEquals: "passes" finds no default.
        if (setting.key == key)
            return setting.firstStartDefault;
    }
    return QString();
}

QList<std::pair<QString, QString>> FirstStartDefaults()
{
    QList<std::pair<QString, QString>> defaults;
    for (const Setting &setting : All())
        defaults.append({setting.key, setting.firstStartDefault});
    return defaults;
}

} // namespace Settings
