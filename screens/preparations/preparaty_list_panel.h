#pragma once
// Left column of the preparations screen: the page row ("<", page number,
// ">"), the list of one page of preparations and the search field.

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace orvenna {

class Translations;

class PreparatyListPanel : public QWidget {
    Q_OBJECT
public:
    explicit PreparatyListPanel(const Translations& jl, QWidget* parent = nullptr);

    QPushButton* prev_button() const { return prev_button_; }
    QLabel* page_label() const { return page_label_; }
    QPushButton* next_button() const { return next_button_; }
    QListWidget* preparaty_list() const { return preparaty_list_; }
    QLineEdit* search_input() const { return search_input_; }

signals:
    // The list's visible area changed size.
    void list_resized();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* prev_button_;
    QLabel* page_label_;
    QPushButton* next_button_;
    QListWidget* preparaty_list_;
    QLineEdit* search_input_;
};

}  // namespace orvenna
