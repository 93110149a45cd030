#pragma once
// A client's course at a glance: the findings of the client's visits as a
// grid, the newest visits first shown and older ones a page back, with the
// grid saved as an RTF table or printed through the visit report's paths.

#include <QDialog>

#include "core/config.h"
#include "core/palette.h"
#include "documents/course_report.h"

class QLabel;
class QPushButton;
class QTableView;

namespace orvenna {

class baza;
class CourseModel;
class VisitReportActions;

// The details' button that opens the course ("Przebieg"); disabled until a
// client with visits is shown.
QPushButton* make_course_button(const Translations& jl, const Palette& palette, QWidget* parent);

class CourseDialog : public QDialog {
    Q_OBJECT
public:
    // Visits shown at once.
    static constexpr int WINDOW_SIZE = 12;

    // Reads the newest window of the client's visits at once; `client` is the
    // line naming the client. Fixed at 90 % of the host's top-level window.
    CourseDialog(const Translations& jl, const Palette& palette, baza& db, qint64 client_id, const QString& client,
                 const VisitReportActions& actions, QWidget* screen);

    // Visits of the client (0 when none were read).
    int total_visits() const { return summary_.total; }
    // Newest visits skipped by the window on show.
    int skipped() const { return skip_; }
    const CourseModel& model() const { return *model_; }

private:
    void load(int skip);
    QString rtf() const;
    QString html() const;

    baza& db_;
    qint64 client_id_;
    CourseTexts texts_;
    QString mark_color_;
    CourseSummary summary_;
    int skip_ = 0;
    CourseModel* model_ = nullptr;
    QTableView* table_ = nullptr;
    QLabel* summary_label_ = nullptr;
    QLabel* window_label_ = nullptr;
    QPushButton* earlier_ = nullptr;
    QPushButton* later_ = nullptr;
    QString window_format_;
};

}  // namespace orvenna
