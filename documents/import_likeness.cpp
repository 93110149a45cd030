/*
 * Finds clients that resemble one already seen by turning each into up to three text keys and
 * looking these up in hashes. read_register fills the maps from the database, remember adds rows
 * of the file, and find asks for the same keys in the order name, e-mail, phone. The register has
 * to be read before the first remember, because the first holder of a key keeps it and decides
 * whether a match counts as EarlierInFile.
 */
#include "documents/import_likeness.h"

#include "core/search_fold_text.h"
#include "db/table_stream.h"

namespace orvenna {

namespace {

// Fewer digits than this are no phone number to compare ("0", "112").
constexpr int MIN_PHONE_DIGITS = 6;

// The 0x1F between the parts keeps "AB" + "C" apart from "A" + "BC". The prefixes "n:", "e:" and
// "p:" keep the kinds of key apart in in_file_, which all three maps share.
QString name_key(const Client& c)
{
    return QStringLiteral("n:") + search_fold(c.nazwisko.trimmed()) + QChar(0x1F) + search_fold(c.imie.trimmed())
        + QChar(0x1F) + c.data_urodzenia.trimmed();
}

QString email_key(const Client& c)
{
    const QString email = search_fold(c.email.trimmed());
    return email.contains(QLatin1Char('@')) ? QStringLiteral("e:") + email : QString();
}

// Decimal digits of any script become ASCII and all else is dropped: "600-100-200" gives
// "p:600100200". A country code stays part of the key, so "+48 600 100 200" gives a different one.
QString phone_key(const Client& c)
{
    QString digits;
    for (const QChar ch : c.telefon) {
        if (ch.isDigit())
            digits += QChar(char16_t(u'0' + ch.digitValue()));
    }
    return digits.size() >= MIN_PHONE_DIGITS ? QStringLiteral("p:") + digits : QString();
}

}  // namespace

void ClientLikeness::add(const Client& client, const QString& whom, bool in_file)
{
    const auto keep = [&](QHash<QString, QString>& map, const QString& key) {
        // An empty key means there is nothing to compare. A key already held is left alone, so a
        // register client is not replaced by a row of the file that shares its phone.
        if (key.isEmpty() || map.contains(key))
            return;
        map.insert(key, whom);
        if (in_file)
            in_file_.insert(key, true);
    };
    keep(names_, name_key(client));
    keep(emails_, email_key(client));
    keep(phones_, phone_key(client));
}

bool ClientLikeness::read_register(baza& db)
{
    TableStream stream(db, RecordTable::Klienci);
    while (const std::optional<Row> row = stream.next()) {
        Client c;
        c.imie = (*row)["imie"].toString();
        c.nazwisko = (*row)["nazwisko"].toString();
        c.data_urodzenia = (*row)["data_urodzenia"].toString();
        c.telefon = (*row)["telefon"].toString();
        c.email = (*row)["email"].toString();
        add(c, c.nazwisko + QLatin1Char(' ') + c.imie, false);
    }
    // The loop ends the same way after the last row and after a failed statement; only failed()
    // tells them apart.
    return !stream.failed();
}

void ClientLikeness::remember(const Client& client, qint64 line)
{
    add(client, QString::number(line), true);
}

// The first kind of key that matches wins, and `whom` is left untouched when none does.
std::optional<Likeness> ClientLikeness::find(const Client& client, QString* whom) const
{
    const auto look = [&](const QHash<QString, QString>& map, const QString& key,
                          Likeness kind) -> std::optional<Likeness> {
        if (key.isEmpty())
            return std::nullopt;
        const auto it = map.constFind(key);
        if (it == map.cend())
            return std::nullopt;
        if (whom)
            *whom = *it;
        return in_file_.contains(key) ? Likeness::EarlierInFile : kind;
    };
    if (auto l = look(names_, name_key(client), Likeness::NameAndBirth))
        return l;
    if (auto l = look(emails_, email_key(client), Likeness::Email))
        return l;
    return look(phones_, phone_key(client), Likeness::Phone);
}

bool read_present_preparations(baza& db, QList<QVariantList>& preparations)
{
    preparations.clear();
    TableStream stream(db, RecordTable::Preparaty);
    while (const std::optional<Row> row = stream.next())
        preparations << QVariantList{(*row)["nazwa"], (*row)["opis"]};
    return !stream.failed();
}

}  // namespace orvenna
