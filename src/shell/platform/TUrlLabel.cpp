/*
 * Draws the link caption underlined in its current colour, and opens the URL on a left press and
 * release that both fall on the label.
 */
#include "TUrlLabel.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>

TUrlLabel::TUrlLabel(QWidget* parent) : TFittedLabel(Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, parent) {
    setCursor(Qt::PointingHandCursor);
}

void TUrlLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QFont underlined = font();
    underlined.setUnderline(true);  // whatever font the window gives it
    painter.setFont(underlined);
    painter.setPen(TextColor());
    painter.drawText(rect(), TextFlags(), Caption());
}

void TUrlLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressed_ = true;
}

void TUrlLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // A release counts only after a left press and only inside the label, so sliding off before
    // letting go cancels the click.
    const bool clicked = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (!clicked || !QDesktopServices::openUrl(url_)) return;
    visited_ = true;
    update();
}
