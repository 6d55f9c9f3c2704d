// Shredding a folder tree member by member, and the random names and dates shredded items
// get before they are deleted.
#include "mainwindow/MainWindow.h"

#include "core/App.h"
#include "core/Globals.h"
#include "framework/Exceptions.h"
#include "framework/Random.h"

using namespace Qt::Literals::StringLiterals;

void MainWindow::WalkFolder(FolderItem item)
{
    // A symbolic link is never a folder here: it is shredded as the item it is, and what it
    // points to is not visited.
    if (!item.Directory()) {
        if (!Globals::Aborted && !ShredFile(item))
            WalkFolderErr = true;
        return;
    }

    const int count = item.Count();
    for (int n = count; n >= 1; --n) {
        App().DoEvents(-1);
        if (Globals::Aborted)
            continue;
        std::optional<FolderItem> inner = item.TrueItem(n);
        if (!inner)
            continue;
        if (!IgnoreFolders) {
            try {
                GiveOwnerAccess(*inner);
            } catch (const IOException &) {
                // ShredFile tries again for a file and gives up on it then.
            }
        }
        WalkFolder(*inner);
    }

    if (Globals::Aborted || IgnoreFolders)
        return;
    try {
        if (prefsRename)
            item.SetName(RandomName());
        if (prefsDate) {
            item.SetCreationDate(RandomDate());
            item.SetModificationDate(RandomDate());
        }
        item.Delete();
    } catch (const RuntimeException &) {
        WalkFolderErr = true;
    }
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
