#pragma once

#include "framework/Control.h"

#include <QLabel>

// One line of static text.
class Label : public Control<QLabel> {
    Q_OBJECT
public:
    explicit Label(QWidget *parent = nullptr);

    QString Text() const { return text(); }
    void SetText(const QString &text) { setText(text); }
    // 0 default (left), 1 left, 2 centre, 3 right.
    void SetTextAlign(int align);

signals:
    // A mouse button went down on the label (x and y inside it).
    void MouseDown(int x, int y);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
