// The item list: its rows, the operations on them and the list control's events.
#include "mainwindow/MainWindow.h"

#include "core/Globals.h"
#include "core/Pictures.h"
#include "core/Settings.h"
#include "core/SupMisc.h"
#include "core/SupPrefs.h"
#include "core/SupShell.h"
#include "core/TextCompare.h"
#include "framework/DragItem.h"
#include "framework/ExistenceCheck.h"
#include "framework/Graphics.h"
#include "framework/ItemIcon.h"
#include "framework/Keyboard.h"
#include "framework/Label.h"
#include "framework/Launch.h"
#include "framework/Listbox.h"
#include "framework/MenuItem.h"
#include "framework/OpenDialogMBS.h"
#include "framework/SelectFolderDialog.h"
#include "framework/UserFolders.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;
using namespace SupMisc;

namespace {

constexpr int kLocation = 1;
constexpr int kName = 0;

// Rows that show the same icon share one combined picture: a list of many thousands of
// items holds a picture per kind of item, not one per row.
QPixmap RowPicture(const QPixmap &icon, const QPixmap &mask)
{
    static QHash<std::pair<qint64, qint64>, QPixmap> combined;
    const std::pair<qint64, qint64> key{icon.cacheKey(), mask.cacheKey()};
    auto held = combined.constFind(key);
    if (held == combined.constEnd())
        held = combined.insert(key, Globals::CombinePictureMask(icon, mask));
    return *held;
}

// What a heading click orders the rows by, whichever heading: the folder, then the name.
QString SortText(const Listbox *list, int row)
{
    return list->Cell(row, kLocation) + list->Cell(row, kName);
}

} // namespace

QString MainWindow::DuplicateKey(const QString &itemPath, const QByteArray &nativePath)
{
    // Bytes that are not valid UTF-8 all decode to U+FFFD, so the text of such a path stands
    // for many paths. No path holds a NUL: a key of bytes never equals a key of text.
    if (!nativePath.isValidUtf8())
        return u'\0' + QString::fromLatin1(nativePath);
    return itemPath;
}

QString MainWindow::RowItemPath(int row) const
{
    return MakeFullFolderAndName(Listbox1()->Cell(row, kLocation), Listbox1()->Cell(row, kName));
}

QByteArray MainWindow::RowNativePath(int row) const
{
    // AddItem keeps the file system's bytes with the row when its name is the item's own and
    // its texts do not give them back; otherwise (a name that is valid UTF-8, or the root,
    // shown as "File System") the row stands for its rebuilt path alone.
    const QVariant tag = Listbox1()->RowTag(row);
    if (tag.typeId() == QMetaType::QByteArray)
        return tag.toByteArray();
    return QFile::encodeName(RowItemPath(row));
}

std::optional<FolderItem> MainWindow::RowItem(int row) const
{
    return GetTrueFolderItem(RowNativePath(row));
}

void MainWindow::AddItem(const FolderItem &item)
{
    if (AddItemRow(item))
        UpdateCount();
}

bool MainWindow::AddItemRow(const FolderItem &given)
{
    if (Globals::Shredding)
        return false;
    // Every text of the row comes from one look at the item: they agree with one another, and
    // a long list costs one look a row.
    const FolderItem item = given.LookedAt();
    Listbox *list = Listbox1();
    const QString path = item.AbsolutePath();
    const QString location = GetFolderName(path, true);
    const QString displayName = item.DisplayName();
    // The row keeps the file system's bytes when its name is the item's own: for every item
    // but the root, whose name shows as "File System".
    const QByteArray itemNativePath = item.NativePath();
    const QByteArray nativePath = itemNativePath != "/" ? itemNativePath : QByteArray();
    // The ItemPath the row will rebuild: the item's path without the folder's final separator,
    // and for the root, which shows as "File System", that name's path.
    const QString rowItemPath = MakeFullFolderAndName(location, displayName);
    // The item is listed when a row has the ItemPath that its own row would rebuild. The list
    // keeps its rows indexed by DuplicateKey; this asks the same as a walk over every row.
    if (list->HasRowWithKey(DuplicateKey(rowItemPath, nativePath)))
        return false;
    list->AddRow(displayName);
    const int row = list->LastIndex();
    list->SetCell(row, kLocation, location);
    // The row keeps the file system's bytes only where its texts do not give them back (a
    // name that is not valid UTF-8): a long list would otherwise hold every path twice.
    if (!nativePath.isEmpty() && QFile::encodeName(rowItemPath) != nativePath)
        list->SetRowTag(row, nativePath);
    QString helpTag = location;
    if (!item.Directory())
        helpTag += u'\n' + ToBytes(item.Length(), true);
    list->SetCellHelpTag(row, kLocation, helpTag);
    list->SetRowPicture(row, RowPicture(IconMBS(item, 16, 0), IconMaskMBS(item, 16, 0)));
    return true;
}

void MainWindow::AddItems()
{
    OpenDialogMBS dialog;
    dialog.WindowTitle = u"Add files/folders"_s;
    dialog.MultipleSelection = true;
    dialog.AllowFolderSelection = true;
    if (InitialPickFolder.isEmpty())
        InitialPickFolder = SpecialFolder::Documents().AbsolutePath();
    dialog.InitialDirectory = GetFolderItem(InitialPickFolder);
    dialog.ShowDialog();
    if (dialog.FileCount() == 0)
        return;
    for (int index = 0; index < dialog.FileCount(); ++index) {
        const FolderItem item = dialog.Files(index);
        InitialPickFolder = GetFolderName(item.AbsolutePath(), true);
        AddItem(item);
    }
    ToolbarStatus();
    UpdateCount();
}

void MainWindow::AddFolder()
{
    SelectFolderDialog dialog;
    dialog.ActionButtonCaption = u"Select"_s;
    dialog.Title = u"Choose a folder"_s;
    dialog.PromptText = u"Folder"_s;
    if (InitialPickFolder.isEmpty())
        InitialPickFolder = SpecialFolder::Documents().AbsolutePath();
    dialog.InitialDirectory = GetFolderItem(InitialPickFolder);
    const std::optional<FolderItem> folder = dialog.ShowModal();
    if (!folder)
        return;
    AddItem(*folder);
    ToolbarStatus();
    UpdateCount();
}

void MainWindow::RemoveItems()
{
    Listbox *list = Listbox1();
    if (list->ListCount() == 0)
        return;
    list->RemoveRows([list](int row) { return list->Selected(row); });
    ToolbarStatus();
    UpdateCount();
}

void MainWindow::RemoveItemsNonExist()
{
    // The rows' items are looked up as RowItem resolves them, each folder opened once.
    ExistenceCheck existing;
    Listbox1()->RemoveRows([this, &existing](int row) { return !existing.Exists(RowNativePath(row)); });
    ToolbarStatus();
    UpdateCount();
}

void MainWindow::OpenItems()
{
    Listbox *list = Listbox1();
    if (list->ListCount() == 0)
        return;
    for (int row = 0; row < list->ListCount(); ++row) {
        if (!list->Selected(row))
            continue;
        const std::optional<FolderItem> item = RowItem(row);
        if (item && item->Exists())
            Launch(*item, true);
    }
}

void MainWindow::OpenInFinder()
{
    Listbox *list = Listbox1();
    const bool showErrors = list->SelCount() == 1;
    for (int row = 0; row < list->ListCount(); ++row) {
        if (!list->Selected(row))
            continue;
        const std::optional<FolderItem> item = RowItem(row);
        if (!item || !item->Exists())
            continue;
        // The row's own bytes, which name the item also when its name is not valid UTF-8.
        if (item->Directory())
            SupShell::ShowFolderInFinder(RowNativePath(row), showErrors);
        else
            SupShell::ShowFileInFinder(RowNativePath(row), showErrors);
    }
}

void MainWindow::UpdateCount()
{
    const int count = Listbox1()->ListCount();
    QString text = FormatCount(count) + u" item"_s;
    if (count != 1)
        text += u's';
    stCount()->SetText(text + u" for shredding"_s);
}

QString MainWindow::FitStringIn(const QString &text, int n) const
{
    // Counted in characters, so that no character beyond 16 bits (an emoji) is cut in two.
    const std::u32string characters = text.toStdU32String();
    if (characters.size() <= static_cast<size_t>(qMax(0, n)))
        return text;
    const int half = n / 2;
    // Below 6 characters the head would be shorter than nothing: it is left out.
    const size_t head = qMax(0, half - 3);
    const size_t tail = qMax(0, half + 1);
    return QString::fromStdU32String(characters.substr(0, head)) + AnyString(u"."_s, 3)
        + QString::fromStdU32String(characters.substr(characters.size() - tail));
}

void MainWindow::Listbox1_Change()
{
    ToolbarStatus();
}

bool MainWindow::Listbox1_MouseDown(int x, int y)
{
    Q_UNUSED(x);
    Q_UNUSED(y);
    if (Keyboard::IsContextualClick()) {
        if (MenuItem *fileMenu = FileMenu())
            fileMenu->PopUp();
    }
    return false;
}

void MainWindow::Listbox1_EnableMenuItems()
{
    HandleMenuStatus();
}

void MainWindow::Listbox1_Open()
{
    Listbox1()->AcceptFileDrop(u"special/any"_s);
}

void MainWindow::Listbox1_Close()
{
    SupPrefs::PutPref(Settings::ColWidths, Listbox1()->ColumnWidths());
}

void MainWindow::Listbox1_DoubleClick()
{
    OpenInFinder();
}

void MainWindow::Listbox1_DropObject(DragItem &drag, Qt::DropAction action)
{
    Q_UNUSED(action);
    if (drag.FolderItemAvailable()) {
        do {
            if (const std::optional<FolderItem> item = drag.FolderItem())
                AddItem(*item);
        } while (drag.NextItem());
    }
    ToolbarStatus();
    UpdateCount();
}

bool MainWindow::Listbox1_CellBackgroundPaint(Graphics &g, int row, int column)
{
    Q_UNUSED(column);
    g.SetForeColor(Globals::GetThemeColor(row % 2 == 0 ? 56 : 57));
    g.FillRect(0, 0, g.Width(), g.Height());
    return false;
}

QString MainWindow::Listbox1_SortKey(int row) const
{
    return TextSortKey(SortText(Listbox1(), row));
}

bool MainWindow::Listbox1_CompareRows(int row1, int row2, int column, int &result)
{
    Q_UNUSED(column);
    result = TextCompare(SortText(Listbox1(), row1), SortText(Listbox1(), row2));
    return true;
}
