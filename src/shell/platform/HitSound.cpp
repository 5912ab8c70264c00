#include "HitSound.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "AppInfo.h"
#include "EmbeddedResource.h"
#include "PulseStream.h"
#include "WaveClip.h"

namespace {

const char kSoundResource[] = ":/HIT.wav";

TWaveClip LoadClip() {
    QByteArray copy;
    return ParseWaveClip(EmbeddedBytes(QString::fromLatin1(kSoundResource), copy));
}

}  // namespace

// What the game's thread and the sound's thread share; the sound's thread
// keeps it alive for as long as it runs.
struct THitSound::Player {
    TWaveClip clip = LoadClip();
    std::mutex lock;
    std::condition_variable changed;
    bool restartWanted = false;
    bool stopping = false;

    // Waits for a restart or the end; false at the end.
    bool NextRestart() {
        std::unique_lock<std::mutex> held(lock);
        changed.wait(held, [this] { return restartWanted || stopping; });
        restartWanted = false;
        return !stopping;
    }

    void Run() {
        std::unique_ptr<TPulseStream> stream = TPulseStream::Open(appinfo::kApplicationTitle, clip);
        while (NextRestart()) {
            // A server that went away is connected to again at the next hit.
            if (!stream) stream = TPulseStream::Open(appinfo::kApplicationTitle, clip);
            if (stream && !stream->Restart(clip)) stream.reset();
        }
    }
};

THitSound::THitSound(QObject* parent) : QObject(parent) {}

THitSound::~THitSound() {
    if (!player_) return;
    {
        std::lock_guard<std::mutex> held(player_->lock);
        player_->stopping = true;
    }
    player_->changed.notify_one();
    // The thread is not waited for: a sound server that hangs must not keep
    // the program from ending. It owns its share of the player.
}

void THitSound::Prepare() {
    if (player_) return;
    player_ = std::make_shared<Player>();
    std::thread([player = player_] { player->Run(); }).detach();
}

void THitSound::Play() {
    ++starts_;
    Prepare();
    {
        std::lock_guard<std::mutex> held(player_->lock);
        player_->restartWanted = true;
    }
    player_->changed.notify_one();
}
