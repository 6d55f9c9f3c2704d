#pragma once

#include "framework/Toolbar.h"

// The main window's toolbar.
class Toolbar1 : public Toolbar {
    Q_OBJECT
public:
    explicit Toolbar1(QWidget *parent = nullptr);
};
