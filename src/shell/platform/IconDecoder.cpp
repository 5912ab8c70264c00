/*
 * Decodes one image of a given size from an icon file. The directory is scanned for an entry of
 * that size, and TPalettedBmp decodes the entry's colours. The one-bit mask stored after the pixel
 * data then makes the pixels it marks fully transparent. A bad header, a size mismatch or data out
 * of bounds gives a null image.
 */
#include "IconDecoder.h"

#include "BmpDecoder.h"

#include <QtEndian>
#include <cstdint>

namespace {

constexpr qsizetype kDirectorySize = 6;
constexpr qsizetype kEntrySize = 16;
constexpr uint16_t kIconType = 1;

uint32_t Le32(QByteArrayView b, qsizetype at) { return qFromLittleEndian<uint32_t>(b.data() + at); }
uint16_t Le16(QByteArrayView b, qsizetype at) { return qFromLittleEndian<uint16_t>(b.data() + at); }

// The bitmap of the directory entry of `size` (0 in an entry means 256).
QByteArrayView EntryOfSize(QByteArrayView file, QSize size) {
    // Reserved field 0 and type 1 mark an icon directory; anything else, or data shorter than the
    // header, yields an empty view.
    if (file.size() < kDirectorySize || Le16(file, 0) != 0 || Le16(file, 2) != kIconType) return {};
    const int count = Le16(file, 4);
    // Stops at the declared count or at the first entry that would run past the data, so an
    // overstated count reads no further than the file.
    for (int i = 0; i < count && kDirectorySize + (i + 1) * kEntrySize <= file.size(); ++i) {
        const qsizetype at = kDirectorySize + i * kEntrySize;
        const int width = uint8_t(file[at]) ? uint8_t(file[at]) : 256;
        const int height = uint8_t(file[at + 1]) ? uint8_t(file[at + 1]) : 256;
        const qsizetype bytes = Le32(file, at + 8), offset = Le32(file, at + 12);
        if (QSize(width, height) == size && offset + bytes <= file.size()) return file.sliced(offset, bytes);
    }
    return {};
}

}  // namespace

QImage DecodeIconImage(QByteArrayView file, QSize size) {
    const QByteArrayView dib = EntryOfSize(file, size);
    const TPalettedBmp colours = TPalettedBmp::IconImage(dib);
    if (!colours.IsValid() || QSize(colours.Width(), colours.Height()) != size) return {};
    const int w = size.width(), h = size.height();
    // Mask rows are padded to 32 bits: a width of 16 gives (16 + 31) / 32 * 4 = 4 bytes per row,
    // of which 2 are used.
    const qsizetype maskStride = (w + 31) / 32 * 4, maskAt = colours.PixelsEnd();
    if (maskAt + maskStride * h > dib.size()) return {};
    QImage image(size, QImage::Format_ARGB32);
    colours.DecodeInto(reinterpret_cast<uint32_t*>(image.bits()), image.bytesPerLine() / 4);
    const auto* bytes = reinterpret_cast<const uint8_t*>(dib.data());
    for (int y = 0; y < h; ++y) {
        // The mask's rows are stored from the bottom up; a set bit is clear.
        const uint8_t* mask = bytes + maskAt + maskStride * (h - 1 - y);
        auto* out = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            if (mask[x / 8] & (0x80 >> (x % 8))) out[x] = 0;
    }
    return image;
}
