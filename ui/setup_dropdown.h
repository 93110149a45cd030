#pragma once
// A push button that shows the current choice and opens a frameless list of
// the choices directly below itself.
//
// Fixed names: `SetupDropdown`, `DropdownPopup`, `set_items`,
// `set_current_value`, `current_value`, `set_theme`, `value_changed`.

#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

#include <optional>

#include "core/palette.h"

class QListWidget;
class QListWidgetItem;

namespace orvenna {

// The popup list: a rounded card on a translucent top-level popup window.
// It deletes itself when it closes; it is never shown twice.
class DropdownPopup : public QFrame {
    Q_OBJECT
public:
    // Without a palette the default one (theme_colors of an empty map) is used.
    DropdownPopup(const QStringList& values, const QString& selected_value,
                  const std::optional<Palette>& colors = std::nullopt, QWidget* parent = nullptr);

    // Every row at once plus the card's frame, the list's margins and 8 px.
    int preferred_height() const;

    // A press outside the popup that lands on this widget closes the popup
    // without reaching the widget, so that a click on the opening button
    // shuts the popup instead of opening it again.
    void set_no_replay_for(QWidget* widget) { no_replay_for_ = widget; }

    const QStringList& values() const { return values_; }
    const QString& selected_value() const { return selected_value_; }
    const Palette& colors() const { return colors_; }
    QFrame* card() const { return card_; }
    QListWidget* list_widget() const { return list_widget_; }

    // The card's style sheet template; palette keys as $key.
    static const QString CARD_STYLE_TEMPLATE;

signals:
    void value_picked(const QString& value);

public slots:
    // A mouse click on a row (or Enter or Space on the current row): emits
    // value_picked with its text, then closes.
    void _handle_item_clicked(QListWidgetItem* item);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStringList values_;
    QString selected_value_;
    Palette colors_;
    QFrame* card_;
    QListWidget* list_widget_;
    QPointer<QWidget> no_replay_for_;
};

// The button; hosts style it through the object name setup_dropdown.
class SetupDropdown : public QPushButton {
    Q_OBJECT
public:
    explicit SetupDropdown(QWidget* parent = nullptr);

    // The palette handed to popups opened from now on; the button's own look
    // stays as the host styled it.
    void set_theme(const Palette& colors);

    // Replaces the choices. When the list is not empty and lacks the current
    // value, its first entry becomes the current value, without value_changed.
    void set_items(const QStringList& items);

    // The value need not be one of the items; it is shown all the same.
    void set_current_value(const QString& value, bool emit_signal = true);
    QString current_value() const { return _current_value; }

    const QStringList& items() const { return _items; }
    const Palette& theme() const { return _theme_colors; }
    // The popup opened last, until it is picked from or shut; empty otherwise.
    QPointer<DropdownPopup> popup() const { return _popup; }

signals:
    void value_changed(const QString& value);

public slots:
    // Opens a fresh popup below the button, or shuts the one that is open.
    void toggle_popup();
    void _on_value_picked(const QString& value);

protected:
    // Besides Space on the button, Alt+Down and F4 open the list, as on a
    // combo box.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QStringList _items;
    QString _current_value;
    QPointer<DropdownPopup> _popup;
    Palette _theme_colors;
};

}  // namespace orvenna
