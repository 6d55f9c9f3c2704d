#pragma once

#include "framework/FolderItem.h"

#include <QString>

// The program's dealings with other programs: the file manager and the document viewer.
namespace SupShell {

// Reveals the item in the file manager; failures are shown only with showErrors. The path
// may be given as the file system's bytes, which name an item whose name is not valid UTF-8.
void ShowFileInFinder(const QString &path, bool showErrors);
void ShowFileInFinder(const QByteArray &nativePath, bool showErrors);
void ShowFolderInFinder(const QString &path, bool showErrors);
void ShowFolderInFinder(const QByteArray &nativePath, bool showErrors);
// Opens the document in the desktop's document viewer, else its default application.
void OpenWithPreview(const FolderItem &document);

} // namespace SupShell

namespace Globals {
// Opens the user manual.
void DoHelp();
} // namespace Globals
