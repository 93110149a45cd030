#pragma once
// Languages offered by the web site: the base address, the list document,
// the check of a received language file and its installation under
// data/language. Nothing here touches the network; the settings screen
// fetches the documents and hands the bodies over.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

#include "core/config.h"

namespace orvenna {

// Largest body taken from the web site, list or language file.
inline constexpr qint64 kMaxDownloadBytes = 1024 * 1024;

// The configuration's website.value with every trailing "/" removed; an empty
// text when the entry is missing or empty.
QString website_base(const ConfigMap& setup_list);

// Address of the language list and of one language file under a base address.
QString language_list_url(const QString& base);
QString language_file_url(const QString& base, const QString& code);

// A code may become a directory name only when it is a plain name: ASCII
// letters, digits, "_" and "-". Slashes, dots (so "." and ".." and hidden
// names) and everything else are refused.
bool is_plain_code(const QString& code);

// The text entries of the list document, in list order, duplicates kept;
// entries that are not texts are skipped. No value (std::nullopt) when the
// body is not UTF-8 JSON, is larger than kMaxDownloadBytes, nests deeper than
// a list of texts needs, is empty (null, false, 0, "", [], {}) or is no array.
std::optional<QStringList> parse_language_list(const QByteArray& body);

// Codes of the list worth offering: plain names that are not installed.
QStringList missing_languages(const QStringList& listed, const QStringList& installed);

// A language file is taken only as UTF-8 JSON holding an object whose values
// are all texts, at most kMaxDownloadBytes long. On refusal the reason is set.
bool validate_language_body(const QByteArray& body, QString* reason);

// Writes the body as received to <languageDir>/<code>/language.json, creating
// the directory when needed. The body is checked first, so a refused body
// creates nothing. On a failed write the old file stays whole and every
// directory this call created is removed again, so no empty language is ever
// listed. error->reason carries the raw text of the failure.
bool install_language_file(const QString& code, const QByteArray& body, FileError* error,
                           const QString& languageDir = kLanguageDir);

// Installed languages that can be loaded: subdirectories of languageDir that
// hold a language.json file, in code-point order.
QStringList loadable_languages(const QString& languageDir = kLanguageDir);

}  // namespace orvenna
