// Placeholder bodies until the item list file is built.
#include "mainwindow/ItemListFile.h"
#include "mainwindow/MainWindow.h"

void MainWindow::LoadList(int) {}

namespace Globals {
QString SaveFileName() { return QString(); }
void SaveList() {}
} // namespace Globals
