/*
 * Builds the start-up warnings about exposed records. Each function first decides from its input
 * whether there is anything to tell and returns silently if not; otherwise it fills a
 * MessageBoxContent with a translated text and untranslated English details and gives it to
 * show_message_box. Neither changes a file mode or the connection.
 */
#include "app/privacy_messages.h"

#include <QFileInfo>
#include <QMessageBox>

#include "ui/message_boxes.h"

namespace orvenna {

void warn_unprotected_files(QWidget* parent, const Translations& jl, const Tightening& tightening)
{
    // The text lists both kinds of file together; the details below tell them apart by reason.
    const QStringList open = tightening.foreign + tightening.failed;
    if (open.isEmpty())
        return;
    // The names come from the disk: shown as they are, never as markup.
    MessageBoxContent box;
    box.icon = QMessageBox::Warning;
    box.title = QStringLiteral("Orvenna 2.0");
    box.text = jl.text(QStringLiteral("pliki_niechronione"),
                       QStringLiteral("Tych plików w folderze data program nie może zabezpieczyć przed innymi "
                                      "kontami na tym komputerze, bo należą do innego konta albo nie pozwalają "
                                      "na zmianę uprawnień. Niech ich właściciel lub administrator odbierze "
                                      "innym prawo do nich (chmod go-rwx):"))
        + QLatin1Char('\n') + open.join(QLatin1Char('\n'));
    box.text_format = Qt::PlainText;
    QStringList details;
    // QFileInfo::owner() is asked at this point and gives an empty string when the system cannot
    // name the owner.
    for (const QString& path : tightening.foreign)
        details << QStringLiteral("%1: owned by %2, open to others").arg(path, QFileInfo(path).owner());
    for (const QString& path : tightening.failed)
        details << QStringLiteral("%1: its mode cannot be changed").arg(path);
    box.details = details.join(QLatin1Char('\n'));
    show_message_box(parent, box);
}

void warn_connection_in_the_clear(QWidget* parent, const Translations& jl, const StoreOptions& store)
{
    if (!store.is_postgres())
        return;
    const SslChoice ssl = ssl_choice(store);
    if (!ssl.in_the_clear)
        return;
    MessageBoxContent box;
    box.icon = QMessageBox::Warning;
    box.title = QStringLiteral("Orvenna 2.0");
    // Both values go into one arg() call: a percent sign with a digit inside the server label is
    // then not taken for a place marker, as it could be with two chained calls.
    box.text =
        jl.text(QStringLiteral("polaczenie_niechronione"),
                QStringLiteral("Połączenie z serwerem %1 nie jest chronione: przy \"sslmode\": \"%2\" dane klientów "
                               "mogą przejść przez sieć bez szyfrowania. W pliku data/setup.json, we wpisie \"baza\", "
                               "wpisz \"sslmode\": \"verify-full\" i \"sslrootcert\" z certyfikatem głównym serwera "
                               "(albo przynajmniej \"sslmode\": \"require\")."))
            .arg(store.server_label(), ssl.sslmode);
    box.text_format = Qt::PlainText;
    box.details = QStringLiteral("sslmode=%1 to %2").arg(ssl.sslmode, store.server_label());
    show_message_box(parent, box);
}

}  // namespace orvenna
