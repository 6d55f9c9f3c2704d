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
#include "mainwindow/NamesMet.h"

#include <QScopeGuard>

#include <vector>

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

        // A file with several names was chosen whole when every one of them lies in the rows
        // the run takes, listed or inside a listed folder: counted over the whole run.
        NamesMet names;
        m_runNames = &names;
        const auto endRun = qScopeGuard([this] { m_runNames = nullptr; });
        // The rows taken, each with what it led to the first time.
        struct Taken {
            int row;
            quint64 device = 0;
            quint64 inode = 0;
        };
        std::vector<Taken> taken;

        // One row: held from here on (see ShredFile and WalkFolder), its path followed as it
        // is named, links to folders included, once, now. An item that cannot be held, its
        // folder missing or no folder, does not exist as far as shredding goes. Answers the
        // item, so that the rows of one folder are all reached through that folder as the
        // first of them found it while it is held.
        const auto shredRow = [this, &names](Taken &row, bool again) {
            std::optional<FolderItem> item = FolderItem::FromNativePath(RowNativePath(row.row));
            if (!item || !item->Hold())
                return item;
            const ItemLook look = item->HeldLook();
            // The second time, only the very item the row led to the first time: what its
            // path leads to now, a folder on it swapped for a link meanwhile, was not chosen.
            if (again && (look.device != row.device || look.inode != row.inode))
                return item;
            row.device = look.device;
            row.inode = look.inode;
            if (look.directory) {
                WalkFolderErr = false;
                WalkFolder(*item);
            } else {
                bool kept = false;
                ShredName(*item, look, names, kept);
            }
            return item;
        };

        std::optional<FolderItem> before;
        for (int i = 0; i <= list.ListCount() - 1; ++i) {
            if (!selectedOnly || list.Selected(i)) {
                list.SetScrollPosition(i);
                taken.push_back({i});
                before = shredRow(taken.back(), false);
            }
            App().DoEvents(-1);
            if (Globals::Aborted)
                break;
        }

        // Files chosen whole through several names were overwritten at the last name met; the
        // names met before, and the folders kept for holding them, are still there.
        if (names.NamesLeft() && !Globals::Aborted) {
            names.StartSecondWalk();
            before.reset();
            for (Taken &row : taken) {
                list.SetScrollPosition(row.row);
                before = shredRow(row, true);
                App().DoEvents(-1);
                if (Globals::Aborted)
                    break;
            }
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
