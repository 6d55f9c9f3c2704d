/*
 * Runs the program's start-up inside a test and removes its windows and application object
 * afterwards, with the run flags cleared on both sides.
 */
#include "support/ProgramFixture.h"

#include "core/Globals.h"
#include "core/Startup.h"
#include "framework/Application.h"
#include "framework/FrameworkRunTime.h"
#include "mainwindow/MainWindow.h"

#include <QApplication>
#include <QTest>

void ProgramTest::SetUp()
{
    SandboxTest::SetUp();
    Globals::Shredding = false;
    Globals::Aborted = false;
}

void ProgramTest::TearDown()
{
    Application::SetDoEventsHook(nullptr);
    Globals::Shredding = false;
    Globals::Aborted = false;
    Window::SetEventLoopRunning(false);
    // Windows go before the application object, and both before the sandbox folder is deleted.
    Window::DeleteAll();
    delete Application::Instance();
    QApplication::processEvents();
    SandboxTest::TearDown();
}

void ProgramTest::StartProgram(const QList<QByteArray> &documents)
{
    StartupRoutine();
    FrameworkRunTime::StartEvents(documents);
    // Handles what the start-up has queued before the test looks at the result.
    QApplication::processEvents();
}

class MainWindow &ProgramTest::Window()
{
    return ::MainWindow();
}
