#pragma once
// The texts of the import in the interface's language: each key with the
// Polish text shown when a language file lacks it, and the sentences that
// say why a file or a row was refused.

#include <QString>

#include "documents/import_plan.h"

namespace orvenna {

class Translations;

// The text of one of the import's keys ("import_..."), in the interface's language.
QString import_text(const Translations& jl, const QString& key);

// Why a file could not be read, as one sentence (the file named by its name).
QString file_problem_text(const Translations& jl, const FileFault& fault, const QString& encoding);

// Why a row was refused, as a short phrase, with the value that failed when it says more.
QString row_problem_text(const Translations& jl, RowProblem problem, const QString& detail);

// What a client that looks known is like.
QString likeness_text(const Translations& jl, Likeness likeness);

}  // namespace orvenna
