#pragma once

#include "framework/ControlLayout.h"
#include "framework/PendingDisplay.h"
#include "framework/Window.h"

#include <QCursor>
#include <QWidget>

// The events every control may raise with its window: Open when the window opens, Close
// when it closes, EnableMenuItems when the menus are updated while the control has the
// keyboard focus, and menu commands it carries out itself.
class ControlEvents {
public:
    virtual ~ControlEvents() = default;
    virtual void RaiseOpen() {}
    virtual void RaiseClose() {}
    virtual void RaiseEnableMenuItems() {}
    // A menu item was chosen while the control has the keyboard focus; true when the
    // control carried out the command itself.
    virtual bool RaiseMenuAction(const QString &itemName)
    {
        Q_UNUSED(itemName);
        return false;
    }
    // Whether RaiseMenuAction carries out the command of the menu item with this name.
    virtual bool HandlesMenuAction(const QString &itemName) const
    {
        Q_UNUSED(itemName);
        return false;
    }
};

// The members every control shares, on top of the Qt widget that draws it. Positions are
// pixels inside the window's content area.
template <class Widget>
class Control : public Widget, public ControlEvents {
public:
    using Widget::Widget;

    QString Name() const { return this->objectName(); }

    int Left() const { return this->geometry().x(); }
    int Top() const { return this->geometry().y(); }
    int Width() const { return this->geometry().width(); }
    int Height() const { return this->geometry().height(); }
    void SetLeft(int left) { Move(QRect(left, Top(), Width(), Height())); }
    void SetTop(int top) { Move(QRect(Left(), top, Width(), Height())); }
    void SetWidth(int width) { Move(QRect(Left(), Top(), width, Height())); }
    void SetHeight(int height) { Move(QRect(Left(), Top(), Width(), height)); }

    // Whether the control is meant to be seen (also while its window is hidden).
    bool Visible() const { return !this->isHidden(); }
    void SetVisible(bool visible) { this->setVisible(visible); }
    bool Enabled() const { return this->isEnabled(); }
    void SetEnabled(bool enabled) { this->setEnabled(enabled); }
    void SetFocus() { this->setFocus(Qt::OtherFocusReason); }
    // The tooltip; "" for none.
    QString HelpTag() const { return this->toolTip(); }
    void SetHelpTag(const QString &text) { this->setToolTip(text); }
    // The cursor shown while the pointer is over the control.
    QCursor MouseCursor() const { return this->cursor(); }
    void SetMouseCursor(const QCursor &cursor) { this->setCursor(cursor); }
    // Redraws the control now rather than at the next pass of the event loop; during a loop
    // that hands over with DoEvents, when its window drew less than RepaintPacer::Interval
    // ago, as soon as that time is up (RepaintPacer).
    void Refresh(bool eraseBackground = true)
    {
        Q_UNUSED(eraseBackground);
        // While the window holds its drawing back, marking the control is all a repaint
        // would do, at the cost of a round through the event dispatch; a control whose new
        // value waits for that drawing is drawn anew in it anyway.
        if (Window::DrawsAtOnce(this))
            this->repaint();
        else if (const PendingDisplay *pending = Display(); !pending || !pending->Pending())
            this->update();
    }

private:
    void Move(const QRect &rect) { ControlLayout::Place(this, rect); }
    // The control as a PendingDisplay, if it is one. Looked up once: a loop refreshes a
    // control thousands of times a second, and the cross cast costs more than the rest of a
    // Refresh that only marks it.
    const PendingDisplay *Display()
    {
        if (!m_displayKnown) {
            m_display = dynamic_cast<const PendingDisplay *>(this);
            m_displayKnown = true;
        }
        return m_display;
    }

    const PendingDisplay *m_display = nullptr;
    bool m_displayKnown = false;
};
