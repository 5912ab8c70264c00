// The hit sound, played from the embedded wave without blocking; starting it
// while it plays cuts it off and starts it from the beginning.
//
// The sound server is reached on a worker thread from Prepare, which the
// playfield calls once it is on screen, so the start does not wait for the
// sound libraries and the connection; a Play before that connects at once.
#pragma once

#include <QObject>
#include <future>
#include <memory>

#include "WaveClip.h"

class TPulseStream;

class THitSound : public QObject {
    Q_OBJECT
public:
    explicit THitSound(QObject* parent = nullptr);
    ~THitSound() override;
    // Starts connecting to the sound server unless that has begun already.
    void Prepare();
    bool Prepared() const { return prepared_; }
    void Play();
    // How often Play has been called, for the window tests.
    int Starts() const { return starts_; }

private:
    TPulseStream* Stream();

    std::shared_ptr<const TWaveClip> clip_;
    std::future<std::unique_ptr<TPulseStream>> opening_;
    std::unique_ptr<TPulseStream> stream_;
    bool prepared_ = false;
    int starts_ = 0;
};
