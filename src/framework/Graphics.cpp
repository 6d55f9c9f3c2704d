/*
 * Fills rectangles given relative to an area of a painter.
 */
#include "framework/Graphics.h"

#include <QPainter>

Graphics::Graphics(QPainter &painter, const QRect &area)
    : m_painter(painter)
    , m_area(area)
{
}

void Graphics::FillRect(int x, int y, int width, int height)
{
    // In an area 20 wide, x 15 with width 10 keeps 5.
    const QRect rect = QRect(m_area.x() + x, m_area.y() + y, width, height).intersected(m_area);
    if (!rect.isEmpty())
        m_painter.fillRect(rect, m_foreColor);
}
