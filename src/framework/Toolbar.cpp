#include "framework/Toolbar.h"

#include "framework/MenuItem.h"
#include "framework/ToolItem.h"

#include <QAction>
#include <QEvent>
#include <QLayout>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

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

void Toolbar::resizeEvent(QResizeEvent *event)
{
    Control<QToolBar>::resizeEvent(event);
    FitButtons();
}

void Toolbar::changeEvent(QEvent *event)
{
    Control<QToolBar>::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        FitButtons();
}

// Desktop styles (Adwaita among them) pad tool buttons more than Qt's own styles do. Where
// the items would not all fit the toolbar's width, the buttons give up some of that padding,
// evenly, before an item drops into the overflow menu; never so much that a caption or an
// icon is cut.
void Toolbar::FitButtons()
{
    if (!layout())
        return;
    QList<QToolButton *> buttons;
    const QMargins margins = layout()->contentsMargins();
    int natural = margins.left() + margins.right();
    int items = 0;
    for (QAction *action : actions()) {
        // Items that went into the overflow menu are hidden, yet count.
        QWidget *widget = widgetForAction(action);
        if (!widget || !action->isVisible())
            continue;
        natural += widget->sizeHint().width();
        ++items;
        if (auto *button = qobject_cast<QToolButton *>(widget))
            buttons.append(button);
    }
    natural += std::max(0, layout()->spacing()) * std::max(0, items - 1);
    const int excess = natural - contentsRect().width();
    const int share = buttons.isEmpty() || excess <= 0 ? 0 : (excess + buttons.size() - 1) / buttons.size();
    for (QToolButton *button : std::as_const(buttons)) {
        const int hint = button->sizeHint().width();
        const int content = std::max(button->fontMetrics().horizontalAdvance(button->text()), iconSize().width());
        button->setMaximumWidth(share == 0 ? QWIDGETSIZE_MAX : std::max(hint - share, std::min(hint, content + 4)));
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
