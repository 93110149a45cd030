#pragma once
// The test catalogue of one language: a level of rows, the search, one row
// and the path of a search hit. The screens show what these return.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvenna {

class baza;

// The catalogue table of a language code; only the known tables are ever
// named. Codes without a catalogue of their own browse the English one.
QString catalogue_table_for(const QString& code);

// One catalogue row, with whether any row names it as its parent.
struct CatalogueItem {
    qint64 id = 0;
    QString nazwa;
    qint64 nadrzedny = 0;
    bool has_children = false;
};

class Catalogue {
public:
    // At most this many hits are returned by search.
    static constexpr int SEARCH_LIMIT = 10;

    // table_name must be one of the catalogue tables of the schema.
    Catalogue(baza& db, const QString& table_name);

    const QString& table_name() const { return table_name_; }

    // The rows under parent_id, ordered by label, equal labels in stored order.
    QList<CatalogueItem> level(qint64 parent_id);
    // The first SEARCH_LIMIT rows whose label contains the phrase (LIKE on
    // the folded label and phrase: any case, with or without diacritics;
    // "%" and "_" are wildcards), ordered as a level.
    QList<CatalogueItem> search(const QString& phrase);
    // One row by id (has_children is not read); empty when there is none.
    std::optional<CatalogueItem> row(qint64 id);
    // The labels from the top level down to the item itself, its ancestors
    // read in one statement. A damaged catalogue could lead in a circle; each
    // row is visited once.
    QStringList path_of(const CatalogueItem& item);

private:
    baza& db_;
    QString table_name_;
    // Statements on the chosen table, built once.
    QString sql_level_;
    QString sql_search_;  // up to the match condition
    QString sql_search_end_;
    QString sql_row_;
    QString sql_ancestors_;
};

}  // namespace orvenna
