#pragma once

#include <QWidget>

#include <functional>

// Answers the next modal window as a user would: once a modal window is up, the action runs
// with it (press a button, type, close). Gives up after the timeout.
void AnswerNextModal(std::function<void(QWidget *modal)> action, int timeoutMs = 5000);
// Presses the push button with this text (or object name) in the next modal window.
void PressInNextModal(const QString &buttonTextOrName, int timeoutMs = 5000);
// Answers the next question window with its button ("Yes" or "No") and notes what it asked.
void AnswerQuestion(const QString &button, QString *question, int timeoutMs = 5000);
// Waits until no modal window is left (true) or the timeout passes (false).
bool WaitForNoModal(int timeoutMs = 5000);
