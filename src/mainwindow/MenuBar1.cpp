/*
 * Builds the File, Edit and Help menus in that order, each filled completely before the next is
 * begun. A menu is first appended to the bar under its Name, and its items then find it by that
 * Name, so AddMenu has to come before the AddItem calls for the same menu. MainWindow looks up
 * items and attaches its handlers by these Names too: a Name changed here alone still compiles,
 * and the mismatch shows only at run time.
 */
#include "mainwindow/MenuBar1.h"

#include "framework/AppleMenuItem.h"
#include "framework/Exceptions.h"
#include "framework/PrefsMenuItem.h"
#include "framework/QuitMenuItem.h"

using namespace Qt::Literals::StringLiterals;

MenuBar1::MenuBar1()
{
    Constructor();
}

// The function has the same name as the class and hides it, hence the word class wherever the type
// is meant. The bar is built on the first call and never deleted, so the reference stays valid
// until the program ends.
class MenuBar1 &MenuBar1()
{
    static class MenuBar1 *bar = new class MenuBar1();
    return *bar;
}

void MenuBar1::Constructor()
{
    Untitled0();
    Untitled1();
    Untitled2();
}

void MenuBar1::AddMenu(const QString &name, const QString &text)
{
    auto *menu = new MenuItem;
    menu->SetName(name);
    menu->SetAutoEnable(true);
    menu->SetText(text);
    menu->SetKeyboardShortcut(QString());
    Append(menu);
}

void MenuBar1::AddItem(const QString &menuName, MenuItem *item, const QString &name, const QString &text,
                       const QString &shortcut)
{
    item->SetName(name);
    item->SetAutoEnable(true);
    item->SetText(text);
    // Separators are made as plain MenuItems with the text "-", so the text is set before this
    // question is asked.
    if (!item->IsSeparator())
        item->SetKeyboardShortcut(shortcut);
    MenuItem *menu = Child(menuName);
    // Callers pass a fresh item straight from new and keep no pointer to it, so it is deleted here
    // before the throw or it would leak.
    if (!menu) {
        delete item;
        throw NilObjectException("menu " + menuName.toStdString() + " not found");
    }
    menu->Append(item);
}

void MenuBar1::Untitled0()
{
    const QString file = u"FileMenu"_s;
    AddMenu(file, u"&File"_s);
    AddItem(file, new MenuItem, u"FileAdd"_s, u"Add file(s)/folder(s)"_s, u"Cmd++"_s);
    AddItem(file, new MenuItem, u"FileRemove"_s, u"Remove"_s, u"Cmd+-"_s);
    AddItem(file, new MenuItem, u"FileRemovenonexistentitems"_s, u"Remove non-existent items"_s, u"Cmd+N"_s);
    AddItem(file, new MenuItem, u"FileOpen"_s, u"Launch"_s, u"Cmd+L"_s);
    AddItem(file, new MenuItem, u"UntitledSeparator"_s, u"-"_s);
    AddItem(file, new MenuItem, u"FileGoTo"_s, u"Go to location in file manager"_s, u"Cmd+F"_s);
    AddItem(file, new MenuItem, u"UntitledSeparator0"_s, u"-"_s);
    AddItem(file, new MenuItem, u"FileShredAll"_s, u"Shred all"_s, u"Cmd+S"_s);
    AddItem(file, new MenuItem, u"FileShredselected"_s, u"Shred selected"_s);
    // The class matters as well as the Name: MainWindow::FileQuit casts to QuitMenuItem and would
    // answer null for a plain MenuItem.
    AddItem(file, new QuitMenuItem, u"FileQuit"_s, u"&Quit"_s, u"Cmd+Q"_s);
}

void MenuBar1::Untitled1()
{
    const QString edit = u"EditMenu"_s;
    AddMenu(edit, u"&Edit"_s);
    AddItem(edit, new MenuItem, u"EditUndo"_s, u"&Undo"_s, u"Cmd+Z"_s);
    AddItem(edit, new MenuItem, u"UntitledMenu1"_s, u"-"_s);
    AddItem(edit, new MenuItem, u"EditCut"_s, u"Cu&t"_s, u"Cmd+X"_s);
    AddItem(edit, new MenuItem, u"EditCopy"_s, u"&Copy"_s, u"Cmd+C"_s);
    AddItem(edit, new MenuItem, u"EditPaste"_s, u"&Paste"_s, u"Cmd+V"_s);
    AddItem(edit, new MenuItem, u"EditClear"_s, u"&Delete"_s);
    AddItem(edit, new MenuItem, u"UntitledMenu0"_s, u"-"_s);
    AddItem(edit, new MenuItem, u"EditSelectAll"_s, u"Select &All"_s, u"Cmd+A"_s);
}

void MenuBar1::Untitled2()
{
    const QString help = u"HelpMenu"_s;
    AddMenu(help, u"Help"_s);
    AddItem(help, new MenuItem, u"HelpHelp"_s, u"Help"_s);
    AddItem(help, new MenuItem, u"HelpWebsite"_s, u"Website"_s);
    AddItem(help, new AppleMenuItem, u"HelpAbout"_s, u"About"_s);
    AddItem(help, new PrefsMenuItem, u"HelpPreferences"_s, u"Preferences"_s);
}
