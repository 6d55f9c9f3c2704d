/*
 * Keeps the modifiers and mouse button last noted in two file-wide variables that the queries
 * read, so a Note call must come before the queries about that event.
 */
#include "framework/Keyboard.h"

#include <QGuiApplication>

namespace {
Qt::KeyboardModifiers g_eventModifiers;
Qt::MouseButton g_mouseButton = Qt::NoButton;
}

namespace Keyboard {

void NoteEvent(Qt::KeyboardModifiers modifiers)
{
    g_eventModifiers = modifiers;
}

void NoteMouseButton(Qt::MouseButton button)
{
    g_mouseButton = button;
}

bool IsContextualClick()
{
    return g_mouseButton == Qt::RightButton;
}

bool CommandKey()
{
    // Noted modifiers stay in force until the next NoteEvent; a key counts as held if either
    // source reports it.
    return ((g_eventModifiers | QGuiApplication::keyboardModifiers()) & Qt::ControlModifier) != 0;
}

bool ShiftKey()
{
    return ((g_eventModifiers | QGuiApplication::keyboardModifiers()) & Qt::ShiftModifier) != 0;
}

QString KeyText(const QKeyEvent &event)
{
    const int key = event.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        // Built from the key code: Key_C is Key_A + 2, which gives "c", or "C" with Shift.
        const QChar letter(u'a' + (key - Qt::Key_A));
        return (event.modifiers() & Qt::ShiftModifier) ? QString(letter.toUpper()) : QString(letter);
    }
    return event.text();
}

} // namespace Keyboard
