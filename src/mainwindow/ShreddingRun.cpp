// The shredding run: confirmation, the busy window, the rows one by one, the clean-up.
#include "mainwindow/MainWindow.h"

#include "core/App.h"
#include "core/Globals.h"
#include "core/MessageWindows.h"
#include "core/Settings.h"
#include "core/SupMisc.h"
#include "core/SupPrefs.h"
#include "framework/ExistenceCheck.h"
#include "framework/Label.h"
#include "framework/Listbox.h"
#include "framework/ProgressBar.h"

using namespace Qt::Literals::StringLiterals;

void MainWindow::ShredItems(bool selectedOnly)
{
    Listbox &list = *Listbox1();
    if (list.ListCount() <= 0)
        return;

    // Only a setting that says "off" in so many words skips the question: a missing, empty
    // or damaged one must never let a run start unasked.
    if (!SupPrefs::PrefIsOff(Settings::ConfirmShred)) {
        QString items;
        if (selectedOnly) {
            if (list.SelCount() >= 2)
                items = u"the selected items"_s;
            else if (list.ListIndex() >= 0)
                items = u"the item "_s + SupMisc::QStr(list.Cell(list.ListIndex(), 0));
            else
                return; // nothing is selected, so nothing would be shredded
        } else {
            items = list.ListCount() >= 2 ? u"ALL items"_s : u"the item "_s + SupMisc::QStr(list.Cell(0, 0));
        }
        if (!Globals::AskUser(u"Are you sure you want to shred "_s + items + u'?'))
            return;
    }

    prefsRename = SupPrefs::PrefIsOn(Settings::Rename);
    prefsDate = SupPrefs::PrefIsOn(Settings::Date);
    IgnoreFolders = SupPrefs::PrefIsOn(Settings::IgnoreFolders);
    ShowFileNames = SupPrefs::PrefIsOn(Settings::ShowFileNames);

    Globals::Aborted = false;
    Globals::Shredding = true;

    // Rows whose item is gone leave the list, after a Stop or a failure too, so that the
    // list never offers what no longer exists. Only what is known to be gone: a row whose
    // item could not be looked at (a folder that may no longer be passed, a disk error)
    // stays, for its item may well still be there, unshredded. The rows go together.
    const auto removeGone = [this, &list] {
        ExistenceCheck looks;
        list.RemoveRows([this, &looks](int n) { return looks.Gone(RowNativePath(n)); });
    };

    const auto restore = [this, &list] {
        list.SetEnabled(true);
        stFile()->SetVisible(false);
        stPercent()->SetVisible(false);
        stPass()->SetVisible(false);
        ProgressBar1()->SetVisible(false);
        stCount()->SetVisible(true);
        Globals::Shredding = false;
        Globals::Aborted = false;
        ToolbarStatus();
        UpdateCount();
    };

    // Whatever escapes a row must not leave the window busy: restore it, then let the
    // failure go on to the run time's handling.
    try {
        ToolbarStatus();

        stCount()->SetVisible(false);
        stFile()->SetTop(stCount()->Top());
        stFile()->SetVisible(true);
        stPass()->SetTop(stCount()->Top());
        stPass()->SetVisible(true);
        stPercent()->SetTop(stCount()->Top());
        stPercent()->SetVisible(true);
        ProgressBar1()->SetTop(stCount()->Top() - 1);
        ProgressBar1()->SetVisible(true);
        list.SetEnabled(false);

        // The item of the row before, held until the next one is: rows of one folder are then
        // all reached through that folder as it was found once.
        std::optional<FolderItem> before;
        for (int i = 0; i <= list.ListCount() - 1; ++i) {
            if (!selectedOnly || list.Selected(i)) {
                list.SetScrollPosition(i);
                // Held from here on (see ShredFile and WalkFolder): its path is followed as
                // it is named, links to folders included, once, now. An item that cannot be
                // held, its folder missing or no folder, does not exist as far as shredding
                // goes.
                std::optional<FolderItem> item = FolderItem::FromNativePath(RowNativePath(i));
                if (item && item->Hold()) {
                    if (item->HeldLook().directory) {
                        WalkFolderErr = false;
                        WalkFolder(*item);
                    } else {
                        ShredFile(item);
                    }
                }
                before = std::move(item);
            }
            App().DoEvents(-1);
            if (Globals::Aborted)
                break;
        }

        removeGone();
    } catch (...) {
        try {
            removeGone();
        } catch (...) {
            // The first failure is the one to report.
        }
        restore();
        throw;
    }
    restore();
}
