// The playfield picture: sheet rectangles of the cutout laid over the board
// in the back buffer, rats from the back row to the front, the mallet on top.
#include "Playfield.h"

#include <algorithm>
#include <cstring>

#include "BoardLayout.h"
#include "Mallet.h"

namespace burrowbop {
namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

uint32_t* RowOf(RgbBitmap& b, int x, int y) { return b.Pixels.data() + size_t(y) * b.Width + x; }
const uint32_t* RowOf(const RgbBitmap& b, int x, int y) {
    return b.Pixels.data() + size_t(y) * b.Width + x;
}

// The part of a sheet rectangle that lies on the sheet and lands inside the
// back buffer. Rows and columns outside either add nothing.
struct ClippedBlit {
    int SrcX, SrcY, DstX, DstY, Width, Height;
};

bool ClipBlit(const RgbBitmap& dst, const RgbBitmap& sheet, SheetRect src, int dstX, int dstY,
              ClippedBlit& out) {
    int x0 = std::max({src.X, 0, src.X - dstX});
    int y0 = std::max({src.Y, 0, src.Y - dstY});
    int x1 = std::min({src.X + src.Width, sheet.Width, src.X + dst.Width - dstX});
    int y1 = std::min({src.Y + src.Height, sheet.Height, src.Y + dst.Height - dstY});
    if (x1 <= x0 || y1 <= y0) return false;
    out = {x0, y0, dstX + (x0 - src.X), dstY + (y0 - src.Y), x1 - x0, y1 - y0};
    return true;
}

// The cutout's pixel where it has one, the buffer's elsewhere. The whole
// rectangle comes out opaque, as the mask's AND and the sprite's XOR left it
// whatever alpha the board carries. At most ten pictures of a few thousand
// pixels each: a plain loop is far inside a frame's time.
void DrawPicture(RgbBitmap& dst, const RgbBitmap& cutout, const ClippedBlit& b) {
    for (int row = 0; row < b.Height; ++row) {
        uint32_t* d = RowOf(dst, b.DstX, b.DstY + row);
        const uint32_t* c = RowOf(cutout, b.SrcX, b.SrcY + row);
        for (int i = 0; i < b.Width; ++i) d[i] = (c[i] & kOpaque) != 0 ? c[i] : d[i] | kOpaque;
    }
}

void CopyBackground(RgbBitmap& dst, const RgbBitmap& background) {
    const int h = std::min(dst.Height, background.Height);
    const int w = std::max(std::min(dst.Width, background.Width), 0);
    for (int y = 0; y < h; ++y) std::memcpy(RowOf(dst, 0, y), RowOf(background, 0, y), size_t(w) * sizeof(uint32_t));
}

bool PlaceRat(const RgbBitmap& dst, const RgbBitmap& cutout, const TRatFrames& frames, int32_t x, int32_t y,
              int32_t frame, ClippedBlit& out) {
    // Frame 0 is an empty burrow; values past the table have no picture.
    if (frame <= 0 || frame >= static_cast<int32_t>(frames.size())) return false;
    const TRatFrame& f = frames[static_cast<size_t>(frame)];
    return ClipBlit(dst, cutout, {f.SrcX, f.SrcY, f.Width, f.Height}, x + f.OffsetX, y + f.OffsetY, out);
}

bool PlaceMallet(const RgbBitmap& dst, const RgbBitmap& cutout, uint8_t malletState, int32_t malletX,
                 int32_t malletY, ClippedBlit& out) {
    if (malletState >= kMalletPoses.size()) return false;
    const int lift = malletState == kMalletLowered ? kLoweredPoseLift : 0;
    return ClipBlit(dst, cutout, kMalletPoses[malletState], malletX, malletY - lift, out);
}

}  // namespace

RgbBitmap MakeCutout(const RgbBitmap& sprite, const RgbBitmap& mask) {
    constexpr uint32_t kRgb = 0x00FFFFFFu;
    const int w = std::min(sprite.Width, mask.Width), h = std::min(sprite.Height, mask.Height);
    RgbBitmap cutout(w, h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t m = mask.Pixels[size_t(y) * mask.Width + x] & kRgb;
            const uint32_t s = sprite.Pixels[size_t(y) * sprite.Width + x] & kRgb;
            if (m == 0) {
                cutout.Pixels[size_t(y) * w + x] = s | kOpaque;
            } else if (m != kRgb || s != 0) {
                return {};  // a mix only AND-then-XOR itself can give
            }
        }
    }
    return cutout;
}

void DrawRat(RgbBitmap& backBuffer, const PlayfieldSheets& sheets, const TRatFrames& frames,
             int32_t x, int32_t y, int32_t frame) {
    ClippedBlit b;
    if (PlaceRat(backBuffer, *sheets.Cutout, frames, x, y, frame, b)) DrawPicture(backBuffer, *sheets.Cutout, b);
}

void DrawMallet(RgbBitmap& backBuffer, const PlayfieldSheets& sheets, uint8_t malletState,
                int32_t malletX, int32_t malletY) {
    ClippedBlit b;
    if (PlaceMallet(backBuffer, *sheets.Cutout, malletState, malletX, malletY, b))
        DrawPicture(backBuffer, *sheets.Cutout, b);
}

void ComposePlayfield(RgbBitmap& backBuffer, const PlayfieldSheets& sheets,
                      const PlayfieldScene& scene) {
    CopyBackground(backBuffer, *sheets.Background);
    if (scene.Burrows != nullptr && scene.RatFrames != nullptr) {
        // Back row first, so rats further forward cover those behind them.
        for (const auto& row : *scene.Burrows) {
            for (const TBurrow& b : row) DrawRat(backBuffer, sheets, *scene.RatFrames, b.X, b.Y, b.Frame);
        }
    }
    // The mallet covers everything.
    if (scene.MalletShown) DrawMallet(backBuffer, sheets, scene.MalletState, scene.MalletX, scene.MalletY);
}

}  // namespace burrowbop
