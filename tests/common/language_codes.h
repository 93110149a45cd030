#pragma once
// Language codes as a language site may list them, and whether the program
// takes each as a plain name (offers, installs and reads it).

#include <QList>
#include <QString>
#include <QtTest>

namespace orvenna::test {

struct ListedCode {
    const char* row;
    QString code;
    bool plain;
};

inline const QList<ListedCode> LISTED_CODES = {
    {"español", QStringLiteral("español"), true},   {"français", QStringLiteral("français"), true},
    {"čeština", QStringLiteral("čeština"), true},   {"pt-BR", QStringLiteral("pt-BR"), true},
    {"ελληνικά", QStringLiteral("ελληνικά"), true}, {"日本語", QStringLiteral("日本語"), true},
    {"../x", QStringLiteral("../x"), false},        {"a b", QStringLiteral("a b"), false},
    {"a<tab>b", QStringLiteral("a\tb"), false},     {"empty", QString(""), false},
};

// Adds the columns code and plain, and one row per listed code.
inline void add_listed_code_rows()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("plain");
    for (const ListedCode& listed : LISTED_CODES)
        QTest::newRow(listed.row) << listed.code << listed.plain;
}

}  // namespace orvenna::test
