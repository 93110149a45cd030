#pragma once
// What an import will write, shown before anything is written: the numbers
// of new clients, visits and preparations, the rows refused with their line
// and reason (savable as a text file), and the clients that look like ones
// already in the register, skipped unless the user asks to add them anyway.

#include <QDialog>

#include "documents/import_plan.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;

namespace orvenna {

class Translations;

class ImportSummaryDialog : public QDialog {
    Q_OBJECT
public:
    ImportSummaryDialog(const ImportPlan& plan, const Translations& jl, QWidget* parent = nullptr);

    // True when the clients that look known are to be added too.
    bool with_likely_known() const;

    // The refused rows, one a line, as the list shows them.
    QString refused_text() const;

private:
    void update_counts();
    void save_refused();

    const ImportPlan& plan_;
    const Translations& jl_;
    QLabel* clients_ = nullptr;
    QLabel* visits_ = nullptr;
    QRadioButton* skip_known_ = nullptr;
    QRadioButton* add_known_ = nullptr;
    QPlainTextEdit* refused_ = nullptr;
};

}  // namespace orvenna
