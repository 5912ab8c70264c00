// Where the dialogs appear: in the middle of the screen at their first
// showing, and where they were at every later one (they cannot be moved).
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The top-left corner that centres a window of `window`'s size on `screen`.
// The halves are divided with truncation towards zero, so a window wider
// than the screen starts left of it: 437 on 400 pixels gives -18.
QPoint CentredPosition(const QRect& screen, const QSize& window);

// Places the window in the middle of its screen now.
void CentreOnScreen(QWidget* window);
// Centres the window when it is first shown, at its final size.
void CentreAtFirstShow(QWidget* window);
