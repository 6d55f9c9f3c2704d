/*
 * Makes the main window on first request, wires its list, toolbar and labels to the handler
 * methods, and carries its frame and item list over from one run to the next. Construction sets
 * size and controls, opening then replaces the starting frame with the stored one, and closing
 * stores the frame, saves the list and quits. The shredding flag holds that last path back: while
 * it is set, closing is refused and nothing is stored.
 */
#include "mainwindow/MainWindow.h"

#include "core/App.h"
#include "core/Globals.h"
#include "core/Passes.h"
#include "core/Settings.h"
#include "core/SupMisc.h"
#include "core/SupPrefs.h"
#include "framework/Keyboard.h"
#include "framework/Label.h"
#include "framework/Listbox.h"
#include "framework/MenuItem.h"
#include "framework/ProgressBar.h"
#include "framework/Screen.h"
#include "framework/ToolItem.h"
#include "mainwindow/ItemListFile.h"
#include "mainwindow/MenuBar1.h"
#include "mainwindow/Toolbar1.h"

#include <QPointer>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// A QPointer turns null when its window is destroyed, so MainWindow() then makes a new window
// instead of handing out a dangling reference.
QPointer<class MainWindow> g_mainWindow;

// A stored frame value counts when it is not empty; its number is made whole by dropping
// the fraction.
bool Present(const QString &stored, int &value)
{
    if (stored.isEmpty())
        return false;
    value = WholeNumber(stored);
    return true;
}

// Halves are taken as doubles and the fraction is cut at the end: 1365 and 460 give 682.5 - 230 =
// 452.5, so 452. The result is negative when the length exceeds the space.
int Centred(int available, int length)
{
    return static_cast<int>(std::trunc(available / 2.0 - length / 2.0));
}

} // namespace

// The word class is needed because this function hides the type of the same name.
class MainWindow &MainWindow()
{
    if (!g_mainWindow) {
        // The pointer is set only after the constructor returns, so nothing the constructor runs
        // may call MainWindow(): it would build another window. Show comes after, when such calls
        // find this one.
        g_mainWindow = new class MainWindow();
        g_mainWindow->Show();
    }
    return *g_mainWindow;
}

MainWindow::MainWindow()
    : Window(0)
{
    Layout();
    CreateControls();
    AddMenuHandlers();
}

MainWindow::~MainWindow() = default;

void MainWindow::Layout()
{
    SetMenuBar(&MenuBar1());
    SetTitle(u"Untitled"_s);
    SetWidth(460);
    SetHeight(320);
    SetMinWidth(460);
    SetMinHeight(120);
    SetMaxSize(32000, 32000);
}

void MainWindow::CreateControls()
{
    CreateControls0();
}

void MainWindow::CreateControls0()
{
    m_listbox1 = new Listbox;
    AddControl(m_listbox1, u"Listbox1"_s, QRect(8, 0, 443, 288), {true, true, true, true});
    m_listbox1->SetColumnCount(2);
    m_listbox1->SetColumnWidths(u"75%,*"_s);
    // The order of the headings fixes the columns: name is 0 and location is 1, as the row key
    // below and the list's methods count on.
    m_listbox1->SetInitialValue(u"Name\tLocation"_s);
    connect(m_listbox1, &Listbox::Change, this, &MainWindow::Listbox1_Change);
    connect(m_listbox1, &Listbox::Open, this, &MainWindow::Listbox1_Open);
    connect(m_listbox1, &Listbox::Close, this, &MainWindow::Listbox1_Close);
    connect(m_listbox1, &Listbox::DoubleClick, this, &MainWindow::Listbox1_DoubleClick);
    connect(m_listbox1, &Listbox::EnableMenuItems, this, &MainWindow::Listbox1_EnableMenuItems);
    connect(m_listbox1, &Listbox::MouseDown, this,
        [this](int x, int y, bool &handled) { handled = Listbox1_MouseDown(x, y); });
    connect(m_listbox1, &Listbox::DropObject, this, &MainWindow::Listbox1_DropObject);
    connect(m_listbox1, &Listbox::CellBackgroundPaint, this,
        [this](Graphics &g, int row, int column) { Listbox1_CellBackgroundPaint(g, row, column); });
    connect(
        m_listbox1, &Listbox::CompareRows, this, [this](int row1, int row2, int column, int &result, bool &handled) {
            handled = Listbox1_CompareRows(row1, row2, column, result);
        });
    // Built from the same text as Listbox1_CompareRows uses; the two must change together or rows
    // would be ordered in two ways.
    m_listbox1->SetSortKey([this](int row) { return Listbox1_SortKey(row); });
    m_listbox1->SetRequiresSelection(true);
    // Rows are indexed by their ItemPath, so that the duplicate test of AddItem need not walk them.
    m_listbox1->SetRowKey([](const QStringList &cells, const QVariant &tag) {
        // A row without a tag gives empty bytes here, which count as valid UTF-8, so its key is
        // the path text. AddItemRow asks with a key built the same way.
        return DuplicateKey(SupMisc::MakeFullFolderAndName(cells.value(1), cells.value(0)), tag.toByteArray());
    });

    m_toolbar11 = new Toolbar1;
    m_toolbar11->setObjectName(u"Toolbar11"_s);
    SetToolbar(m_toolbar11);
    connect(m_toolbar11, &Toolbar::Action, this, &MainWindow::Toolbar11_Action);
    connect(m_toolbar11, &Toolbar::Open, this, &MainWindow::Toolbar11_Open);
    connect(m_toolbar11, &Toolbar::DropDownMenuAction, this, &MainWindow::Toolbar11_DropDownMenuAction);

    m_stCount = new Label;
    AddControl(m_stCount, u"stCount"_s, QRect(8, 297, 443, 16), {true, false, true, true});
    m_stCount->SetText(u"0"_s);
    connect(m_stCount, &Label::MouseDown, this, [this](int x, int y) { stCount_MouseDown(m_stCount, x, y); });

    m_stPercent = new Label;
    AddControl(m_stPercent, u"stPercent"_s, QRect(412, 285, 39, 16), {false, false, true, true});
    m_stPercent->SetText(u"100%"_s);
    // The progress controls start hidden because they share space with others: this label spans
    // 285 to 301, while the list ends at 288 and the count label begins at 297.
    m_stPercent->SetVisible(false);

    m_stFile = new Label;
    AddControl(m_stFile, u"stFile"_s, QRect(8, 285, 192, 16), {true, false, true, true});
    m_stFile->SetText(u"FileName"_s);
    m_stFile->SetVisible(false);

    m_stPass = new Label;
    AddControl(m_stPass, u"stPass"_s, QRect(203, 285, 86, 16), {false, false, true, true});
    m_stPass->SetText(u"- Pass 35/35"_s);
    m_stPass->SetTextAlign(2);
    m_stPass->SetVisible(false);

    m_progressBar1 = new ProgressBar;
    AddControl(m_progressBar1, u"ProgressBar1"_s, QRect(301, 282, 100, 18), {false, false, true, true});
    m_progressBar1->SetMaximum(100);
    m_progressBar1->SetValue(0);
    m_progressBar1->SetVisible(false);
}

void MainWindow::Event_Open()
{
    DoTitle();
    SetWindowPos();
    m_listbox1->SetFocus();
}

// Each value is taken from the settings, replaced by a fallback when absent, then checked against
// the screen. A stored X of 2500 on a 1920 wide screen is out of range, so a 460 wide window goes
// to 960 - 230 = 730. Position is settled before size, so centring uses the width and height the
// window has at that moment.
void MainWindow::SetWindowPos()
{
    int value = 0;
    if (Present(SupPrefs::GetPref(Settings::X), value))
        SetLeft(value);
    else
        SetLeft(Centred(Screen(0).AvailableWidth, Width()));
    if (Left() < 0 || Left() > Screen(0).AvailableWidth)
        SetLeft(Centred(Screen(0).AvailableWidth, Width()));

    if (Present(SupPrefs::GetPref(Settings::Y), value))
        SetTop(value);
    else
        SetTop(Centred(Screen(0).AvailableHeight, Height()));
    if (Top() < 0 || Top() > Screen(0).AvailableHeight)
        SetTop(Centred(Screen(0).AvailableHeight, Height()));

    if (Present(SupPrefs::GetPref(Settings::W), value))
        SetWidth(value);
    else
        SetWidth(MinWidth());
    if (Width() < 0 || Width() > Screen(0).AvailableWidth)
        SetWidth(MinWidth());

    if (Present(SupPrefs::GetPref(Settings::H), value))
        SetHeight(value);
    else
        SetHeight(MinHeight());
    // The fallback is the minimum height, so without a stored value the window opens 120 high, not
    // at the 320 from Layout.
    if (Height() < 0 || Height() > Screen(0).AvailableHeight)
        SetHeight(MinHeight());
}

void MainWindow::Event_Close()
{
    if (Globals::Shredding)
        return;
    SupPrefs::PutPref(Settings::X, QString::number(Left()));
    SupPrefs::PutPref(Settings::Y, QString::number(Top()));
    SupPrefs::PutPref(Settings::W, QString::number(Width()));
    SupPrefs::PutPref(Settings::H, QString::number(Height()));
    DoQuit();
}

bool MainWindow::Event_CancelClose(bool appQuitting)
{
    Q_UNUSED(appQuitting);
    // The same flag stops Event_Close, and the answer does not depend on whether the whole
    // application is quitting.
    return Globals::Shredding;
}

void MainWindow::Event_Activate()
{
    DoTitle();
}

void MainWindow::Event_EnableMenuItems()
{
    HandleMenuStatus();
}

bool MainWindow::Event_KeyDown(const QString &key)
{
    if (Keyboard::CommandKey()) {
        const QString upper = key.toUpper();
        if (upper == u"W"_s || upper == u"M"_s)
            Hide();
    }
    return false;
}

bool MainWindow::stCount_MouseDown(Label *label, int x, int y)
{
    Q_UNUSED(label);
    Q_UNUSED(x);
    Q_UNUSED(y);
    // Inside the class the plain name means the type, and would construct a second window; the
    // leading colons reach the function.
    class MainWindow &window = ::MainWindow();
    window.SetWidth(1280);
    window.SetHeight(800);
    return false;
}

void MainWindow::DoTitle()
{
    SetTitle(u"Trevallonix Shredder"_s);
}

void MainWindow::DoQuit()
{
    // Must come before quitting: SaveList reads the rows from the live window, and deletes the
    // list file when it finds none.
    Globals::SaveList();
    App().Quit(0);
}
