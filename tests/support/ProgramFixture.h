#pragma once

#include "support/Sandbox.h"

class MainWindow;

// A test that starts the program as the run time does (start-up routine, then the first
// events of the event loop) inside its own sandbox, and takes it down afterwards.
class ProgramTest : public SandboxTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the start-up; the settings folder is whatever the test prepared before.
    void StartProgram(const QList<QByteArray> &documents = {});
    class MainWindow &Window();
};
