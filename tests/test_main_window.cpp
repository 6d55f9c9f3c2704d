/*
 * Drives the started program's main window and checks its frame, its settings file and its
 * controls against literal values. A test calls StartProgram first, unless it plants a settings
 * file beforehand, then takes the live window from Window() and acts on it by setters, key
 * presses, clicks or Apple events. The settings file links the two ends of the frame's life:
 * SetWindowPos takes the frame from it and closing writes the frame back. Globals::Shredding is
 * shared with the program and decides whether a close goes through.
 */
#include "core/App.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/SupPrefs.h"
#include "framework/Label.h"
#include "framework/Listbox.h"
#include "framework/Screen.h"
#include "mainwindow/MainWindow.h"
#include "support/ProgramFixture.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

class MainWindowTest : public ProgramTest {
protected:
    void WritePrefs(const QByteArray &content)
    {
        // A test may plant the file before the program has ever run, when its folder need not
        // exist; opening a file for writing would not create the folder.
        QDir().mkpath(QFileInfo(PrefsPath()).absolutePath());
        WriteFile(PrefsPath(), content);
    }
    static int AW() { return Screen(0).AvailableWidth; }
    static int AH() { return Screen(0).AvailableHeight; }
    // The halves are subtracted as doubles and the result is cut toward zero: 1365 and 460 give
    // 682.5 - 230 = 452.5, hence 452. A window longer than the space gives a negative edge, also
    // cut toward zero: 301 and 460 give -79.
    static int Centre(int available, int length) { return static_cast<int>(std::trunc(available / 2.0 - length / 2.0)); }
};

TEST_F(MainWindowTest, FirstStartWritesTheDefaultsAndShowsACentredWindow)
{
    StartProgram();
    EXPECT_EQ(ReadFile(PrefsPath()),
              "X=-1\nY=-1\nW=460\nH=320\nColWidths=55%,25%,*\nConfirmShred=True\nSave=False\nPasses=3\n"
              "Random=False\nRename=False\nDate=False\nIgnoreFolders=False\nShowFileNames=True\n");
    class MainWindow &window = Window();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.Title(), u"Trevallonix Shredder"_s);
    EXPECT_EQ(window.Width(), 460);
    EXPECT_EQ(window.Height(), 320);
    EXPECT_EQ(window.Left(), Centre(AW(), 460));
    EXPECT_EQ(window.Top(), Centre(AH(), 320));
    EXPECT_FALSE(Globals::Shredding);
    EXPECT_FALSE(Globals::Aborted);
}

TEST_F(MainWindowTest, AnEmptySettingsFileIsNoFirstStart)
{
    // The file has to be there before StartProgram, since its presence, not its content, is what
    // rules out a first start.
    WritePrefs("");
    StartProgram();
    EXPECT_EQ(ReadFile(PrefsPath()), "") << "no default is written";
    // Centred for the built size, but at the minimum size.
    EXPECT_EQ(Window().Left(), Centre(AW(), 460));
    // With 1080 available the top is 540 - 160 = 380; centring for the final height of 120 would
    // give 480.
    EXPECT_EQ(Window().Top(), Centre(AH(), 320));
    EXPECT_EQ(Window().Width(), 460);
    EXPECT_EQ(Window().Height(), 120);
}

TEST_F(MainWindowTest, RestoresTheFrameByItsRules)
{
    StartProgram();
    class MainWindow &window = Window();
    struct Case {
        const char *what;
        QByteArray prefs;
        int left, top, width, height;
    };
    const int aw = AW();
    const int ah = AH();
    // An expected centre is computed from 460 by 320, the size set before each restore, and not
    // from the stored W and H. In the second case, with 900 available, the top is 290, although
    // H=200 would centre at 350.
    const Case cases[] = {
        {"stored frame", "X=10\nY=20\nW=500\nH=300\n", 10, 20, 500, 300},
        {"no Y: centred with the built height", "X=10\nW=500\nH=200\n", 10, Centre(ah, 320), 500, 200},
        {"left edge equal to the screen width stays", "X=" + QByteArray::number(aw) + "\nY=0\nW=460\nH=200\n", aw, 0, 460, 200},
        {"left edge beyond the screen is centred", "X=" + QByteArray::number(aw + 1) + "\nY=5\nW=460\nH=200\n", Centre(aw, 460), 5, 460, 200},
        {"top edge -1 is centred", "X=3\nY=-1\nW=460\nH=200\n", 3, Centre(ah, 320), 460, 200},
        {"too wide gives the minimum width", "X=3\nY=4\nW=" + QByteArray::number(aw + 1) + "\nH=200\n", 3, 4, 460, 200},
        {"a text without a number is 0", "X=abc\nY=4\nW=460\nH=200\n", 0, 4, 460, 200},
        {"a negative left edge is centred", "X=-5\nY=4\nW=460\nH=200\n", Centre(aw, 460), 4, 460, 200},
        {"a height of 0 is held at the minimum", "X=3\nY=4\nW=460\nH=0\n", 3, 4, 460, 120},
    };
    for (const Case &c : cases) {
        // Undoes the size left by the case before, because centring uses the window's current
        // size: after the first case's height of 300 the second would get another top.
        window.SetWidth(460);
        window.SetHeight(320);
        WritePrefs(c.prefs);
        window.SetWindowPos();
        EXPECT_EQ(window.Left(), c.left) << c.what;
        EXPECT_EQ(window.Top(), c.top) << c.what;
        EXPECT_EQ(window.Width(), c.width) << c.what;
        EXPECT_EQ(window.Height(), c.height) << c.what;
    }
}

TEST_F(MainWindowTest, ClosingStoresTheFrameAndQuitsButNotDuringARun)
{
    StartProgram();
    class MainWindow &window = Window();
    window.SetLeft(35);
    window.SetTop(140);
    window.SetWidth(600);
    window.SetHeight(350);

    // Only the flag is set and no run is started, so the refusal rests on the flag alone.
    Globals::Shredding = true;
    window.Close();
    QApplication::processEvents();
    EXPECT_TRUE(window.isVisible()) << "a close is refused while shredding";
    // The defaults written at the start are still in the file: a refused close stores nothing of
    // the new frame.
    EXPECT_TRUE(ReadFile(PrefsPath()).startsWith("X=-1\nY=-1\nW=460\nH=320\n"));

    Globals::Shredding = false;
    // Queued so that the close happens inside exec(); a quit requested before the event loop runs
    // has no effect, and exec() would then wait on.
    QTimer::singleShot(0, &window, [&window] { window.Close(); });
    // Ends the loop with 99 if closing does not quit, so the test fails after five seconds instead
    // of hanging.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QCoreApplication::exec(), 0) << "closing the window quits the program";
    EXPECT_TRUE(ReadFile(PrefsPath()).startsWith("X=35\nY=140\nW=600\nH=350\n")) << ReadFile(PrefsPath()).constData();
}

TEST_F(MainWindowTest, CtrlWAndCtrlMHideAndReopeningBringsTheWindowBack)
{
    StartProgram();
    class MainWindow &window = Window();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool hides;
    };
    const Case cases[] = {
        {Qt::Key_W, Qt::ControlModifier, true},
        {Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier, true},
        {Qt::Key_M, Qt::ControlModifier, true},
        {Qt::Key_W, Qt::NoModifier, false},
        {Qt::Key_M, Qt::ShiftModifier, false},
        {Qt::Key_Q, Qt::AltModifier, false},
    };
    for (const Case &c : cases) {
        // The case before may have hidden the window, and a key sent to a hidden one would prove
        // nothing.
        window.Show();
        ASSERT_TRUE(window.isVisible());
        QTest::keyClick(&window, c.key, c.modifiers);
        EXPECT_EQ(window.isHidden(), c.hides) << QKeySequence(c.key | c.modifiers).toString().toStdString();
    }

    window.Hide();
    const AppleEvent reopen{u"aevt"_s, u"rapp"_s};
    // Both events return false, so the return value cannot tell them apart; the difference is that
    // quit leaves the window hidden and reopen shows it.
    EXPECT_FALSE(App().Event_HandleAppleEvent(AppleEvent{u"aevt"_s, u"quit"_s}, u"aevt"_s, u"quit"_s));
    EXPECT_TRUE(window.isHidden());
    EXPECT_FALSE(App().Event_HandleAppleEvent(reopen, u"aevt"_s, u"rapp"_s));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(&Window(), &window) << "the same window comes back";

    // Minimised by the window manager, plain or maximised, it comes back in its former state.
    for (const Qt::WindowStates before : {Qt::WindowStates(Qt::WindowNoState), Qt::WindowStates(Qt::WindowMaximized)}) {
        window.setWindowState(before);
        window.setWindowState(before | Qt::WindowMinimized);
        // The window manager applies the state in its own time; without the wait the reopen event
        // could come before the window is minimised.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.isMinimized(); }));
        EXPECT_FALSE(App().Event_HandleAppleEvent(reopen, u"aevt"_s, u"rapp"_s));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isMinimized(); }, 1000));
        // Qt sets WindowActive by itself on the active window, so it is masked out before the
        // comparison.
        EXPECT_EQ(window.windowState() & ~Qt::WindowActive, before);
        EXPECT_TRUE(window.isVisible());
    }
}

TEST_F(MainWindowTest, ColumnWidthsAreKeptWhenTheProgramEndsWithTheWindowOpen)
{
    StartProgram();
    Listbox *list = Window().Listbox1();
    list->header()->resizeSection(0, list->viewport()->width() / 4);
    const QString widths = list->ColumnWidths();
    // Guards the last check: were the widths still the default, the stored default would match
    // even if nothing had been written at the end.
    ASSERT_NE(widths, u"55%,25%,*"_s);
    // File > Quit ends the program without closing the window; its list still closes.
    Window().EndWithProgram();
    EXPECT_EQ(SupPrefs::GetPref(Settings::ColWidths), widths);
}

TEST_F(MainWindowTest, AClickOnTheItemCountMakesTheWindowLarge)
{
    StartProgram();
    class MainWindow &window = Window();
    const int left = window.Left();
    QTest::mouseClick(window.stCount(), Qt::LeftButton);
    EXPECT_EQ(window.Width(), 1280);
    EXPECT_EQ(window.Height(), 800);
    EXPECT_EQ(window.Left(), left);
}

TEST_F(MainWindowTest, ControlsFollowTheWindowByTheirLockedEdges)
{
    StartProgram();
    class MainWindow &window = Window();
    window.SetWidth(460);
    window.SetHeight(320);
    // Lets the first size settle, so that the controls then follow a known step of 100 by 50.
    QApplication::processEvents();
    window.SetWidth(560);
    window.SetHeight(370);
    QApplication::processEvents();
    const QWidget *list = window.ControlByName(u"Listbox1"_s);
    // The list spans 8 to 551, which leaves 9 of the width of 560, and ends 32 above the bottom of
    // 370.
    EXPECT_EQ(list->geometry(), QRect(8, 0, 543, 338));
    EXPECT_EQ(window.stCount()->geometry(), QRect(8, 347, 543, 16));
    // Sits 9 from the right edge (560 - 512 - 39) and 19 from the bottom (370 - 335 - 16). Its
    // place is kept up even while it is hidden.
    EXPECT_EQ(window.stPercent()->geometry(), QRect(512, 335, 39, 16));
    EXPECT_EQ(window.stPercent()->isHidden(), true);
}

} // namespace
