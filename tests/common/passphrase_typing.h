#pragma once
// Typing a passphrase as a keyboard does, one key event a character, into
// the fields of the passphrase dialog (screens/settings/passphrase_dialog.h).

#include <QDialog>
#include <QPushButton>
#include <QString>
#include <QtTest>

#include <functional>

namespace orvenna::test {

// Types count characters, the i-th being character(i), into field.
inline void type_characters(QWidget* field, int count, const std::function<QChar(int)>& character)
{
    for (int i = 0; i < count; ++i)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(character(i)), Qt::NoModifier);
}

inline void type_text(QWidget* field, const QString& text)
{
    type_characters(field, int(text.size()), [&text](int i) { return text.at(i); });
}

// Answers the passphrase dialog as a user does: types `first` into its first
// field (and `second` into the second, when it has one), presses OK, and
// gives the dialog's result; a passphrase that is refused leaves it open
// (Rejected) with the reason in kopia_pk_haslo_blad.
inline int answer_passphrase_dialog(QDialog& dialog, const QString& first, const QString& second = {})
{
    if (QWidget* field = dialog.findChild<QWidget*>(QStringLiteral("kopia_pk_haslo1")))
        type_text(field, first);
    if (QWidget* field = dialog.findChild<QWidget*>(QStringLiteral("kopia_pk_haslo2")))
        type_text(field, second);
    dialog.findChild<QPushButton*>(QStringLiteral("kopia_pk_haslo_ok"))->click();
    return dialog.result();
}

}  // namespace orvenna::test
