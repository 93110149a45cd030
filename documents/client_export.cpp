/*
 * Builds a client's record as two byte arrays, one JSON and one RTF, and writes them to disk as a
 * pair. Both builders split the stored findings with _parse_visit_results, so the two documents
 * list the same findings. Saving runs in two passes over the files, the first writing and the
 * second committing. The device wrapper is one process-wide value that the setter fills and the
 * save reads for each file.
 */
#include "documents/client_export.h"
#include "core/write_all.h"

#include <QIODevice>
#include <QSaveFile>

#include <memory>

#include <nlohmann/json.hpp>

#include "db/visit_record.h"
#include "core/private_files.h"

namespace orvenna {

namespace {

std::string utf8(const QString& text)
{
    return text.toStdString();
}

// A stored text with its line ends made line feeds, which the RTF writes as
// \line{}: a carriage return in a value never stands alone in the document.
QString line_feeds(QString text)
{
    // CR LF must go first: replacing single carriage returns first would turn "a\r\nb" into
    // "a\n\nb", with a blank line nobody stored.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Built at the first call and kept for the life of the process; while it is empty, the bytes go
// straight to the file.
ReportDeviceWrapper& device_wrapper()
{
    static ReportDeviceWrapper instance;
    return instance;
}

}  // namespace

QByteArray client_export_json(const Client& client, const QList<VisitListRow>& visits)
{
    // The ordered variant writes keys in the order they are assigned here; the plain json type
    // would sort them by name.
    nlohmann::ordered_json klient = nlohmann::ordered_json::object();
    klient["id"] = client.id;
    klient["imie"] = utf8(client.imie);
    klient["nazwisko"] = utf8(client.nazwisko);
    klient["data_urodzenia"] = utf8(client.data_urodzenia);
    klient["adres"] = utf8(client.adres);
    klient["telefon"] = utf8(client.telefon);
    klient["email"] = utf8(client.email);
    klient["plec"] = client.plec;
    nlohmann::ordered_json wizyty = nlohmann::ordered_json::array();
    for (const VisitListRow& visit : visits) {
        // Created as an array up front, so a visit without findings is written as [] and not as
        // null.
        nlohmann::ordered_json wyniki = nlohmann::ordered_json::array();
        for (const QString& finding : _parse_visit_results(visit.wynik))
            wyniki.push_back(utf8(finding));
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        entry["id"] = visit.id;
        entry["data"] = utf8(visit.data);
        entry["wyniki"] = std::move(wyniki);
        entry["zalecenia"] = utf8(visit.zalecenia);
        wizyty.push_back(std::move(entry));
    }
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    document["klient"] = std::move(klient);
    document["wizyty"] = std::move(wizyty);
    // Stored texts hold no lone surrogate, so the UTF-8 is always whole; the
    // replacing handler only keeps a damaged value from ending the export.
    const std::string text = document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    return QByteArray(text.data(), qsizetype(text.size()));
}

QByteArray client_export_rtf(const Client& client, const QStringList& client_lines, const QList<VisitListRow>& visits,
                             const VisitReportTexts& texts)
{
    QStringList lines = _visit_report_rtf_head();
    for (int i = 0; i < client_lines.size(); ++i) {
        // \fs counts half points, so the first line is bold at 16 points. \pard resets only
        // paragraph formatting, hence the \b0\fs24 that takes the lines after it back to plain 12
        // points.
        const QString style = i == 0 ? QStringLiteral("\\pard\\ql\\b\\fs32 ") : QStringLiteral("\\pard\\ql ");
        const QString end = i == 0 ? QStringLiteral("\\b0\\fs24\\par") : QStringLiteral("\\par");
        lines << style + _rtf_escape(line_feeds(client_lines.at(i))) + end;
    }
    for (const VisitListRow& visit : visits) {
        lines << QStringLiteral("\\page");
        VisitReportRow row;
        row.id = visit.id;
        row.data = line_feeds(visit.data);
        row.wynik = visit.wynik;
        row.zalecenia = line_feeds(visit.zalecenia);
        row.imie = line_feeds(client.imie);
        row.nazwisko = line_feeds(client.nazwisko);
        // The stored text is split first and line ends are changed finding by finding afterwards,
        // so the parser sees the column unaltered.
        QStringList findings = _parse_visit_results(visit.wynik);
        for (QString& finding : findings)
            finding = line_feeds(finding);
        lines << _visit_report_rtf_section(row, findings, texts);
    }
    // Closes the outer RTF group, so nothing may be added after it.
    lines << QStringLiteral("}");
    // The escaping leaves only ASCII, so Latin-1 is the bytes as they are.
    return lines.join(QStringLiteral("\r\n")).toLatin1();
}

bool write_client_export(QIODevice* device, const QByteArray& bytes, QString* error)
{
    return write_all(device, bytes, error);
}

QString client_export_file_stem(const Client& client)
{
    QString stem = client.imie.trimmed() + QLatin1Char('_') + client.nazwisko.trimmed();
    // Replaces characters one for one: "Anna Maria" and "Nowak" give "Anna_Maria_Nowak", and two
    // empty names give "_".
    for (QChar& c : stem) {
        if (c.isSpace() || c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 32
            || QStringLiteral("*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    // A leading dot would hide the file on Unix systems, so ".x" becomes "_.x".
    if (stem.startsWith(QLatin1Char('.')))
        stem.prepend(QLatin1Char('_'));
    return stem;
}

QString client_export_base(const QString& chosen)
{
    // At most one suffix is taken off: "a.rtf.json" comes back as "a.rtf".
    for (const QString& suffix : {QStringLiteral(".json"), QStringLiteral(".rtf")}) {
        if (chosen.endsWith(suffix, Qt::CaseInsensitive))
            return chosen.left(chosen.size() - suffix.size());
    }
    return chosen;
}

void set_client_export_device_wrapper(ReportDeviceWrapper wrapper)
{
    device_wrapper() = std::move(wrapper);
}

bool save_client_export(const QString& base, const QByteArray& json, const QByteArray& rtf, FileError* error)
{
    const QString paths[2] = {base + QStringLiteral(".json"), base + QStringLiteral(".rtf")};
    const QByteArray* contents[2] = {&json, &rtf};
    QSaveFile files[2] = {QSaveFile(paths[0]), QSaveFile(paths[1])};
    // Reports file i with its reason, if the caller asked for one, and cancels both files, so that
    // a failure in one also drops what is still pending in the other.
    auto fail = [&](int i, const QString& reason) {
        if (error)
            *error = FileError{paths[i], reason};
        for (QSaveFile& file : files)
            file.cancelWriting();
        return false;
    };
    for (int i = 0; i < 2; ++i) {
        QSaveFile& file = files[i];
        if (!file.open(QIODevice::WriteOnly))
            return fail(i, file.errorString());
        // A client's record is for the practice's user alone.
        if (!make_file_private(file))
            return fail(i, file.errorString());
        // The wrapper gets a plain pointer while the file stays owned by the array above; the
        // device it returns lives only until the end of this pass.
        std::unique_ptr<QIODevice> wrapped;
        if (device_wrapper())
            wrapped = device_wrapper()(&file);
        QString reason;
        if (!write_client_export(wrapped ? wrapped.get() : &file, *contents[i], &reason))
            return fail(i, reason);
        // commit() alone does not notice a buffered write that failed on a full disk.
        if (!file.flush() || file.error() != QFileDevice::NoError)
            return fail(i, file.errorString());
    }
    for (int i = 0; i < 2; ++i) {
        // Until this call the bytes sit in a temporary file; commit() renames it over the target.
        if (!files[i].commit())
            return fail(i, files[i].errorString());
    }
    return true;
}

}  // namespace orvenna
