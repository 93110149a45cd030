/*
 * Turns spreadsheet rows into clients. Header cells and gender words are matched through hash
 * tables whose keys went through the same folding as the text looked up, so case, blanks and
 * punctuation play no part. A caller can test the first row with looks_like_header, guess a field
 * for each column, and pass that list to client_from_row, which pairs fields and cells by
 * position. Both tables are built at first use and only read afterwards.
 */
#include "documents/client_fields.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>

#include "core/search_fold_text.h"

namespace orvenna {

namespace {

// The letters and digits of a text, folded: "E-mail" and "e mail" are "email",
// "Płeć" is "plec", "Tel." is "tel".
QString plain_key(const QString& text)
{
    const QString folded = search_fold(text);
    QString out;
    out.reserve(folded.size());
    for (const QChar c : folded) {
        if (c.isLetterOrNumber())
            out += c;
    }
    return out;
}

// Several spellings fold to one key, as "Tel." and "Tel" do, and the later insert simply
// overwrites the earlier. A spelling listed under two fields would therefore go to the field added
// last.
const QHash<QString, ClientField>& header_names()
{
    static const QHash<QString, ClientField> names = [] {
        QHash<QString, ClientField> out;
        const auto add = [&out](ClientField field, std::initializer_list<const char*> headers) {
            for (const char* header : headers)
                out.insert(plain_key(QString::fromUtf8(header)), field);
        };
        add(ClientField::FirstName, {"Imię", "Imie", "First name", "Firstname", "Given name", "Forename", "Vorname"});
        add(ClientField::LastName,
            {"Nazwisko", "Surname", "Last name", "Lastname", "Family name", "Nachname", "Familienname"});
        add(ClientField::BirthDate,
            {"Data urodzenia", "Urodzony", "Urodzona", "Ur.", "Date of birth", "Birth date", "Birthdate", "Birthday",
             "DOB", "Geburtsdatum", "Geboren"});
        add(ClientField::Address, {"Adres", "Address", "Adresse", "Anschrift"});
        add(ClientField::Phone,
            {"Tel.", "Tel", "Telefon", "Nr telefonu", "Numer telefonu", "Komórka", "Phone", "Telephone", "Mobile",
             "Handy", "Telefonnummer"});
        add(ClientField::Email, {"E-mail", "Email", "Mail", "Adres e-mail", "E-Mail-Adresse"});
        add(ClientField::Gender, {"Płeć", "Plec", "K/M", "M/K", "Gender", "Sex", "Geschlecht"});
        return out;
    }();
    return names;
}

// The gender words, folded.
const QHash<QString, int>& gender_words()
{
    static const QHash<QString, int> words = [] {
        QHash<QString, int> out;
        // Words match whole, never by their beginning. The single letters serve three languages at
        // once: K, F and W all mean a woman, and M means a man in each of them.
        for (const char* w : {"K", "kobieta", "F", "female", "woman", "W", "Frau", "weiblich", "2"})
            out.insert(plain_key(QString::fromUtf8(w)), WOMAN);
        for (const char* m : {"M", "mężczyzna", "male", "man", "Mann", "männlich", "1"})
            out.insert(plain_key(QString::fromUtf8(m)), MAN);
        return out;
    }();
    return words;
}

}  // namespace

const QList<ClientField>& client_fields()
{
    static const QList<ClientField> fields = {ClientField::Skip,      ClientField::FirstName, ClientField::LastName,
                                              ClientField::BirthDate, ClientField::Address,   ClientField::Phone,
                                              ClientField::Email,     ClientField::Gender};
    return fields;
}

ClientField guess_client_field(const QString& header)
{
    // A header without any letter or digit, such as "--", folds to an empty key, which finds no
    // entry and so gives Skip.
    return header_names().value(plain_key(header), ClientField::Skip);
}

bool looks_like_header(const QStringList& row)
{
    bool names_a_field = false;
    for (const QString& cell : row) {
        // An empty cell and the NO_BIRTH_DATE text also parse successfully, so both are excluded
        // here; otherwise a header row with one blank column would be taken for data. The row
        // "Adres;03.04.1980" is refused at its second cell although the first names a field.
        if (!cell.trimmed().isEmpty() && parse_birth_date(cell) && *parse_birth_date(cell) != NO_BIRTH_DATE)
            return false;
        names_a_field = names_a_field || guess_client_field(cell) != ClientField::Skip;
    }
    return names_a_field;
}

std::optional<QString> parse_birth_date(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t == NO_BIRTH_DATE)
        return NO_BIRTH_DATE;
    static const QRegularExpression year_first(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    // The \2 demands the same separator twice, so "03.04-1980" is refused. The day comes first
    // whatever the separator: "3/4/1980" is the third of April and becomes "1980-04-03".
    static const QRegularExpression day_first(QStringLiteral("^(\\d{1,2})([./-])(\\d{1,2})\\2(\\d{4})$"));
    int year = 0;
    int month = 0;
    int day = 0;
    if (const QRegularExpressionMatch m = year_first.match(t); m.hasMatch()) {
        year = m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
    } else if (const QRegularExpressionMatch d = day_first.match(t); d.hasMatch()) {
        day = d.captured(1).toInt();
        // Group 2 holds the separator, so the month is in group 3 and the year in group 4.
        month = d.captured(3).toInt();
        year = d.captured(4).toInt();
    } else {
        return std::nullopt;
    }
    const QDate date(year, month, day);
    // QDate turns down days such as 31.02.1980. Years below 1000 are valid to it, so a year typed
    // as "0080" has to be refused separately.
    if (!date.isValid() || year < 1000)
        return std::nullopt;
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

std::optional<int> parse_gender(const QString& text)
{
    const auto it = gender_words().constFind(plain_key(text));
    if (it == gender_words().cend())
        return std::nullopt;
    return *it;
}

ClientRow client_from_row(const QStringList& row, const QList<ClientField>& fields, int default_gender)
{
    ClientRow out;
    Client client;
    std::optional<int> gender;
    QString birth;
    // Stops at the shorter list: cells without a field are ignored, and fields without a cell stay
    // empty. When two columns carry the same field the right one wins even if it is blank, so
    // phones "123" and "" leave no phone.
    for (qsizetype i = 0; i < fields.size() && i < row.size(); ++i) {
        const QString value = row.at(i).trimmed();
        switch (fields.at(i)) {
        case ClientField::FirstName:
            client.imie = value;
            break;
        case ClientField::LastName:
            client.nazwisko = value;
            break;
        case ClientField::BirthDate:
            birth = value;
            break;
        case ClientField::Address:
            client.adres = value;
            break;
        case ClientField::Phone:
            client.telefon = value;
            break;
        case ClientField::Email:
            client.email = value;
            break;
        case ClientField::Gender:
            gender = parse_gender(value);
            break;
        case ClientField::Skip:
            break;
        }
    }
    // The checks stop at the first problem, so a row with a short first name and a bad date
    // reports only the name. Length is counted after trimming.
    if (client.imie.size() < 2) {
        out.problem = RowProblem::ShortFirstName;
        return out;
    }
    if (client.nazwisko.size() < 2) {
        out.problem = RowProblem::ShortLastName;
        return out;
    }
    // With no birth date column, or a blank cell, the text is empty and reads as NO_BIRTH_DATE, so
    // the row is still accepted.
    const std::optional<QString> date = parse_birth_date(birth);
    if (!date) {
        out.problem = RowProblem::BadBirthDate;
        out.detail = birth;
        return out;
    }
    client.data_urodzenia = *date;
    client.plec = gender.value_or(default_gender);
    out.gender_defaulted = !gender.has_value();
    // On success the problem field keeps its initial value, ShortFirstName, so callers must test
    // client before they read problem.
    out.client = client;
    return out;
}

QByteArray client_template(const QStringList& headers)
{
    QByteArray out = QByteArrayLiteral("\xEF\xBB\xBF");
    // Headers are joined without quoting, so none of them may hold a semicolon, a quote or a line
    // break.
    out += headers.join(QLatin1Char(';')).toUtf8();
    out += "\r\n";
    return out;
}

}  // namespace orvenna
