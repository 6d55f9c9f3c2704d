// The toolbar and the menu bar: their items, the enabling rules, and commands reaching
// their handlers by click, menu and shortcut.
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/SupPrefs.h"
#include "dialogs/PrefsWindow.h"
#include "framework/Application.h"
#include "framework/AppleMenuItem.h"
#include "framework/Listbox.h"
#include "framework/MenuBar.h"
#include "framework/MenuItem.h"
#include "framework/PrefsMenuItem.h"
#include "framework/QuitMenuItem.h"
#include "framework/TextField.h"
#include "framework/ToolItem.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/Toolbar1.h"
#include "support/ModalAnswer.h"
#include "support/ProgramFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QFileInfo>
#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QHelpEvent>

using namespace Qt::Literals::StringLiterals;

// Failure messages show texts as texts.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The program started as the run time starts it, its main window active.
class CommandsTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        StartProgram();
        m_window = &Window();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window));
    }

    // Rows standing for listed items: the enabling rules look only at rows and selection.
    void AddRows(int count)
    {
        Listbox *list = m_window->Listbox1();
        for (int i = 0; i < count; ++i) {
            list->AddRow(u"item %1"_s.arg(i));
            list->SetCell(list->LastIndex(), 1, m_work);
        }
    }

    QPointer<class MainWindow> m_window;
};

// Answers the next modal window with the button, keeping the texts it showed.
void AnswerNextModalRecording(QStringList *shown, const QString &button)
{
    AnswerNextModal([shown, button](QWidget *modal) {
        for (const QLabel *label : modal->findChildren<QLabel *>())
            *shown << label->text();
        for (QAbstractButton *candidate : modal->findChildren<QAbstractButton *>()) {
            if (candidate->text().remove(u'&') == button) {
                QTest::mouseClick(candidate, Qt::LeftButton);
                return;
            }
        }
    });
}

QStringList Names(const MenuItem *menu)
{
    QStringList names;
    for (int i = 0; i < menu->Count(); ++i)
        names << menu->Item(i)->Name();
    return names;
}

// What the user sees of the toolbar: each visible item's caption, or "|" for a separator.
QStringList ToolbarFace(const Toolbar1 *toolbar)
{
    QStringList face;
    for (QAction *action : toolbar->actions())
        face << (action->isSeparator() ? u"|"_s : action->iconText());
    return face;
}

} // namespace

TEST_F(CommandsTest, MenuBarHoldsTheTableInOrder)
{
    MenuBar *bar = m_window->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Names(bar), (QStringList{u"FileMenu"_s, u"EditMenu"_s, u"HelpMenu"_s}));
    EXPECT_EQ(Names(m_window->FileMenu()),
              (QStringList{u"FileAdd"_s, u"FileRemove"_s, u"FileRemovenonexistentitems"_s, u"FileOpen"_s,
                           u"UntitledSeparator"_s, u"FileGoTo"_s, u"UntitledSeparator0"_s, u"FileShredAll"_s,
                           u"FileShredselected"_s, u"FileQuit"_s}));
    EXPECT_EQ(Names(m_window->EditMenu()),
              (QStringList{u"EditUndo"_s, u"UntitledMenu1"_s, u"EditCut"_s, u"EditCopy"_s, u"EditPaste"_s,
                           u"EditClear"_s, u"UntitledMenu0"_s, u"EditSelectAll"_s}));
    EXPECT_EQ(Names(m_window->HelpMenu()),
              (QStringList{u"HelpHelp"_s, u"HelpWebsite"_s, u"HelpAbout"_s, u"HelpPreferences"_s}));

    // The menu bar the user sees, with access keys, and the shortcuts as shown.
    const QList<QAction *> top = m_window->menuBar()->actions();
    ASSERT_EQ(top.size(), 3);
    EXPECT_EQ(top.at(0)->text(), u"&File"_s);
    EXPECT_EQ(top.at(1)->text(), u"&Edit"_s);
    EXPECT_EQ(top.at(2)->text(), u"Help"_s);
    struct Shortcut {
        MenuItem *item;
        QString shown;
    };
    const Shortcut shortcuts[] = {
        {m_window->FileAdd(), u"Ctrl++"_s},        {m_window->FileRemove(), u"Ctrl+-"_s},
        {m_window->FileRemovenonexistentitems(), u"Ctrl+N"_s},
        {m_window->FileOpen(), u"Ctrl+L"_s},       {m_window->FileGoTo(), u"Ctrl+F"_s},
        {m_window->FileShredAll(), u"Ctrl+S"_s},   {m_window->FileShredselected(), u""_s},
        {m_window->FileQuit(), u"Ctrl+Q"_s},       {m_window->EditUndo(), u"Ctrl+Z"_s},
        {m_window->EditCut(), u"Ctrl+X"_s},        {m_window->EditCopy(), u"Ctrl+C"_s},
        {m_window->EditPaste(), u"Ctrl+V"_s},      {m_window->EditClear(), u""_s},
        {m_window->EditSelectAll(), u"Ctrl+A"_s},  {m_window->HelpPreferences(), u""_s},
    };
    for (const Shortcut &s : shortcuts)
        EXPECT_EQ(s.item->Action()->shortcut().toString(QKeySequence::NativeText), s.shown) << qPrintable(s.item->Name());
    EXPECT_EQ(m_window->FileQuit()->Action()->text(), u"&Quit"_s);
    EXPECT_EQ(m_window->FileGoTo()->Action()->text(), u"Go to location in file manager"_s);
    EXPECT_TRUE(m_window->UntitledSeparator()->Action()->isSeparator());
    EXPECT_NE(m_window->FileQuit(), nullptr);
    EXPECT_NE(m_window->HelpAbout(), nullptr);
    EXPECT_NE(m_window->HelpPreferences(), nullptr);
}

// A separator shows its line and nothing else: no pixel of its row has the menu's text
// colour. Its Text still reads "-".
TEST_F(CommandsTest, SeparatorsShowOnlyTheirLine)
{
    for (MenuItem *menu : {m_window->FileMenu(), m_window->EditMenu()}) {
        QMenu *shown = menu->Menu();
        shown->popup(m_window->mapToGlobal(QPoint(10, 10)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
        const QImage face = shown->grab().toImage();
        const QRgb text = shown->palette().color(QPalette::Text).rgb();
        shown->hide();
        int separators = 0;
        for (int i = 0; i < menu->Count(); ++i) {
            MenuItem *item = menu->Item(i);
            if (!item->IsSeparator())
                continue;
            ++separators;
            EXPECT_EQ(item->Text(), u"-"_s);
            const QRect row = shown->actionGeometry(item->Action());
            int textPixels = 0;
            for (int y = row.top(); y <= row.bottom(); ++y) {
                for (int x = row.left(); x <= row.right(); ++x)
                    textPixels += face.pixel(x, y) == text ? 1 : 0;
            }
            EXPECT_EQ(textPixels, 0) << qPrintable(item->Name());
        }
        EXPECT_EQ(separators, 2) << qPrintable(menu->Name());
    }
}

TEST_F(CommandsTest, ToolbarShowsTenItemsAndAddTakesFolders)
{
    Toolbar1 *toolbar = m_window->Toolbar11();
    EXPECT_EQ(ToolbarFace(toolbar), (QStringList{u"Add"_s, u"Remove"_s, u"|"_s, u"Shred"_s, u"Stop"_s, u"|"_s,
                                                 u"Folder"_s, u"Launch"_s, u"|"_s, u"Preferences"_s}));
    EXPECT_EQ(toolbar->Count(), 10);
    EXPECT_EQ(toolbar->btnAdd->HelpTag(), u"Add files/folders to the list"_s);
    EXPECT_EQ(toolbar->btnGoTo->HelpTag(), u"Open location in file manager"_s);
    EXPECT_EQ(toolbar->btnShred->HelpTag(), u"Show shred options..."_s);
    // The removed button lives on with its property.
    ASSERT_NE(toolbar->btnAddFolder, nullptr);
    EXPECT_EQ(toolbar->btnAddFolder->Caption(), u"Folder"_s);
    EXPECT_FALSE(toolbar->actions().contains(toolbar->btnAddFolder->Action()));
    for (ToolItem *item : {toolbar->btnAdd, toolbar->btnRemove, toolbar->btnShred, toolbar->btnStop, toolbar->btnGoTo,
                           toolbar->btnOpen, toolbar->btnPrefs})
        EXPECT_FALSE(item->Action()->icon().isNull()) << qPrintable(item->Name());

    // A button without a help tag shows no tooltip, not its caption.
    for (ToolItem *item : {toolbar->btnStop, toolbar->btnPrefs, toolbar->btnRemove}) {
        QWidget *button = toolbar->widgetForAction(item->Action());
        ASSERT_NE(button, nullptr);
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(button, &help);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), item->HelpTag()) << qPrintable(item->Name());
    }
    QToolTip::hideText();

    MenuItem *dropDown = toolbar->btnShred->DropDownMenu();
    ASSERT_NE(dropDown, nullptr);
    ASSERT_EQ(dropDown->Count(), 2);
    EXPECT_EQ(dropDown->Item(0)->Text(), u"Shred all"_s);
    EXPECT_EQ(dropDown->Item(1)->Text(), u"Shred selected"_s);
}

// The desktop's font, 9 to 16 points as a GTK desktop hands it to the program, in every Qt style
// installed: at the window's minimum width every tool item still shows, none drops into the "»"
// overflow menu, the captions are whole and the icons keep their size.
class ToolbarFontTest : public ProgramTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        m_font = QApplication::font();
        QApplication::setFont(QFont(u"DejaVu Sans"_s, GetParam()));
    }
    void TearDown() override
    {
        ProgramTest::TearDown();
        QApplication::setFont(m_font);
    }

    QFont m_font;
};

TEST_P(ToolbarFontTest, EveryToolShowsAtTheMinimumWidth)
{
    ASSERT_EQ(QFontInfo(QApplication::font()).family(), u"DejaVu Sans"_s) << "fonts-dejavu-core is installed";
    const QString desktopStyle = QApplication::style()->name();
    const auto restoreStyle = qScopeGuard([&] { QApplication::setStyle(desktopStyle); });
    StartProgram();
    class MainWindow &window = Window();
    // Every style installed here: Qt's own and those of the desktops (Adwaita ...).
    const QStringList styles = QStyleFactory::keys();
    ASSERT_TRUE(styles.contains(u"Fusion"_s));
    for (const QString &style : styles) {
        SCOPED_TRACE(style.toStdString());
        QApplication::setStyle(style);
        window.SetWidth(window.MinWidth() + 40);
        window.SetWidth(window.MinWidth());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        Toolbar1 *toolbar = window.Toolbar11();
        ASSERT_TRUE(QTest::qWaitFor([&] { return toolbar->width() == window.MinWidth(); }));
        QApplication::processEvents();

        const auto *overflow = toolbar->findChild<QWidget *>(u"qt_toolbar_ext_button"_s);
        ASSERT_NE(overflow, nullptr);
        EXPECT_FALSE(overflow->isVisible()) << "the overflow button shows";
        EXPECT_EQ(toolbar->iconSize(), QSize(24, 24));
        int shown = 0;
        for (QAction *action : toolbar->actions()) {
            QWidget *item = toolbar->widgetForAction(action);
            ASSERT_NE(item, nullptr);
            const bool inside = item->isVisible() && toolbar->rect().contains(item->geometry());
            EXPECT_TRUE(inside) << qPrintable(action->isSeparator() ? u"a separator"_s : action->iconText());
            shown += inside ? 1 : 0;
            if (auto *button = qobject_cast<QToolButton *>(item)) {
                EXPECT_EQ(button->iconSize(), QSize(24, 24));
                EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()))
                    << qPrintable(button->text()) << ": the caption is whole";
            }
        }
        EXPECT_EQ(shown, 10);
    }
}

INSTANTIATE_TEST_SUITE_P(PointSizes, ToolbarFontTest, ::testing::Values(9, 10, 11, 16));

// The states of every command the rules set, as the user finds them after the list, its
// selection or the run changed and a menu was opened.
TEST_F(CommandsTest, EnablingTables)
{
    struct Case {
        const char *what;
        int rows;
        bool select;
        bool run;
        // FileAdd, FileRemove, FileShredAll, FileShredselected, FileOpen, FileGoTo,
        // FileRemovenonexistentitems, FileQuit, HelpPreferences, drop-down "Shred selected"
        QList<bool> menus;
        // btnAdd, btnAddFolder, btnRemove, btnShred, btnStop, btnOpen, btnGoTo, btnPrefs
        QList<bool> tools;
    };
    const Case cases[] = {
        {"empty list", 0, false, false, {1, 0, 0, 0, 0, 0, 0, 1, 1, 0}, {1, 1, 0, 0, 0, 0, 0, 1}},
        {"rows, no selection", 3, false, false, {1, 0, 1, 0, 0, 0, 1, 1, 1, 0}, {1, 1, 0, 1, 0, 0, 0, 1}},
        {"one selected row", 3, true, false, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 0, 1, 1, 1}},
        {"during a run", 3, true, true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 1, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Listbox *list = m_window->Listbox1();
        list->DeleteAllRows();
        AddRows(c.rows);
        m_window->ToolbarStatus();
        if (c.select)
            list->SetSelected(1, true);
        Globals::Shredding = c.run;
        m_window->ToolbarStatus();

        QMenu *fileMenu = m_window->FileMenu()->Menu();
        fileMenu->popup(m_window->mapToGlobal(QPoint(10, 10)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fileMenu));
        const QList<bool> menus{m_window->FileAdd()->Enabled(),
                                m_window->FileRemove()->Enabled(),
                                m_window->FileShredAll()->Enabled(),
                                m_window->FileShredselected()->Enabled(),
                                m_window->FileOpen()->Enabled(),
                                m_window->FileGoTo()->Enabled(),
                                m_window->FileRemovenonexistentitems()->Enabled(),
                                m_window->FileQuit()->Enabled(),
                                m_window->HelpPreferences()->Enabled(),
                                m_window->Toolbar11()->btnShred->DropDownMenu()->Item(1)->Enabled()};
        fileMenu->hide();
        EXPECT_EQ(menus, c.menus);
        // Help, Website and About stay available, also during a run; "Shred all" too.
        EXPECT_TRUE(m_window->HelpHelp()->Enabled());
        EXPECT_TRUE(m_window->HelpWebsite()->Enabled());
        EXPECT_TRUE(m_window->HelpAbout()->Enabled());
        EXPECT_TRUE(m_window->Toolbar11()->btnShred->DropDownMenu()->Item(0)->Enabled());

        Toolbar1 *t = m_window->Toolbar11();
        const QList<bool> tools{t->btnAdd->Enabled(),  t->btnAddFolder->Enabled(), t->btnRemove->Enabled(),
                                t->btnShred->Enabled(), t->btnStop->Enabled(),      t->btnOpen->Enabled(),
                                t->btnGoTo->Enabled(),  t->btnPrefs->Enabled()};
        EXPECT_EQ(tools, c.tools);
        Globals::Shredding = false;
    }
}

TEST_F(CommandsTest, SelectionChangesTheToolbarAtOnce)
{
    AddRows(2);
    m_window->ToolbarStatus();
    Toolbar1 *t = m_window->Toolbar11();
    EXPECT_FALSE(t->btnRemove->Enabled());
    QTest::mouseClick(m_window->Listbox1()->viewport(), Qt::LeftButton, {},
                      m_window->Listbox1()->visualItemRect(m_window->Listbox1()->topLevelItem(0)).center());
    EXPECT_TRUE(t->btnRemove->Enabled());
    EXPECT_TRUE(t->btnGoTo->Enabled());
    EXPECT_TRUE(t->btnOpen->Enabled());
    m_window->Listbox1()->clearSelection();
    EXPECT_FALSE(t->btnRemove->Enabled());
    EXPECT_TRUE(t->btnShred->Enabled());
}

// Shortcuts act on the states of the moment, not on those of the last menu opened.
TEST_F(CommandsTest, ShortcutsReachTheirCommandsWithFreshStates)
{
    QStringList reached;
    for (const QString &name : {u"FileAdd"_s, u"FileRemove"_s, u"FileRemovenonexistentitems"_s, u"FileOpen"_s,
                                u"FileGoTo"_s, u"FileShredAll"_s, u"FileShredselected"_s, u"FileQuit"_s})
        m_window->AddMenuHandler(name, [&reached, name] {
            reached << name;
            return true;
        });
    // The menus were last updated with an empty list: Shred all was disabled then.
    m_window->HandleMenuStatus();
    ASSERT_FALSE(m_window->FileShredAll()->Enabled());
    AddRows(2);
    m_window->Listbox1()->SetSelected(0, true);
    QWidget *focus = m_window->Listbox1();
    focus->setFocus();

    struct Key {
        int key;
        QString item;
    };
    const Key keys[] = {
        {Qt::Key_S, u"FileShredAll"_s},     {Qt::Key_Plus, u"FileAdd"_s},      {Qt::Key_Equal, u"FileAdd"_s},
        {Qt::Key_Minus, u"FileRemove"_s},
        {Qt::Key_N, u"FileRemovenonexistentitems"_s}, {Qt::Key_L, u"FileOpen"_s}, {Qt::Key_F, u"FileGoTo"_s},
        {Qt::Key_Q, u"FileQuit"_s},
    };
    for (const Key &k : keys) {
        reached.clear();
        QTest::keyClick(focus, static_cast<Qt::Key>(k.key), Qt::ControlModifier);
        EXPECT_EQ(reached, QStringList{k.item}) << qPrintable(k.item);
    }

    // During a run no shortcut reaches a File command.
    Globals::Shredding = true;
    for (const Key &k : keys) {
        reached.clear();
        QTest::keyClick(focus, static_cast<Qt::Key>(k.key), Qt::ControlModifier);
        EXPECT_TRUE(reached.isEmpty()) << qPrintable(k.item);
    }
}

// The Edit commands act on the control with the keyboard focus where it can carry them out:
// the list selects all its rows, a text field edits its text. Ctrl+A in the list selects
// every row.
TEST_F(CommandsTest, EditCommandsActOnTheFocusedControl)
{
    AddRows(3);
    Listbox *list = m_window->Listbox1();
    list->setFocus();
    list->SetSelected(1, true);
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(list->SelCount(), 3);
    EXPECT_TRUE(m_window->Toolbar11()->btnRemove->Enabled());

    const auto editStates = [this] {
        return QList<bool>{m_window->EditUndo()->Enabled(), m_window->EditCut()->Enabled(),
            m_window->EditCopy()->Enabled(), m_window->EditPaste()->Enabled(), m_window->EditClear()->Enabled(),
            m_window->EditSelectAll()->Enabled()};
    };
    list->clearSelection();
    QMenu *edit = m_window->EditMenu()->Menu();
    edit->popup(m_window->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(edit));
    EXPECT_EQ(editStates(), (QList<bool>{false, false, false, false, false, true})) << "the list only selects";
    m_window->EditSelectAll()->Action()->trigger();
    edit->hide();
    EXPECT_EQ(list->SelCount(), 3);

    // In the Preferences window the pass-count field takes the editing keys and the commands.
    QList<bool> fieldStates;
    QStringList seen;
    AnswerNextModal([&](QWidget *modal) {
        TextField *field = PrefsWindow().edPasses();
        ASSERT_TRUE(QTest::qWaitForWindowActive(modal));
        field->setFocus();
        field->SetText(u"12"_s);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, u"7"_s);
        seen << field->Text();
        m_window->RaiseEnableMenuItems();
        fieldStates = editStates();
        m_window->EditSelectAll()->Action()->trigger();
        seen << field->selectedText();
        m_window->EditCut()->Action()->trigger();
        seen << field->Text();
        m_window->EditPaste()->Action()->trigger();
        m_window->EditPaste()->Action()->trigger();
        seen << field->Text();
        PrefsWindow().Close();
    });
    PrefsWindow().ShowModal();
    EXPECT_EQ(seen, (QStringList{u"7"_s, u"7"_s, QString(), u"77"_s}));
    EXPECT_EQ(fieldStates, (QList<bool>{true, true, true, true, true, true}));
}

TEST_F(CommandsTest, ShredButtonFaceRunsNothingItsMenuDoes)
{
    AddRows(2);
    m_window->Listbox1()->SetSelected(1, true);
    m_window->ToolbarStatus();
    Toolbar1 *toolbar = m_window->Toolbar11();
    QList<ToolItem *> clicked;
    QObject::connect(toolbar, &Toolbar::Action, m_window.data(), [&clicked](ToolItem *item) { clicked << item; });

    auto *face = qobject_cast<QToolButton *>(toolbar->widgetForAction(toolbar->btnShred->Action()));
    ASSERT_NE(face, nullptr);
    QMenu *menu = toolbar->btnShred->DropDownMenu()->Menu();
    // The face opens the menu; the entry chosen there is the command: the selected item's
    // shredding, which asks first.
    QStringList question;
    QTimer::singleShot(0, [menu, &question] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
        AnswerNextModalRecording(&question, u"No"_s);
        menu->actions().at(1)->trigger();
        menu->hide();
    });
    QTest::mouseClick(face, Qt::LeftButton);
    EXPECT_TRUE(clicked.isEmpty());
    EXPECT_TRUE(question.contains(u"Are you sure you want to shred the item \"item 1\"?"_s)) << question.join(u'|').toStdString();
    EXPECT_EQ(m_window->Listbox1()->ListCount(), 2);

    // Opening the menu updates its entries first: without a selection "Shred selected" is off.
    m_window->Listbox1()->clearSelection();
    bool enabledWhenShown = true;
    QTimer::singleShot(0, [menu, toolbar, &enabledWhenShown] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
        enabledWhenShown = toolbar->btnShred->DropDownMenu()->Item(1)->Enabled();
        menu->hide();
    });
    QTest::mouseClick(face, Qt::LeftButton);
    EXPECT_FALSE(enabledWhenShown);
    EXPECT_TRUE(toolbar->btnShred->DropDownMenu()->Item(0)->Enabled());
}

// The shortcuts run the real commands: Ctrl+N drops the rows of missing items, Ctrl+- the
// selected rows.
TEST_F(CommandsTest, ShortcutsRunTheListCommands)
{
    const QString kept = MakeFile(u"kept.txt"_s, "k");
    const QString removed = MakeFile(u"removed.txt"_s, "r");
    Listbox *list = m_window->Listbox1();
    for (const QString &name : {u"kept.txt"_s, u"missing.txt"_s, u"removed.txt"_s}) {
        list->AddRow(name);
        list->SetCell(list->LastIndex(), 1, m_work);
    }
    QTest::keyClick(list, Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(list->ListCount(), 2);
    EXPECT_EQ(list->Cell(0, 0), u"kept.txt"_s);
    EXPECT_EQ(list->Cell(1, 0), u"removed.txt"_s);
    list->SetSelected(1, true);
    QTest::keyClick(list, Qt::Key_Minus, Qt::ControlModifier);
    ASSERT_EQ(list->ListCount(), 1);
    EXPECT_EQ(list->Cell(0, 0), u"kept.txt"_s);
    EXPECT_TRUE(QFileInfo::exists(kept) && QFileInfo::exists(removed)) << "removing from the list leaves the files";
}

// A real run: while it goes on, only Stop is live, the File commands are off in the menus
// and their shortcuts do nothing; Stop ends it, and the states follow the list again.
TEST_F(CommandsTest, DuringARunOnlyStopWorks)
{
    SupPrefs::PutPref(Settings::ConfirmShred, Settings::BoolText(false));
    SupPrefs::PutPref(Settings::Passes, u"35"_s);
    const QString big = MakeFile(u"big.bin"_s, QByteArray(8 * 1024 * 1024, 'x'));
    const QString other = MakeFile(u"other.bin"_s, QByteArray(1024, 'y'));
    Listbox *list = m_window->Listbox1();
    for (const QString &path : {big, other}) {
        list->AddRow(QFileInfo(path).fileName());
        list->SetCell(list->LastIndex(), 1, m_work);
    }
    m_window->ToolbarStatus();

    QStringList reached;
    m_window->AddMenuHandler(u"FileShredAll"_s, [this, &reached] {
        reached << u"FileShredAll"_s;
        return m_window->_FileShredAll_Action();
    });
    QList<bool> tools;
    QList<bool> menus;
    int calls = 0;
    Application::SetDoEventsHook([&] {
        if (++calls != 2)
            return;
        Toolbar1 *t = m_window->Toolbar11();
        tools = {t->btnAdd->Enabled(), t->btnRemove->Enabled(), t->btnShred->Enabled(), t->btnStop->Enabled(),
                 t->btnGoTo->Enabled(), t->btnOpen->Enabled(), t->btnPrefs->Enabled()};
        QMenu *fileMenu = m_window->FileMenu()->Menu();
        fileMenu->popup(m_window->mapToGlobal(QPoint(10, 10)));
        menus = {m_window->FileAdd()->Enabled(), m_window->FileShredAll()->Enabled(), m_window->FileQuit()->Enabled(),
                 m_window->HelpPreferences()->Enabled(), m_window->HelpAbout()->Enabled(),
                 m_window->HelpWebsite()->Enabled()};
        fileMenu->hide();
        QTest::keyClick(m_window.data(), Qt::Key_S, Qt::ControlModifier);
        QTest::mouseClick(t->widgetForAction(t->btnStop->Action()), Qt::LeftButton);
    });
    QTest::keyClick(list, Qt::Key_S, Qt::ControlModifier);
    Application::SetDoEventsHook(nullptr);

    EXPECT_EQ(reached, QStringList{u"FileShredAll"_s}) << "the shortcut during the run started nothing";
    EXPECT_EQ(tools, (QList<bool>{false, false, false, true, false, false, false}));
    EXPECT_EQ(menus, (QList<bool>{false, false, false, false, true, true}));
    // Stopped in the middle of the big file: both files are still there, and listed.
    EXPECT_TRUE(QFileInfo::exists(big));
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_EQ(list->ListCount(), 2);
    EXPECT_FALSE(Globals::Shredding);
    EXPECT_FALSE(m_window->Toolbar11()->btnStop->Enabled());
    EXPECT_TRUE(m_window->Toolbar11()->btnShred->Enabled());
}

// File > Quit saves the list and ends the program without closing the window, so the list is
// saved once and a long list is asked about once; the window's frame is not stored.
TEST_F(CommandsTest, QuitSavesTheListOnceAndAsksOnce)
{
    SupPrefs::PutPref(Settings::Save, Settings::BoolText(true));
    const QByteArray prefsBefore = ReadFile(PrefsPath());
    AddRows(200);
    QStringList questions;
    int asked = 0;
    const auto answerYes = [&](int timeoutMs) {
        AnswerNextModal(
            [&](QWidget *modal) {
            ++asked;
            for (const QLabel *label : modal->findChildren<QLabel *>())
                questions << label->text();
            for (QAbstractButton *button : modal->findChildren<QAbstractButton *>()) {
                if (button->text() == u"Yes"_s)
                    QTest::mouseClick(button, Qt::LeftButton);
            }
            },
            timeoutMs);
    };
    answerYes(5000);
    QTimer::singleShot(0, m_window.data(), [this] { QTest::keyClick(m_window->Listbox1(), Qt::Key_Q, Qt::ControlModifier); });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    // Whatever a second save would ask gets answered too, and counted.
    answerYes(300);
    QTest::qWait(500);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(questions.contains(u"Saving (and/or loading) the list may take a long time, continue?"_s))
        << questions.join(u'|').toStdString();
    const QString listFile = qEnvironmentVariable("XDG_CONFIG_HOME") + u"/Trevallonix/Trevallonix Shredder.items"_s;
    EXPECT_EQ(ReadFile(listFile).count('\n'), 200);
    EXPECT_EQ(ReadFile(PrefsPath()), prefsBefore) << "File > Quit does not store the window's frame";
}
