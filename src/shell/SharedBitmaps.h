// The bitmaps that more than one window uses, loaded once at start-up by the
// controller and owned by it for the program's whole run.
//
// Resources are embedded under ":/NAME.ext": bitmaps ":/BACKGROUND.bmp",
// ":/SPRITE.bmp", ... the digit strips ":/LEDDIGITS.bmp" and
// ":/SCOREDIGITS.bmp" (ten 16 x 21 digits side by side), the icons
// ":/TRAYICON.ico", ":/MAINICON.ico", ":/ABOUTICON.png", the sound ":/HIT.wav".
#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <array>

#include "Bitmap.h"

// The panel's buttons 0 New, 1 Pause, 2 Close, 3 HighScore, 4 About; each
// with its Up, Over and Down picture.
template <typename Picture>
using TButtonPictures = std::array<std::array<Picture, 3>, 5>;

struct TSharedBitmaps {
    // The playfield's pictures in the engine's own pixel format.
    burrowbop::RgbBitmap BackgroundBitmap;
    burrowbop::RgbBitmap BackBuffer;
    // SPRITE and MASK in one sheet (MakeCutout), made once as they load.
    burrowbop::RgbBitmap Cutout;
    // Window pictures.
    // BACKGROUND for drawing the plain board: a view of BackgroundBitmap's
    // pixels, not a second copy.
    QImage Background() const;
    QPixmap AboutBitmap;
    QPixmap HighScoreBitmap;
    QPixmap OkUpBitmap;
    QPixmap OkDownBitmap;
    QPixmap PanelBitmap;
    TButtonPictures<QPixmap> ButtonBitmaps;
};

// ":/NAME.bmp" for a bitmap resource name such as "BACKGROUND".
QString BitmapResource(const char* name);

// A bitmap resource by name; throws std::runtime_error when it is missing.
QImage LoadBitmapImage(const char* name);
QPixmap LoadBitmapPixmap(const char* name);
// A bitmap resource in the engine's pixels; throws like LoadBitmapImage.
burrowbop::RgbBitmap LoadRgbBitmap(const char* name);
// A view of the bitmap's pixels; valid while the bitmap lives unchanged.
QImage ImageOf(const burrowbop::RgbBitmap& bitmap);
// Every shared picture decoded from its resource, before any of it becomes a
// window's picture. Decoding needs no application object, so it may run on
// a thread of its own while the application connects to the display.
struct TDecodedPictures {
    burrowbop::RgbBitmap Background, Cutout;
    // The window bitmaps in the order of the table in SharedBitmaps.cpp that
    // names each one's resource and bitmap.
    std::array<QImage, 5> Windows;
    TButtonPictures<QImage> Buttons;
};
// Throws std::runtime_error when a resource is missing.
TDecodedPictures DecodeSharedPictures();

// Creates every shared bitmap from its decoded picture, and the back buffer
// as a copy of the board.
void LoadSharedBitmaps(TSharedBitmaps& bitmaps, TDecodedPictures pictures);
