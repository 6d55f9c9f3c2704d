/*
 * Shows items in the file manager and opens documents, the user manual among them. The text
 * overloads encode the path as native bytes and pass it to the byte overloads, which resolve it to
 * an item and leave the rest to Reveal. DoHelp looks for the manual in the Resources folder and
 * opens it through OpenWithPreview.
 */
#include "core/SupShell.h"

#include "core/MessageWindows.h"
#include "framework/DocumentViewer.h"
#include "framework/Exceptions.h"
#include "framework/FileManager.h"
#include "framework/Launch.h"
#include "framework/ResourcesFolder.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace SupShell {

namespace {

// Selects the item in the file manager and brings it forward; a failure of either step is
// shown once, when asked for.
void Reveal(const FolderItem &item, bool showErrors, const QString &failure)
{
    FileManager finder;
    if (!finder.Select(item)) {
        if (showErrors)
            Globals::ErrorBox(failure);
        return;
    }
    // Activate stands first so that it runs even when errors are not to be shown; with the
    // operands swapped, a silent call would not bring the file manager forward.
    if (!finder.Activate() && showErrors)
        Globals::ErrorBox(failure);
}

} // namespace

void ShowFileInFinder(const QString &path, bool showErrors)
{
    // encodeName returns a QByteArray, so this calls the other overload, not itself.
    ShowFileInFinder(QFile::encodeName(path), showErrors);
}

void ShowFileInFinder(const QByteArray &nativePath, bool showErrors)
{
    const std::optional<FolderItem> item = GetFolderItem(nativePath);
    if (!item || !item->Exists()) {
        if (showErrors)
            Globals::ErrorBox(u"The file does not exist."_s);
        return;
    }
    Reveal(*item, showErrors, u"Unable to display file in file manager."_s);
}

void ShowFolderInFinder(const QString &path, bool showErrors)
{
    ShowFolderInFinder(QFile::encodeName(path), showErrors);
}

void ShowFolderInFinder(const QByteArray &nativePath, bool showErrors)
{
    const std::optional<FolderItem> item = GetFolderItem(nativePath);
    if (!item)
        return;
    Reveal(*item, showErrors, u"Unable to display the folder in file manager."_s);
}

void OpenWithPreview(const FolderItem &document)
{
    if (const std::optional<QString> viewer = DocumentViewer::Find()) {
        if (DocumentViewer::Open(*viewer, {document}))
            return;
    }
    // Reached when no viewer was found, and also when the one found did not open the document.
    Launch(document, true);
}

} // namespace SupShell

namespace Globals {

void DoHelp()
{
    const std::optional<FolderItem> resources = ResourcesFolder();
    if (!resources) {
        ErrorMsg(u"Unable to open the user manual."_s);
        return;
    }
    const FolderItem manual = resources->Child(u"help.pdf"_s);
    if (!manual.Exists()) {
        ErrorMsg(u"User manual was not found, it is missing."_s);
        return;
    }
    // A RuntimeException raised while opening ends here as a message; other exception types pass
    // through to the caller.
    try {
        SupShell::OpenWithPreview(manual);
    } catch (const RuntimeException &) {
        ErrorMsg(u"Unable to open the user manual."_s);
    }
}

} // namespace Globals
