#pragma once
// orvenna --restore-copy FILE: brings a copy kept outside the computer back
// into data/orvenna.db of the working directory without a window, as the
// settings screen's "Przywróć z kopii" does. The passphrase is read from
// the terminal without echo (or, when standard input is no terminal, as
// its first line); the question before the records are replaced is
// answered on the next line.

#include <QString>

namespace orvenna {

// 0 when the copy was brought back, 1 otherwise (refused, not confirmed,
// or failed); every sentence in the interface's language.
int run_restore_copy_command(const QString& file);

}  // namespace orvenna
