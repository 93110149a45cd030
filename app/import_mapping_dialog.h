#pragma once
// The columns of a spreadsheet given their client fields: the first rows of
// the file as a table, a dropdown above each column (guessed from the
// headers and the values), the encoding and separator the file was read
// with (changeable, the rows read again at once), whether the first row is a
// header, and the gender taken when a row tells none.

#include <QDialog>
#include <QList>
#include <QStringList>

#include "documents/import_read.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace orvenna {

class Translations;

// "Pobierz wzór": asks where, and saves the empty CSV whose headers the
// import recognises; says how it went.
void save_client_template(QWidget* parent, const Translations& jl);

class ImportMappingDialog : public QDialog {
    Q_OBJECT
public:
    ImportMappingDialog(const QString& path, const SpreadsheetLook& look, const Translations& jl,
                        QWidget* parent = nullptr);

    SpreadsheetChoice choice() const;

private:
    void build();
    void read_again();
    void fill_table();
    void field_chosen(int column);
    void update_ready();
    QComboBox* field_box(int column) const;

    QString path_;
    const Translations& jl_;
    QList<QStringList> rows_;
    QList<ClientField> fields_;
    TextEncoding encoding_;
    QChar separator_;
    bool header_;

    QComboBox* encoding_box_ = nullptr;
    QComboBox* separator_box_ = nullptr;
    QCheckBox* header_box_ = nullptr;
    QComboBox* gender_box_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* problem_ = nullptr;
    QPushButton* next_ = nullptr;
};

}  // namespace orvenna
