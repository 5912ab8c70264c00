// The wave reader hands the sound server the format and the samples of the
// embedded hit sound, skips chunks it does not know, and refuses files it
// cannot play rather than playing noise.
#include <gtest/gtest.h>

#include <QFile>
#include <QtEndian>

#include "WaveClip.h"

namespace {

// Writes the value in little-endian order, as every field of a WAVE header is stored.
QByteArray Le16(uint16_t v) {
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray Le32(uint32_t v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
// A RIFF chunk: the four-byte id, the body size without the pad, the body, then one zero byte when
// the size is odd; the three-byte "abc" body makes 4 + 4 + 3 + 1 = 12 bytes.
QByteArray Chunk(const char* id, const QByteArray& body) {
    return QByteArray(id, 4) + Le32(body.size()) + body + (body.size() % 2 ? QByteArray(1, '\0') : QByteArray());
}
// Block align is channels × bits / 8 and the byte rate is rate × block, so 2 channels of 16 bits
// at 44100 Hz give 4 and 176400; tag 1 is PCM in the WAVE format.
QByteArray Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    const uint16_t block = channels * bits / 8;
    return Chunk("fmt ", Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * block) + Le16(block) + Le16(bits));
}
// The RIFF size counts the four bytes of "WAVE" plus every chunk after it.
QByteArray Riff(const QByteArray& chunks) { return "RIFF" + Le32(4 + chunks.size()) + "WAVE" + chunks; }

TEST(WaveClip, TheEmbeddedHitSoundIsEightBitMonoAt22050Hz) {
    QFile file(QStringLiteral(":/HIT.wav"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const TWaveClip clip = ParseWaveClip(bytes);
    ASSERT_TRUE(clip.IsValid());
    EXPECT_EQ(clip.BitsPerSample, 8);
    EXPECT_EQ(clip.Channels, 1);
    EXPECT_EQ(clip.SampleRate, 22050u);
    // Relies on the canonical 44-byte layout of this file: the data size at byte 40 and the
    // samples from byte 44.
    EXPECT_EQ(clip.Samples, bytes.mid(44, qFromLittleEndian<uint32_t>(bytes.constData() + 40)));
}

// Each case builds a whole file from the helpers above, so one field at a time differs from a
// playable clip.
TEST(WaveClip, ReadsPcmPastOtherChunksAndRefusesWhatItCannotPlay) {
    const QByteArray samples("\x01\x02\x03\x04\x05\x06", 6);
    const QByteArray odd = Chunk("LIST", QByteArray("abc"));  // padded to four bytes
    struct Case {
        const char* what;
        QByteArray file;
        bool valid;
        int bits, channels;
    } cases[] = {
        {"16-bit stereo", Riff(Format(1, 2, 44100, 16) + Chunk("data", samples)), true, 16, 2},
        {"an odd chunk between", Riff(Format(1, 1, 8000, 8) + odd + Chunk("data", samples)), true, 8, 1},
        {"data longer than the file", Riff(Format(1, 1, 8000, 8)) + "data" + Le32(1000) + samples, true, 8, 1},
        {"not PCM", Riff(Format(3, 1, 8000, 32) + Chunk("data", samples)), false, 0, 0},
        {"24-bit", Riff(Format(1, 1, 8000, 24) + Chunk("data", samples)), false, 0, 0},
        {"no channels", Riff(Format(1, 0, 8000, 8) + Chunk("data", samples)), false, 0, 0},
        {"data before its format", Riff(Chunk("data", samples) + Format(1, 1, 8000, 8)), false, 0, 0},
        {"no data", Riff(Format(1, 1, 8000, 8)), false, 0, 0},
        {"not a wave", QByteArray("RIFF\0\0\0\0AVI ", 12) + Format(1, 1, 8000, 8), false, 0, 0},
        {"cut in the header", QByteArray("RIFF\0\0", 6), false, 0, 0},
    };
    // The data chunk that claims 1000 bytes is accepted with just the six bytes present, and for a
    // refused file only its validity is compared.
    for (const Case& c : cases) {
        const TWaveClip clip = ParseWaveClip(c.file);
        EXPECT_EQ(clip.IsValid(), c.valid) << c.what;
        if (!c.valid) continue;
        EXPECT_EQ(clip.BitsPerSample, c.bits) << c.what;
        EXPECT_EQ(clip.Channels, c.channels) << c.what;
        EXPECT_EQ(clip.Samples, samples) << c.what;
    }
}

}  // namespace
