#pragma once

#include "framework/FolderItem.h"

#include <QString>

// The settings store: one small text file of "key=value" lines in the per-user settings
// folder. Nothing is cached; every call reads or rewrites the whole file, and no call
// reports a failure.
namespace SupPrefs {

// The folder "Trevallonix" in the user's configuration folder, created by every call that
// touches a file in it.
FolderItem SettingsFolder();
// The settings file's name for an executable's name: ".EXE", ".exe" and ".Debug" removed
// wherever they stand, ".prefs" appended.
QString PrefFileName(const QString &executableName);

void PutPref(const QString &key, const QString &value);
// The value of the first line with the key; "" when there is none or anything fails.
QString GetPref(const QString &key);
// Whether a Boolean setting is on: its stored text equals the text of true.
bool PrefIsOn(const QString &key);
// Whether a Boolean setting is off for certain: its stored text equals the text of false. A
// setting that guards against loss counts as on unless this holds, so that a missing or
// damaged value never turns it off.
bool PrefIsOff(const QString &key);
// The settings file's path when it exists, else "".
QString PrefFileName();

} // namespace SupPrefs
