/*
 * Wraps one QAction per item, and a QMenu made on first need, into a tree of menu entries. Append
 * ties an entry into the tree: its action joins this item's menu, and its signals are passed on as
 * this item's own, so the root hears of a choice at any depth with the chosen item as argument.
 * Lookups by name or action walk the same tree downwards.
 */
#include "framework/MenuItem.h"

#include <QAction>
#include <QCursor>
#include <QKeySequence>
#include <QMenu>

using namespace Qt::Literals::StringLiterals;

namespace {

// The first sequence is the one the menu shows.
QList<QKeySequence> KeySequencesFor(const QString &shortcut)
{
    if (!shortcut.startsWith(u"Cmd+"_s))
        return {QKeySequence(shortcut)};
    // Drops the four characters of "Cmd+": "Cmd+S" leaves "S" and "Cmd++" leaves "+".
    const QString key = shortcut.mid(4);
    // "+" shares its key with "=" on most layouts: Ctrl with that key unshifted answers too,
    // as in other Linux programs.
    if (key == u"+"_s)
        return {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)};
    if (key == u"-"_s)
        return {QKeySequence(Qt::CTRL | Qt::Key_Minus)};
    return {QKeySequence(u"Ctrl+"_s + key)};
}

} // namespace

MenuItem::MenuItem(const QString &text, QObject *parent)
    : QObject(parent)
    , m_action(new QAction(this))
{
    connect(m_action, &QAction::triggered, this, [this] { emit Chosen(this); });
    SetText(text);
}

MenuItem::~MenuItem()
{
    // The menu is created without a parent, so QObject ownership does not delete it.
    delete m_menu;
}

void MenuItem::SetText(const QString &text)
{
    // Stored first, because IsSeparator reads it below.
    m_text = text;
    m_action->setSeparator(IsSeparator());
    // The style draws a separator's text beside its line: a separator shows the line alone.
    m_action->setText(IsSeparator() ? QString() : text);
    if (m_menu)
        m_menu->setTitle(text);
}

void MenuItem::SetKeyboardShortcut(const QString &shortcut)
{
    m_shortcut = shortcut;
    m_action->setShortcuts(shortcut.isEmpty() ? QList<QKeySequence>() : KeySequencesFor(shortcut));
}

bool MenuItem::Enabled() const
{
    return m_action->isEnabled();
}

void MenuItem::SetEnabled(bool enabled)
{
    m_action->setEnabled(enabled);
}

QMenu *MenuItem::Menu()
{
    // Made on the first call, so a command that nobody asks for its menu stays a plain action.
    if (!m_menu) {
        m_menu = new QMenu(m_text);
        m_action->setMenu(m_menu);
        connect(m_menu, &QMenu::aboutToShow, this, &MenuItem::AboutToShow);
    }
    return m_menu;
}

QAction *MenuItem::Action() const
{
    return m_action;
}

void MenuItem::Append(MenuItem *entry)
{
    // The entry now belongs to this item and is deleted with it.
    entry->setParent(this);
    m_entries.append(entry);
    Menu()->addAction(entry->Action());
    connect(entry, &MenuItem::Chosen, this, &MenuItem::Chosen);
    connect(entry, &MenuItem::AboutToShow, this, &MenuItem::AboutToShow);
}

MenuItem *MenuItem::Item(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index) : nullptr;
}

MenuItem *MenuItem::Child(const QString &name) const
{
    // Depth first: an entry's whole subtree is searched before the next entry, and the first match
    // wins when names repeat.
    for (MenuItem *entry : m_entries) {
        if (entry->Name() == name)
            return entry;
        if (MenuItem *found = entry->Child(name))
            return found;
    }
    return nullptr;
}

MenuItem *MenuItem::EntryFor(const QAction *action) const
{
    for (MenuItem *entry : m_entries) {
        if (entry->Action() == action)
            return entry;
        if (MenuItem *found = entry->EntryFor(action))
            return found;
    }
    return nullptr;
}

MenuItem *MenuItem::PopUp()
{
    // Blocks until the menu closes and gives null when it is dismissed. The action may sit in a
    // submenu, hence the search at any depth; its Chosen signal is emitted as well.
    const QAction *chosen = Menu()->exec(QCursor::pos());
    return chosen ? EntryFor(chosen) : nullptr;
}
