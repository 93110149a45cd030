/*
 * Builds a vertically centred column of title, message and bar, and lets the caller switch the bar
 * between counted steps and an endless movement.
 */
#include "app/ekran_ladowania.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace orvenna {

ekran_ladowania::ekran_ladowania(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(80, 80, 80, 80);
    layout->setSpacing(16);

    title = new QLabel(this);
    title->setObjectName(QStringLiteral("main_title"));
    info = new QLabel(this);
    info->setObjectName(QStringLiteral("label_info"));
    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("loading_bar"));
    progress->setRange(0, 100);
    progress->setValue(0);

    layout->addStretch();
    layout->addWidget(title);
    layout->addWidget(info);
    layout->addWidget(progress);
    layout->addStretch();
}

void ekran_ladowania::set_title(const QString& text)
{
    title->setText(text);
}

void ekran_ladowania::set_info(const QString& text)
{
    info->setText(text);
}

// The maximum goes first because QProgressBar ignores a value outside its range: 150 of 200 would
// be lost while the maximum is still 100. A total above zero also ends the busy state, and a total
// of 0 brings it on.
void ekran_ladowania::set_progress(int current, int total)
{
    progress->setMaximum(total);
    progress->setValue(current);
}

void ekran_ladowania::set_busy()
{
    progress->setRange(0, 0);
}

}  // namespace orvenna
