// Placeholder bodies until the folder walk is built.
#include "mainwindow/MainWindow.h"

void MainWindow::WalkFolder(FolderItem) {}
QString MainWindow::RandomName() const { return QString(); }
QDateTime MainWindow::RandomDate() const { return QDateTime(); }
void MainWindow::DeleteFolder(const std::optional<FolderItem> &) {}
