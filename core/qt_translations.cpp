/*
 * Keeps at most one translator for Qt's own texts installed in the application. Each call takes
 * out the previous one before loading the next, so after a failed load none from here is
 * installed.
 */
#include "core/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace orvenna {

namespace {
// The one translator of Qt's own texts; replaced, never stacked.
QPointer<QTranslator>& installed_translator()
{
    // The application is the translator's parent and may delete it first; the QPointer then turns
    // null instead of dangling.
    static QPointer<QTranslator> translator;
    return translator;
}
}  // namespace

QString qt_translation_locale(const QString& language_code)
{
    if (language_code == QLatin1String("polski"))
        return QStringLiteral("pl");
    return QStringLiteral("en");
}

bool install_qt_translations(const QString& language_code, const QString& dir)
{
    QPointer<QTranslator>& current = installed_translator();
    if (current) {
        QCoreApplication::removeTranslator(current);
        delete current;
    }
    const QString directory = dir.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : dir;
    auto* translator = new QTranslator(QCoreApplication::instance());
    // "polski" loads qtbase_pl. The translator is remembered only after a successful load, so the
    // failure path can simply delete it.
    if (!translator->load(QStringLiteral("qtbase_") + qt_translation_locale(language_code), directory)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    current = translator;
    return true;
}

}  // namespace orvenna
