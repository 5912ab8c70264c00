#include "HitSound.h"

#include <QResource>

#include "AppInfo.h"
#include "PulseStream.h"

namespace {

const char kSoundResource[] = ":/HIT.wav";

TWaveClip LoadClip() {
    const QResource resource(QString::fromLatin1(kSoundResource));
    if (!resource.isValid()) return {};
    return ParseWaveClip(resource.compressionAlgorithm() == QResource::NoCompression
                             ? QByteArrayView(resource.data(), resource.size())
                             : QByteArrayView(resource.uncompressedData()));
}

}  // namespace

THitSound::THitSound(QObject* parent) : QObject(parent) {}

THitSound::~THitSound() {
    if (opening_.valid()) opening_.wait();
}

void THitSound::Prepare() {
    if (prepared_) return;
    prepared_ = true;
    clip_ = std::make_shared<const TWaveClip>(LoadClip());
    opening_ = std::async(std::launch::async, [clip = clip_] {
        return TPulseStream::Open(appinfo::kApplicationTitle, *clip);
    });
}

TPulseStream* THitSound::Stream() {
    Prepare();
    if (opening_.valid()) stream_ = opening_.get();
    return stream_.get();
}

void THitSound::Play() {
    ++starts_;
    TPulseStream* stream = Stream();
    // A server that went away is tried again at the next hit.
    if (stream && !stream->Restart(*clip_)) {
        stream_.reset();
        prepared_ = false;
    }
}
