// The item list file: the list kept from one run to the next, one ItemPath a line.
#include "mainwindow/ItemListFile.h"

#include "core/MessageWindows.h"
#include "core/Settings.h"
#include "core/SupPrefs.h"
#include "framework/FolderItem.h"
#include "framework/Listbox.h"
#include "framework/TextStreams.h"
#include "mainwindow/MainWindow.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kAskFromRows = 200;

// A line holds a path exactly as the file system gave it; a path with a line break in it
// would come back as other paths, so it is not written at all.
bool FitsOnALine(const QByteArray &path)
{
    return !path.contains('\n') && !path.contains('\r');
}

// A line that holds nothing but white space names no item.
bool Blank(const QByteArray &line)
{
    return line.trimmed().isEmpty();
}

// The list file is looked up as itself: were it a link, deleting and rewriting it must not
// reach the file the link points to.
std::optional<FolderItem> ListFile()
{
    return GetTrueFolderItem(Globals::SaveFileName());
}

} // namespace

namespace Globals {

QString SaveFileName()
{
    // An existing folder, or one that cannot be made, changes nothing about the file's path.
    SupPrefs::CreateSettingsFolder();
    return SupPrefs::SettingsFolder().AbsolutePath() + u"Trevallonix Shredder"_s + u".items"_s;
}

void SaveList()
{
    std::optional<FolderItem> file = ListFile();
    // The old file goes whenever no new one is to be written; otherwise it stays until the
    // new one is complete, so a full disk, a failure or a crash while the question is up
    // never leaves a cut-off list, whose last line could name a folder the user never chose.
    const auto deleteOld = [&file] {
        if (file && file->Exists())
            file->Delete();
    };
    if (!SupPrefs::PrefIsOn(Settings::Save)) {
        deleteOld();
        return;
    }
    class MainWindow &window = MainWindow();
    Listbox *list = window.Listbox1();
    if (list->ListCount() == 0) {
        deleteOld();
        return;
    }
    if (list->ListCount() >= kAskFromRows
        && !AskUser(u"Saving (and/or loading) the list may take a long time, continue?"_s)) {
        deleteOld();
        return;
    }
    if (!file)
        return;
    // Which files someone is about to shred is for them alone to read.
    std::unique_ptr<TextOutputStream> stream = file->CreatePrivateTextFile();
    if (!stream)
        return;
    for (int row = 0; row < list->ListCount(); ++row) {
        const QByteArray path = window.RowNativePath(row);
        if (FitsOnALine(path))
            stream->WriteLineBytes(path);
    }
    stream->Close();
}

} // namespace Globals

void MainWindow::LoadList(int selectRow)
{
    Listbox *list = Listbox1();
    list->DeleteAllRows();
    const std::optional<FolderItem> file = ListFile();
    if (SupPrefs::PrefIsOn(Settings::Save) && file && file->Exists()) {
        if (std::unique_ptr<TextInputStream> stream = file->OpenAsTextFile()) {
            do {
                // A line longer than any path names no item; it is passed over unread.
                // The line is taken as written: trimming it could name another item than
                // the one listed, when a name begins or ends with a blank.
                const std::optional<QByteArray> line = stream->ReadLineBytes(FolderItem::MaxPathLength());
                if (!line || Blank(*line))
                    continue;
                if (const std::optional<FolderItem> item = GetExistingTrueFolderItem(*line))
                    AddItemRow(*item);
            } while (!stream->EOF_());
            stream->Close();
        }
    }
    if (list->ListCount() > 0) {
        list->SetScrollPosition(0);
        if (selectRow != -1) {
            if (selectRow < 0 || selectRow > list->ListCount() - 1)
                selectRow = 0;
            // Only rows whose state changes are touched: each change is a selection event. Rows
            // just loaded are not selected, and a long list is not walked to find that out.
            if (list->SelCount() == 0) {
                list->SetSelected(selectRow, true);
            } else {
                for (int row = 0; row < list->ListCount(); ++row) {
                    if (list->Selected(row) != (row == selectRow))
                        list->SetSelected(row, row == selectRow);
                }
            }
            list->SetScrollPosition(selectRow);
        }
    }
    ToolbarStatus();
    UpdateCount();
}
