#pragma once
// Right column of the preparations screen: the name and description fields,
// the clear, delete and save buttons, and the two status notes.

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orvenna {

class Translations;

class PreparationForm : public QWidget {
    Q_OBJECT
public:
    explicit PreparationForm(const Translations& jl, QWidget* parent = nullptr);

    // Add mode (no preparation held) or edit mode: the save button's text and
    // whether the delete button is enabled.
    void set_edit_mode(bool edit);

    // Both notes hidden; then at most one of them shown.
    void hide_notes();
    void show_success();
    void show_error();

    QLineEdit* name_input() const { return name_input_; }
    QPlainTextEdit* description_input() const { return description_input_; }
    QPushButton* clear_button() const { return clear_button_; }
    QPushButton* delete_button() const { return delete_button_; }
    QPushButton* save_button() const { return save_button_; }
    QLabel* status_ok() const { return status_ok_; }
    QLabel* status_error() const { return status_error_; }

private:
    QString add_text_;
    QString edit_text_;
    QLineEdit* name_input_;
    QPlainTextEdit* description_input_;
    QPushButton* clear_button_;
    QPushButton* delete_button_;
    QPushButton* save_button_;
    QLabel* status_ok_;
    QLabel* status_error_;
};

}  // namespace orvenna
