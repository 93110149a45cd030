/*
 * Builds what a database suite starts from: a working directory, catalogue options, a few records,
 * statements made to fail, and answers to message boxes. Order matters: WorkDir changes the
 * current directory of the whole process, and small_catalogue() uses that directory as the key of
 * its PostgreSQL database, so the WorkDir has to exist first.
 */
#include "common/testutil.h"
#include "common/pg_server.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include "db/client_record.h"
#include "core/data_folder.h"

namespace orvenna::test {

QString shipped(const QString& relative)
{
    return QStringLiteral(ORVENNA_SOURCE_DIR "/data/") + relative;
}

baza::Options small_catalogue(const QByteArray& polishTree, const QStringList& preparaty)
{
    baza::Options o;
    // Captures the tree by value, because the loader can run after this call has returned. The
    // bytes are spliced in as JSON, not quoted: ["A"] becomes "tree": ["A"].
    o.seed_loader = [polishTree] {
        return SeedDocument::parse("{\"lista_badan_polski\": [{\"file_name\": \"pl.json\", \"tree\": "
                                   + polishTree.toStdString()
                                   + "}], \"lista_badan_english\": [{\"file_name\": \"en.json\", \"tree\": [\"X\"]}]}");
    };
    o.preparaty = preparaty;
    if (suite_store() == QLatin1String("postgres"))
        o.store = PgServer::instance().database_for(QDir::currentPath());
    return o;
}

qint64 insert_client(baza& db, const QString& imie, const QString& nazwisko, const QString& data_urodzenia, int plec)
{
    Client client;
    client.imie = imie;
    client.nazwisko = nazwisko;
    client.data_urodzenia = data_urodzenia;
    client.plec = plec;
    return write_client(db, client).client_id;
}

qint64 insert_visit(baza& db, qint64 client, const QString& data, const QString& wynik, const QString& zalecenia)
{
    Cursor& c = db.query(QStringLiteral("INSERT INTO wizyty (klient, data, wynik, zalecenia) VALUES (?, ?, ?, ?)"),
                         {client, data, wynik, zalecenia});
    const qint64 id = c.lastrowid;
    db.conn.commit();
    return id;
}

// The arguments go into the SQL as text: when "BEFORE UPDATE" and table "wizyty" give CREATE
// TRIGGER refuse BEFORE UPDATE ON wizyty. The message stands between single quotes, so it must not
// contain one. On SQLite the trigger's name is unique in the database, so a second call fails
// while the first trigger exists.
bool refuse_statements(baza& db, const QString& when, const QString& table, const QString& message)
{
    if (!db.is_postgres()) {
        return db
            .query(QStringLiteral("CREATE TRIGGER refuse %1 ON %2 BEGIN SELECT RAISE(ABORT, '%3'); END")
                       .arg(when, table, message))
            .ok;
    }
    // PostgreSQL triggers need a function to call. All tables share this one, so a later call with
    // another message also changes what earlier triggers report. RAISE reads a percent sign in the
    // message as a placeholder.
    if (!db.query(QStringLiteral("CREATE OR REPLACE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS "
                                 "$$BEGIN RAISE EXCEPTION '%1'; END$$")
                      .arg(message))
             .ok)
        return false;
    return db
        .query(QStringLiteral("CREATE TRIGGER refuse %1 ON %2 FOR EACH ROW EXECUTE FUNCTION refuse()").arg(when, table))
        .ok;
}

WorkDir::WorkDir(bool withData) : previous_(QDir::currentPath())
{
    QDir::setCurrent(dir_.path());
    if (!withData)
        return;
    FileError error;
    if (!prepare_data_folder(shipped(QString()), dir_.path(), &error))
        qFatal("cannot prepare data/: %s: %s", qPrintable(error.file), qPrintable(error.reason));
}

WorkDir::~WorkDir()
{
    // Members are destroyed after this body, so the process has left the folder before dir_ goes.
    QDir::setCurrent(previous_);
}

void WorkDir::write(const QString& relative, const QByteArray& bytes) const
{
    const QString path = dir_.filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // On failure QVERIFY2 marks the test failed and returns from write() only; the calling test
    // function runs on.
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write(bytes);
}

QByteArray WorkDir::read(const QString& relative) const
{
    QFile f(dir_.filePath(relative));
    // A file that cannot be opened reads as empty bytes, just like an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

BoxAnswers::BoxAnswers()
{
    // A queued answer comes first, then No where offered, then the default button, then the first
    // one. With an empty queue, a Yes/No box whose default is Yes is therefore answered No.
    set_message_box_answerer([this](const ShownBox& box) {
        shown_.append(box);
        if (!queue_.isEmpty())
            return queue_.takeFirst();
        if (box.buttons.contains(QMessageBox::No))
            return QMessageBox::No;
        if (box.defaultButton != QMessageBox::NoButton)
            return box.defaultButton;
        return box.buttons.isEmpty() ? QMessageBox::Ok : box.buttons.first();
    });
}

BoxAnswers::~BoxAnswers()
{
    // The answerer holds this object's address, so it must be taken out before shown_ and queue_
    // are destroyed.
    set_message_box_answerer({});
}

}  // namespace orvenna::test
