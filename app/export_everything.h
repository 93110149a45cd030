#pragma once
// Program → "Eksportuj wszystkie dane": every client, visit and preparation
// written into a folder the user chooses (documents/export_all.h), with a
// progress dialog and its Cancel button when it takes more than a moment.

class QWidget;

namespace orvenna {

class baza;
class Translations;

void export_everything(QWidget* parent, baza& db, const Translations& jl);

}  // namespace orvenna
