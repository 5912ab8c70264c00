// Decoding the program's own bitmaps (uncompressed device-independent
// bitmaps with a palette) straight into 32-bit pixels, without Qt's image
// reader and a second conversion from palette indices.
#pragma once

#include <QByteArrayView>
#include <QImage>
#include <cstdint>

// An uncompressed 1, 4 or 8 bits-per-pixel bitmap with a palette, its header
// checked against the file's length; it refers to the file's bytes.
class TPalettedBmp {
public:
    explicit TPalettedBmp(QByteArrayView file);
    // False for anything else (the caller then falls back to Qt's reader).
    bool IsValid() const { return valid_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Writes the picture as 0xFFRRGGBB into Width() x Height() pixels whose
    // rows lie `stride` pixels apart.
    void DecodeInto(uint32_t* pixels, qsizetype stride) const;

private:
    QByteArrayView file_;
    bool valid_ = false;
    int width_ = 0, height_ = 0, bits_ = 0;
    bool topDown_ = false;
    qsizetype pixelsAt_ = 0, rowBytes_ = 0;
    uint32_t palette_[256];
};

// The picture as Format_RGB32, or a null image for anything but an
// uncompressed 1, 4 or 8 bits-per-pixel bitmap with a palette (the caller
// then falls back to Qt's reader).
QImage DecodePalettedBmp(QByteArrayView file);
