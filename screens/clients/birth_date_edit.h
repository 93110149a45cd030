#pragma once
// The clients form's date of birth. A client may have none (the examination
// screen adds clients without one, stored as NO_BIRTH_DATE): the field then
// shows a word for "none" instead of a date, and a date appears only when the
// user chooses one, so a correction never writes a date nobody typed.

#include <QDate>
#include <QDateEdit>

namespace orvenna {

class BirthDateEdit : public QDateEdit {
    Q_OBJECT
public:
    // no_date_text: what the field shows while there is no date.
    explicit BirthDateEdit(const QString& no_date_text, QWidget* parent = nullptr);

    bool has_date() const { return date() != minimumDate(); }
    void clear_date() { setDate(minimumDate()); }

    // The date as stored: YYYY-MM-DD, or NO_BIRTH_DATE when there is none.
    QString stored_text() const;
    // Shows a stored date; anything that is no valid date shows as none.
    void set_stored_text(const QString& text);

protected:
    // From "none", a step up or down (the arrow keys, the wheel) starts at
    // today, and a digit typed starts a date of this year's template, rather
    // than at the lowest date the field can hold.
    void stepBy(int steps) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start_from_today();
    void watch_calendar();
};

}  // namespace orvenna
