// Decoding the program's own bitmaps (uncompressed device-independent
// bitmaps with a palette) straight into 32-bit pixels, without Qt's image
// reader and a second conversion from palette indices.
#pragma once

#include <QByteArrayView>
#include <QImage>
#include <cstdint>

// An uncompressed 1, 4 or 8 bits-per-pixel bitmap with a palette (a bitmap
// file, or an icon's colour image), its header checked against the bytes'
// length; it refers to those bytes.
class TPalettedBmp {
public:
    explicit TPalettedBmp(QByteArrayView file);
    // The colour image of an icon's entry: a bitmap without the file header,
    // its pixels right after the palette, its height counting the rows of
    // the transparency mask that follows them too.
    static TPalettedBmp IconImage(QByteArrayView dib);
    // False for anything else.
    bool IsValid() const { return valid_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Writes the picture as 0xFFRRGGBB into Width() x Height() pixels whose
    // rows lie `stride` pixels apart.
    void DecodeInto(uint32_t* pixels, qsizetype stride) const;
    // Where the pixels end in the bytes (an icon's mask begins there).
    qsizetype PixelsEnd() const { return pixelsAt_ + rowBytes_ * height_; }

private:
    TPalettedBmp() = default;
    // Reads the information header at `infoAt`; the pixels lie at
    // `pixelsAt`, or right after the palette when it is negative, and the
    // header's height is `heightShare` times the picture's.
    void ReadInfo(qsizetype infoAt, qsizetype pixelsAt, int heightShare);

    QByteArrayView file_;
    bool valid_ = false;
    int width_ = 0, height_ = 0, bits_ = 0;
    bool topDown_ = false;
    qsizetype pixelsAt_ = 0, rowBytes_ = 0;
    uint32_t palette_[256];
};

// The picture as Format_RGB32, or a null image for anything but an
// uncompressed 1, 4 or 8 bits-per-pixel bitmap with a palette.
QImage DecodePalettedBmp(QByteArrayView file);
