#include "HitSound.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "EmbeddedResource.h"
#include "PulseStream.h"
#include "WaveClip.h"

namespace {

using Clock = std::chrono::steady_clock;

const char kSoundResource[] = ":/HIT.wav";
// What the server may still hold of a clip after it has been written, on
// top of the clip's own length.
constexpr std::chrono::milliseconds kServerLatency(100);

TWaveClip LoadClip() {
    QByteArray copy;
    return ParseWaveClip(EmbeddedBytes(QString::fromLatin1(kSoundResource), copy));
}

Clock::duration PlayingTime(const TWaveClip& clip) {
    const int64_t bytesPerSecond = int64_t(clip.SampleRate) * clip.Channels * (clip.BitsPerSample / 8);
    if (bytesPerSecond <= 0) return Clock::duration::zero();
    return std::chrono::milliseconds(1000 * clip.Samples.size() / bytesPerSecond) + kServerLatency;
}

}  // namespace

// What the game's thread and the sound's thread share; the sound's thread
// keeps it alive for as long as it runs.
struct THitSound::Player {
    explicit Player(std::string name) : streamName(std::move(name)) {}

    const std::string streamName;
    TWaveClip clip = LoadClip();
    std::mutex lock;
    std::condition_variable changed;
    // Wishes of the game's thread, read and cleared by the sound's thread.
    bool gameRunning = false;
    bool restartWanted = false;
    bool stopping = false;
    // The sound's thread alone.
    std::unique_ptr<TPulseStream> stream;
    bool streamWanted = false;
    Clock::time_point playedOut;

    void Run() {
        TPulseStream::LoadLibrary();
        for (;;) {
            std::unique_lock<std::mutex> held(lock);
            changed.wait(held, [this] {
                return stopping || restartWanted || gameRunning != streamWanted || (stream && !gameRunning);
            });
            if (stopping) return;
            const bool restart = std::exchange(restartWanted, false);
            streamWanted = gameRunning;
            if (!restart && !streamWanted && stream) {
                // The last hit plays to its end; a game that starts again
                // meanwhile keeps the stream.
                if (changed.wait_until(held, playedOut, [this] { return stopping || restartWanted || gameRunning; }))
                    continue;
            }
            held.unlock();
            Serve(restart);
        }
    }

    // Opens, restarts or closes the stream as the game's wishes say; a clip
    // restarted after the game stopped is closed once it has played.
    void Serve(bool restart) {
        if (!streamWanted && !restart) {
            stream.reset();
            return;
        }
        // A server that went away is connected to again at the next hit.
        if (!stream) stream = TPulseStream::Open(streamName.c_str(), clip);
        if (!restart || !stream) return;
        if (stream->Restart(clip))
            playedOut = Clock::now() + PlayingTime(clip);
        else
            stream.reset();
    }
};

THitSound::THitSound(std::string streamName, QObject* parent)
    : QObject(parent), streamName_(std::move(streamName)) {}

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
    player_ = std::make_shared<Player>(streamName_);
    std::thread([player = player_] { player->Run(); }).detach();
}

void THitSound::SetGameRunning(bool running) {
    Prepare();
    {
        std::lock_guard<std::mutex> held(player_->lock);
        player_->gameRunning = running;
    }
    player_->changed.notify_one();
}

void THitSound::Play() {
    Prepare();
    {
        std::lock_guard<std::mutex> held(player_->lock);
        player_->restartWanted = true;
    }
    player_->changed.notify_one();
}
