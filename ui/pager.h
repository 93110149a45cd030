#pragma once
// The page row of a paged list: "<", the page number, ">". The clients and
// the preparations screens page their lists with it; the screens keep the
// page and what it shows, the pager the three widgets and what they say.
// Object names (the style sheets and the tests find them): `prev_button`,
// `page_label`, `next_button`.

#include <QWidget>

class QLabel;
class QPushButton;

namespace orvenna {

class Translations;

class Pager : public QWidget {
    Q_OBJECT
public:
    explicit Pager(const Translations& jl, QWidget* parent = nullptr);

    // Shows the page counted from 0 as its number counted from 1.
    void show_page(int page);

signals:
    void previous_clicked();
    void next_clicked();

private:
    QPushButton* prev_button_;
    QLabel* page_label_;
    QPushButton* next_button_;
};

}  // namespace orvenna
