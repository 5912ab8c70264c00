// A PCM wave file split into its sample format and its samples, for a sound
// server that takes raw samples.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

struct TWaveClip {
    int BitsPerSample = 0;  // 8 (unsigned) or 16 (signed, little-endian)
    int Channels = 0;
    uint32_t SampleRate = 0;
    QByteArray Samples;
    bool IsValid() const { return !Samples.isEmpty(); }
};

// The clip of a RIFF WAVE file with 8- or 16-bit PCM; an invalid clip for
// anything else.
TWaveClip ParseWaveClip(QByteArrayView file);
