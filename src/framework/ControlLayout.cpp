#include "framework/ControlLayout.h"

#include <QWidget>

namespace {

// The distances a control keeps. It lives as a child object of the control, so it goes
// with the control and no table can drift from the widgets that exist.
struct Gaps {
    EdgeLocks locks;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width = 0;
    int height = 0;
};

class GapsHolder : public QObject {
public:
    explicit GapsHolder(QWidget *control)
        : QObject(control)
    {
        setObjectName(name());
    }
    static QString name() { return QStringLiteral("trevallonix-gaps"); }
    Gaps gaps;
};

Gaps *Stored(QWidget *control)
{
    QObject *holder = control->findChild<QObject *>(GapsHolder::name(), Qt::FindDirectChildrenOnly);
    return holder ? &static_cast<GapsHolder *>(holder)->gaps : nullptr;
}

Gaps Measure(const QWidget *control, const QRect &rect, EdgeLocks locks)
{
    const QSize area = control->parentWidget() ? control->parentWidget()->size() : QSize();
    Gaps gaps;
    gaps.locks = locks;
    gaps.left = rect.x();
    gaps.top = rect.y();
    gaps.right = area.width() - (rect.x() + rect.width());
    gaps.bottom = area.height() - (rect.y() + rect.height());
    gaps.width = rect.width();
    gaps.height = rect.height();
    return gaps;
}

// A control's size is fixed wherever it is set: a control whose minimum and maximum sizes
// differ asks its window to lay it out again on every change of its text (a label's
// setText), though nothing here is laid out by its size hints; during a run that is a
// posted event, and a wake-up of the event loop, per value shown.
void SetRect(QWidget *control, const QRect &rect)
{
    control->setFixedSize(qMax(0, rect.width()), qMax(0, rect.height()));
    control->move(rect.topLeft());
}

} // namespace

namespace ControlLayout {

void Attach(QWidget *control, const QRect &rect, EdgeLocks locks)
{
    SetRect(control, rect);
    Gaps *gaps = Stored(control);
    if (!gaps)
        gaps = &(new GapsHolder(control))->gaps;
    *gaps = Measure(control, rect, locks);
}

void Place(QWidget *control, const QRect &rect)
{
    SetRect(control, rect);
    if (Gaps *gaps = Stored(control))
        *gaps = Measure(control, rect, gaps->locks);
}

void Follow(QWidget *container)
{
    const QSize area = container->size();
    for (QObject *child : container->children()) {
        auto *control = qobject_cast<QWidget *>(child);
        if (!control)
            continue;
        const Gaps *gaps = Stored(control);
        if (!gaps)
            continue;
        int x = gaps->left;
        int width = gaps->width;
        if (gaps->locks.right && gaps->locks.left)
            width = area.width() - gaps->left - gaps->right;
        else if (gaps->locks.right)
            x = area.width() - gaps->right - gaps->width;
        int y = gaps->top;
        int height = gaps->height;
        if (gaps->locks.bottom && gaps->locks.top)
            height = area.height() - gaps->top - gaps->bottom;
        else if (gaps->locks.bottom)
            y = area.height() - gaps->bottom - gaps->height;
        SetRect(control, QRect(x, y, width, height));
    }
}

void UsePixelFont(QWidget *widget)
{
    QFont font = widget->font();
    font.setPixelSize(12);
    widget->setFont(font);
}

} // namespace ControlLayout
