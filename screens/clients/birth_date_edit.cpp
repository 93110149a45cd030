#include "screens/clients/birth_date_edit.h"

#include <QCalendarWidget>
#include <QKeyEvent>

#include "db/client_record.h"

namespace orvenna {

namespace {

const QString DATE_FORMAT = QStringLiteral("yyyy-MM-dd");
// The date that stands for "none": the lowest a date field holds, so every
// date a stored client can have (years 100 to 9999) stays a date.
const QDate NONE_DATE(100, 1, 1);

}  // namespace

BirthDateEdit::BirthDateEdit(const QString& no_date_text, QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(DATE_FORMAT);
    setMinimumDate(NONE_DATE);
    setSpecialValueText(no_date_text);
    watch_calendar();
}

QString BirthDateEdit::stored_text() const
{
    return has_date() ? date().toString(DATE_FORMAT) : NO_BIRTH_DATE;
}

void BirthDateEdit::set_stored_text(const QString& text)
{
    const QDate stored = QDate::fromString(text, DATE_FORMAT);
    if (stored.isValid() && stored > NONE_DATE)
        setDate(stored);
    else
        clear_date();
}

void BirthDateEdit::start_from_today()
{
    setDate(QDate::currentDate());
    setCurrentSection(QDateTimeEdit::YearSection);
}

void BirthDateEdit::stepBy(int steps)
{
    if (!has_date()) {
        start_from_today();
        return;
    }
    QDateEdit::stepBy(steps);
}

void BirthDateEdit::keyPressEvent(QKeyEvent* event)
{
    // A digit typed over the word for "none" begins the year of a date that
    // starts from today, the rest of which the user types or steps on to.
    if (!has_date() && !event->text().isEmpty() && event->text().at(0).isDigit()) {
        start_from_today();
        selectAll();
        setSelectedSection(QDateTimeEdit::YearSection);
    }
    QDateEdit::keyPressEvent(event);
}

void BirthDateEdit::watch_calendar()
{
    // The calendar is a popup of its own, made once.
    calendarWidget()->window()->installEventFilter(this);
}

bool BirthDateEdit::eventFilter(QObject* watched, QEvent* event)
{
    // Opened on "none", the calendar shows the current month rather than
    // the lowest date's; nothing is chosen until the user picks a day.
    if (event->type() == QEvent::Show && watched == calendarWidget()->window() && !has_date()) {
        const QDate today = QDate::currentDate();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
    return QDateEdit::eventFilter(watched, event);
}

}  // namespace orvenna
