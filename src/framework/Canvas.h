#pragma once

#include "framework/Control.h"

#include <QPixmap>
#include <QWidget>

// A drawing area; shows its backdrop picture at its top left corner.
class Canvas : public Control<QWidget> {
    Q_OBJECT
public:
    explicit Canvas(QWidget *parent = nullptr);

    QPixmap Backdrop() const { return m_backdrop; }
    void SetBackdrop(const QPixmap &picture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_backdrop;
};
