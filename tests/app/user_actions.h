#pragma once
// A user's hands for the whole-day test: typing key by key, clicking buttons,
// rows and dropdown entries, and reading what lists and buttons show.

#include <QtTest>

#include <QListWidget>
#include <QPointer>
#include <QTreeWidget>

#include "common/dropdown_pick.h"
#include "common/examination_parts.h"
#include "screens/examination/ekran_glowny.h"
#include "ui/setup_dropdown.h"

namespace orvenna::test {

// Key by key, letters outside ASCII too, as a keyboard sends them.
inline void type(QWidget* w, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, c, Qt::NoModifier);
}

inline void click(QWidget* w)
{
    QVERIFY(w);
    QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
    QTest::mouseClick(w, Qt::LeftButton);
}

template <typename T> T* child(QWidget* screen, const char* name)
{
    T* w = screen->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no widget %s", name);
    return w;
}

// What the catalogue shows: the label of each row, trimmed as read on screen.
inline QStringList tree_labels(const ekran_glowny& s)
{
    QStringList out;
    for (int i = 0; i < exam::tree(s)->topLevelItemCount(); ++i)
        out << exam::tree(s)->topLevelItem(i)->data(0, ekran_glowny::TREE_LABEL_ROLE).toString().trimmed();
    return out;
}

inline QTreeWidgetItem* tree_row(const ekran_glowny& s, const QString& label)
{
    const int row = tree_labels(s).indexOf(label);
    return row < 0 ? nullptr : exam::tree(s)->topLevelItem(row);
}

inline void click_row(QTreeWidget* tree, QTreeWidgetItem* item)
{
    QVERIFY(item);
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

inline void double_click_row(QTreeWidget* tree, QTreeWidgetItem* item)
{
    QVERIFY(item);
    tree->scrollToItem(item);
    const QPoint at = tree->visualItemRect(item).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
}

inline void click_list_row(QListWidget* list, int row)
{
    QListWidgetItem* item = list->item(row);
    QVERIFY(item);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// The colour a button is painted with, a few pixels inside its left edge.
inline QColor button_colour(QWidget* button)
{
    return button->grab().toImage().pixelColor(8, button->height() / 2);
}

inline QStringList list_texts(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

}  // namespace orvenna::test
