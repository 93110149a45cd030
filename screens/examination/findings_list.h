#pragma once
// The findings list of the examination screen. It keeps the findings as
// texts and shows each as one row with its text and a waste bin; entry i
// always belongs to row i, because only this class adds or removes either.

#include <QListWidget>
#include <QStringList>

namespace orvenna {

class FindingsList : public QListWidget {
    Q_OBJECT
public:
    // trash_color: the fill of the rows' waste bins; remove_text: the word a
    // screen reader says before the finding a waste bin removes.
    explicit FindingsList(const QString& trash_color, const QString& remove_text, QWidget* parent = nullptr);

    // The findings in row order.
    const QStringList& entries() const { return entries_; }

    // Adds a finding as the last row.
    void add_entry(const QString& text);
    // Removes the row and its finding; an item not in the list changes nothing.
    // When the row's waste bin had the keyboard focus, the focus goes on to
    // the waste bin now in that place, else the one above, else the list.
    void remove_entry(QListWidgetItem* item);
    // Removes every row and finding.
    void clear_entries();
    // The finding of the item's row; empty when the item is not in the list.
    QString entry_of(QListWidgetItem* item) const;

    // Stands between the lines of one finding: a blank, U+2022, a blank.
    static const QString LINE_SEPARATOR;
    // One finding made of manual lines.
    static QString lines_to_entry(const QStringList& lines);
    // The lines a finding was joined from, each trimmed, blank ones dropped.
    static QStringList entry_to_lines(const QString& text);

signals:
    // The waste bin of the item's row was pressed.
    void removal_requested(QListWidgetItem* item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void set_row_widget(QListWidgetItem* item, const QString& text);
    // The waste bin of the row, or null.
    QWidget* trash_of_row(int row) const;

    QStringList entries_;
    QString trash_color_;
    QString remove_text_;
};

}  // namespace orvenna
