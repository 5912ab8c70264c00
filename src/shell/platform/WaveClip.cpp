/*
 * Walks the RIFF chunks after the 12-byte header, reading the PCM format from "fmt " and taking
 * the samples from the first "data" chunk. A data chunk that comes before any valid format yields
 * an invalid clip.
 */
#include "WaveClip.h"

#include <QtEndian>

namespace {

constexpr qsizetype kRiffHeaderBytes = 12;
constexpr qsizetype kChunkHeaderBytes = 8;
constexpr qsizetype kPcmFormatBytes = 16;
constexpr uint16_t kPcmFormatTag = 1;

uint32_t Le32(QByteArrayView bytes, qsizetype at) { return qFromLittleEndian<uint32_t>(bytes.data() + at); }
uint16_t Le16(QByteArrayView bytes, qsizetype at) { return qFromLittleEndian<uint16_t>(bytes.data() + at); }

bool ReadFormat(QByteArrayView chunk, TWaveClip& clip) {
    // The fmt layout has the tag at 0, channels at 2, rate at 4 and bits per sample at 14;
    // anything but plain PCM fails.
    if (chunk.size() < kPcmFormatBytes || Le16(chunk, 0) != kPcmFormatTag) return false;
    clip.Channels = Le16(chunk, 2);
    clip.SampleRate = Le32(chunk, 4);
    clip.BitsPerSample = Le16(chunk, 14);
    return clip.Channels > 0 && clip.SampleRate > 0 && (clip.BitsPerSample == 8 || clip.BitsPerSample == 16);
}

}  // namespace

TWaveClip ParseWaveClip(QByteArrayView file) {
    TWaveClip clip;
    if (file.size() < kRiffHeaderBytes || !file.startsWith("RIFF") || file.sliced(8, 4) != "WAVE") return {};
    bool formatRead = false;
    for (qsizetype at = kRiffHeaderBytes; at + kChunkHeaderBytes <= file.size();) {
        const QByteArrayView id = file.sliced(at, 4);
        // A declared size that runs past the file is cut to what remains, so a truncated data
        // chunk keeps the bytes that are present.
        const qsizetype size = qMin<qsizetype>(Le32(file, at + 4), file.size() - at - kChunkHeaderBytes);
        const QByteArrayView body = file.sliced(at + kChunkHeaderBytes, size);
        // Each fmt chunk overwrites the fields and the flag, so the last one before data counts.
        if (id == "fmt ") formatRead = ReadFormat(body, clip);
        if (id == "data") {
            if (!formatRead) return {};
            clip.Samples = body.toByteArray();
            return clip;
        }
        // Chunks are padded to an even length.
        at += kChunkHeaderBytes + size + (size & 1);
    }
    return {};
}
