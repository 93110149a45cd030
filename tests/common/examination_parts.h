/*
 * Gives the suites typed pointers to the widgets of a live screen or dialog, to read and to drive.
 * The accessors hand their class and name to one() in common/named_child.h, which searches all
 * levels below the root and ends the program through qFatal unless exactly one object fits, so
 * callers need no null check. The two buttons with a shared name go through ghost_action_button()
 * instead, which picks by position. Nothing is cached: a call searches afresh, and the widgets
 * stay owned by their screen or dialog.
 */
#pragma once
// The examination screen's widgets and the fields of its two dialogs, found
// by their object names, as the style sheets and the accessibility walk find
// them.

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>

#include "common/named_child.h"
#include "screens/examination/add_client_dialog.h"
#include "screens/examination/ekran_glowny.h"
#include "screens/examination/findings_list.h"
#include "screens/examination/manual_input.h"
#include "screens/examination/search_client_dialog.h"
#include "ui/setup_dropdown.h"

namespace orvenna::test::exam {

// --- the screen ---

inline QGroupBox* left_panel(const ekran_glowny& s)
{
    return one<QGroupBox>(s, "left_panel_box");
}
inline QWidget* center_panel(const ekran_glowny& s)
{
    // QWidget matches widgets of every class, so the object name alone tells this panel apart.
    return one<QWidget>(s, "center_panel");
}
inline QWidget* right_panel(const ekran_glowny& s)
{
    return one<QWidget>(s, "right_panel");
}

inline QTreeWidget* tree(const ekran_glowny& s)
{
    return one<QTreeWidget>(s, "badania_tree");
}
inline QLabel* path_label(const ekran_glowny& s)
{
    return one<QLabel>(s, "label_info");
}
// Overloaded with the pick dialog's search_input(): the argument's type chooses, and the names
// looked up differ ("left_search_input" here, "search_input" there).
inline QLineEdit* search_input(const ekran_glowny& s)
{
    return one<QLineEdit>(s, "left_search_input");
}
inline QLabel* active_label(const ekran_glowny& s)
{
    return one<QLabel>(s, "active_info_label");
}
inline QPushButton* active_field_switch(const ekran_glowny& s)
{
    return one<QPushButton>(s, "active_field_switch");
}
inline ManualInput* manual_input(const ekran_glowny& s)
{
    return one<ManualInput>(s, "left_manual_input");
}

// "Zapisz wynik" and "Wyczyść pole" share the object name the style gives
// them; their row holds them in this order.
inline QPushButton* ghost_action_button(const ekran_glowny& s, int position)
{
    // one() would stop here, since two objects fit. findChildren() lists siblings in the order of
    // their parent's child list, so position 0 is the button added first; building the row in
    // another order, or raising one button, would swap what the two accessors below return.
    const QList<QPushButton*> found = s.findChildren<QPushButton*>(QStringLiteral("ghost_action_button"));
    if (found.size() != 2)
        qFatal("%d buttons named ghost_action_button", static_cast<int>(found.size()));
    // position must be 0 or 1, the only indexes the size check above vouches for.
    return found.at(position);
}
inline QPushButton* save_result_button(const ekran_glowny& s)
{
    return ghost_action_button(s, 0);
}
inline QPushButton* clear_field_button(const ekran_glowny& s)
{
    return ghost_action_button(s, 1);
}

inline QLabel* client_info_label(const ekran_glowny& s)
{
    return one<QLabel>(s, "client_info_box");
}
inline FindingsList* selected_list(const ekran_glowny& s)
{
    return one<FindingsList>(s, "selected_list");
}
inline QTextEdit* recommendations(const ekran_glowny& s)
{
    return one<QTextEdit>(s, "recommendations_box");
}

inline QPushButton* search_client_button(const ekran_glowny& s)
{
    return one<QPushButton>(s, "search_client_button");
}
inline QPushButton* save_button(const ekran_glowny& s)
{
    return one<QPushButton>(s, "save_button");
}
inline QPushButton* add_client_button(const ekran_glowny& s)
{
    return one<QPushButton>(s, "add_client_button");
}
inline QPushButton* clear_button(const ekran_glowny& s)
{
    return one<QPushButton>(s, "clear_button");
}

// --- the pick dialog ---

inline QLineEdit* search_input(const SearchClientDialog& d)
{
    // The search starts at the dialog, so a widget of the screen behind it neither matches nor
    // counts as a duplicate.
    return one<QLineEdit>(d, "search_input");
}
inline QListWidget* clients_list(const SearchClientDialog& d)
{
    return one<QListWidget>(d, "clients_list");
}
inline QPushButton* accept_button(const SearchClientDialog& d)
{
    return one<QPushButton>(d, "accept_button");
}

// --- the add dialog ---

inline QLineEdit* first_name(const AddClientDialog& d)
{
    return one<QLineEdit>(d, "first_name");
}
inline QLineEdit* last_name(const AddClientDialog& d)
{
    return one<QLineEdit>(d, "last_name");
}
inline QLineEdit* email(const AddClientDialog& d)
{
    return one<QLineEdit>(d, "email");
}
inline QLineEdit* phone(const AddClientDialog& d)
{
    return one<QLineEdit>(d, "phone");
}
// The form's one dropdown, found by its class: its object name is the one
// every themed dropdown has.
inline SetupDropdown* gender(const AddClientDialog& d)
{
    // Without a name every SetupDropdown below the dialog counts, so a second one in the form
    // would stop each test that calls this, with "(any)" in the message.
    return one<SetupDropdown>(d);
}
inline QTextEdit* address(const AddClientDialog& d)
{
    return one<QTextEdit>(d, "address");
}
inline QPushButton* ok_button(const AddClientDialog& d)
{
    return one<QPushButton>(d, "ok_button");
}
inline QPushButton* cancel_button(const AddClientDialog& d)
{
    return one<QPushButton>(d, "cancel_button");
}

}  // namespace orvenna::test::exam
