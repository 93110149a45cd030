#pragma once
// Start-up as the user feels it: the program measured from outside as a whole
// process, from exec to the first paint of the examination screen, against a
// bare Qt window of the same size, alternating in the same run.

#include <QList>
#include <QString>

namespace orvenna::bench {

struct StartupSamples {
    QList<double> program_ms;
    QList<double> bare_ms;
    QList<double> ratio;  // program / bare, pair by pair
};

// data_dir: the shipped data folder copied into each working directory. With
// first_start each run gets a new working directory without a database;
// otherwise all runs share one that was started once before.
StartupSamples startup_samples(const QString& data_dir, bool first_start, int runs);

}  // namespace orvenna::bench
