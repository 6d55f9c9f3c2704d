#include "core/SupPrefs.h"

#include "core/Settings.h"
#include "core/TextCompare.h"
#include "framework/ExecutableFile.h"
#include "framework/UserFolders.h"
#include "framework/TextStreams.h"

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
    return TextEquals(QString::fromUtf8(stored), key);
}

FolderItem PrefFile()
{
    FolderItem folder = SupPrefs::SettingsFolder();
    folder.CreateAsFolder();
    return folder.Child(SupPrefs::PrefFileName(ExecutableFile().Name()));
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

void PutPref(const QString &key, const QString &value)
{
    FolderItem file = PrefFile();
    if (!file.Exists()) {
        std::unique_ptr<TextOutputStream> out = file.CreateTextFile();
        if (out) {
            out->WriteLine(key + u'=' + value);
            out->Close();
        }
        return;
    }

    std::vector<Entry> entries;
    {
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

    bool found = false;
    for (Entry &entry : entries) {
        if (KeyMatches(entry.key, key)) {
            entry.value = value.toUtf8();
            found = true;
            break;
        }
    }
    if (!found)
        entries.push_back({key.toUtf8(), value.toUtf8()});

    // The old file stays until the new one is complete: an empty settings file would read
    // as every setting off.
    std::unique_ptr<TextOutputStream> out = file.ReplaceTextFile();
    if (!out)
        return;
    for (const Entry &entry : entries)
        out->WriteLineBytes(entry.key + '=' + entry.value);
    out->Close();
}

QString GetPref(const QString &key)
{
    const FolderItem file = PrefFile();
    if (!file.Exists())
        return QString();
    std::unique_ptr<TextInputStream> in = file.OpenAsTextFile();
    if (!in)
        return QString();
    while (!in->EOF_()) {
        const Entry entry = Split(in->ReadLineBytes());
        if (KeyMatches(entry.key, key))
            return QString::fromUtf8(entry.value);
    }
    return QString();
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
