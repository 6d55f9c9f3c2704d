#pragma once

#include <QCursor>

// The system's mouse cursors.
namespace Cursors {

// The pointing hand shown over links.
QCursor FingerPointer();
// The ordinary arrow.
QCursor StandardPointer();

} // namespace Cursors
