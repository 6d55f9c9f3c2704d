#pragma once

#include <QString>

// The item list file: the list kept from one run to the next.
namespace Globals {

// The file's path in the settings folder; makes sure the folder exists.
QString SaveFileName();
// Writes the main window's rows to the file (when the setting Save is on).
void SaveList();

} // namespace Globals
