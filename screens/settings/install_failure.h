#pragma once
// What the user is told when a language could not be installed, in the
// interface language: the site could not be reached or did not answer in
// time; the site answered with something that is not a language file; or the
// file could not be written here. Each says why.

#include <QString>

#include "core/config.h"
#include "core/language_download.h"
#include "screens/settings/language_fetch.h"

namespace orvenna {

// A request for the language file that brought nothing.
QString install_failure_text(const Translations& jl, const FetchResult& fetch);

// A received body that was refused or could not be written; code names the
// language, whose file the sentence names.
QString install_failure_text(const Translations& jl, const QString& code, const InstallResult& result);

}  // namespace orvenna
