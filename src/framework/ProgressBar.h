#pragma once

#include "framework/Control.h"

#include <QProgressBar>

// A horizontal bar from 0 to Maximum, without a text of its own.
class ProgressBar : public Control<QProgressBar> {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget *parent = nullptr);

    int Value() const { return value(); }
    void SetValue(int value) { setValue(value); }
    int Maximum() const { return maximum(); }
    void SetMaximum(int maximum) { setMaximum(maximum); }
};
