#pragma once
// A client's own copy of their record, on request: a machine-readable JSON
// file and an RTF document of their visit reports, written side by side.

#include <QList>
#include <QString>
#include <QStringList>

#include "core/config.h"
#include "db/client_record.h"
#include "db/visit_history.h"
#include "documents/visit_report.h"

class QIODevice;

namespace orvenna {

// The JSON document, UTF-8, indented by two blanks:
//   {"klient": {id, imie, nazwisko, data_urodzenia, adres, telefon, email, plec},
//    "wizyty": [{id, data, wyniki: [finding, ...], zalecenia}, ...]}
// with the visits in the order given (newest first, as read).
QByteArray client_export_json(const Client& client, const QList<VisitListRow>& visits);

// The RTF document (ASCII, lines joined by CR LF): the client's details
// (`client_lines`, as the details box shows them), then one visit report per
// visit, each on a page of its own.
QByteArray client_export_rtf(const Client& client, const QStringList& client_lines, const QList<VisitListRow>& visits,
                             const VisitReportTexts& texts);

// Writes all of the bytes to an open device; false when a write fails, with
// the device's error text in *error.
bool write_client_export(QIODevice* device, const QByteArray& bytes, QString* error = nullptr);

// The name offered in the save dialog: first name and surname joined by "_",
// every character that cannot stand in a file name as "_".
QString client_export_file_stem(const Client& client);

// The chosen path without a ".json" or ".rtf" at its end (any case).
QString client_export_base(const QString& chosen);

// Writes <base>.json and <base>.rtf, each through a QSaveFile of mode 0600:
// both are written and flushed before either is committed, so a failure
// leaves no new file and each old one whole. On failure *error gets the
// file and the system's reason.
bool save_client_export(const QString& base, const QByteArray& json, const QByteArray& rtf, FileError* error);

// Test hook: while set, each file's bytes go to the device it returns for
// the opened file instead of the file itself.
void set_client_export_device_wrapper(ReportDeviceWrapper wrapper);

}  // namespace orvenna
