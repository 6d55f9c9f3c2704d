/*
 * Drives the real main window's item list from a test. Rows go in through AddItem() or a simulated
 * drag and drop, and are read back as paths or as the text of the count line. Add(), Rows(),
 * CountLine() and Drop() need the window and list pointers that SetUp() fills.
 */
#include "ItemListFixture.h"

#include "core/Settings.h"
#include "core/SupPrefs.h"
#include "framework/Label.h"
#include "framework/Listbox.h"
#include "framework/Window.h"
#include "mainwindow/ItemListFile.h"
#include "mainwindow/MainWindow.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>

using namespace Qt::Literals::StringLiterals;

void ItemListTest::SetUp()
{
    // Comes first so that the configuration folder is already the test's own when the main window
    // is made.
    SandboxTest::SetUp();
    Window::SetEventLoopRunning(true);
    window = &MainWindow();
    list = window->Listbox1();
}

void ItemListTest::TearDown()
{
    // The window goes while its sandbox still exists, since the base class then deletes the
    // folder.
    delete window;
    SandboxTest::TearDown();
}

FolderItem ItemListTest::Item(const QString &path)
{
    return *FolderItem::FromPath(path);
}

void ItemListTest::Add(const QString &path)
{
    window->AddItem(Item(path));
}

QStringList ItemListTest::Rows() const
{
    QStringList rows;
    for (int row = 0; row < list->ListCount(); ++row)
        rows << window->RowItemPath(row);
    return rows;
}

QString ItemListTest::CountLine() const
{
    return window->stCount()->Text();
}

bool ItemListTest::Drop(const QList<QByteArray> &uris)
{
    // Can live on the stack: sendEvent() delivers before it returns, and the events only point to
    // the data.
    QMimeData data;
    QByteArray text;
    // Each address ends in CR LF, the last one too, as the text/uri-list format asks.
    for (const QByteArray &uri : uris)
        text += uri + "\r\n";
    data.setData(u"text/uri-list"_s, text);
    const QPoint at(20, 20);
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    // A drop follows only an accepted enter, as in a real drag; a refusal here already answers
    // false.
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
    // The items of another program are copied, never moved: a source told "moved" may delete them.
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    return drop.isAccepted();
}

void ItemListTest::SetSave(bool on)
{
    SupPrefs::PutPref(Settings::Save, Settings::BoolText(on));
}

QString ItemListTest::ListFilePath() const
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + u"/Trevallonix/Trevallonix Shredder.items"_s;
}
