#pragma once
// What the copies kept outside the computer say, in the interface's
// language: the sentences of a copy that cannot be read, of a copy that
// could not be made, and the warning of a start that has waited too long.
// Shared by the settings screen and by the start, the closing and the
// command line (app/).

#include <QString>

#include "core/config.h"
#include "core/offsite_crypto.h"
#include "db/offsite_copy.h"
#include "db/restore.h"

namespace orvenna {

// One sentence, without its full stop: why a copy cannot be read.
QString copy_fault_sentence(const Translations& jl, CopyFault fault);

// A copy refused: the sentence, then that nothing was changed.
QString copy_refused_text(const Translations& jl, CopyFault fault);

// The decrypted copy refused by the check of a daily copy.
QString decrypted_refused_text(const Translations& jl, RestoreRefusal refusal);

// A copy that could not be made in folder, and why.
QString copy_failed_text(const Translations& jl, const OffsiteCopyResult& result, const QString& folder);

// "12.3 MB"
QString size_text(qint64 bytes);

// The start's warning after OFFSITE_WARNING_DAYS or more days without a copy.
QString overdue_text(const Translations& jl, int days, const QString& folder);

// The title of the section and of its boxes.
QString offsite_title(const Translations& jl);

}  // namespace orvenna
