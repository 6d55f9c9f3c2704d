#pragma once

#include "framework/Control.h"

#include <QList>
#include <QToolBar>

class MenuItem;
class ToolItem;

// The window's toolbar: a row of tool items above the content area. Clicks and drop-down
// menu choices are reported with the item concerned. A click on a drop-down button opens
// its menu; the button itself reports no click.
class Toolbar : public Control<QToolBar> {
    Q_OBJECT
public:
    explicit Toolbar(QWidget *parent = nullptr);

    void Append(ToolItem *item);
    int Count() const { return static_cast<int>(m_items.size()); }
    ToolItem *Item(int index) const;
    // Takes the item off the toolbar; the item itself lives on with its owner.
    void Remove(int index);

    void RaiseOpen() override { emit Open(); }

signals:
    void Open();
    void Action(ToolItem *item);
    void DropDownMenuAction(ToolItem *item, MenuItem *entry);
    // A drop-down menu is about to open: the window updates its menus' states first.
    void DropDownMenuAboutToShow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void Rebuild();
    void FitButtons();

    QList<ToolItem *> m_items;
};
