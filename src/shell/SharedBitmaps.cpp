#include "SharedBitmaps.h"

#include <QImage>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

#include "BmpDecoder.h"
#include "EmbeddedResource.h"
#include "Playfield.h"

namespace {

// Each window picture once: its resource and the bitmap it becomes.
const std::pair<const char*, QPixmap TSharedBitmaps::*> kWindowPictures[] = {
    {"ABOUT", &TSharedBitmaps::AboutBitmap}, {"HIGHSCORE", &TSharedBitmaps::HighScoreBitmap},
    {"OKUP", &TSharedBitmaps::OkUpBitmap},   {"OKDOWN", &TSharedBitmaps::OkDownBitmap},
    {"CONTROL1", &TSharedBitmaps::PanelBitmap},
};
static_assert(std::size(kWindowPictures) == std::tuple_size_v<decltype(TDecodedPictures::Windows)>);

// A button's resource is its name and its picture's: "PAUSEOVER".
const char* const kButtonNames[] = {"NEW", "PAUSE", "CLOSE", "HIGHSCORE", "ABOUT"};
const char* const kButtonPictureNames[] = {"UP", "OVER", "DOWN"};
static_assert(std::size(kButtonNames) == std::tuple_size_v<decltype(TDecodedPictures::Buttons)>);
static_assert(std::size(kButtonPictureNames) == std::tuple_size_v<decltype(TDecodedPictures::Buttons)::value_type>);

// Every bitmap is embedded, drawn by the generator as a paletted bitmap,
// so one that is missing or of another kind is a build fault.
std::runtime_error MissingResource(const char* name) {
    return std::runtime_error(std::string("Resource ") + name + " not found");
}

}  // namespace

QString BitmapResource(const char* name) {
    return QStringLiteral(":/") + QString::fromLatin1(name) + QStringLiteral(".bmp");
}

QImage LoadBitmapImage(const char* name) {
    const QString path = BitmapResource(name);
    // Straight from the embedded bytes into 32-bit pixels, without Qt's
    // reader and its plugins.
    QByteArray copy;
    const QImage image = DecodePalettedBmp(EmbeddedBytes(path, copy));
    if (image.isNull()) throw MissingResource(name);
    return image;
}

burrowbop::RgbBitmap LoadRgbBitmap(const char* name) {
    // The sheets the engine draws with decode straight into its pixels, with
    // no picture in between.
    QByteArray copy;
    const TPalettedBmp bmp(EmbeddedBytes(BitmapResource(name), copy));
    if (!bmp.IsValid()) throw MissingResource(name);
    burrowbop::RgbBitmap bitmap(bmp.Width(), bmp.Height());
    bmp.DecodeInto(bitmap.Pixels.data(), bitmap.Width);
    return bitmap;
}

QPixmap LoadBitmapPixmap(const char* name) { return QPixmap::fromImage(LoadBitmapImage(name)); }

QImage ImageOf(const burrowbop::RgbBitmap& bitmap) {
    // Shares the pixels: RgbBitmap's layout is QImage's RGB32.
    return QImage(reinterpret_cast<const uchar*>(bitmap.Pixels.data()), bitmap.Width,
                  bitmap.Height, bitmap.Width * 4, QImage::Format_RGB32);
}

QImage TSharedBitmaps::Background() const { return ImageOf(BackgroundBitmap); }

TDecodedPictures DecodeSharedPictures() {
    TDecodedPictures p;
    p.Background = LoadRgbBitmap("BACKGROUND");
    for (size_t i = 0; i < p.Windows.size(); ++i) p.Windows[i] = LoadBitmapImage(kWindowPictures[i].first);
    for (size_t i = 0; i < p.Buttons.size(); ++i) {
        for (size_t j = 0; j < p.Buttons[i].size(); ++j)
            p.Buttons[i][j] = LoadBitmapImage((std::string(kButtonNames[i]) + kButtonPictureNames[j]).c_str());
    }
    p.Cutout = burrowbop::MakeCutout(LoadRgbBitmap("SPRITE"), LoadRgbBitmap("MASK"));
    // The generator draws them as a clean pair, so this too is a build fault.
    if (p.Cutout.Pixels.empty()) throw std::runtime_error("SPRITE and MASK do not make a cutout");
    return p;
}

void LoadSharedBitmaps(TSharedBitmaps& b, TDecodedPictures p) {
    b.BackgroundBitmap = std::move(p.Background);
    b.BackBuffer = b.BackgroundBitmap;
    b.Cutout = std::move(p.Cutout);
    for (size_t i = 0; i < p.Windows.size(); ++i) b.*kWindowPictures[i].second = QPixmap::fromImage(std::move(p.Windows[i]));
    for (size_t i = 0; i < p.Buttons.size(); ++i) {
        for (size_t j = 0; j < p.Buttons[i].size(); ++j) b.ButtonBitmaps[i][j] = QPixmap::fromImage(std::move(p.Buttons[i][j]));
    }
}
