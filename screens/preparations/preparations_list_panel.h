#pragma once
// Left column of the preparations screen: the page row ("<", page number,
// ">"), the list of one page of preparations and the search field.

#include <QWidget>

class QLineEdit;
class QListWidget;

namespace orvenna {

class Pager;
class Translations;

class PreparationsListPanel : public QWidget {
    Q_OBJECT
public:
    explicit PreparationsListPanel(const Translations& jl, QWidget* parent = nullptr);

    Pager* pager() const { return pager_; }
    QListWidget* preparaty_list() const { return preparaty_list_; }
    QLineEdit* search_input() const { return search_input_; }

signals:
    // The list's visible area changed size.
    void list_resized();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Pager* pager_;
    QListWidget* preparaty_list_;
    QLineEdit* search_input_;
};

}  // namespace orvenna
