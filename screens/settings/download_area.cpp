/*
 * Shows one of three contents in a scroll area: a notice, a text for when all is installed, or a
 * row with an install button for each missing language. Each show method empties the shared layout
 * and fills it from the top. A click on an install button only emits install_requested with the
 * language's code.
 */
#include "screens/settings/download_area.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvenna {

namespace {
// Removes every item of a layout; widgets go once control is back in the
// event loop, since a row's button may be the one whose click is running.
void take_all(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Deletion waits for the event loop, so the widget is hidden now; otherwise it would
            // stay visible among the new ones.
            w->hide();
            w->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            // The language rows are nested layouts, whose labels and buttons are reached only by
            // going down into them.
            take_all(inner);
        }
        // takeAt hands the item over to the caller. Deleting it frees the nested layout or the
        // stretch, but not a widget it held.
        delete item;
    }
}
}  // namespace

LanguageDownloadArea::LanguageDownloadArea(QWidget* parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("setup_languages_area"));
    // Lets the content follow the width of the area, which the word-wrapped labels need.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // Its own sheet, without a selector: it reaches every widget inside and,
    // being nearer, wins over the screen's background and border rules there.
    setStyleSheet(QStringLiteral("background: transparent; border: none;"));

    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("setup_languages_content"));
    languages_layout_ = new QVBoxLayout(content);
    languages_layout_->setContentsMargins(0, 4, 0, 4);
    languages_layout_->setSpacing(8);
    languages_layout_->addStretch(1);
    setWidget(content);
}

// Takes the closing stretch away too, so each show method adds a new one at its end to keep the
// content at the top.
void LanguageDownloadArea::clear()
{
    take_all(languages_layout_);
}

void LanguageDownloadArea::add_text(const QString& text, const QString& object_name)
{
    auto* label = new QLabel(text, widget());
    label->setObjectName(object_name);
    label->setWordWrap(true);
    languages_layout_->addWidget(label);
}

void LanguageDownloadArea::show_notice(const QString& text)
{
    clear();
    add_text(text, QStringLiteral("setup_info_box"));
    languages_layout_->addStretch(1);
}

void LanguageDownloadArea::show_all_installed(const QString& text)
{
    clear();
    add_text(text, QStringLiteral("setup_section_title"));
    languages_layout_->addStretch(1);
}

void LanguageDownloadArea::show_missing(const QString& title, const QStringList& codes, const QString& install_text)
{
    clear();
    auto* heading = new QLabel(title, widget());
    heading->setObjectName(QStringLiteral("setup_section_title"));
    languages_layout_->addWidget(heading);
    for (const QString& code : codes) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        auto* label = new QLabel(code + QStringLiteral(" language:"), widget());
        label->setObjectName(QStringLiteral("setup_label"));
        auto* button = new QPushButton(install_text + QLatin1Char(' ') + code, widget());
        button->setObjectName(QStringLiteral("install_button"));
        button->setAccessibleName(button->text());
        button->setProperty("language_code", code);
        // The code is captured by value, since the loop's reference is gone by the time of a
        // click.
        connect(button, &QPushButton::clicked, this, [this, code] { emit install_requested(code); });
        row->addWidget(label, 1);
        row->addWidget(button, 0);
        languages_layout_->addLayout(row);
    }
    languages_layout_->addStretch(1);
}

}  // namespace orvenna
