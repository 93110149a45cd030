/*
 * Lets the user say how a spreadsheet is to be read and which client field each column holds, and
 * writes the CSV template. The dialog's state is the rows, the field of each column, the encoding,
 * the separator and the header flag; the widgets are drawn from it and their handlers write back
 * to it. Changing the encoding or separator reads the preview again, while changing the header
 * flag only redraws it. After each change that can affect the answer, update_ready decides whether
 * Next is available. The caller asks for choice() once the dialog is accepted.
 */
#include "app/import_mapping_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/import_texts.h"
#include "core/config.h"
#include "core/save_file.h"
#include "core/write_all.h"
#include "ui/file_dialogs.h"
#include "ui/message_boxes.h"

namespace orvenna {

namespace {

// The box is filled from this list and its index is looked up here again, so the order can be
// changed in this one place.
const QList<TextEncoding> ENCODINGS = {TextEncoding::Utf8, TextEncoding::Windows1250, TextEncoding::Iso8859_2};
// Must stay in the order in which build() adds the separator names: comma, semicolon, tab. The
// handler turns the chosen index into a character through this list.
const QList<QChar> SEPARATORS = {QLatin1Char(','), QLatin1Char(';'), QLatin1Char('\t')};

QString field_label(const Translations& jl, ClientField field)
{
    switch (field) {
    case ClientField::Skip:
        return import_text(jl, QStringLiteral("import_pomin"));
    case ClientField::FirstName:
        return jl.text(QStringLiteral("klienci_imie"), QString::fromUtf8("Imię"));
    case ClientField::LastName:
        return jl.text(QStringLiteral("klienci_nazwisko"), QStringLiteral("Nazwisko"));
    case ClientField::BirthDate:
        return jl.text(QStringLiteral("klienci_dob"), QStringLiteral("Data urodzenia"));
    case ClientField::Address:
        return jl.text(QStringLiteral("klienci_adres"), QStringLiteral("Adres"));
    case ClientField::Phone:
        return jl.text(QStringLiteral("klienci_telefon"), QStringLiteral("Telefon"));
    case ClientField::Email:
        return jl.text(QStringLiteral("klienci_email"), QStringLiteral("E-mail"));
    case ClientField::Gender:
        return jl.text(QStringLiteral("klienci_plec"), QString::fromUtf8("Płeć"));
    }
    return QString();
}

void name_widget(QWidget* widget, const char* name, const QString& accessible)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setAccessibleName(accessible);
}

}  // namespace

// Used from this dialog and from the first step of the import. The header row holds the field
// names in the interface's language, in the order of client_fields(); Skip is no column of a
// register and is left out.
void save_client_template(QWidget* parent, const Translations& jl)
{
    const QString title = import_text(jl, QStringLiteral("import_wzor"));
    const QString path =
        get_save_file_name(parent, import_text(jl, QStringLiteral("import_wzor_zapisz")),
                           QDir::home().filePath(QStringLiteral("klienci.csv")), QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty())
        return;
    QStringList headers;
    for (const ClientField field : client_fields()) {
        if (field != ClientField::Skip)
            headers << field_label(jl, field);
    }
    const QByteArray bytes = client_template(headers);
    FileError error;
    // The content is complete in memory by now, so the callback only hands over the bytes, and its
    // result tells save_file whether that worked.
    if (save_file(
            path, [&bytes](QIODevice* out) { return write_all(out, bytes); }, &error)) {
        show_message_box(parent, QMessageBox::Information, title,
                         import_text(jl, QStringLiteral("import_wzor_zapisany")).arg(QDir::toNativeSeparators(path)));
        return;
    }
    show_message_box(parent, QMessageBox::Warning, title,
                     import_text(jl, QStringLiteral("import_wzor_blad")).arg(QDir::toNativeSeparators(path)),
                     QMessageBox::Ok, QMessageBox::NoButton, QString(),
                     QDir::toNativeSeparators(error.file) + QStringLiteral(": ") + error.reason);
}

ImportMappingDialog::ImportMappingDialog(const QString& path, const SpreadsheetLook& look, const Translations& jl,
                                         QWidget* parent)
    : QDialog(parent)
    , path_(path)
    , jl_(jl)
    , rows_(look.rows)
    , fields_(look.fields)
    , encoding_(look.encoding)
    , separator_(look.separator)
    , header_(look.header)
{
    setObjectName(QStringLiteral("import_mapowanie"));
    setWindowTitle(import_text(jl_, QStringLiteral("import_mapowanie")).arg(QFileInfo(path).fileName()));
    setAccessibleName(windowTitle());
    // The order matters: fill_table() needs the table and update_ready() needs the button and the
    // problem label, all made by build().
    build();
    fill_table();
    update_ready();
    resize(900, 520);
}

void ImportMappingDialog::build()
{
    auto* layout = new QVBoxLayout(this);
    auto* info = new QLabel(import_text(jl_, QStringLiteral("import_mapowanie_info")), this);
    info->setObjectName(QStringLiteral("import_mapowanie_info"));
    info->setWordWrap(true);
    layout->addWidget(info);

    auto* choices = new QHBoxLayout;
    auto* form = new QFormLayout;
    encoding_box_ = new QComboBox(this);
    for (const TextEncoding encoding : ENCODINGS)
        encoding_box_->addItem(encoding_label(encoding), int(encoding));
    encoding_box_->setCurrentIndex(int(ENCODINGS.indexOf(encoding_)));
    name_widget(encoding_box_, "import_kodowanie", import_text(jl_, QStringLiteral("import_kodowanie")));
    form->addRow(import_text(jl_, QStringLiteral("import_kodowanie")), encoding_box_);

    separator_box_ = new QComboBox(this);
    separator_box_->addItem(import_text(jl_, QStringLiteral("import_separator_przecinek")));
    separator_box_->addItem(import_text(jl_, QStringLiteral("import_separator_srednik")));
    separator_box_->addItem(import_text(jl_, QStringLiteral("import_separator_tab")));
    // A separator missing from the list has index -1, which would leave the box blank; 0 shows the
    // comma instead.
    separator_box_->setCurrentIndex(int(qMax<qsizetype>(0, SEPARATORS.indexOf(separator_))));
    name_widget(separator_box_, "import_separator", import_text(jl_, QStringLiteral("import_separator")));
    form->addRow(import_text(jl_, QStringLiteral("import_separator")), separator_box_);
    choices->addLayout(form);

    auto* right = new QFormLayout;
    header_box_ = new QCheckBox(import_text(jl_, QStringLiteral("import_naglowek")), this);
    header_box_->setChecked(header_);
    name_widget(header_box_, "import_naglowek", header_box_->text());
    right->addRow(header_box_);
    gender_box_ = new QComboBox(this);
    // Each entry carries the value that choice() returns, so the wording can change freely. The
    // first entry added is the one selected at the start.
    gender_box_->addItem(jl_.text(QStringLiteral("klienci_women"), QStringLiteral("kobieta")), int(WOMAN));
    gender_box_->addItem(jl_.text(QStringLiteral("klienci_men"), QString::fromUtf8("mężczyzna")), int(MAN));
    name_widget(gender_box_, "import_plec_domyslna", import_text(jl_, QStringLiteral("import_plec_domyslna")));
    right->addRow(import_text(jl_, QStringLiteral("import_plec_domyslna")), gender_box_);
    choices->addLayout(right);
    choices->addStretch();
    layout->addLayout(choices);

    table_ = new QTableWidget(this);
    name_widget(table_, "import_podglad", import_text(jl_, QStringLiteral("import_mapowanie_info")));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);
    layout->addWidget(table_, 1);

    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("import_problem"));
    problem_->setWordWrap(true);
    // Keeps a "<" in a message from being read as markup.
    problem_->setTextFormat(Qt::PlainText);
    problem_->setStyleSheet(QStringLiteral("color: #b00020;"));
    layout->addWidget(problem_);

    auto* buttons = new QDialogButtonBox(this);
    // The action role neither accepts nor rejects, so the mapping stays open after the template is
    // saved.
    auto* template_button =
        buttons->addButton(import_text(jl_, QStringLiteral("import_wzor")), QDialogButtonBox::ActionRole);
    name_widget(template_button, "import_wzor", template_button->text());
    next_ = buttons->addButton(import_text(jl_, QStringLiteral("import_dalej")), QDialogButtonBox::AcceptRole);
    name_widget(next_, "import_dalej", next_->text());
    next_->setDefault(true);
    auto* cancel =
        buttons->addButton(jl_.text(QStringLiteral("cancel"), QStringLiteral("Anuluj")), QDialogButtonBox::RejectRole);
    name_widget(cancel, "import_anuluj", cancel->text());
    layout->addWidget(buttons);

    connect(template_button, &QPushButton::clicked, this, [this] { save_client_template(this, jl_); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected at the very end of build(), so that setting the initial index above does not start
    // a reading before the table and the button exist.
    connect(encoding_box_, &QComboBox::currentIndexChanged, this, [this](int i) {
        encoding_ = ENCODINGS.value(i, TextEncoding::Utf8);
        read_again();
    });
    connect(separator_box_, &QComboBox::currentIndexChanged, this, [this](int i) {
        separator_ = SEPARATORS.value(i, QLatin1Char(','));
        read_again();
    });
    // The preview holds the first row whether or not it is a header, so nothing is read again and
    // the chosen fields stay. Only the bold type changes here.
    connect(header_box_, &QCheckBox::toggled, this, [this](bool on) {
        header_ = on;
        fill_table();
    });
}

void ImportMappingDialog::read_again()
{
    FileFault fault;
    QList<QStringList> rows;
    if (!preview_spreadsheet(path_, encoding_, separator_, rows, fault)) {
        // On failure the rows are emptied but fields_ is kept, so the mapping survives a wrong
        // encoding and is there again when a reading with the same number of columns succeeds.
        // update_ready() then disables Next and leaves this message in place.
        problem_->setText(file_problem_text(jl_, fault, encoding_label(encoding_)));
        rows_.clear();
        fill_table();
        update_ready();
        return;
    }
    problem_->clear();
    // The widest row sets the number of columns: rows of 3, 5 and 4 cells give 5.
    qsizetype columns = 0;
    for (const QStringList& row : rows)
        columns = qMax(columns, row.size());
    // Columns keep their fields while they stand where they stood; new ones
    // are guessed from their headers.
    if (columns != fields_.size()) {
        QList<ClientField> fields;
        for (qsizetype c = 0; c < columns; ++c) {
            // rows.first() is reached only with at least one column, and so with at least one row.
            // value() gives an empty header where the first row is shorter than the widest one.
            ClientField field = header_ ? guess_client_field(rows.first().value(c)) : ClientField::Skip;
            // Keeps a field to a single column: two headers both guessed as Phone give Phone and
            // Skip, so the leftmost one wins.
            if (fields.contains(field))
                field = ClientField::Skip;
            fields << field;
        }
        fields_ = fields;
    }
    rows_ = rows;
    fill_table();
    update_ready();
}

// Redraws the whole table from rows_ and fields_. Row 0 holds the dropdowns, so row r of the file
// stands at r + 1 of the table. Both members must be up to date before the call.
void ImportMappingDialog::fill_table()
{
    // The dropdowns go at once (the view would only schedule their deletion),
    // so the new ones are the only ones of their names.
    for (int c = 0; c < table_->columnCount(); ++c)
        delete table_->cellWidget(0, c);
    table_->clear();
    table_->setColumnCount(int(fields_.size()));
    table_->setRowCount(int(rows_.size()) + 1);
    QStringList column_names;
    for (qsizetype c = 0; c < fields_.size(); ++c)
        column_names << import_text(jl_, QStringLiteral("import_kolumna")).arg(c + 1);
    table_->setHorizontalHeaderLabels(column_names);
    for (int c = 0; c < int(fields_.size()); ++c) {
        auto* box = new QComboBox(table_);
        for (const ClientField field : client_fields())
            box->addItem(field_label(jl_, field), int(field));
        // Selected before the signal is connected, so that filling the table does not count as a
        // choice by the user.
        box->setCurrentIndex(int(client_fields().indexOf(fields_.at(c))));
        box->setObjectName(QStringLiteral("import_pole_%1").arg(c + 1));
        box->setAccessibleName(column_names.at(c));
        table_->setCellWidget(0, c, box);
        // c is copied into the handler, so each dropdown keeps reporting its own column after the
        // loop has moved on.
        connect(box, &QComboBox::currentIndexChanged, this, [this, c] { field_chosen(c); });
    }
    for (int r = 0; r < int(rows_.size()); ++r) {
        // Rows may be of different lengths. A short one leaves its last cells empty, and cells
        // beyond the known columns are not shown.
        for (int c = 0; c < int(rows_.at(r).size()) && c < int(fields_.size()); ++c) {
            auto* item = new QTableWidgetItem(rows_.at(r).at(c));
            if (r == 0 && header_) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            table_->setItem(r + 1, c, item);
        }
    }
    table_->resizeColumnsToContents();
}

QComboBox* ImportMappingDialog::field_box(int column) const
{
    return qobject_cast<QComboBox*>(table_->cellWidget(0, column));
}

// Changes the other dropdowns in place. Calling fill_table() from here would delete the very box
// whose signal is being handled.
void ImportMappingDialog::field_chosen(int column)
{
    const auto field = static_cast<ClientField>(field_box(column)->currentData().toInt());
    fields_[column] = field;
    // A field belongs to one column: the column that had it before gives it up.
    if (field != ClientField::Skip) {
        for (int c = 0; c < int(fields_.size()); ++c) {
            // If column 1 holds Phone and the user gives Phone to column 3, column 1 falls back to
            // Skip. Skip itself is exempt and may stand in as many columns as needed.
            if (c != column && fields_.at(c) == field) {
                fields_[c] = ClientField::Skip;
                QComboBox* other = field_box(c);
                // fields_ is already right for that column, so its own handler need not run again
                // from inside this one.
                const QSignalBlocker quiet(other);
                other->setCurrentIndex(int(client_fields().indexOf(ClientField::Skip)));
            }
        }
    }
    update_ready();
}

// Next needs both a first-name and a last-name column and at least one row to import from.
void ImportMappingDialog::update_ready()
{
    const bool names = fields_.contains(ClientField::FirstName) && fields_.contains(ClientField::LastName);
    next_->setEnabled(names && !rows_.isEmpty());
    // Without rows the label may be showing why the file could not be read, and that reason must
    // not be overwritten by the hint about names.
    if (!rows_.isEmpty())
        problem_->setText(names ? QString() : import_text(jl_, QStringLiteral("import_brak_nazwisk")));
}

SpreadsheetChoice ImportMappingDialog::choice() const
{
    // Position in fields is the column's position in the file. Once the dialog has been accepted
    // through Next, both name fields are among them.
    SpreadsheetChoice choice;
    choice.encoding = encoding_;
    choice.separator = separator_;
    choice.header = header_;
    choice.fields = fields_;
    choice.default_gender = gender_box_->currentData().toInt();
    return choice;
}

}  // namespace orvenna
