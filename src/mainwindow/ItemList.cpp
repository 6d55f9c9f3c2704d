// Placeholder bodies until the item list is built.
#include "mainwindow/MainWindow.h"

void MainWindow::Listbox1_Change() { ToolbarStatus(); }
bool MainWindow::Listbox1_MouseDown(int, int) { return false; }
void MainWindow::Listbox1_EnableMenuItems() { HandleMenuStatus(); }
void MainWindow::Listbox1_Open() {}
void MainWindow::Listbox1_Close() {}
void MainWindow::Listbox1_DoubleClick() {}
void MainWindow::AddItem(const FolderItem &) {}
void MainWindow::OpenInFinder() {}
void MainWindow::AddItems() {}
void MainWindow::RemoveItems() {}
void MainWindow::OpenItems() {}
void MainWindow::RemoveItemsNonExist() {}
void MainWindow::UpdateCount() {}
QString MainWindow::FitStringIn(const QString &text, int) const { return text; }
void MainWindow::AddFolder() {}
