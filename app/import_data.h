#pragma once
// Program → "Importuj dane": a practice's register brought in from a
// spreadsheet's CSV or from another installation's "export everything"
// (documents/import_read.h). The user picks the file or folder, maps a
// spreadsheet's columns, sees the summary, and only then is anything
// written, in one transaction (documents/import_all.h), with a progress
// dialog and its Cancel button when it takes more than a moment.

class QWidget;

namespace orvenna {

class baza;
class Translations;

// True when records were written (the screens then show them).
bool import_data(QWidget* parent, baza& db, const Translations& jl);

// How long reading or writing runs before its progress dialog shows (400 ms;
// tests show it at once, to press its Cancel).
void set_import_progress_delay(int ms);

}  // namespace orvenna
