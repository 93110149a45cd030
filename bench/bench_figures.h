#pragma once
// How the benchmark prints a figure, one line each:
//   <name> <median> <unit> min=<min> max=<max> n=<runs>
// and the peak memory a probe process reports beside its time.

#include <QList>
#include <QString>

namespace orvenna::bench {

struct Figure {
    QString name;
    QString unit;
    QList<double> samples;
};

double median(QList<double> v);

void print_figure(const QString& name, double med, double lo, double hi, qsizetype runs, const QString& unit,
                  int decimals = 2);
void print_figure(const Figure& f, int decimals = 2);

// Peak resident memory of this process so far, in MiB.
double peak_rss_mb();

}  // namespace orvenna::bench
