/*
 * The constructor installs a lambda that records each box before choosing its reply, and the
 * destructor takes it out again.
 */
#include "common/box_answers.h"

namespace orvenna::test {

BoxAnswers::BoxAnswers()
{
    set_message_box_answerer([this](const ShownBox& box) {
        shown_.append(box);
        if (!queue_.isEmpty())
            return queue_.takeFirst();
        if (box.buttons.contains(QMessageBox::No))
            return QMessageBox::No;
        if (box.default_button != QMessageBox::NoButton)
            return box.default_button;
        return box.buttons.isEmpty() ? QMessageBox::Ok : box.buttons.first();
    });
}

BoxAnswers::~BoxAnswers()
{
    // The lambda holds this, so it must not outlive the object.
    set_message_box_answerer({});
}

}  // namespace orvenna::test
