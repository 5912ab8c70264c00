#include "IconDecoder.h"

#include <QtEndian>
#include <cstdint>

namespace {

constexpr qsizetype kDirectorySize = 6;
constexpr qsizetype kEntrySize = 16;
constexpr qsizetype kInfoHeaderSize = 40;
constexpr uint16_t kIconType = 1;
constexpr uint32_t kBiRgb = 0;  // no compression

uint32_t Le32(QByteArrayView b, qsizetype at) { return qFromLittleEndian<uint32_t>(b.data() + at); }
uint16_t Le16(QByteArrayView b, qsizetype at) { return qFromLittleEndian<uint16_t>(b.data() + at); }

// The bitmap of the directory entry of `size` (0 in an entry means 256).
QByteArrayView EntryOfSize(QByteArrayView file, QSize size) {
    if (file.size() < kDirectorySize || Le16(file, 0) != 0 || Le16(file, 2) != kIconType) return {};
    const int count = Le16(file, 4);
    for (int i = 0; i < count && kDirectorySize + (i + 1) * kEntrySize <= file.size(); ++i) {
        const qsizetype at = kDirectorySize + i * kEntrySize;
        const int width = uint8_t(file[at]) ? uint8_t(file[at]) : 256;
        const int height = uint8_t(file[at + 1]) ? uint8_t(file[at + 1]) : 256;
        const qsizetype bytes = Le32(file, at + 8), offset = Le32(file, at + 12);
        if (QSize(width, height) == size && offset + bytes <= file.size()) return file.sliced(offset, bytes);
    }
    return {};
}

int Index(const uint8_t* row, int x, int bits) {
    const int perByte = 8 / bits;
    return (row[x / perByte] >> (8 - bits * (x % perByte + 1))) & ((1 << bits) - 1);
}

}  // namespace

QImage DecodeIconImage(QByteArrayView file, QSize size) {
    const QByteArrayView dib = EntryOfSize(file, size);
    if (dib.size() < kInfoHeaderSize) return {};
    const qsizetype headerSize = Le32(dib, 0);
    const int bits = Le16(dib, 14), w = size.width(), h = size.height();
    // The height counts the colours and the mask together.
    if (headerSize < kInfoHeaderSize || int32_t(Le32(dib, 4)) != w || int32_t(Le32(dib, 8)) != 2 * h ||
        Le32(dib, 16) != kBiRgb || (bits != 1 && bits != 4 && bits != 8))
        return {};
    const int colours = Le32(dib, 32) ? int(Le32(dib, 32)) : 1 << bits;
    const qsizetype stride = (qsizetype(w) * bits + 31) / 32 * 4, maskStride = (w + 31) / 32 * 4;
    const qsizetype pixelsAt = headerSize + qsizetype(colours) * 4, maskAt = pixelsAt + stride * h;
    if (colours > (1 << bits) || maskAt + maskStride * h > dib.size()) return {};
    QImage image(size, QImage::Format_ARGB32);
    const auto* bytes = reinterpret_cast<const uint8_t*>(dib.data());
    for (int y = 0; y < h; ++y) {
        // Rows are stored from the bottom up.
        const uint8_t* row = bytes + pixelsAt + stride * (h - 1 - y);
        const uint8_t* mask = bytes + maskAt + maskStride * (h - 1 - y);
        auto* out = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int index = Index(row, x, bits);
            const uint32_t colour = index < colours ? Le32(dib, headerSize + index * 4) & 0xFFFFFFu : 0;
            out[x] = Index(mask, x, 1) ? 0u : 0xFF000000u | colour;
        }
    }
    return image;
}
