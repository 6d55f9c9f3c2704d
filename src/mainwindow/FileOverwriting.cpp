// Placeholder bodies until file overwriting is built.
#include "mainwindow/MainWindow.h"

bool MainWindow::ShredFile(const std::optional<FolderItem> &) { return false; }
void MainWindow::UpdateProgressBar(qint64, qint64) {}
