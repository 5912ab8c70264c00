// The hit sound, played from the embedded wave without blocking; starting it
// while it plays cuts it off and starts it from the beginning.
//
// Every call to the sound server happens on the sound's own thread: loading
// the library (from Prepare, which the playfield calls once it is on screen,
// so the start does not wait for it), opening and closing the stream, and
// each restart of the clip. The server answers each call before the next, so
// a server that hangs would otherwise freeze the game at a hit; here it only
// keeps the hit silent.
//
// The stream is open only while a game runs: an open stream keeps the sound
// server's sink running and its device powered even when nothing plays. It
// opens when a game starts or resumes, hundreds of milliseconds before the
// first rat can be hit, so a hit is heard as soon as on a stream kept open.
#pragma once

#include <QObject>
#include <memory>
#include <string>

class THitSound : public QObject {
    Q_OBJECT
public:
    // `streamName` names the game's stream to the sound server.
    explicit THitSound(std::string streamName, QObject* parent = nullptr);
    ~THitSound() override;
    // Starts the sound's thread, which loads the sound library, unless that
    // has begun already.
    void Prepare();
    bool Prepared() const { return player_ != nullptr; }
    // A game runs (the stream opens) or not (the stream closes once the
    // last clip has played out); returns at once.
    void SetGameRunning(bool running);
    // Asks the sound's thread to start the clip from the beginning; returns
    // at once. Hits that come faster than the thread restarts the clip are
    // one restart.
    void Play();

    struct Player;

private:
    std::string streamName_;
    std::shared_ptr<Player> player_;
};
