#pragma once

#include <QString>

class MainWindow;

struct ManyFilesOptions {
    // A folder on the disk to measure, made for this benchmark and removed afterwards.
    QString work;
    int files = 3000;
    int depth = 3000;
    int reps = 3;
    // Prints every wait of the event loop over 100 ms.
    bool trace = false;
};

// Times the run on many small files and on a deep tree against the minimal loop.
void BenchManyFiles(MainWindow &window, const ManyFilesOptions &options);
