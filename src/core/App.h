#pragma once

#include "framework/Application.h"

class MenuItem;

// The application object of Trevallonix Shredder.
class App : public Application {
    Q_OBJECT
public:
    App();

    void Event_Open() override;
    void Event_OpenDocument(const std::optional<FolderItem> &item) override;
    bool Event_HandleAppleEvent(const AppleEvent &event, const QString &eventClass, const QString &eventID) override;
    // Pops up the Edit menu when the mouse press being handled is a contextual click.
    void ShowEditMenu();
};

// The one application object; valid once start-up has run.
class App &App();
// The menu bar's Edit menu.
MenuItem *EditMenu();
