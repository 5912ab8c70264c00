// Decoding the program's own icon files (an icon directory of paletted
// bitmaps with a transparency mask) without Qt's image reader, which looks
// through every image plugin and loads the icon plugin at its first use.
#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QSize>

// The image of `size` in the icon file as Format_ARGB32, transparent where
// the mask says so; a null image when there is none of that size or it is
// not an uncompressed 1, 4 or 8 bits-per-pixel bitmap with a palette.
QImage DecodeIconImage(QByteArrayView file, QSize size);
