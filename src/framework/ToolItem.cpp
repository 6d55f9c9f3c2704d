/*
 * Wraps one QAction that holds the item's state, so the setters show in whatever widget displays
 * the action.
 */
#include "framework/ToolItem.h"

#include "framework/MenuItem.h"

#include <QAction>
#include <QMenu>

ToolItem::ToolItem(QObject *parent)
    : QObject(parent)
    , m_action(new QAction(this))
{
}

ToolItem::~ToolItem() = default;

bool ToolItem::Enabled() const
{
    return m_action->isEnabled();
}

void ToolItem::SetEnabled(bool enabled)
{
    m_action->setEnabled(enabled);
}

QString ToolItem::Caption() const
{
    return m_action->text();
}

void ToolItem::SetCaption(const QString &caption)
{
    m_action->setText(caption);
    // Set separately because Qt otherwise derives the icon text from the text, without its
    // mnemonic marks.
    m_action->setIconText(caption);
}

QString ToolItem::HelpTag() const
{
    // Qt offers the text as tooltip when none is set, so a tag equal to the caption reads back
    // empty.
    return m_action->toolTip() == m_action->text() ? QString() : m_action->toolTip();
}

void ToolItem::SetHelpTag(const QString &text)
{
    m_action->setToolTip(text);
}

void ToolItem::SetIcon(const QPixmap &icon)
{
    m_action->setIcon(icon.isNull() ? QIcon() : QIcon(icon));
}

void ToolItem::SetDropDownMenu(MenuItem *menu)
{
    m_dropDownMenu = menu;
    // The action does not take ownership of the menu.
    m_action->setMenu(menu ? menu->Menu() : nullptr);
    emit DropDownMenuChanged();
}
