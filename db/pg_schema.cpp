#include "db/pg_schema.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace orvenna {

namespace {

// Any number, as long as every room uses the same one.
constexpr const char* SETUP_LOCK_KEY = "804215190";

bool is_insert(const QString& sql)
{
    return sql.trimmed().left(6).compare(QLatin1String("INSERT"), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString pg_setup_lock_statement()
{
    return QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(QString::fromLatin1(SETUP_LOCK_KEY));
}

QString pg_statement(const QString& sql)
{
    QString out = sql;
    // x COLLATE NOCASE: SQLite folds only A-Z before comparing bytes; lower()
    // under the C collation folds exactly those.
    static const QRegularExpression nocase(QStringLiteral("([A-Za-z_][A-Za-z0-9_]*(?:\\.[A-Za-z_][A-Za-z0-9_]*)?)"
                                                          "\\s+COLLATE\\s+NOCASE\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    out.replace(nocase, QStringLiteral("lower(\\1 COLLATE \"C\")"));
    // LIKE: ILIKE under the C collation folds A-Z alone, as SQLite's LIKE
    // does, and SQLite knows no escape character unless one is named. A
    // folded value (a column "..._fold", or two of them joined) is matched by
    // its bytes: neither it nor the folded phrase holds a capital A-Z, so LIKE
    // finds what ILIKE would without lowering both texts on every row.
    static const QRegularExpression like(QStringLiteral("\\bLIKE\\b(\\s+\\?(?!\\s*ESCAPE\\b))?"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression folded_before(QStringLiteral("_fold\\)?\\s*$"));
    QString rewritten;
    qsizetype done = 0;
    for (auto it = like.globalMatch(out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        rewritten += out.mid(done, m.capturedStart() - done);
        const bool folded = folded_before.match(out.left(m.capturedStart())).hasMatch();
        rewritten += folded ? QStringLiteral("LIKE") : QStringLiteral("ILIKE");
        if (m.capturedLength(1) > 0)
            rewritten += QStringLiteral(" ? ESCAPE ''");
        done = m.capturedEnd();
    }
    out = rewritten + out.mid(done);
    // SQLite's CROSS JOIN with USING or ON fixes the order of the loops; the
    // server knows no condition on a CROSS JOIN and picks its own order.
    static const QRegularExpression cross_with_condition(
        QStringLiteral("\\bCROSS\\s+JOIN\\s+([A-Za-z_][A-Za-z0-9_.]*(?:\\s+[A-Za-z_][A-Za-z0-9_]*)?)\\s+(USING|ON)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    out.replace(cross_with_condition, QStringLiteral("JOIN \\1 \\2"));
    if (pg_returns_id(sql))
        out += QStringLiteral(" RETURNING id");
    return out;
}

bool pg_preparable(const QString& sql)
{
    static const QRegularExpression head(QStringLiteral("^\\s*(SELECT|INSERT|UPDATE|DELETE|VALUES|WITH)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    return head.match(sql).hasMatch();
}

bool pg_returns_id(const QString& sql)
{
    // One row's INSERT ... VALUES; an INSERT ... SELECT gives no single id.
    return is_insert(sql) && !sql.contains(QLatin1String("RETURNING"), Qt::CaseInsensitive)
        && !sql.contains(QLatin1String("SELECT"), Qt::CaseInsensitive);
}

void pg_prepare_session(QSqlDatabase& db)
{
    // The searches' statements are prepared once and run with every phrase
    // typed: a plan made for the phrase at hand (a trigram index for a long
    // one, a scan for one or two letters) beats the one plan for any phrase
    // that the server would otherwise keep after five runs. Servers before
    // PostgreSQL 12 know no such setting and keep their own way.
    QSqlQuery(db).exec(QStringLiteral("SET plan_cache_mode = force_custom_plan"));
}

bool open_postgres(QSqlDatabase& db, const StoreOptions& store, const QString& connection_name, QString* error)
{
    db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection_name);
    if (!db.isValid()) {
        if (error)
            *error = QStringLiteral("The PostgreSQL driver of Qt (libqt6sql6-psql) is not installed.");
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection_name);
        return false;
    }
    if (!store.host.isEmpty())
        db.setHostName(store.host);
    if (store.port > 0)
        db.setPort(store.port);
    db.setDatabaseName(store.name);
    if (!store.user.isEmpty())
        db.setUserName(store.user);
    db.setConnectOptions(store.connect_options());
    if (db.open()) {
        pg_prepare_session(db);
        return true;
    }
    if (error)
        *error = db.lastError().databaseText().trimmed();
    if (error && error->isEmpty())
        *error = db.lastError().text();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection_name);
    return false;
}

}  // namespace orvenna
