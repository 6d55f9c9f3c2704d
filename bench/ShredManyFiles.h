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
    // Only the files listed one by one.
    bool listedOnly = false;
    // The run and the minimal loop take turns within each run (see ProgramRun) instead of
    // running one after the other.
    bool turns = false;
};

// Times the run on many small files and on a deep tree against the minimal loop.
void BenchManyFiles(MainWindow &window, const ManyFilesOptions &options);

// For timing the program itself on files listed one by one (shred_listed_e2e.sh): makes the
// folder with its small files, made durable; and shreds them by path as the minimal loop
// does, answering the seconds it took.
void MakeListedFiles(const QString &folder, int files);
double ShredListedMinimally(const QString &folder, int files);
