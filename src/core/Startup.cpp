/*
 * Each start-up step has its own helper, and StartupRoutine fixes their order, so that the
 * application object exists before the main window is built.
 */
#include "core/Startup.h"

#include "core/App.h"
#include "core/FileTypes1.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MenuBar1.h"

namespace {

void InitFileTypes()
{
    FileTypes1::Init();
}

void NewAppInstance()
{
    auto *app = new class App();
    app->SetMenuBar(&MenuBar1());
}

void MakeDefaultView()
{
    MainWindow();
}

} // namespace

void StartupRoutine()
{
    InitFileTypes();
    NewAppInstance();
    MakeDefaultView();
}
