#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QMenu;

// A menu, a command in a menu, or a separator (caption "-"). A menu item with entries shows
// them as a menu; its entries are reached by index or, at any depth, by Name.
class MenuItem : public QObject {
    Q_OBJECT
public:
    explicit MenuItem(const QString &text = QString(), QObject *parent = nullptr);
    ~MenuItem() override;

    QString Name() const { return objectName(); }
    void SetName(const QString &name) { setObjectName(name); }
    // The caption; "&" marks the access key and is not shown.
    QString Text() const { return m_text; }
    void SetText(const QString &text);
    // "Cmd+S", "Cmd++", "Cmd+-": Cmd stands for the Ctrl key; "" for none.
    QString KeyboardShortcut() const { return m_shortcut; }
    void SetKeyboardShortcut(const QString &shortcut);
    bool AutoEnable() const { return m_autoEnable; }
    void SetAutoEnable(bool autoEnable) { m_autoEnable = autoEnable; }
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool IsSeparator() const { return m_text == QStringLiteral("-"); }

    void Append(MenuItem *entry);
    int Count() const { return static_cast<int>(m_entries.size()); }
    MenuItem *Item(int index) const;
    // The entry with this Name at any depth below this item, or nullptr.
    MenuItem *Child(const QString &name) const;
    MenuItem *EntryFor(const QAction *action) const;

    // Shows the entries as a menu at the mouse until the user chooses or dismisses it;
    // answers the entry chosen, or nullptr.
    MenuItem *PopUp();

    QAction *Action() const;
    QMenu *Menu();

signals:
    // This item, or an entry at any depth below it, was chosen.
    void Chosen(MenuItem *item);
    // This menu, or a menu below it, is about to open.
    void AboutToShow();

private:
    QString m_text;
    QString m_shortcut;
    bool m_autoEnable = true;
    QAction *m_action = nullptr;
    QMenu *m_menu = nullptr;
    QList<MenuItem *> m_entries;
};
