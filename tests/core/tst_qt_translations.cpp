// Qt's own texts in the interface language: the standard buttons of message
// boxes and dialog button boxes.

#include <QtTest>

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>

#include "core/qt_translations.h"

using namespace orvenna;

namespace {

// Installs a language through install_qt_translations and reads the captions back from widgets
// built afterwards. The installed texts apply to the whole application and outlive a test
// function, so each test first installs the language it starts from. Expected captions are
// compared without their shortcut markers.
QString plain(QString text)
{
    // The marker depends on platform and style: "&Yes" and "Yes" both come out as "Yes". The
    // parameter is a copy, so the button keeps its text.
    return text.remove(QLatin1Char('&'));
}

// The texts of Yes, No, Cancel and OK as a new message box shows them.
QStringList message_box_texts()
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Ok);
    QStringList texts;
    // This fixed order must match the expected lists below; the order in which a box lays out its
    // buttons differs between platforms.
    for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel, QMessageBox::Ok})
        texts << plain(box.button(b)->text());
    return texts;
}

}  // namespace

class TestQtTranslations : public QObject {
    Q_OBJECT
private slots:
    void standardButtonsFollowTheLanguage_data();
    void standardButtonsFollowTheLanguage();
    void dialogButtonBoxInPolish();
    void missingFilesLeaveEnglish();
};

void TestQtTranslations::standardButtonsFollowTheLanguage_data()
{
    // Each code must install successfully, but locale and texts describe the state after the last
    // one.
    QTest::addColumn<QStringList>("codes");  // installed one after the other
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("texts");

    const QStringList polish{"Tak", "Nie", "Anuluj", "OK"};
    const QStringList english{"Yes", "No", "Cancel", "OK"};
    QTest::newRow("polski") << QStringList{"polski"} << "pl" << polish;
    QTest::newRow("english") << QStringList{"english"} << "en" << english;
    QTest::newRow("other code falls back to English") << QStringList{"deutsch"} << "en" << english;
    QTest::newRow("case matters") << QStringList{"Polski"} << "en" << english;
    QTest::newRow("polski replaced by english") << QStringList{"polski", "english"} << "en" << english;
    QTest::newRow("english replaced by polski") << QStringList{"english", "polski"} << "pl" << polish;
    // A repeated install must not leave a Polish translator behind that still answers once English
    // follows.
    QTest::newRow("polski twice, then english") << QStringList{"polski", "polski", "english"} << "en" << english;
}

void TestQtTranslations::standardButtonsFollowTheLanguage()
{
    QFETCH(QStringList, codes);
    QFETCH(QString, locale);
    QFETCH(QStringList, texts);

    for (const QString& code : codes)
        QVERIFY2(install_qt_translations(code), qPrintable(code));
    QCOMPARE(qt_translation_locale(codes.last()), locale);
    QCOMPARE(message_box_texts(), texts);
}

void TestQtTranslations::dialogButtonBoxInPolish()
{
    QVERIFY(install_qt_translations(QStringLiteral("polski")));
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(plain(buttons.button(QDialogButtonBox::Cancel)->text()), QStringLiteral("Anuluj"));
}

void TestQtTranslations::missingFilesLeaveEnglish()
{
    QVERIFY(install_qt_translations(QStringLiteral("polski")));
    // Stands in for the folder of translation files, so that none can be found there.
    QTemporaryDir empty;
    // The Polish translator goes even when its successor cannot be read.
    QVERIFY(!install_qt_translations(QStringLiteral("polski"), empty.path()));
    // The outer parentheses keep the commas in the braces from splitting the macro's arguments.
    QCOMPARE(message_box_texts(), (QStringList{"Yes", "No", "Cancel", "OK"}));
}

QTEST_MAIN(TestQtTranslations)
#include "tst_qt_translations.moc"
