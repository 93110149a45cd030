#pragma once
// Message boxes answered from the test (ui/message_boxes.h).

#include <QList>
#include <QMessageBox>

#include "ui/message_boxes.h"

namespace orvenna::test {

// Answers message boxes from a queue while it lives; a box with no queued
// answer gets No when it offers No, else its default or first button.
// Every box shown is recorded.
class BoxAnswers {
public:
    BoxAnswers();
    ~BoxAnswers();
    BoxAnswers(const BoxAnswers&) = delete;
    BoxAnswers& operator=(const BoxAnswers&) = delete;

    void push(QMessageBox::StandardButton answer) { queue_.append(answer); }
    const QList<ShownBox>& shown() const { return shown_; }
    int count() const { return shown_.size(); }
    const ShownBox& last() const { return shown_.last(); }
    void clear() { shown_.clear(); }

private:
    QList<QMessageBox::StandardButton> queue_;
    QList<ShownBox> shown_;
};

}  // namespace orvenna::test
