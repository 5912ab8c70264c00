/*
 * Centres top-level windows on their screen, either at once or through a filter object that waits
 * for the window's first Show event.
 */
#include "WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// Watches one window until its first show, centres it then and goes away.
class TFirstShowCentrer : public QObject {
public:
    explicit TFirstShowCentrer(QWidget* window) : QObject(window) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Show arrives at every showing; the filter removes and deletes itself after the first
        // one, so later showings leave the window where it is.
        if (event->type() == QEvent::Show && watched == parent()) {
            CentreOnScreen(static_cast<QWidget*>(watched));
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

}  // namespace

void CentreOnScreen(QWidget* window) {
    // Falls back to the primary screen; with no screen at all, the window stays where it is.
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    window->move(CentredPosition(screen->geometry(), window->size()));
}

QPoint CentredPosition(const QRect& screen, const QSize& window) {
    return {screen.x() + (screen.width() - window.width()) / 2,
            screen.y() + (screen.height() - window.height()) / 2};
}

void CentreAtFirstShow(QWidget* window) { new TFirstShowCentrer(window); }
