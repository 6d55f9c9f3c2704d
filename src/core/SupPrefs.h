#pragma once

#include "framework/FolderItem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// The settings store: one small text file of "key=value" lines in the per-user settings
// folder. Every call reads or rewrites the file as it is then, and no call reports a failure.
// A reading answers from the lines read before only while the file's stamp shows that it has
// not changed since (FileStamp) and nothing was stored meanwhile.
namespace SupPrefs {

// The folder "Trevallonix" in the user's configuration folder. Only what stores a file in it
// creates it: reading leaves the disk as it is.
FolderItem SettingsFolder();
void CreateSettingsFolder();
// The settings file's name for an executable's name: ".EXE", ".exe" and ".Debug" removed
// wherever they stand, ".prefs" appended.
QString PrefFileName(const QString &executableName);

void PutPref(const QString &key, const QString &value);
// Stores several settings in one rewrite of the file: all of them, or none when anything
// fails.
void PutPrefs(const QList<std::pair<QString, QString>> &settings);
// The value of the first line with the key; "" when there is none or anything fails.
QString GetPref(const QString &key);
// The values of several keys, in their order, from one reading of the file.
QStringList GetPrefs(const QStringList &keys);
// Whether a Boolean setting is on: its stored text equals the text of true.
bool PrefIsOn(const QString &key);
// Whether a Boolean setting is off for certain: its stored text equals the text of false. A
// setting that guards against loss counts as on unless this holds, so that a missing or
// damaged value never turns it off.
bool PrefIsOff(const QString &key);
// The settings file's path when it exists, else "".
QString PrefFileName();

} // namespace SupPrefs
