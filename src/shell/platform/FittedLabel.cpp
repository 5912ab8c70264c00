/*
 * Keeps the widget sized to its caption, measured with the same flags and the current font, and
 * refits it whenever the caption or the font changes.
 */
#include "FittedLabel.h"

#include <QEvent>

TFittedLabel::TFittedLabel(int textFlags, QWidget* parent) : QWidget(parent), textFlags_(textFlags) {}

void TFittedLabel::SetCaption(const QString& caption) {
    caption_ = caption;
    resize(sizeHint());
    update();
}

QSize TFittedLabel::sizeHint() const { return fontMetrics().size(textFlags_, caption_); }

void TFittedLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) resize(sizeHint());
    QWidget::changeEvent(event);
}
