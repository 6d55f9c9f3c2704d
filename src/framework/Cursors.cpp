/*
 * Builds both cursors from Qt's predefined shapes, without loading any image.
 */
#include "framework/Cursors.h"

namespace Cursors {

QCursor FingerPointer()
{
    return QCursor(Qt::PointingHandCursor);
}

QCursor StandardPointer()
{
    return QCursor(Qt::ArrowCursor);
}

} // namespace Cursors
