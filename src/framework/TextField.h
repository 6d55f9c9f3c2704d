#pragma once

#include "framework/Control.h"

#include <QLineEdit>

// A one-line text field. It carries out the standard editing commands of the menu items
// named EditUndo, EditCut, EditCopy, EditPaste, EditClear and EditSelectAll while it has the
// keyboard focus.
class TextField : public Control<QLineEdit> {
    Q_OBJECT
public:
    explicit TextField(QWidget *parent = nullptr);

    QString Text() const { return text(); }
    void SetText(const QString &text) { setText(text); }

    bool RaiseMenuAction(const QString &itemName) override;
    bool HandlesMenuAction(const QString &itemName) const override;

signals:
    void TextChange();
};
