/*
 * Parses a bitmap file header, or an icon's bare information header, and checks every offset
 * against the byte count. It then loads the palette as opaque ARGB. DecodeInto expands the palette
 * indices row by row into 32-bit pixels. The parser only refers to the bytes, so they must outlive
 * it.
 */
#include "BmpDecoder.h"

#include <cstdint>

namespace {

constexpr qsizetype kFileHeaderSize = 14;
constexpr qsizetype kInfoHeaderSize = 40;
constexpr uint32_t kBiRgb = 0;  // no compression

// Reads `bytes` bytes at `at` in little-endian order; for example, 36 04 00 00 gives 0x436, which
// is 1078. The caller keeps `at + bytes` within `b`.
uint32_t Le(QByteArrayView b, qsizetype at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | uint8_t(b[at + i]);
    return v;
}

}  // namespace

TPalettedBmp::TPalettedBmp(QByteArrayView file) : file_(file) {
    if (file.size() < kFileHeaderSize + kInfoHeaderSize || file[0] != 'B' || file[1] != 'M') return;
    // The pixel offset comes from the file header's 4-byte field at offset 10, and the header
    // height equals the picture height.
    ReadInfo(kFileHeaderSize, qsizetype(Le(file, 10, 4)), 1);
}

TPalettedBmp TPalettedBmp::IconImage(QByteArrayView dib) {
    TPalettedBmp image;
    image.file_ = dib;
    // The pixels follow the palette, and the height counts the mask's rows
    // too; both are stored from the bottom up.
    if (dib.size() < kInfoHeaderSize || int32_t(Le(dib, 8, 4)) % 2 != 0) return image;
    // A negative `pixelsAt` places the pixels right after the palette, and a share of 2 halves the
    // height to drop the mask rows.
    image.ReadInfo(0, -1, 2);
    // Top-down icon images are rejected.
    image.valid_ = image.valid_ && !image.topDown_;
    return image;
}

void TPalettedBmp::ReadInfo(qsizetype infoAt, qsizetype pixelsAt, int heightShare) {
    const QByteArrayView file = file_;
    const uint32_t headerSize = Le(file, infoAt, 4);
    // The height is divided by the share before the sign and range checks, so those checks see the
    // picture's own height.
    const auto height = int32_t(Le(file, infoAt + 8, 4)) / heightShare;
    width_ = int32_t(Le(file, infoAt + 4, 4));
    bits_ = int(Le(file, infoAt + 14, 2));
    if (headerSize < kInfoHeaderSize || Le(file, infoAt + 16, 4) != kBiRgb) return;
    if (bits_ != 1 && bits_ != 4 && bits_ != 8) return;
    if (width_ <= 0 || width_ > 16384 || height == 0 || height < -16384 || height > 16384) return;
    topDown_ = height < 0;
    height_ = topDown_ ? -height : height;
    const uint32_t used = Le(file, infoAt + 32, 4);
    // A used count of zero means the full palette; for example, 4 bits with zero used gives 16
    // entries.
    const int paletteSize = used == 0 ? 1 << bits_ : int(used);
    if (paletteSize > (1 << bits_)) return;
    const qsizetype paletteAt = infoAt + qsizetype(headerSize);
    pixelsAt_ = pixelsAt >= 0 ? pixelsAt : paletteAt + qsizetype(paletteSize) * 4;
    // Rows are padded to 4 bytes: a width of 10 at 4 bits gives (40 + 31) / 32 * 4 = 8 bytes.
    rowBytes_ = (qsizetype(width_) * bits_ + 31) / 32 * 4;
    // No read below may run past the file.
    if (paletteAt + qsizetype(paletteSize) * 4 > file.size() || pixelsAt_ < 0 || PixelsEnd() > file.size())
        return;
    // Indices past the palette read black, as Qt's reader gives them.
    for (uint32_t& c : palette_) c = 0xFF000000u;
    // Each entry is 4 bytes; the first three, read little-endian, give 0x00RRGGBB, and the fourth
    // byte is ignored.
    for (int i = 0; i < paletteSize; ++i) palette_[i] = 0xFF000000u | Le(file, paletteAt + qsizetype(i) * 4, 3);
    valid_ = true;
}

void TPalettedBmp::DecodeInto(uint32_t* pixels, qsizetype stride) const {
    const int perByte = 8 / bits_, mask = (1 << bits_) - 1;
    for (int y = 0; y < height_; ++y) {
        // Rows are stored from the bottom up unless the height is negative.
        const auto* src = reinterpret_cast<const uint8_t*>(file_.data()) + pixelsAt_ +
                          rowBytes_ * (topDown_ ? y : height_ - 1 - y);
        uint32_t* dst = pixels + stride * y;
        if (bits_ == 8) {
            // At 8 bits, each byte is one index.
            for (int x = 0; x < width_; ++x) dst[x] = palette_[src[x]];
            continue;
        }
        for (int x = 0; x < width_; ++x) {
            // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1
            // by 0.
            const int shift = 8 - bits_ * (x % perByte + 1);
            dst[x] = palette_[(src[x / perByte] >> shift) & mask];
        }
    }
}

QImage DecodePalettedBmp(QByteArrayView file) {
    const TPalettedBmp bmp(file);
    if (!bmp.IsValid()) return {};
    QImage image(bmp.Width(), bmp.Height(), QImage::Format_RGB32);
    // A null image here means the allocation failed.
    if (image.isNull()) return {};
    // RGB32 rows are whole 32-bit pixels, so the stride in pixels is the byte stride divided by 4.
    bmp.DecodeInto(reinterpret_cast<uint32_t*>(image.bits()), image.bytesPerLine() / 4);
    return image;
}
