/*
 * Paints the stored picture unscaled from the top left corner, and nothing while it is null.
 */
#include "framework/Canvas.h"

#include <QPainter>

Canvas::Canvas(QWidget *parent)
    : Control<QWidget>(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void Canvas::SetBackdrop(const QPixmap &picture)
{
    m_backdrop = picture;
    // Queues a repaint; nothing is drawn here.
    update();
}

void Canvas::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    if (m_backdrop.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_backdrop);
}
