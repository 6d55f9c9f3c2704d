#include "framework/Toolbar.h"

#include "framework/MenuItem.h"
#include "framework/ToolItem.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QToolButton>

namespace {
constexpr const char *kItemProperty = "trevallonixToolItem";
}

Toolbar::Toolbar(QWidget *parent)
    : Control<QToolBar>(parent)
{
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(24, 24));
    // Every item fits the window's minimum width only while the captions keep their size:
    // at the desktop's usual 10 or 11 points the last items would drop into an overflow menu.
    ControlLayout::UsePixelFont(this);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

ToolItem *Toolbar::Item(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

void Toolbar::Append(ToolItem *item)
{
    m_items.append(item);
    QAction *action = item->Action();
    connect(action, &QAction::triggered, this, [this, item] {
        if (!item->DropDownMenu())
            emit Action(item);
    });
    connect(item, &ToolItem::DropDownMenuChanged, this, &Toolbar::Rebuild);
    Rebuild();
}

void Toolbar::Remove(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    m_items.removeAt(index);
    Rebuild();
}

void Toolbar::Rebuild()
{
    clear();
    for (ToolItem *item : std::as_const(m_items)) {
        if (item->GetStyle() == ToolItem::Separator) {
            addSeparator();
            continue;
        }
        addAction(item->Action());
        if (QWidget *button = widgetForAction(item->Action())) {
            button->setProperty(kItemProperty, QVariant::fromValue<QObject *>(item));
            button->installEventFilter(this);
        }
        MenuItem *menu = item->DropDownMenu();
        if (!menu)
            continue;
        if (auto *button = qobject_cast<QToolButton *>(widgetForAction(item->Action())))
            button->setPopupMode(QToolButton::InstantPopup);
        disconnect(menu, nullptr, this, nullptr);
        connect(menu, &MenuItem::Chosen, this, [this, item](MenuItem *entry) { emit DropDownMenuAction(item, entry); });
        connect(menu, &MenuItem::AboutToShow, this, &Toolbar::DropDownMenuAboutToShow);
    }
}

bool Toolbar::eventFilter(QObject *watched, QEvent *event)
{
    // Qt shows a button's caption as its tooltip when it has none; an item without a help
    // tag shows nothing.
    if (event->type() == QEvent::ToolTip) {
        const auto *item = qobject_cast<ToolItem *>(watched->property(kItemProperty).value<QObject *>());
        if (item && item->HelpTag().isEmpty())
            return true;
    }
    return Control<QToolBar>::eventFilter(watched, event);
}
