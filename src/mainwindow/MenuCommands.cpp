// The menu items' accessors and handlers, and the enabling of the menu commands.
#include "mainwindow/MainWindow.h"

#include "core/App.h"
#include "core/Globals.h"
#include "core/SupShell.h"
#include "dialogs/AboutWindow.h"
#include "dialogs/PrefsWindow.h"
#include "dialogs/Vendor.h"
#include "framework/AppleMenuItem.h"
#include "framework/Exceptions.h"
#include "framework/Listbox.h"
#include "framework/MenuBar.h"
#include "framework/PrefsMenuItem.h"
#include "framework/QuitMenuItem.h"
#include "framework/ShowURL.h"
#include "framework/ToolItem.h"
#include "mainwindow/ItemListFile.h"
#include "mainwindow/Toolbar1.h"

using namespace Qt::Literals::StringLiterals;

// Every accessor below goes through this lookup, at each call, with nothing cached. Menus and the
// items inside them are asked for in the same way, so a Name has to be unique across the whole
// bar, not just within its menu. A window without a bar throws instead of answering null.
MenuItem *MainWindow::MenuItemNamed(const QString &name) const
{
    MenuBar *bar = GetMenuBar();
    if (!bar)
        throw NilObjectException("the window has no menu bar");
    return bar->Child(name);
}

MenuItem *MainWindow::HelpMenu() const { return MenuItemNamed(u"HelpMenu"_s); }
// The cast answers null when the item found is of another class, so the class created in MenuBar1
// and the one named here have to change together.
PrefsMenuItem *MainWindow::HelpPreferences() const { return qobject_cast<PrefsMenuItem *>(MenuItemNamed(u"HelpPreferences"_s)); }
AppleMenuItem *MainWindow::HelpAbout() const { return qobject_cast<AppleMenuItem *>(MenuItemNamed(u"HelpAbout"_s)); }
MenuItem *MainWindow::HelpWebsite() const { return MenuItemNamed(u"HelpWebsite"_s); }
MenuItem *MainWindow::HelpHelp() const { return MenuItemNamed(u"HelpHelp"_s); }
MenuItem *MainWindow::EditMenu() const { return MenuItemNamed(u"EditMenu"_s); }
MenuItem *MainWindow::EditSelectAll() const { return MenuItemNamed(u"EditSelectAll"_s); }
// Despite its name this is a separator in the Edit menu, as is UntitledMenu1.
MenuItem *MainWindow::UntitledMenu0() const { return MenuItemNamed(u"UntitledMenu0"_s); }
MenuItem *MainWindow::EditClear() const { return MenuItemNamed(u"EditClear"_s); }
MenuItem *MainWindow::EditPaste() const { return MenuItemNamed(u"EditPaste"_s); }
MenuItem *MainWindow::EditCopy() const { return MenuItemNamed(u"EditCopy"_s); }
MenuItem *MainWindow::EditCut() const { return MenuItemNamed(u"EditCut"_s); }
MenuItem *MainWindow::UntitledMenu1() const { return MenuItemNamed(u"UntitledMenu1"_s); }
MenuItem *MainWindow::EditUndo() const { return MenuItemNamed(u"EditUndo"_s); }
MenuItem *MainWindow::FileMenu() const { return MenuItemNamed(u"FileMenu"_s); }
QuitMenuItem *MainWindow::FileQuit() const { return qobject_cast<QuitMenuItem *>(MenuItemNamed(u"FileQuit"_s)); }
MenuItem *MainWindow::FileShredselected() const { return MenuItemNamed(u"FileShredselected"_s); }
MenuItem *MainWindow::FileShredAll() const { return MenuItemNamed(u"FileShredAll"_s); }
MenuItem *MainWindow::UntitledSeparator0() const { return MenuItemNamed(u"UntitledSeparator0"_s); }
MenuItem *MainWindow::FileGoTo() const { return MenuItemNamed(u"FileGoTo"_s); }
MenuItem *MainWindow::UntitledSeparator() const { return MenuItemNamed(u"UntitledSeparator"_s); }
MenuItem *MainWindow::FileOpen() const { return MenuItemNamed(u"FileOpen"_s); }
MenuItem *MainWindow::FileRemovenonexistentitems() const { return MenuItemNamed(u"FileRemovenonexistentitems"_s); }
MenuItem *MainWindow::FileRemove() const { return MenuItemNamed(u"FileRemove"_s); }
MenuItem *MainWindow::FileAdd() const { return MenuItemNamed(u"FileAdd"_s); }

// Ties each command to its method by the item's Name, which has to match the one given in
// MenuBar1. The lambdas hold a bare pointer to the window, so they must not be called once it is
// destroyed. The Edit items get no handler here.
void MainWindow::AddMenuHandlers()
{
    AddMenuHandler(u"HelpPreferences"_s, [this] { return _HelpPreferences_Action(); });
    AddMenuHandler(u"HelpHelp"_s, [this] { return _HelpHelp_Action(); });
    AddMenuHandler(u"HelpAbout"_s, [this] { return _HelpAbout_Action(); });
    AddMenuHandler(u"HelpWebsite"_s, [this] { return _HelpWebsite_Action(); });
    AddMenuHandler(u"FileGoTo"_s, [this] { return _FileGoTo_Action(); });
    AddMenuHandler(u"FileRemovenonexistentitems"_s, [this] { return _FileRemovenonexistentitems_Action(); });
    AddMenuHandler(u"FileRemove"_s, [this] { return _FileRemove_Action(); });
    AddMenuHandler(u"FileAdd"_s, [this] { return _FileAdd_Action(); });
    AddMenuHandler(u"FileOpen"_s, [this] { return _FileOpen_Action(); });
    AddMenuHandler(u"FileShredselected"_s, [this] { return _FileShredselected_Action(); });
    AddMenuHandler(u"FileShredAll"_s, [this] { return _FileShredAll_Action(); });
    AddMenuHandler(u"FileQuit"_s, [this] { return _FileQuit_Action(); });
}

bool MainWindow::_HelpPreferences_Action()
{
    PrefsWindow().ShowModal();
    return true;
}

bool MainWindow::_HelpHelp_Action()
{
    Globals::DoHelp();
    return true;
}

bool MainWindow::_HelpAbout_Action()
{
    AboutWindow().ShowModal();
    return true;
}

bool MainWindow::_HelpWebsite_Action()
{
    ShowURL(VendorWebSite());
    return true;
}

bool MainWindow::_FileGoTo_Action()
{
    OpenInFinder();
    return true;
}

bool MainWindow::_FileRemovenonexistentitems_Action()
{
    RemoveItemsNonExist();
    return true;
}

bool MainWindow::_FileRemove_Action()
{
    RemoveItems();
    return true;
}

bool MainWindow::_FileAdd_Action()
{
    AddItems();
    return true;
}

bool MainWindow::_FileOpen_Action()
{
    OpenItems();
    return true;
}

// ShredItems puts the confirmation question itself, unless the setting turns it off, so none is
// asked here. The answer is true even when the user declines: it says that the command was
// handled, not that anything was shredded.
bool MainWindow::_FileShredselected_Action()
{
    ShredItems(true);
    return true;
}

bool MainWindow::_FileShredAll_Action()
{
    ShredItems(false);
    return true;
}

bool MainWindow::_FileQuit_Action()
{
    // Quitting ends the event loop without closing the window, so the window's Close event
    // does not save the list a second time (nor ask about a long list again).
    Globals::SaveList();
    // Reached only when SaveList returns; an exception from it leaves the program running.
    App().Quit(0);
    return true;
}

// Sets the commands from three facts: whether a run is under way, whether rows are selected and
// whether there are rows at all. With three rows, none selected and no run, Add, Shred all, Remove
// non-existent items, Quit and Preferences are enabled, while Remove, Shred selected, Launch and
// Go to location are not. During a run all nine are disabled.
void MainWindow::HandleMenuStatus()
{
    // ShredItems handles events between rows, so the menus can be reached in the middle of a run;
    // this flag is what keeps these commands from being chosen then.
    const bool run = Globals::Shredding;
    const bool selected = Listbox1()->SelCount() > 0;
    const bool rows = Listbox1()->ListCount() > 0;
    FileAdd()->SetEnabled(!run);
    // A run walks the list by index and remembers row numbers for its second walk, so rows added
    // or removed meanwhile would make those numbers point at other items.
    FileRemove()->SetEnabled(selected && !run);
    // A second run started inside the first would replace the record of names met and, at its end,
    // clear the Shredding flag while the first was still going.
    FileShredAll()->SetEnabled(rows && !run);
    FileShredselected()->SetEnabled(selected && !run);
    FileOpen()->SetEnabled(selected && !run);
    FileGoTo()->SetEnabled(selected && !run);
    FileRemovenonexistentitems()->SetEnabled(rows && !run);
    // Quitting saves the list, and rows whose items are already shredded leave it only when the
    // run ends.
    FileQuit()->SetEnabled(!run);
    // The run copies the rename, date, ignore-folders and show-names settings when it starts, so a
    // change made during it would not reach those copies.
    HelpPreferences()->SetEnabled(!run);
    if (MenuItem *dropDown = Toolbar11()->btnShred->DropDownMenu()) {
        if (MenuItem *shredSelected = dropDown->Item(1))
            shredSelected->SetEnabled(selected);
    }
}
