#include "core/SupPrefs.h"

#include "core/Settings.h"
#include "core/TextCompare.h"
#include "framework/ExecutableFile.h"
#include "framework/UserFolders.h"
#include "framework/TextStreams.h"

#include <algorithm>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Lines are kept as the bytes in the file, so that a store rewrites every other line exactly
// as it stood (within the format's rule that a value ends at a second "=").
struct Entry {
    QByteArray key;
    QByteArray value;
};

// The key is the text before the first "=", the value the text up to a second "=".
Entry Split(const QByteArray &line)
{
    const qsizetype first = line.indexOf('=');
    if (first < 0)
        return {line, QByteArray()};
    const qsizetype second = line.indexOf('=', first + 1);
    const qsizetype end = second < 0 ? line.size() : second;
    return {line.left(first), line.mid(first + 1, end - first - 1)};
}

bool KeyMatches(const QByteArray &stored, const QString &key)
{
    // No character takes more than three bytes for each of its UTF-16 units: a longer text
    // cannot match, and is not decoded (a damaged file may hold a line of many megabytes).
    if (stored.size() > 3 * key.size())
        return false;
    return TextEquals(QString::fromUtf8(stored), key);
}

// Reading looks at the folder as it is; only a store makes it.
FolderItem PrefFile()
{
    return SupPrefs::SettingsFolder().Child(SupPrefs::PrefFileName(ExecutableFile().Name()));
}

} // namespace

namespace SupPrefs {

FolderItem SettingsFolder()
{
    return SpecialFolder::Preferences().Child(u"Trevallonix"_s);
}

QString PrefFileName(const QString &executableName)
{
    QString name = executableName;
    name.remove(u".EXE"_s, Qt::CaseSensitive);
    name.remove(u".exe"_s, Qt::CaseSensitive);
    name.remove(u".Debug"_s, Qt::CaseSensitive);
    return name + u".prefs"_s;
}

void CreateSettingsFolder()
{
    SpecialFolder::CreatePreferences();
    SettingsFolder().CreateAsFolder();
}

void PutPref(const QString &key, const QString &value)
{
    PutPrefs({{key, value}});
}

void PutPrefs(const QList<std::pair<QString, QString>> &settings)
{
    CreateSettingsFolder();
    FolderItem file = PrefFile();
    std::vector<Entry> entries;
    const bool exists = file.Exists();
    if (exists) {
        std::unique_ptr<TextInputStream> in = file.OpenAsTextFile();
        if (!in)
            return;
        while (!in->EOF_()) {
            const QByteArray line = in->ReadLineBytes();
            if (!line.contains('='))
                return; // a line the store cannot rewrite faithfully: leave the file alone
            entries.push_back(Split(line));
        }
        if (in->Failed())
            return;
    }

    for (const auto &[key, value] : settings) {
        const auto found = std::find_if(
            entries.begin(), entries.end(), [&key](const Entry &entry) { return KeyMatches(entry.key, key); });
        if (found != entries.end())
            found->value = value.toUtf8();
        else
            entries.push_back({key.toUtf8(), value.toUtf8()});
    }

    // The old file stays until the new one is complete, and a new one appears whole or not
    // at all: an empty or cut-off settings file would lose settings the user chose.
    std::unique_ptr<TextOutputStream> out = exists ? file.ReplaceTextFile() : file.CreateNewTextFile();
    if (!out)
        return;
    for (const Entry &entry : entries)
        out->WriteLineBytes(entry.key + '=' + entry.value);
    out->Close();
}

QString GetPref(const QString &key)
{
    return GetPrefs({key}).first();
}

QStringList GetPrefs(const QStringList &keys)
{
    QStringList values(keys.size());
    // A missing file is one that cannot be opened: no look before.
    const std::unique_ptr<TextInputStream> in = PrefFile().OpenAsTextFile();
    if (!in)
        return values;
    QList<bool> found(keys.size(), false);
    qsizetype left = keys.size();
    while (left > 0 && !in->EOF_()) {
        const QByteArray line = in->ReadLineBytes();
        // The value is taken only from the first line that has the key.
        const qsizetype first = line.indexOf('=');
        const QByteArray lineKey = first < 0 ? line : line.left(first);
        for (qsizetype i = 0; i < keys.size(); ++i) {
            if (!found.at(i) && KeyMatches(lineKey, keys.at(i))) {
                found[i] = true;
                values[i] = QString::fromUtf8(Split(line).value);
                --left;
            }
        }
    }
    return values;
}

bool PrefIsOn(const QString &key)
{
    return Settings::IsOn(GetPref(key));
}

bool PrefIsOff(const QString &key)
{
    return Settings::IsOff(GetPref(key));
}

QString PrefFileName()
{
    const FolderItem file = PrefFile();
    return file.Exists() ? file.AbsolutePath() : QString();
}

} // namespace SupPrefs
