#pragma once

#include <QApplication>

#include <functional>

// The run time under every window: the Qt application with the framework's dispatch rules.
// Every event is dispatched inside a handler, so no exception crosses Qt's event loop: one
// that escapes gets the default handling, a message naming it and then the end of the
// program with exit code 1. Key presses reach the window's KeyDown event, and the menus'
// enabled states are brought up to date before a shortcut is looked up.
class FrameworkRunTime : public QApplication {
    Q_OBJECT
public:
    FrameworkRunTime(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // Replaces the default handling of an exception that escaped an event (tests).
    static void SetUnhandledExceptionHandler(std::function<void(const QString &message)> handler);
    static void HandleUnhandledException(const QString &className, const QString &what);

    // Starts the program: hands its file arguments to a copy that already runs, or runs the
    // start-up routine and the event loop. Answers the process's exit code.
    static int Run(int argc, char **argv, void (*startup)());
    // What happens first in the event loop: the application's Open event, the windows that
    // wait to be shown, then one open-document event for each path.
    static void StartEvents(const QList<QByteArray> &documents);
    // A later start handed over its paths (none: it asked to be shown).
    static void OpenDocuments(const QList<QByteArray> &documents);
};
