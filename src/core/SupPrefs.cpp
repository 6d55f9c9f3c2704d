#include "core/SupPrefs.h"

#include "core/Settings.h"
#include "core/TextCompare.h"
#include "framework/ExecutableFile.h"
#include "framework/FileStamp.h"
#include "framework/UserFolders.h"
#include "framework/TextStreams.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <algorithm>
#include <optional>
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

// Reading looks at the folder as it is; only a store makes it. The path is made anew whenever
// what names it changes: the environment that names the configuration folder, or the
// program's own path.
FolderItem PrefFile()
{
    if (!QCoreApplication::instance())
        return SupPrefs::SettingsFolder().Child(SupPrefs::PrefFileName(ExecutableFile().Name()));
    struct Naming {
        QByteArray configHome;
        QByteArray home;
        bool testMode = false;
        QString program;
        bool operator==(const Naming &) const = default;
    };
    static std::optional<std::pair<Naming, FolderItem>> named;
    Naming now{qgetenv("XDG_CONFIG_HOME"), qgetenv("HOME"), QStandardPaths::isTestModeEnabled(),
        QCoreApplication::applicationFilePath()};
    if (!named || !(named->first == now)) {
        named.emplace(std::move(now),
            SupPrefs::SettingsFolder().Child(SupPrefs::PrefFileName(ExecutableFile().Name())));
    }
    return named->second;
}

// The lines of the settings file as last read whole, with the file's stamp then. While the
// file keeps that stamp (a stamp that no later change can repeat) and the program stored
// nothing since, reading the file again would give the same lines.
struct ReadLines {
    QByteArray path;
    FileStamp stamp;
    quint64 stores;
    std::vector<Entry> entries;
    // The keys asked for last and their values in these lines: the same settings are asked
    // for every file shredded.
    QStringList askedKeys;
    QStringList askedValues;
};
std::optional<ReadLines> g_read;
quint64 g_stores = 0;
// A settings file is a few dozen bytes; a larger one is not kept (it may be damaged).
constexpr qsizetype kKeptBytes = 64 * 1024;

QStringList ValuesOf(const std::vector<Entry> &entries, const QStringList &keys)
{
    QStringList values(keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const auto found = std::find_if(
            entries.begin(), entries.end(), [&](const Entry &entry) { return KeyMatches(entry.key, keys.at(i)); });
        if (found != entries.end())
            values[i] = QString::fromUtf8(found->value);
    }
    return values;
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
    // What was read before is no longer taken as it stands, whatever the file's stamp says.
    ++g_stores;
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
    // The settings are read afresh for every file shredded: a file unchanged since it was
    // last read answers from the lines read then, for the cost of one look at it.
    const FolderItem file = PrefFile();
    const std::optional<FileStamp> stamp = FileStamp::Of(file);
    if (stamp && g_read && g_read->stores == g_stores && g_read->stamp == *stamp && g_read->path == file.NativePath()) {
        if (g_read->askedKeys != keys) {
            g_read->askedValues = ValuesOf(g_read->entries, keys);
            g_read->askedKeys = keys;
        }
        return g_read->askedValues;
    }
    g_read.reset();

    QStringList values(keys.size());
    // A missing file is one that cannot be opened: no look before.
    const std::unique_ptr<TextInputStream> in = file.OpenAsTextFile();
    if (!in)
        return values;
    // A small file whose stamp tells its versions apart is read whole and kept.
    bool keep = stamp && stamp->Settled() && stamp->Length() <= kKeptBytes;
    std::vector<Entry> entries;
    qsizetype keptBytes = 0;
    QList<bool> found(keys.size(), false);
    qsizetype left = keys.size();
    while ((left > 0 || keep) && !in->EOF_()) {
        const QByteArray line = in->ReadLineBytes();
        if (keep) {
            keptBytes += line.size() + 1;
            keep = keptBytes <= kKeptBytes;
            if (keep)
                entries.push_back(Split(line));
        }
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
    if (keep && in->EOF_() && !in->Failed())
        g_read = ReadLines{file.NativePath(), *stamp, g_stores, std::move(entries), keys, values};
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
