#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace orvenna {

// The loading screen shown while the database gets ready.
class ekran_ladowania : public QWidget {
    Q_OBJECT
public:
    explicit ekran_ladowania(QWidget* parent = nullptr);

    QLabel* title = nullptr;
    QLabel* info = nullptr;
    QProgressBar* progress = nullptr;
};

}  // namespace orvenna
