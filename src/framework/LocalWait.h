#pragma once

class QEventLoop;

// Runs the event loop until `loop` is quit or the time is up, drawing windows and running
// timers but taking no user input, so that waiting for another program leaves the windows
// alive without letting the user start anything meanwhile. False when the time ran out.
bool RunWithoutInput(QEventLoop &loop, int timeoutMs);
