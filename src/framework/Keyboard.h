#pragma once

#include <QKeyEvent>

// The state of the modifier keys during the event being handled.
namespace Keyboard {

// True while the menu-shortcut key (Ctrl) is held.
bool CommandKey();
bool ShiftKey();
// Records the modifiers of the input event the run time is dispatching.
void NoteEvent(Qt::KeyboardModifiers modifiers);
// Records the button of the mouse press the run time is dispatching.
void NoteMouseButton(Qt::MouseButton button);
// True when the mouse press being handled asks for a contextual menu (the right button).
bool IsContextualClick();
// The key of a key press as a text: the character typed, or for a letter typed with Ctrl
// the letter itself.
QString KeyText(const QKeyEvent &event);

} // namespace Keyboard
