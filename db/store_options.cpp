/*
 * Reads where the records live from the parsed configuration and turns it into options for libpq.
 * read_store_options() hands over server settings only once every check has passed;
 * connect_options() then takes the encryption from ssl_choice(), which first asks is_local_host()
 * whether a network lies between. The other functions work on texts: they label the server, sort a
 * failed connection into a kind and mask the environment's password.
 */
#include "db/store_options.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

#include <arpa/inet.h>
#include <netinet/in.h>

namespace orvenna {

namespace {

// A value of a libpq connection string, quoted so that a space or a quote
// in it stays part of the value.
QString conninfo_value(QString value)
{
    // Backslashes are doubled before quotes are escaped; the other way round, the backslash put
    // before a quote would itself be doubled and the quote would end the value. So it's becomes
    // 'it\'s'.
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

const char* const SSL_MODES[] = {"disable", "allow", "prefer", "require", "verify-ca", "verify-full"};

// A text member, or false when present with another type.
bool text_member(const nlohmann::ordered_json& object, const char* key, QString& out, QString* error)
{
    // A missing or null member leaves `out` untouched and counts as success, so the caller's
    // default stands. A text of blanks alone is trimmed to empty and then reads like a missing
    // one.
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
    // Port 0 means none was configured and is left out: db.local with port 5432 and name orvenna
    // gives "db.local:5432/orvenna", without the port "db.local/orvenna".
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
    const SslChoice ssl = ssl_choice(*this);
    if (!ssl.sslmode.isEmpty())
        options << QStringLiteral("sslmode=") + ssl.sslmode;
    if (!ssl.sslrootcert.isEmpty())
        options << QStringLiteral("sslrootcert=") + conninfo_value(ssl.sslrootcert);
    // Qt's PostgreSQL driver takes its connection options as one text separated by semicolons.
    return options.join(QLatin1Char(';'));
}

namespace {

bool is_loopback_address(const QString& host)
{
    const QByteArray text = host.toLatin1();
    in_addr v4{};
    if (::inet_pton(AF_INET, text.constData(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (::inet_pton(AF_INET6, text.constData(), &v6) == 1)
        return IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
    return false;
}

bool is_local_one(const QString& host)
{
    // A Unix socket directory, or an abstract socket name.
    if (host.startsWith(QLatin1Char('/')) || host.startsWith(QLatin1Char('@')))
        return true;
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // inet_pton() does not accept brackets, so "[::1]" is tested as "::1". A host name is never
    // looked up: one that is no literal address and not localhost counts as remote.
    QString bare = host;
    if (bare.startsWith(QLatin1Char('[')) && bare.endsWith(QLatin1Char(']')))
        bare = bare.mid(1, bare.size() - 2);
    return is_loopback_address(bare);
}

}  // namespace

bool is_local_host(const QString& host)
{
    QString named = host.trimmed();
    // libpq falls back to PGHOST when no host is given, so an empty setting may still lead across
    // a network.
    if (named.isEmpty())
        named = qEnvironmentVariable("PGHOST").trimmed();
    if (named.isEmpty())
        return true;
    const QStringList hosts = named.split(QLatin1Char(','));
    // One remote entry makes the whole list remote, as libpq may end up at any of them:
    // "localhost,db.local" is not local. An empty entry stands for libpq's default host.
    return std::all_of(hosts.cbegin(), hosts.cend(), [](const QString& one) {
        const QString h = one.trimmed();
        return h.isEmpty() || is_local_one(h);
    });
}

QString default_root_cert()
{
    return QDir::homePath() + QStringLiteral("/.postgresql/root.crt");
}

SslChoice ssl_choice(const StoreOptions& options, const QString& root_cert_file)
{
    SslChoice choice;
    choice.sslmode = options.sslmode;
    choice.sslrootcert = options.sslrootcert;
    // Returning here also keeps `in_the_clear` false, so a local host with sslmode "disable"
    // brings no warning.
    if (is_local_host(options.host))
        return choice;
    if (options.sslmode.isEmpty()) {
        // When only PGSSLROOTCERT is set, `sslrootcert` stays empty and libpq reads the variable
        // itself.
        if (!options.sslrootcert.isEmpty() || !qEnvironmentVariableIsEmpty("PGSSLROOTCERT")) {
            choice.sslmode = QStringLiteral("verify-full");
        } else if (!root_cert_file.isEmpty() && QFileInfo(root_cert_file).isFile()) {
            choice.sslmode = QStringLiteral("verify-full");
            // Named outright: libpq looks for it in the account's home, which
            // may differ from the one the program sees.
            choice.sslrootcert = root_cert_file;
        } else {
            // Without a root certificate the server's identity cannot be checked, but the
            // connection is still encrypted or refused; libpq's own default, prefer, would fall
            // back to plain text.
            choice.sslmode = QStringLiteral("require");
        }
    }
    choice.in_the_clear = choice.sslmode == QLatin1String("disable") || choice.sslmode == QLatin1String("allow")
        || choice.sslmode == QLatin1String("prefer");
    return choice;
}

bool read_store_options(const nlohmann::ordered_json& setup_list, StoreOptions& out, QString* error)
{
    // Reset first, so that every early return, failures included, leaves the SQLite default in
    // `out` and nothing of an earlier read.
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
    // With SQLite chosen, the server members are not looked at, so a wrong port or sslmode beside
    // it is no error.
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
    // Filled apart from `out`, which receives it only after the last check; a refusal halfway
    // hands over no partial settings.
    StoreOptions o;
    o.driver = StoreOptions::Driver::Postgres;
    if (!text_member(baza, "host", o.host, error) || !text_member(baza, "name", o.name, error)
        || !text_member(baza, "user", o.user, error) || !text_member(baza, "sslmode", o.sslmode, error)
        || !text_member(baza, "sslrootcert", o.sslrootcert, error))
        return false;
    if (o.name.isEmpty()) {
        if (error)
            *error = QStringLiteral("\"baza\".\"name\" must name the database on the server");
        return false;
    }
    if (const auto port = baza.find("port"); port != baza.end() && !port->is_null()) {
        // A port of another type becomes 0 and fails the range check below: both "5432" in quotes
        // and 5432.5 are refused. The range is checked before the value is narrowed to int.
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
        for (const char* mode : SSL_MODES)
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
    // The order of the tests matters, as one message can fit several. "connection to server at ...
    // failed: FATAL: password authentication failed" also holds the words for Unreachable, so that
    // kind is tried last, after the more telling ones.
    const QString m = message.toLower();
    if (m.contains(QLatin1String("password")) || m.contains(QLatin1String("authentication"))
        || m.contains(QLatin1String("pg_hba.conf"))
        || (m.contains(QLatin1String("role")) && m.contains(QLatin1String("does not exist")))
        || m.contains(QLatin1String("permission denied")))
        return ConnectFailure::Access;
    if (m.contains(QLatin1String("database")) && m.contains(QLatin1String("does not exist")))
        return ConnectFailure::MissingDatabase;
    // libpq's texts: "server does not support SSL, but SSL was required",
    // "SSL error: certificate verify failed", "server certificate for ... does
    // not match host name ...", "root certificate file ... does not exist".
    if (m.contains(QLatin1String("ssl")) || m.contains(QLatin1String("certificate")))
        return ConnectFailure::Insecure;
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
    // An empty search text would match between all characters and scatter asterisks through the
    // message.
    if (!password.isEmpty())
        message.replace(password, QStringLiteral("***"));
    return message;
}

}  // namespace orvenna
