/*
 * Snaps mouse events to whole game pixels before widgets see them. The filter is installed on the
 * parent and acts only on mouse events sent to windows. It floors the local, scene and global
 * positions. When the local or global position had a fraction, it resends a copy to the same
 * window, swallows the original and passes back whether the copy was accepted.
 */
#include "GamePixelInput.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <cmath>

// Floors rather than rounds, so 15.5 becomes 15 and -0.5 becomes -1: each point maps to the pixel
// whose area contains it.
QPointF GamePixel(const QPointF& point) {
    return {std::floor(point.x()), std::floor(point.y())};
}

TGamePixelInput::TGamePixelInput(QObject* parent) : QObject(parent) {
    if (parent) parent->installEventFilter(this);
}

namespace {

bool IsMouseEvent(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
}

}  // namespace

bool TGamePixelInput::eventFilter(QObject* watched, QEvent* event) {
    // Only the window's copy of the event still has the fraction; the
    // widgets get it from there, already rounded.
    if (!IsMouseEvent(event->type()) || !watched->isWindowType()) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPointF local = GamePixel(mouse->position());
    const QPointF global = GamePixel(mouse->globalPosition());
    // An event already on whole pixels passes through unchanged. This also lets the resent copy,
    // whose positions are whole, through the filter again without looping.
    if (local == mouse->position() && global == mouse->globalPosition()) return false;
    QMouseEvent whole(mouse->type(), local, GamePixel(mouse->scenePosition()), global,
                      mouse->button(), mouse->buttons(), mouse->modifiers(),
                      mouse->pointingDevice());
    whole.setTimestamp(mouse->timestamp());
    QCoreApplication::sendEvent(watched, &whole);
    mouse->setAccepted(whole.isAccepted());
    return true;
}
