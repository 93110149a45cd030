#pragma once
// The table of the client searches' folding cases: the clients, and each
// phrase with the clients it lists ("last first", by last name then first).

#include <QList>
#include <QPair>
#include <QStringList>
#include <QtTest>

namespace orvenna::test {

// (imie, nazwisko) of the clients the cases search.
inline QList<QPair<QString, QString>> fold_clients()
{
    return {{"Łukasz", "Zakaźny"}, {"Jan", "Rtęć"}, {"Lukas", "Nowak"}, {"Anna", "ZAKAZ"}};
}

// Adds the columns "phrase" and "listed" and one row per case.
inline void add_fold_client_cases()
{
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QStringList>("listed");

    const QStringList zakaz{"ZAKAZ Anna", "Zakaźny Łukasz"};
    const QStringList all{"Nowak Lukas", "Rtęć Jan", "ZAKAZ Anna", "Zakaźny Łukasz"};
    QTest::newRow("small with marks") << "zakaź" << zakaz;
    QTest::newRow("capitals with marks") << "ZAKAŹ" << zakaz;
    QTest::newRow("without marks") << "zakaz" << zakaz;
    QTest::newRow("small stroke") << "łukasz" << QStringList{"Zakaźny Łukasz"};
    QTest::newRow("capitals without stroke") << "LUKASZ" << QStringList{"Zakaźny Łukasz"};
    QTest::newRow("as stored") << "Łukasz" << QStringList{"Zakaźny Łukasz"};
    QTest::newRow("no Polish letters") << "rtec" << QStringList{"Rtęć Jan"};
    QTest::newRow("order by stored names") << "lukas" << QStringList{"Nowak Lukas", "Zakaźny Łukasz"};
    QTest::newRow("two words folded") << "zakazny LUKASZ" << QStringList{"Zakaźny Łukasz"};
    QTest::newRow("phrase that matched before") << "Jan Rtęć" << QStringList{"Rtęć Jan"};
    QTest::newRow("underscore one stored character") << "Rt_ć" << QStringList{"Rtęć Jan"};
    QTest::newRow("underscore between folded letters") << "l_kasz" << QStringList{"Zakaźny Łukasz"};
    QTest::newRow("percent sign inside") << "z%y" << QStringList{"Zakaźny Łukasz"};
    QTest::newRow("percent sign alone") << "%" << all;
    QTest::newRow("underscore alone") << "_" << all;
    QTest::newRow("double blank inside") << "lukasz  zakazny" << QStringList{};
    QTest::newRow("first name first") << "lukasz zakazny" << QStringList{"Zakaźny Łukasz"};
}

}  // namespace orvenna::test
