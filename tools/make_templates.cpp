// Makes, while the program is built, what a first start would otherwise spend
// most of its time on, for the program to carry inside it:
//   orvenna_make_templates <output folder>
// writes there
//   orvenna.db                        a database seeded with the built-in
//                                     catalogues and preparations, by the
//                                     same code a first start runs;
//   the decoded pictures of a first window (first_window_picture_names),
//                                     in the picture cache's own format.
// Runs under the offscreen platform; needs no display.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>

#include "db/baza.h"
#include "core/images.h"

namespace {

int fail(const QString& what)
{
    std::fprintf(stderr, "orvenna_make_templates: %s\n", qPrintable(what));
    return 1;
}

bool replace_file(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2)
        return fail(QStringLiteral("usage: orvenna_make_templates <output folder>"));
    const QString out = QDir(args.at(1)).absolutePath();
    if (!QDir().mkpath(out))
        return fail(QStringLiteral("cannot make %1").arg(out));

    QTemporaryDir work;
    if (!work.isValid() || !QDir(work.path()).mkpath(QStringLiteral("data")))
        return fail(QStringLiteral("no temporary folder"));
    QDir::setCurrent(work.path());

    // The database, as a first start fills it.
    try {
        orvenna::baza db;
    } catch (const std::exception& e) {
        return fail(QStringLiteral("the seeded database could not be made: %1").arg(QString::fromUtf8(e.what())));
    }
    if (!replace_file(QStringLiteral("data/orvenna.db"), out + QStringLiteral("/orvenna.db")))
        return fail(QStringLiteral("cannot write %1/orvenna.db").arg(out));

    // The pictures, as the first window decodes them into data/cache.
    const QImage background =
        orvenna::faded_background_overlay(orvenna::FIRST_WINDOW_SIZE, orvenna::BACKGROUND_OPACITY);
    const QPixmap logo = orvenna::logo_pixmap(orvenna::LOGO_WIDTH);
    if (background.isNull() || logo.isNull())
        return fail(QStringLiteral("the stored pictures could not be decoded"));
    for (const QString& name : orvenna::first_window_picture_names()) {
        if (!replace_file(QStringLiteral("data/cache/") + name, out + QLatin1Char('/') + name))
            return fail(QStringLiteral("cannot write %1/%2").arg(out, name));
    }
    QDir::setCurrent(out);
    return 0;
}
