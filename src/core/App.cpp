/*
 * Turns application events into work on the main window. Opening stores default settings if no
 * preference file is named, clears both run flags and fills the item list; an opened document
 * joins that list.
 */
#include "core/App.h"

#include "core/Globals.h"
#include "core/Settings.h"
#include "core/SupPrefs.h"
#include "framework/Keyboard.h"
#include "framework/Listbox.h"
#include "framework/MenuBar.h"
#include "mainwindow/MainWindow.h"

using namespace Qt::Literals::StringLiterals;

App::App() = default;

class App &App()
{
    // The cast is unchecked, so it relies on the application instance having been created as an
    // App.
    return *static_cast<class App *>(Application::Instance());
}

MenuItem *EditMenu()
{
    MenuBar *bar = App().GetMenuBar();
    // Null when there is no menu bar, which ShowEditMenu takes as nothing to pop up.
    return bar ? bar->Child(u"EditMenu"_s) : nullptr;
}

void App::Event_Open()
{
    // Stored in one go: a file left with only some of them would read the rest as "".
    if (SupPrefs::PrefFileName().isEmpty())
        SupPrefs::PutPrefs(Settings::FirstStartDefaults());
    Globals::Shredding = false;
    Globals::Aborted = false;
    class MainWindow &window = MainWindow();
    window.Listbox1()->SetColumnWidths(SupPrefs::GetPref(Settings::ColWidths));
    window.DoTitle();
    window.LoadList(0);
}

void App::Event_OpenDocument(const std::optional<FolderItem> &item)
{
    // An absent item, or one no longer on the disk, leaves the list untouched.
    if (!item || !item->Exists())
        return;
    class MainWindow &window = MainWindow();
    window.AddItem(*item);
    window.ToolbarStatus();
}

bool App::Event_HandleAppleEvent(const AppleEvent &event, const QString &eventClass, const QString &eventID)
{
    Q_UNUSED(event);
    if (eventClass == u"aevt"_s && eventID == u"rapp"_s)
        MainWindow().Show();
    return false;
}

void App::ShowEditMenu()
{
    if (!Keyboard::IsContextualClick())
        return;
    if (MenuItem *menu = EditMenu())
        menu->PopUp();
}
