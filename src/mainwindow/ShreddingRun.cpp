// Placeholder body until the shredding run is built.
#include "mainwindow/MainWindow.h"

void MainWindow::ShredItems(bool) {}
