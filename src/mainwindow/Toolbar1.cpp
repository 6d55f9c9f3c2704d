/*
 * Builds the main window's buttons and separators once, on construction. One helper creates, fills
 * in and appends each item, so the order of the calls is the order on the bar. The pointers it
 * returns go into the public members through which MainWindow enables and changes the buttons
 * later, while the toolbar handlers recognise a button by the name string given here.
 */
#include "mainwindow/Toolbar1.h"

#include "core/Pictures.h"
#include "framework/ToolItem.h"

using namespace Qt::Literals::StringLiterals;

Toolbar1::Toolbar1(QWidget *parent)
    : Toolbar(parent)
{
    Constructor();
}

ToolItem *Toolbar1::MakeItem(const QString &name, int style, bool enabled, const QString &caption,
                             const QString &helpTag, const QPixmap &icon)
{
    auto *item = new ToolItem(this);
    item->SetName(name);
    item->SetStyle(style);
    item->SetEnabled(enabled);
    item->SetCaption(caption);
    item->SetHelpTag(helpTag);
    // Separators are made without the icon argument, so there is only the default empty pixmap to
    // pass on.
    if (style != ToolItem::Separator)
        item->SetIcon(icon);
    Append(item);
    return item;
}

void Toolbar1::Constructor()
{
    const int push = ToolItem::PushButton;
    const int separator = ToolItem::Separator;
    const QString untitled = u"Untitled"_s;
    btnAdd = MakeItem(u"btnAdd"_s, push, true, u"Add"_s, QString(), add24());
    // Second on the bar, so index 1 counted from 0: MainWindow::Toolbar11_Open() removes it by
    // that number.
    btnAddFolder = MakeItem(u"btnAddFolder"_s, push, true, u"Folder"_s, u"Add a folder to the list"_s, addfolder24());
    btnRemove = MakeItem(u"btnRemove"_s, push, true, u"Remove"_s, u"Remove the selected items from the list"_s, del24());
    ToolItem3 = MakeItem(u"ToolItem3"_s, separator, true, untitled, QString());
    btnShred = MakeItem(u"btnShred"_s, ToolItem::DropDownButton, true, u"Shred"_s, u"Show shred options..."_s, App24());
    // Starts disabled; MainWindow::ToolbarStatus() enables it only while Globals::Shredding is
    // true.
    btnStop = MakeItem(u"btnStop"_s, push, false, u"Stop"_s, QString(), stop24());
    ToolItem2 = MakeItem(u"ToolItem2"_s, separator, true, untitled, QString());
    btnGoTo = MakeItem(u"btnGoTo"_s, push, true, u"Folder"_s, u"Open location in file manager"_s, folder24());
    btnOpen = MakeItem(u"btnOpen"_s, push, true, u"Launch"_s, u"Launch the selected application, open document etc)"_s, cog24());
    ToolItem1 = MakeItem(u"ToolItem1"_s, separator, true, untitled, QString());
    btnPrefs = MakeItem(u"btnPrefs"_s, push, true, u"Preferences"_s, QString(), prefs24());
}
