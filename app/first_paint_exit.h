#pragma once
// Ends the event loop once a widget has been painted for the first time: the
// program's --exit-after-first-paint option, by which start-up is timed from
// outside as a whole process. Nothing is written by it.

#include <QObject>

class QWidget;

namespace orvenna {

class FirstPaintExit : public QObject {
    Q_OBJECT
public:
    explicit FirstPaintExit(QWidget* watched);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool done_ = false;
};

}  // namespace orvenna
