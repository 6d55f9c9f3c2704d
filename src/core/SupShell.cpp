// Interim bodies until revealing and the document viewer are built.
#include "core/SupShell.h"

namespace SupShell {
void ShowFileInFinder(const QString &, bool) {}
void ShowFolderInFinder(const QString &, bool) {}
void OpenWithPreview(const FolderItem &) {}
} // namespace SupShell

namespace Globals {
void DoHelp() {}
} // namespace Globals
