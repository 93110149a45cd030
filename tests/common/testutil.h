#pragma once
// Shared test helpers: a temporary working directory with the shipped data
// files, and pre-answered message boxes.

#include <QByteArray>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QTemporaryDir>

#include "db/baza.h"
#include "ui/message_boxes.h"
#include "common/file_size_limit.h"

namespace orvenna::test {

// Path of a file shipped in the source tree's data/ folder.
QString shipped(const QString& relative);

// The store the suite's databases live in: "postgres" when the suite runs with
// ORVENNA_TEST_STORE=postgres (its second run, registered by CMake), else "sqlite".
QString suite_store();

// Options for a database seeded with a small catalogue in place of the
// shipped one: polishTree is the JSON array of the Polish entry's tree; the
// English catalogue holds one item. In a suite run on PostgreSQL the database
// is the test server's database of the working directory.
baza::Options small_catalogue(const QByteArray& polishTree = QByteArrayLiteral("[\"A\"]"),
                              const QStringList& preparaty = {QStringLiteral("P1")});

// Inserts and commits a client row; returns its id.
qint64 insert_client(baza& db, const QString& imie, const QString& nazwisko,
                     const QString& data_urodzenia = QStringLiteral("0000-00-00"), int plec = 1);

// Inserts and commits a visit row; returns its id.
qint64 insert_visit(baza& db, qint64 client, const QString& data, const QString& wynik, const QString& zalecenia);

// Makes every statement of one kind on a table fail with `message`, by a
// trigger in the dialect of the database's store; `when` is "BEFORE INSERT",
// "BEFORE UPDATE" or "BEFORE DELETE". True when the trigger was made.
bool refuse_statements(baza& db, const QString& when, const QString& table, const QString& message);

// Makes a fresh temporary directory the working directory for the lifetime of
// the object; with withData, data/setup.json and the language files are copied in.
class WorkDir {
public:
    explicit WorkDir(bool withData = true);
    ~WorkDir();
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;

    QString path() const { return dir_.path(); }
    QString file(const QString& relative) const { return dir_.filePath(relative); }
    void write(const QString& relative, const QByteArray& bytes) const;
    QByteArray read(const QString& relative) const;

private:
    QTemporaryDir dir_;
    QString previous_;
};

// Answers message boxes from a queue while it lives; a box with no queued
// answer gets No when it offers No, else its default or first button.
// Every box shown is recorded.
class BoxAnswers {
public:
    BoxAnswers();
    ~BoxAnswers();
    BoxAnswers(const BoxAnswers&) = delete;
    BoxAnswers& operator=(const BoxAnswers&) = delete;

    void push(QMessageBox::StandardButton answer) { queue_.append(answer); }
    const QList<ShownBox>& shown() const { return shown_; }
    int count() const { return shown_.size(); }
    const ShownBox& last() const { return shown_.last(); }
    void clear() { shown_.clear(); }

private:
    QList<QMessageBox::StandardButton> queue_;
    QList<ShownBox> shown_;
};

}  // namespace orvenna::test
