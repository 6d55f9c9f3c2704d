#pragma once

#include "framework/Toolbar.h"

class ToolItem;

// The main window's toolbar. Each property keeps its button, also once the button has been
// taken off the toolbar.
class Toolbar1 : public Toolbar {
    Q_OBJECT
public:
    explicit Toolbar1(QWidget *parent = nullptr);

    ToolItem *btnAdd = nullptr;
    ToolItem *btnAddFolder = nullptr;
    ToolItem *btnRemove = nullptr;
    ToolItem *ToolItem3 = nullptr;
    ToolItem *btnShred = nullptr;
    ToolItem *btnStop = nullptr;
    ToolItem *ToolItem2 = nullptr;
    ToolItem *btnGoTo = nullptr;
    ToolItem *btnOpen = nullptr;
    ToolItem *ToolItem1 = nullptr;
    ToolItem *btnPrefs = nullptr;

private:
    void Constructor();
    ToolItem *MakeItem(const QString &name, int style, bool enabled, const QString &caption, const QString &helpTag,
                       const QPixmap &icon = QPixmap());
};
