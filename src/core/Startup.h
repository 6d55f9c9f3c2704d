#pragma once

// The start-up routine the run time calls once before its event loop: declares the file
// type, creates the application object with its menu bar, and builds the main window.
void StartupRoutine();
