// Helper for tst_paths: makes a snapshot file in the run's temporary folder, prints the
// folder and ends the way the program does, by returning from main.
#include "paths.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QString name;
    if (!NewTempFile(name))
        return 1;
    std::printf("%s\n", qPrintable(TempFolder()));
    return 0;
}
