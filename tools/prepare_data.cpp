// Prepares a working directory's data/ folder from the shipped data files:
//   orvenna_prepare_data <shipped data folder> <working directory>
// scripts/run.sh uses it, so that it prepares the folder as the tests and the
// benchmark do.

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

#include "core/data_folder.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: orvenna_prepare_data <shipped data folder> <working directory>\n");
        return 2;
    }
    orvenna::FileError error;
    if (!orvenna::prepare_data_folder(args.at(1), args.at(2), &error)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(error.file), qPrintable(error.reason));
        return 1;
    }
    return 0;
}
