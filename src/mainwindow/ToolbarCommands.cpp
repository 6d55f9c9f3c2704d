// Placeholder bodies until the toolbar is built.
#include "mainwindow/MainWindow.h"

void MainWindow::Toolbar11_Action(ToolItem *) {}
void MainWindow::Toolbar11_Open() {}
void MainWindow::Toolbar11_DropDownMenuAction(ToolItem *, MenuItem *) {}
void MainWindow::ToolbarStatus() {}
