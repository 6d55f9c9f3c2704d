#include "framework/Label.h"

#include <QMouseEvent>

Label::Label(QWidget *parent)
    : Control<QLabel>(parent)
{
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void Label::SetTextAlign(int align)
{
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (align == 2)
        horizontal = Qt::AlignHCenter;
    else if (align == 3)
        horizontal = Qt::AlignRight;
    setAlignment(horizontal | Qt::AlignVCenter);
}

void Label::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    emit MouseDown(at.x(), at.y());
    QLabel::mousePressEvent(event);
}
