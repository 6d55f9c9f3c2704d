// Placeholder bodies until the menus are built.
#include "mainwindow/MainWindow.h"

void MainWindow::AddMenuHandlers() {}
void MainWindow::HandleMenuStatus() {}
