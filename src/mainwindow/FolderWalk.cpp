// Shredding a folder tree member by member, and the random names and dates shredded items
// get before they are deleted.
#include "mainwindow/MainWindow.h"

#include "core/App.h"
#include "core/Globals.h"
#include "framework/Exceptions.h"
#include "framework/Random.h"
#include "mainwindow/NamesMet.h"

#include <deque>

using namespace Qt::Literals::StringLiterals;

void MainWindow::WalkFolder(FolderItem item)
{
    // A symbolic link is never a folder here: it is shredded as the item it is, and what it
    // points to is not visited.
    if (!item.HeldLook().directory) {
        if (!Globals::Aborted && !ShredFile(item))
            WalkFolderErr = true;
        return;
    }
    // From here on the folder is reached through its own folder as it is now: a folder on
    // its path swapped for a link during the walk leads nowhere else.
    if (!item.Hold()) {
        WalkFolderErr = true;
        return;
    }

    // In a run, the names are counted over all the rows it takes, and the run itself walks
    // again at its end; a folder walked by itself is all that was chosen.
    NamesMet ownNames;
    NamesMet &names = m_runNames ? *m_runNames : ownNames;
    bool kept = WalkTree(item, names);
    // Files chosen whole through several names were overwritten at the last name met; the
    // names met before, and the folders holding them, are still there.
    if (!m_runNames && names.NamesLeft() && !Globals::Aborted) {
        names.StartSecondWalk();
        kept = WalkTree(item, names);
    }
    if (kept)
        WalkFolderErr = true;
}

bool MainWindow::ShredName(FolderItem &item, const ItemLook &look, NamesMet &names, bool &kept)
{
    kept = false;
    switch (names.Meet(item, look)) {
    case NamesMet::Verdict::Shred:
        if (!ShredFile(item, look.names))
            return false;
        names.Overwritten(look);
        return true;
    case NamesMet::Verdict::Remove:
        return RemoveShredded(item);
    case NamesMet::Verdict::Keep:
        break;
    }
    kept = true;
    return true;
}

bool MainWindow::WalkTree(FolderItem &top, NamesMet &names)
{
    // What lies on another file system mounted inside the folder, or on this one mounted
    // there once more (a bind mount), was not chosen with it: a disk or a backup mounted
    // there, a folder of someone else's shown inside. Not even looked into.
    const ItemLook topLook = top.HeldLook();
    bool folderKept = false;
    bool nameKept = false;

    // The folders under way, the listed one first, each with the index of its next item.
    // A stack of its own rather than recursion: a tree can be deeper than the call stack.
    struct Level {
        FolderItem folder;
        int n;
    };
    std::deque<Level> levels;
    const int count = top.Count();
    levels.push_back({top, count});
    while (!levels.empty()) {
        Level &level = levels.back();
        if (level.n >= 1) {
            const int n = level.n--;
            App().DoEvents(-1);
            if (Globals::Aborted)
                continue;
            std::optional<FolderItem> inner = level.folder.TrueItem(n);
            if (!inner)
                continue;
            if (!inner->Hold()) {
                WalkFolderErr = true;
                continue;
            }
            const ItemLook look = inner->HeldLook();
            if (!look.OnMountOf(topLook)) {
                WalkFolderErr = true;
                continue;
            }
            if (look.directory) {
                if (!IgnoreFolders) {
                    try {
                        GiveOwnerAccess(*inner);
                    } catch (const IOException &) {
                        // Listing it tells whether it can be walked all the same.
                    }
                }
                const int innerCount = inner->Count();
                levels.push_back({std::move(*inner), innerCount});
                continue;
            }
            bool kept = false;
            if (!ShredName(*inner, look, names, kept))
                WalkFolderErr = true;
            nameKept = nameKept || kept;
            continue;
        }

        // Everything inside is done: the folder itself.
        FolderItem folder = std::move(level.folder);
        levels.pop_back();
        if (!Globals::Aborted && !IgnoreFolders) {
            try {
                if (!RemoveShredded(folder))
                    folderKept = true;
            } catch (const RuntimeException &) {
                folderKept = true;
            }
        }
        if (levels.empty()) {
            // Under the name it has now, for a second walk.
            top = std::move(folder);
        } else if (!Globals::Aborted && !IgnoreFolders) {
            // On the way back up a deep tree, folder after folder goes without an item
            // between them: the window must not wait for all of them. The listed folder's
            // row hands over after it in any case.
            App().DoEvents(-1);
        }
    }
    return folderKept || nameKept;
}

bool MainWindow::RemoveShredded(FolderItem &item)
{
    const QByteArray ownName = item.NativeName();
    bool renamed = false;
    if (prefsRename) {
        item.SetName(RandomName());
        renamed = item.LastErrorCode() == 0;
    }
    // Read only now, after the passes: a look at the times makes the kernel stamp the next
    // write afresh.
    std::optional<ItemDates> ownDates;
    if (prefsDate) {
        ownDates = item.Dates();
        item.SetCreationDate(RandomDate());
        item.SetModificationDate(RandomDate());
    }
    do {
        item.Delete();
    } while (item.LastErrorCode() == 0 && item.Exists());
    const bool deleted = item.LastErrorCode() == 0;
    // Left under a random name, it could no longer be found, and its row would go as if it
    // had been shredded. The rename never takes the place of an item that has the name now.
    if (!deleted && renamed)
        item.SetNativeName(ownName);
    // Nor does an item kept look as if it had been through the shredder.
    if (!deleted && ownDates)
        item.SetDates(*ownDates);
    return deleted;
}

QString MainWindow::RandomName() const
{
    Random random;
    const int length = random.InRange(5, 35);
    QString name;
    for (int i = 0; i < length; ++i) {
        if (random.InRange(0, 1) == 0) {
            name += QChar(random.InRange(u'1', u'9'));
        } else {
            const QChar letter(random.InRange(u'a', u'z'));
            name += random.InRange(0, 1) == 0 ? letter.toUpper() : letter;
        }
    }
    return name;
}

Date MainWindow::RandomDate() const
{
    return RandomDate(Date());
}

Date MainWindow::RandomDate(const Date &now) const
{
    Random random;
    Date date = now;
    const int year = date.Year() < Globals::MaxYear() ? date.Year() + 1 : Globals::MaxYear();
    date.SetYear(random.InRange(year, Globals::MaxYear()));
    date.SetDay(date.Day() + random.InRange(2, 25));
    date.SetMonth(date.Month() + random.InRange(2, 12));
    date.SetHour(date.Hour() + random.InRange(1, 12));
    date.SetMinute(date.Minute() + random.InRange(1, 59));
    date.SetSecond(random.InRange(1, 59));
    return date;
}

void MainWindow::DeleteFolder(const std::optional<FolderItem> &item)
{
    if (!item)
        return;
    FolderItem target = *item;
    if (target.Directory()) {
        for (int n = target.Count(); n >= 1; --n)
            DeleteFolder(target.TrueItem(n));
    }
    target.Delete();
}
