/*
 * Turns a failed language download or install into one translated sentence built from a general
 * lead and a specific reason. The two public overloads pick the sentence by fault: not_reached and
 * not_a_language_file supply the leads, and body_reason words the faults of a received body for
 * both overloads. Nothing here keeps state; the texts come from the Translations object passed in,
 * with Polish fallbacks.
 */
#include "screens/settings/install_failure.h"

namespace orvenna {

namespace {

// Calls nest, so a reason can itself be a lead with a value: status 404 gives "Strona z językami
// nie przysłała pliku języka: serwer odpowiedział kodem 404". The colon belongs to the translated
// lead; only the space is added here.
QString joined(const QString& lead, const QString& reason)
{
    return lead + QLatin1Char(' ') + reason;
}

// The site could not be reached, or did not answer in time.
QString not_reached(const Translations& jl, const QString& reason)
{
    return joined(jl.text(QStringLiteral("network_error"), QStringLiteral("Błąd połączenia z serwerem:")), reason);
}

// The site answered with something that is not a language file.
QString not_a_language_file(const Translations& jl, const QString& reason)
{
    return joined(
        jl.text(QStringLiteral("jezyk_zla_odpowiedz"), QStringLiteral("Strona z językami nie przysłała pliku języka:")),
        reason);
}

QString body_reason(const Translations& jl, const BodyCheck& body)
{
    switch (body.fault) {
    case BodyFault::TooLarge:
        // The shift turns bytes into whole mebibytes, rounding down: a limit of 5242880 bytes
        // would read "5 MB".
        return joined(jl.text(QStringLiteral("jezyk_plik_za_duzy"), QStringLiteral("plik jest większy niż")),
                      QStringLiteral("%1 MB").arg(MAX_DOWNLOAD_BYTES >> 20));
    case BodyFault::NotUtf8:
        return jl.text(QStringLiteral("jezyk_plik_nie_utf8"), QStringLiteral("plik nie jest tekstem w UTF-8"));
    case BodyFault::NotJson:
        return jl.text(QStringLiteral("jezyk_plik_nie_json"), QStringLiteral("plik nie jest poprawnym plikiem JSON"));
    case BodyFault::TooDeep:
        return jl.text(QStringLiteral("jezyk_plik_za_gleboki"),
                       QStringLiteral("plik ma zbyt wiele poziomów zagnieżdżenia"));
    case BodyFault::NotAnObject:
        return jl.text(QStringLiteral("jezyk_plik_nie_obiekt"),
                       QStringLiteral("plik nie jest obiektem JSON z tekstami"));
    case BodyFault::NotTexts:
        return joined(
            jl.text(QStringLiteral("jezyk_plik_nie_teksty"), QStringLiteral("wartości tych kluczy nie są tekstami:")),
            key_list(body.keys));
    // With no fault to name, the raw text is returned untranslated.
    case BodyFault::None:
        break;
    }
    return body.raw;
}

}  // namespace

QString install_failure_text(const Translations& jl, const FetchResult& fetch)
{
    switch (fetch.fault) {
    case FetchFault::NoAddress:
        return not_reached(jl,
                           jl.text(QStringLiteral("jezyk_brak_adresu"),
                                   QStringLiteral("w pliku data/setup.json nie ma adresu strony z językami")));
    // The limit is read from LanguageFetch::timeout(), so the sentence follows a changed time-out.
    // Dividing by 1000.0 keeps fractions: 10000 ms reads "10 s", 1500 ms reads "1.5 s".
    case FetchFault::TimedOut:
        return not_reached(jl,
                           joined(jl.text(QStringLiteral("jezyk_strona_milczy"),
                                          QStringLiteral("strona z językami nie odpowiedziała w ciągu")),
                                  QStringLiteral("%1 s").arg(LanguageFetch::timeout().count() / 1000.0)));
    case FetchFault::ErrorStatus:
        return not_a_language_file(
            jl,
            joined(jl.text(QStringLiteral("jezyk_kod_odpowiedzi"), QStringLiteral("serwer odpowiedział kodem")),
                   QString::number(fetch.status)));
    case FetchFault::TooLarge:
        // An answer cut off during the transfer gets the same wording as an oversized body found
        // later. Only the fault matters here, since the TooLarge branch reads neither of the other
        // two values.
        return not_a_language_file(jl, body_reason(jl, BodyCheck{BodyFault::TooLarge, {}, fetch.description}));
    // Both leave the switch for the general "cannot connect" sentence; the HTTP client's own
    // description is not shown in it.
    case FetchFault::Unreachable:
    case FetchFault::None:
        break;
    }
    return not_reached(jl,
                       jl.text(QStringLiteral("jezyk_strona_nieosiagalna"),
                               QStringLiteral("nie można połączyć się ze stroną z językami; sprawdź połączenie "
                                              "z internetem")));
}

// Meant for results other than Installed: that outcome shares the path of NotWritten and would
// yield a "could not be saved" sentence. Refused bodies and names return from the first switch, so
// result.write is consulted only after it.
QString install_failure_text(const Translations& jl, const QString& code, const InstallResult& result)
{
    switch (result.outcome) {
    case InstallResult::Outcome::NotPlainName:
        return not_a_language_file(jl,
                                   joined(jl.text(QStringLiteral("jezyk_zla_nazwa"),
                                                  QStringLiteral("ta nazwa języka nie może być nazwą folderu:")),
                                          QStringLiteral("„%1”").arg(code)));
    case InstallResult::Outcome::NotALanguageFile:
        return not_a_language_file(jl, body_reason(jl, result.body));
    case InstallResult::Outcome::NotWritten:
    case InstallResult::Outcome::Installed:
        break;
    }
    QString reason;
    switch (result.write) {
    case WriteFault::NoSpace:
        reason = jl.text(QStringLiteral("brak_miejsca"), QStringLiteral("brak miejsca na dysku"));
        break;
    case WriteFault::NoPermission:
        reason = joined(jl.text(QStringLiteral("brak_uprawnien"), QStringLiteral("brak prawa zapisu w folderze")),
                        result.path);
        break;
    // None is grouped with Other so that the sentence has a reason even when no particular write
    // fault was recorded.
    case WriteFault::Other:
    case WriteFault::None:
        reason = jl.text(QStringLiteral("jezyk_blad_zapisu"), QStringLiteral("system plików odmówił zapisu"));
        break;
    }
    return joined(jl.text(QStringLiteral("jezyk_nie_zapisano"), QStringLiteral("Nie można zapisać pliku języka")),
                  language_file_path(code) + QStringLiteral(": ") + reason);
}

}  // namespace orvenna
