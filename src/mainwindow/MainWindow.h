#pragma once

#include "framework/Date.h"
#include "framework/FolderItem.h"
#include "framework/Window.h"

class DragItem;
class Graphics;
class Label;
class Listbox;
class AppleMenuItem;
class MenuItem;
class PrefsMenuItem;
class QuitMenuItem;
class NamesMet;
class ProgressBar;
class ToolItem;
class Toolbar;
class Toolbar1;

// The program's one document window: the item list, the toolbar, the item count and, while
// shredding, the progress display. Its operations are spread over one source file per
// concern (item list, list file, shredding run, file overwriting, folder walk, menus,
// toolbar); this file and MainWindow.cpp hold the window itself.
class MainWindow : public Window {
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;

    // Controls.
    Listbox *Listbox1() const { return m_listbox1; }
    Toolbar1 *Toolbar11() const { return m_toolbar11; }
    Label *stCount() const { return m_stCount; }
    Label *stPercent() const { return m_stPercent; }
    Label *stFile() const { return m_stFile; }
    Label *stPass() const { return m_stPass; }
    ProgressBar *ProgressBar1() const { return m_progressBar1; }

    // Run state and snapshots of the settings, taken at the start of every run.
    bool WalkFolderErr = false;
    bool prefsRename = false;
    bool prefsDate = false;
    bool IgnoreFolders = false;
    QString InitialPickFolder;
    bool ShowFileNames = false;

    // Item list.
    void Listbox1_Change();
    bool Listbox1_MouseDown(int x, int y);
    void Listbox1_EnableMenuItems();
    void Listbox1_Open();
    void Listbox1_Close();
    void Listbox1_DoubleClick();
    void Listbox1_DropObject(DragItem &drag, Qt::DropAction action);
    bool Listbox1_CellBackgroundPaint(Graphics &g, int row, int column);
    bool Listbox1_CompareRows(int row1, int row2, int column, int &result);
    // The sort rule of Listbox1_CompareRows as a key made once per row for a long sort.
    QString Listbox1_SortKey(int row) const;
    void AddItem(const FolderItem &item);
    void OpenInFinder();
    void AddItems();
    void RemoveItems();
    void OpenItems();
    void RemoveItemsNonExist();
    void UpdateCount();
    QString FitStringIn(const QString &text, int n) const;
    void AddFolder();
    // A row's ItemPath: its Location and Name cells joined, the path every text about the
    // row uses.
    QString RowItemPath(int row) const;
    // The path of the row's item as the file system's bytes: what the row resolves to and
    // what the list file keeps. It names the item also when its name is not valid UTF-8.
    QByteArray RowNativePath(int row) const;
    // The row resolved: the item at its path, links not followed; no item when the path
    // leads nowhere. Every operation on a row's item goes through here.
    std::optional<FolderItem> RowItem(int row) const;
    // What the duplicate rule compares for an ItemPath: its text exactly, as the file system
    // tells names apart (File and FILE are two items); for a path given as bytes that are not
    // valid UTF-8, those bytes as they are.
    static QString DuplicateKey(const QString &itemPath, const QByteArray &nativePath);

    // Toolbar.
    void Toolbar11_Action(ToolItem *item);
    void Toolbar11_Open();
    void Toolbar11_DropDownMenuAction(ToolItem *item, MenuItem *entry);
    void ToolbarStatus();

    // Menus: the items of the window's menu bar, found by Name.
    MenuItem *HelpMenu() const;
    PrefsMenuItem *HelpPreferences() const;
    AppleMenuItem *HelpAbout() const;
    MenuItem *HelpWebsite() const;
    MenuItem *HelpHelp() const;
    MenuItem *EditMenu() const;
    MenuItem *EditSelectAll() const;
    MenuItem *UntitledMenu0() const;
    MenuItem *EditClear() const;
    MenuItem *EditPaste() const;
    MenuItem *EditCopy() const;
    MenuItem *EditCut() const;
    MenuItem *UntitledMenu1() const;
    MenuItem *EditUndo() const;
    MenuItem *FileMenu() const;
    QuitMenuItem *FileQuit() const;
    MenuItem *FileShredselected() const;
    MenuItem *FileShredAll() const;
    MenuItem *UntitledSeparator0() const;
    MenuItem *FileGoTo() const;
    MenuItem *UntitledSeparator() const;
    MenuItem *FileOpen() const;
    MenuItem *FileRemovenonexistentitems() const;
    MenuItem *FileRemove() const;
    MenuItem *FileAdd() const;
    void AddMenuHandlers();
    // Menu handlers; each answers true (the command was handled).
    bool _HelpPreferences_Action();
    bool _HelpHelp_Action();
    bool _HelpAbout_Action();
    bool _HelpWebsite_Action();
    bool _FileGoTo_Action();
    bool _FileRemovenonexistentitems_Action();
    bool _FileRemove_Action();
    bool _FileAdd_Action();
    bool _FileOpen_Action();
    bool _FileShredselected_Action();
    bool _FileShredAll_Action();
    bool _FileQuit_Action();
    void HandleMenuStatus();

    // The window itself.
    bool stCount_MouseDown(Label *label, int x, int y);
    void SetWindowPos();
    void DoTitle();
    void DoQuit();

    // List file.
    void LoadList(int selectRow);

    // Shredding.
    void ShredItems(bool selectedOnly);
    // namesChosen: how many of the file's names lie in what the user chose; a file with more
    // names stays exactly as it is.
    bool ShredFile(const std::optional<FolderItem> &item, qint64 namesChosen = 1);
    void WalkFolder(FolderItem item);
    void UpdateProgressBar(qint64 done, qint64 total);
    QString RandomName() const;
    Date RandomDate() const;
    // The random date drawn from a given moment in place of now.
    Date RandomDate(const Date &now) const;
    // Gives the owner read and write access (and search, for a folder) before the item is
    // overwritten or walked; group and others gain nothing. Throws IOException on failure.
    static void GiveOwnerAccess(FolderItem &item);
    // The end of a shredded item: a random name and random dates as set, then deleted. An
    // item that cannot be deleted gets its own name back. Answers whether it was deleted.
    bool RemoveShredded(FolderItem &item);
    void DeleteFolder(const std::optional<FolderItem> &item);

protected:
    void Event_Open() override;
    void Event_Close() override;
    bool Event_CancelClose(bool appQuitting) override;
    void Event_Activate() override;
    void Event_EnableMenuItems() override;
    bool Event_KeyDown(const QString &key) override;

private:
    // AddItem without the count line, which a caller adding many items at once (a list file)
    // brings up to date once at the end: set for every row of a long list, its text and
    // layout cost a tenth of a second or more, and it is not drawn meanwhile. Answers whether
    // a row was added.
    bool AddItemRow(const FolderItem &item);
    // One walk of the tree under a held folder; answers whether anything in it was kept, a
    // folder or a name left as it is. The folder is left under the name it has at the end.
    bool WalkTree(FolderItem &top, NamesMet &names);
    // One held name of an item other than a folder, shredded, removed or kept as what names
    // met of its file says; kept tells which. False when what was due failed.
    bool ShredName(FolderItem &item, const ItemLook &look, NamesMet &names, bool &kept);
    MenuItem *MenuItemNamed(const QString &name) const;
    void Layout();
    void CreateControls();
    void CreateControls0();

    // What the run under way met of files with several names, in all the rows it takes; none
    // while no run is under way (a folder walked by itself counts on its own).
    NamesMet *m_runNames = nullptr;
    Listbox *m_listbox1 = nullptr;
    Toolbar1 *m_toolbar11 = nullptr;
    Label *m_stCount = nullptr;
    Label *m_stPercent = nullptr;
    Label *m_stFile = nullptr;
    Label *m_stPass = nullptr;
    ProgressBar *m_progressBar1 = nullptr;
};

// The one main window; building it (when none exists) shows it.
class MainWindow &MainWindow();
