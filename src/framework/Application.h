#pragma once

#include "framework/FolderItem.h"

#include <QObject>

#include <functional>
#include <optional>

class MenuBar;

// An event another program sent to this one, named by its class and ID.
struct AppleEvent {
    QString EventClass;
    QString EventID;
};

// The application object: one exists from start-up to the end of the process. The run time
// raises its events: Open once the event loop runs, OpenDocument for every item the program
// is asked to open, HandleAppleEvent for requests such as "show yourself again".
class Application : public QObject {
    Q_OBJECT
public:
    Application();
    ~Application() override;
    static Application *Instance();

    MenuBar *GetMenuBar() const { return m_menuBar; }
    void SetMenuBar(MenuBar *bar) { m_menuBar = bar; }
    FolderItem ExecutableFile() const;
    int MajorVersion() const;
    int MinorVersion() const;

    // Lets the event loop handle every pending event, then returns.
    void DoEvents(int milliseconds = -1);
    // Whether a loop of the program's own is under way that hands control to the event loop
    // with DoEvents: it has handed over, and the event loop has not waited for events since.
    static bool HandsOverNow();
    // Ends the event loop; the process then exits with the code.
    void Quit(int exitCode = 0);

    // Runs before each DoEvents hand-over: tests act there as a user would between two
    // blocks of work.
    static void SetDoEventsHook(std::function<void()> hook);

    virtual void Event_Open() {}
    virtual void Event_OpenDocument(const std::optional<FolderItem> &item) { Q_UNUSED(item); }
    // Answers whether the event was handled; the run time's own handling follows when not.
    virtual bool Event_HandleAppleEvent(const AppleEvent &event, const QString &eventClass, const QString &eventID)
    {
        Q_UNUSED(event);
        Q_UNUSED(eventClass);
        Q_UNUSED(eventID);
        return false;
    }

private:
    MenuBar *m_menuBar = nullptr;
};
