#include "SharedBitmaps.h"

#include <QImage>
#include <stdexcept>

#include "BmpDecoder.h"
#include "EmbeddedResource.h"
#include "Playfield.h"

namespace {

const char* const kButtonResourceNames[15] = {
    "NEWUP",       "NEWOVER",       "NEWDOWN",       "PAUSEUP", "PAUSEOVER", "PAUSEDOWN",
    "CLOSEUP",     "CLOSEOVER",     "CLOSEDOWN",     "HIGHSCOREUP", "HIGHSCOREOVER",
    "HIGHSCOREDOWN", "ABOUTUP",     "ABOUTOVER",     "ABOUTDOWN",
};

}  // namespace

QString BitmapResource(const char* name) {
    return QStringLiteral(":/") + QString::fromLatin1(name) + QStringLiteral(".bmp");
}

QImage LoadBitmapImage(const char* name) {
    const QString path = BitmapResource(name);
    // Our own bitmaps decode straight from the embedded bytes into 32-bit
    // pixels; anything else goes through Qt's reader (the format is named,
    // so no image plugin is probed for it).
    QByteArray copy;
    QImage image = DecodePalettedBmp(EmbeddedBytes(path, copy));
    if (image.isNull()) image = QImage(path, "BMP");
    // Every asset is embedded, so a missing one is a build fault.
    if (image.isNull()) throw std::runtime_error(std::string("Resource ") + name + " not found");
    return image;
}

burrowbop::RgbBitmap LoadRgbBitmap(const char* name) {
    // The sheets the engine draws with decode straight into its pixels, with
    // no picture in between.
    QByteArray copy;
    const TPalettedBmp bmp(EmbeddedBytes(BitmapResource(name), copy));
    if (!bmp.IsValid()) return ToRgbBitmap(LoadBitmapImage(name));
    burrowbop::RgbBitmap bitmap(bmp.Width(), bmp.Height());
    bmp.DecodeInto(bitmap.Pixels.data(), bitmap.Width);
    return bitmap;
}

QPixmap LoadBitmapPixmap(const char* name) { return QPixmap::fromImage(LoadBitmapImage(name)); }

burrowbop::RgbBitmap ToRgbBitmap(const QImage& image) {
    // A shallow copy when the image is RGB32 already, as decoded bitmaps are.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    burrowbop::RgbBitmap bitmap(rgb.width(), rgb.height());
    uint32_t* out = bitmap.Pixels.data();
    for (int y = 0; y < rgb.height(); ++y, out += bitmap.Width) {
        const auto* line = reinterpret_cast<const uint32_t*>(rgb.constScanLine(y));
        for (int x = 0; x < bitmap.Width; ++x) out[x] = line[x] | 0xFF000000u;
    }
    return bitmap;
}

QImage ImageOf(const burrowbop::RgbBitmap& bitmap) {
    // Shares the pixels: RgbBitmap's layout is QImage's RGB32.
    return QImage(reinterpret_cast<const uchar*>(bitmap.Pixels.data()), bitmap.Width,
                  bitmap.Height, bitmap.Width * 4, QImage::Format_RGB32);
}

QImage TSharedBitmaps::Background() const { return ImageOf(BackgroundBitmap); }

TDecodedPictures DecodeSharedPictures() {
    TDecodedPictures p;
    p.Background = LoadRgbBitmap("BACKGROUND");
    p.About = LoadBitmapImage("ABOUT");
    p.HighScore = LoadBitmapImage("HIGHSCORE");
    p.OkUp = LoadBitmapImage("OKUP");
    p.OkDown = LoadBitmapImage("OKDOWN");
    p.Panel = LoadBitmapImage("CONTROL1");
    for (size_t i = 0; i < p.Buttons.size(); ++i) p.Buttons[i] = LoadBitmapImage(kButtonResourceNames[i]);
    p.Cutout = burrowbop::MakeCutout(LoadRgbBitmap("SPRITE"), LoadRgbBitmap("MASK"));
    // The generator draws them as a clean pair, so this too is a build fault.
    if (p.Cutout.Pixels.empty()) throw std::runtime_error("SPRITE and MASK do not make a cutout");
    return p;
}

void LoadSharedBitmaps(TSharedBitmaps& b, TDecodedPictures p) {
    b.BackgroundBitmap = std::move(p.Background);
    b.AboutBitmap = QPixmap::fromImage(std::move(p.About));
    b.HighScoreBitmap = QPixmap::fromImage(std::move(p.HighScore));
    b.OkUpBitmap = QPixmap::fromImage(std::move(p.OkUp));
    b.OkDownBitmap = QPixmap::fromImage(std::move(p.OkDown));
    b.PanelBitmap = QPixmap::fromImage(std::move(p.Panel));
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 3; ++j) b.ButtonBitmaps[i][j] = QPixmap::fromImage(std::move(p.Buttons[3 * i + j]));
    b.Cutout = std::move(p.Cutout);
    b.BackBuffer = b.BackgroundBitmap;
}

void LoadSharedBitmaps(TSharedBitmaps& b) { LoadSharedBitmaps(b, DecodeSharedPictures()); }

void FreeSharedBitmaps(TSharedBitmaps& b) { b = TSharedBitmaps{}; }
