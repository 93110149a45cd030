#include "db/store_options.h"

#include <QStringList>

namespace orvenna {

namespace {

const char* const kSslModes[] = {"disable", "allow", "prefer", "require", "verify-ca", "verify-full"};

// A text member, or false when present with another type.
bool text_member(const nlohmann::ordered_json& object, const char* key, QString& out, QString* error)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return true;
    if (!it->is_string()) {
        if (error)
            *error = QStringLiteral("\"baza\".\"%1\" must be text").arg(QString::fromLatin1(key));
        return false;
    }
    out = QString::fromStdString(it->get<std::string>()).trimmed();
    return true;
}

}  // namespace

QString StoreOptions::server_label() const
{
    QString label = host.isEmpty() ? QStringLiteral("localhost") : host;
    if (port > 0)
        label += QLatin1Char(':') + QString::number(port);
    if (!name.isEmpty())
        label += QLatin1Char('/') + name;
    return label;
}

QString StoreOptions::connect_options() const
{
    // A server that does not answer is given up after 10 seconds, not libpq's
    // default of waiting without end.
    // Notices ("table exists, skipping") are not written to the terminal.
    QStringList options{QStringLiteral("connect_timeout=10"), QStringLiteral("application_name=orvenna"),
                        QStringLiteral("options='-c client_min_messages=warning'")};
    if (!sslmode.isEmpty())
        options << QStringLiteral("sslmode=") + sslmode;
    return options.join(QLatin1Char(';'));
}

bool read_store_options(const nlohmann::ordered_json& setup_list, StoreOptions& out, QString* error)
{
    out = StoreOptions();
    if (!setup_list.is_object())
        return true;
    const auto member = setup_list.find("baza");
    if (member == setup_list.end() || member->is_null())
        return true;
    const nlohmann::ordered_json& baza = *member;
    if (!baza.is_object()) {
        if (error)
            *error = QStringLiteral("\"baza\" must be an object");
        return false;
    }
    // A password in a file that is copied between rooms and shown in editors
    // is refused outright, never used.
    for (const char* secret : {"password", "haslo", "pass"}) {
        if (baza.contains(secret)) {
            if (error)
                *error = QStringLiteral("\"baza\" must not hold a password; use the PostgreSQL password file "
                                        "(~/.pgpass or PGPASSFILE) instead");
            return false;
        }
    }
    QString driver;
    if (!text_member(baza, "driver", driver, error))
        return false;
    if (driver.isEmpty() || driver == QLatin1String("sqlite"))
        return true;
    if (driver != QLatin1String("postgres")) {
        if (error)
            *error = QStringLiteral("\"baza\".\"driver\" must be \"sqlite\" or \"postgres\", not \"%1\"").arg(driver);
        return false;
    }
    StoreOptions o;
    o.driver = StoreOptions::Driver::Postgres;
    if (!text_member(baza, "host", o.host, error) || !text_member(baza, "name", o.name, error)
        || !text_member(baza, "user", o.user, error) || !text_member(baza, "sslmode", o.sslmode, error))
        return false;
    if (o.name.isEmpty()) {
        if (error)
            *error = QStringLiteral("\"baza\".\"name\" must name the database on the server");
        return false;
    }
    if (const auto port = baza.find("port"); port != baza.end() && !port->is_null()) {
        const bool whole = port->is_number_integer() || port->is_number_unsigned();
        const long long value = whole ? port->get<long long>() : 0;
        if (value < 1 || value > 65535) {
            if (error)
                *error = QStringLiteral("\"baza\".\"port\" must be a whole number from 1 to 65535");
            return false;
        }
        o.port = int(value);
    }
    if (!o.sslmode.isEmpty()) {
        bool known = false;
        for (const char* mode : kSslModes)
            known = known || o.sslmode == QLatin1String(mode);
        if (!known) {
            if (error)
                *error = QStringLiteral("\"baza\".\"sslmode\" \"%1\" is not one libpq knows").arg(o.sslmode);
            return false;
        }
    }
    out = o;
    return true;
}

ConnectFailure classify_connect_error(const QString& message)
{
    const QString m = message.toLower();
    if (m.contains(QLatin1String("password")) || m.contains(QLatin1String("authentication"))
        || m.contains(QLatin1String("pg_hba.conf"))
        || (m.contains(QLatin1String("role")) && m.contains(QLatin1String("does not exist")))
        || m.contains(QLatin1String("permission denied")))
        return ConnectFailure::Access;
    if (m.contains(QLatin1String("database")) && m.contains(QLatin1String("does not exist")))
        return ConnectFailure::MissingDatabase;
    if (m.contains(QLatin1String("could not connect")) || m.contains(QLatin1String("connection to server"))
        || m.contains(QLatin1String("could not translate host")) || m.contains(QLatin1String("timeout expired"))
        || m.contains(QLatin1String("connection refused")) || m.contains(QLatin1String("no such file")))
        return ConnectFailure::Unreachable;
    return ConnectFailure::Other;
}

}  // namespace orvenna

namespace orvenna {

QString without_secrets(QString message)
{
    const QString password = qEnvironmentVariable("PGPASSWORD");
    if (!password.isEmpty())
        message.replace(password, QStringLiteral("***"));
    return message;
}

}  // namespace orvenna
