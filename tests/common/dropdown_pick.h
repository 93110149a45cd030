#pragma once
// Choosing a dropdown's value as a user does, for the suites of every screen
// with a dropdown.

#include <QtTest>

#include <QListWidget>
#include <QPointer>

#include "ui/setup_dropdown.h"

namespace orvenna::test {

// Picks a value the way a user does: clicks the dropdown on show, opens its
// popup and clicks the value's row.
inline void pick(SetupDropdown* dropdown, const QString& value)
{
    QVERIFY(dropdown);
    QVERIFY2(dropdown->isVisible(), qPrintable(dropdown->objectName()));
    QTest::mouseClick(dropdown, Qt::LeftButton);
    QPointer<DropdownPopup> popup = dropdown->popup();
    QVERIFY(popup);
    QListWidget* list = popup->list_widget();
    const auto found = list->findItems(value, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(value));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    QCOMPARE(dropdown->current_value(), value);
}

}  // namespace orvenna::test
