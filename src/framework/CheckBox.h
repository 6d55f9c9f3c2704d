#pragma once

#include "framework/Control.h"

#include <QCheckBox>

// A check box with its caption.
class CheckBox : public Control<QCheckBox> {
    Q_OBJECT
public:
    explicit CheckBox(QWidget *parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString &caption) { setText(caption); }
    bool Value() const { return isChecked(); }
    void SetValue(bool value) { setChecked(value); }

signals:
    // The user changed the value.
    void Action();
};
