#pragma once

#include <QRect>

class QWidget;

// Which edges of a control keep their distance to the same edge of the window when the
// window is resized. Left and top alone (the default) keep a control where it is.
struct EdgeLocks {
    bool left = true;
    bool top = true;
    bool right = false;
    bool bottom = false;
};

// Places controls at pixel positions inside a window's content area and keeps the locked
// edges at their distance when the content area changes size.
namespace ControlLayout {

// Makes the widget a laid-out control of its parent with the given rectangle and locks.
void Attach(QWidget *control, const QRect &rect, EdgeLocks locks);
// Moves or resizes a control from code; the locks then hold for the new rectangle.
void Place(QWidget *control, const QRect &rect);
// Re-applies every attached control's locks after the container changed size.
void Follow(QWidget *container);
// Gives the widget, and what it holds, the controls' pixel-sized font: text measured in
// pixels keeps fitting the pixel layout whatever point size the desktop's font has.
void UsePixelFont(QWidget *widget);

} // namespace ControlLayout
