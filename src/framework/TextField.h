#pragma once

#include "framework/Control.h"

#include <QLineEdit>

// A one-line text field.
class TextField : public Control<QLineEdit> {
    Q_OBJECT
public:
    explicit TextField(QWidget *parent = nullptr);

    QString Text() const { return text(); }
    void SetText(const QString &text) { setText(text); }

signals:
    void TextChange();
};
