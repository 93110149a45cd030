#pragma once
// The loading screen shown while the catalogues are seeded or a server is
// reached. Fixed name: `ekran_ladowania`.

#include <QWidget>

class QLabel;
class QProgressBar;

namespace orvenna {

// The loading screen shown while the database gets ready. Its widgets are
// found by their object names: main_title, label_info and loading_bar.
class ekran_ladowania : public QWidget {
    Q_OBJECT
public:
    explicit ekran_ladowania(QWidget* parent = nullptr);

    void set_title(const QString& text);
    void set_info(const QString& text);
    // The bar at `current` of `total` steps.
    void set_progress(int current, int total);
    // The bar moving to and fro, for work that has no steps to count.
    void set_busy();

private:
    QLabel* title = nullptr;
    QLabel* info = nullptr;
    QProgressBar* progress = nullptr;
};

}  // namespace orvenna
