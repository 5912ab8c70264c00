// Gives a top-level window a shape: outside it nothing is drawn and clicks
// go to the window beneath. On X11 the shape is set on the X window itself
// (the SHAPE extension), so Qt keeps painting and flushing one rectangle
// per frame instead of clipping every paint to the shape's many rows.
#pragma once

#include <QRegion>

class QWidget;

// `shape` is in the widget's coordinates; call once the window's size is final
// and again when it moves to a screen of another scale. Elsewhere than X11 it
// falls back to QWidget::setMask.
void SetWindowShape(QWidget* window, const QRegion& shape);

// Gives the window an alpha channel (a depth-32 visual on X11); call before
// the window is first shown. A compositor takes a shaped window of the
// screen's own depth for an opaque rectangle and redraws nothing beneath its
// cut-off parts, so after a move they keep stale pixels (KWin on Wayland with
// an XWayland window); with an alpha channel it draws what lies beneath
// first. Everything painted inside the shape must then be opaque.
void SeeThroughOutsideShape(QWidget* window);
