/*
 * Reduces lists of samples to one printed line of median, extremes and run count, and reads the
 * process's peak memory from Linux's /proc.
 */
#include "bench/bench_figures.h"

#include <QFile>

#include <algorithm>
#include <cstdio>

namespace orvenna::bench {

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    if (n == 0)
        return 0;
    // Sorted values 1, 2, 4, 9 give (2 + 4) / 2 = 3; an odd count takes the middle one.
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

void print_figure(const QString& name, double med, double lo, double hi, qsizetype runs, const QString& unit,
                  int decimals)
{
    std::printf("%s %.*f %s min=%.*f max=%.*f n=%lld\n", qPrintable(name), decimals, med, qPrintable(unit), decimals,
                lo, decimals, hi, static_cast<long long>(runs));
    std::fflush(stdout);
}

void print_figure(const Figure& f, int decimals)
{
    // Needs at least one sample, as lo and hi are dereferenced.
    const auto [lo, hi] = std::minmax_element(f.samples.begin(), f.samples.end());
    print_figure(f.name, median(f.samples), *lo, *hi, f.samples.size(), f.unit, decimals);
}

double peak_rss_mb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The kernel counts in kB: "VmHWM: 204800 kB" yields 204800 / 1024 = 200.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

}  // namespace orvenna::bench
