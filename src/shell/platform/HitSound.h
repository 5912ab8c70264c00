// The hit sound, played from the embedded wave without blocking; starting it
// while it plays cuts it off and starts it from the beginning.
//
// Every call to the sound server happens on the sound's own thread: loading
// the library and connecting (from Prepare, which the playfield calls once it
// is on screen, so the start does not wait for them) and each restart of the
// clip. The server answers each call before the next, so a server that hangs
// would otherwise freeze the game at a hit; here it only keeps the hit silent.
#pragma once

#include <QObject>
#include <memory>

class THitSound : public QObject {
    Q_OBJECT
public:
    explicit THitSound(QObject* parent = nullptr);
    ~THitSound() override;
    // Starts the sound's thread, which connects to the sound server, unless
    // that has begun already.
    void Prepare();
    bool Prepared() const { return player_ != nullptr; }
    // Asks the sound's thread to start the clip from the beginning; returns
    // at once. Hits that come faster than the thread restarts the clip are
    // one restart.
    void Play();
    // How often Play has been called, for the window tests.
    int Starts() const { return starts_; }

    struct Player;

private:
    std::shared_ptr<Player> player_;
    int starts_ = 0;
};
