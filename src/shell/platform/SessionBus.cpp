/*
 * Connects the session bus on a worker thread, then sets tried_ and emits Tried on the object's
 * own thread through a queued call.
 */
#include "SessionBus.h"

#include <QDBusConnection>

namespace {

TSessionBus* running = nullptr;

}  // namespace

TSessionBus::TSessionBus() {
    running = this;
    connecting_ = std::async(std::launch::async, [this] {
        QDBusConnection::sessionBus();
        QMetaObject::invokeMethod(this, [this] {
            tried_ = true;
            emit Tried();
        }, Qt::QueuedConnection);
    });
}

TSessionBus::~TSessionBus() {
    connecting_.wait();
    running = nullptr;
}

void TSessionBus::WhenConnected(QObject* context, std::function<void()> then) {
    if (!running || running->tried_) {
        then();
        return;
    }
    // The connection is single-shot, so `then` runs once, and it never runs if `context` is
    // destroyed first.
    connect(running, &TSessionBus::Tried, context, [then = std::move(then)] { then(); }, Qt::SingleShotConnection);
}
