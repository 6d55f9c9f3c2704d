// The toolbar's handlers and the enabling of its buttons.
#include "mainwindow/MainWindow.h"

#include "core/Globals.h"
#include "dialogs/PrefsWindow.h"
#include "framework/Listbox.h"
#include "framework/MenuItem.h"
#include "framework/ToolItem.h"
#include "mainwindow/Toolbar1.h"

using namespace Qt::Literals::StringLiterals;

void MainWindow::Toolbar11_Open()
{
    Toolbar1 *toolbar = Toolbar11();
    toolbar->btnAdd->SetHelpTag(u"Add files/folders to the list"_s);
    // The Add dialog takes folders as well as files, so the folder button is not shown.
    if (toolbar->Item(1))
        toolbar->Remove(1);
    // The entries get no name, so Toolbar11_DropDownMenuAction() tells them apart by their text. A
    // text changed here has to change there too.
    auto *menu = new MenuItem(QString(), toolbar->btnShred);
    menu->Append(new MenuItem(u"Shred all"_s));
    menu->Append(new MenuItem(u"Shred selected"_s));
    toolbar->btnShred->SetDropDownMenu(menu);
}

// Dispatches on the name set in Toolbar1::Constructor(). The shred button has no branch because
// its choices arrive through Toolbar11_DropDownMenuAction(). Stop merely raises a flag and
// returns.
void MainWindow::Toolbar11_Action(ToolItem *item)
{
    const QString name = item->Name();
    if (name == u"btnAdd"_s)
        AddItems();
    else if (name == u"btnAddFolder"_s)
        AddFolder();
    else if (name == u"btnRemove"_s)
        RemoveItems();
    else if (name == u"btnStop"_s)
        Globals::Aborted = true;
    else if (name == u"btnGoTo"_s)
        OpenInFinder();
    else if (name == u"btnOpen"_s)
        OpenItems();
    else if (name == u"btnPrefs"_s)
        PrefsWindow().ShowModal();
}

// The argument handed to ShredItems() is true for the selected rows and false for the whole list.
void MainWindow::Toolbar11_DropDownMenuAction(ToolItem *item, MenuItem *entry)
{
    if (item->Name() != u"btnShred"_s)
        return;
    if (entry->Text() == u"Shred all"_s)
        ShredItems(false);
    else if (entry->Text() == u"Shred selected"_s)
        ShredItems(true);
}

// Sets the buttons from the values at the time of the call, so it has to run again after they
// change. With three rows, none selected and no run, Add, Shred and Preferences are on and the
// rest off; during a run only Stop is on.
void MainWindow::ToolbarStatus()
{
    Toolbar1 *toolbar = Toolbar11();
    const bool run = Globals::Shredding;
    const bool selected = Listbox1()->SelCount() > 0;
    const bool rows = Listbox1()->ListCount() > 0;
    toolbar->btnAdd->SetEnabled(!run);
    // The member still holds this button after Toolbar11_Open() has taken it off the bar.
    toolbar->btnAddFolder->SetEnabled(!run);
    toolbar->btnRemove->SetEnabled(selected && !run);
    toolbar->btnShred->SetEnabled(rows && !run);
    toolbar->btnStop->SetEnabled(run);
    toolbar->btnOpen->SetEnabled(selected && !run);
    toolbar->btnGoTo->SetEnabled(selected && !run);
    toolbar->btnPrefs->SetEnabled(!run);
}
