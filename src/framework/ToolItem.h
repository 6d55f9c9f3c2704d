#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class MenuItem;
class QAction;

// One item of a toolbar: a push button, a separator or a button with a drop-down menu.
class ToolItem : public QObject {
    Q_OBJECT
public:
    enum Style { PushButton = 0, Separator = 1, DropDownButton = 3 };

    explicit ToolItem(QObject *parent = nullptr);
    ~ToolItem() override;

    QString Name() const { return objectName(); }
    void SetName(const QString &name) { setObjectName(name); }
    int GetStyle() const { return m_style; }
    void SetStyle(int style) { m_style = style; }
    bool Enabled() const;
    void SetEnabled(bool enabled);
    QString Caption() const;
    void SetCaption(const QString &caption);
    QString HelpTag() const;
    void SetHelpTag(const QString &text);
    void SetIcon(const QPixmap &icon);
    MenuItem *DropDownMenu() const { return m_dropDownMenu; }
    void SetDropDownMenu(MenuItem *menu);

    // The action that stands for this item on the toolbar.
    QAction *Action() const { return m_action; }

signals:
    void DropDownMenuChanged();

private:
    int m_style = PushButton;
    QAction *m_action;
    MenuItem *m_dropDownMenu = nullptr;
};
