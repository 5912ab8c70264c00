// The session bus, connected on a thread of its own: connecting takes round
// trips to the bus daemon, which neither the start nor a game waits for.
#pragma once

#include <QObject>
#include <functional>
#include <future>

class TSessionBus : public QObject {
    Q_OBJECT
public:
    // Starts connecting. One instance lives while the application runs.
    TSessionBus();
    // Waits for the connecting thread.
    ~TSessionBus() override;

    // Runs `then` on `context`'s thread once the connection has been tried
    // (QDBusConnection::sessionBus() then answers at once); at once when it
    // has been, or when nothing connects in the background (the tests).
    static void WhenConnected(QObject* context, std::function<void()> then);

signals:
    void Tried();

private:
    std::future<void> connecting_;
    bool tried_ = false;
};
