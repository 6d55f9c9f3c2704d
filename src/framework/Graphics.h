#pragma once

#include <QColor>
#include <QRect>

class QPainter;

// A drawing surface handed to a paint event: an area of Width x Height pixels whose top
// left corner is 0, 0. Drawing outside the area is cut off.
class Graphics {
public:
    Graphics(QPainter &painter, const QRect &area);

    QColor ForeColor() const { return m_foreColor; }
    void SetForeColor(const QColor &color) { m_foreColor = color; }
    int Width() const { return m_area.width(); }
    int Height() const { return m_area.height(); }
    // Fills the rectangle with the fore colour.
    void FillRect(int x, int y, int width, int height);

private:
    QPainter &m_painter;
    QRect m_area;
    QColor m_foreColor{Qt::black};
};
