// The playfield picture: the cutout laid over the board, clipped at every
// edge, the rat frames and mallet poses at their places, the order of the
// layers; the cutout made from the sprite and its mask.
#include <gtest/gtest.h>

#include "BoardLayout.h"
#include "Playfield.h"

namespace {

using namespace burrowbop;

constexpr uint32_t kBoard = 0xFF336699u;

// A cutout of the real size, empty: transparent everywhere.
struct Sheets {
    RgbBitmap Background{kBoardWidth, kBoardHeight, kBoard};
    RgbBitmap Cutout{kSheetWidth, kSheetHeight, 0};
    PlayfieldSheets View() const { return {&Background, &Cutout}; }
    void Picture(int x, int y, uint32_t colour) { Cutout.At(x, y) = colour; }
    void FillPicture(SheetRect r, uint32_t colour) {
        for (int y = r.Y; y < std::min(r.Y + r.Height, kSheetHeight); ++y) {
            for (int x = r.X; x < r.X + r.Width; ++x) Picture(x, y, colour);
        }
    }
};

// A 4 x 3 picture at (10, 10) with a hole at its second pixel, as frame 1.
TRatFrames SmallFrames() {
    TRatFrames f{};
    f[1] = {10, 10, 4, 3, 0, 0};
    return f;
}

uint32_t SmallPictureAt(int sx, int sy) {
    return (sx == 1 && sy == 0) ? 0 : 0xFF000000u | uint32_t(0x10 * (sx + 1)) << 16 | uint32_t(0x20 * (sy + 1));
}

Sheets SmallPictureSheets() {
    Sheets s;
    for (int sy = 0; sy < 3; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
            if (SmallPictureAt(sx, sy)) s.Picture(10 + sx, 10 + sy, SmallPictureAt(sx, sy));
        }
    }
    return s;
}

TEST(DrawRat, ClipsAtEveryEdgeOfTheBackBuffer) {
    const Sheets s = SmallPictureSheets();
    const TRatFrames frames = SmallFrames();
    const struct {
        const char* Where;
        int X, Y;
    } cases[] = {{"inside", 3, 2}, {"past the left", -2, 3}, {"past the right", 8, 3}, {"past the top", 3, -2},
                 {"past the bottom", 3, 6}, {"top left corner", -3, -2}, {"bottom right corner", 9, 7},
                 {"wholly outside", -4, 20}, {"wholly outside right", 10, 0}};
    for (const auto& c : cases) {
        RgbBitmap buffer(10, 8, kBoard);
        DrawRat(buffer, s.View(), frames, c.X, c.Y, 1);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 10; ++x) {
                const int sx = x - c.X, sy = y - c.Y;
                const bool onPicture = sx >= 0 && sx < 4 && sy >= 0 && sy < 3 && SmallPictureAt(sx, sy);
                EXPECT_EQ(buffer.At(x, y), onPicture ? SmallPictureAt(sx, sy) : kBoard)
                    << c.Where << " at " << x << ", " << y;
            }
        }
    }
}

TEST(DrawRat, FramesWithoutAPictureDrawNothing) {
    Sheets s;
    s.FillPicture({0, 0, kSheetWidth, kSheetHeight}, 0xFFFF0000u);
    for (int frame : {0, -1, 15, 16, 99}) {
        RgbBitmap buffer(kBoardWidth, kBoardHeight, kBoard);
        DrawRat(buffer, s.View(), kRatFrameTable, 100, 100, frame);
        EXPECT_EQ(buffer.Pixels, RgbBitmap(kBoardWidth, kBoardHeight, kBoard).Pixels) << "frame " << frame;
    }
}

TEST(DrawRat, PutsTheFramesPictureAtTheBurrowPlusItsOffset) {
    Sheets s;
    for (int f = 1; f <= 14; ++f) {
        const TRatFrame& r = kRatFrameTable[size_t(f)];
        s.Picture(r.SrcX + 1, r.SrcY + r.Height / 2, 0xFF000000u | uint32_t(f));
    }
    for (int f = 1; f <= 14; ++f) {
        const TRatFrame& r = kRatFrameTable[size_t(f)];
        RgbBitmap buffer(kBoardWidth, kBoardHeight, kBoard);
        DrawRat(buffer, s.View(), kRatFrameTable, 146, 126, f);
        EXPECT_EQ(buffer.At(146 + r.OffsetX + 1, 126 + r.OffsetY + r.Height / 2), 0xFF000000u | uint32_t(f))
            << "frame " << f;
    }
}

TEST(DrawMallet, ThePointerMarkLandsOnThePointerInEveryPose) {
    // The pointer at (200, 150) puts the mallet's corner at (185, 110). The
    // sheet pixel under it: (15, 40) of the raised pose at the sheet's top,
    // (15, 100) of the lowered pose (54 rows down, drawn 6 rows higher) and
    // (15, 158) of the striking pose (118 rows down).
    const struct {
        uint8_t pose;
        int markX, markY;
        uint32_t colour;
    } poses[] = {{0, 15, 40, 0xFF0000AAu}, {1, 15, 100, 0xFF00AA00u}, {2, 15, 158, 0xFFAA0000u}};
    Sheets s;
    for (const auto& p : poses) s.Picture(p.markX, p.markY, p.colour);
    for (const auto& p : poses) {
        RgbBitmap buffer(kBoardWidth, kBoardHeight, kBoard);
        DrawMallet(buffer, s.View(), p.pose, 185, 110);
        EXPECT_EQ(buffer.At(200, 150), p.colour) << "pose " << int(p.pose);
    }
}

TEST(DrawMallet, EachPoseIsCutFromItsSheetRectangleAndDrawnAtItsPlace) {
    // Every sheet pixel is a picture whose colour names its place, so the
    // buffer shows which sheet pixel landed where.
    Sheets s;
    auto colourAt = [](int x, int y) { return 0xFF010000u | uint32_t(x) << 8 | uint32_t(y); };
    for (int y = 0; y < kSheetHeight; ++y)
        for (int x = 0; x < kSheetWidth; ++x) s.Picture(x, y, colourAt(x, y));
    // Pose, its sheet rectangle as far as the sheet reaches (the striking
    // pose's last three rows lie past it), and where it lands for the mallet
    // at (100, 100): the lowered pose six pixels higher.
    const struct {
        uint8_t pose;
        int srcX, srcY, width, height, destX, destY;
    } cases[] = {{0, 0, 0, 97, 54, 100, 100}, {1, 0, 54, 90, 64, 100, 94}, {2, 0, 118, 90, 61, 100, 100}};
    for (const auto& c : cases) {
        RgbBitmap buffer(kBoardWidth, kBoardHeight, kBoard);
        DrawMallet(buffer, s.View(), c.pose, 100, 100);
        int wrong = 0;
        for (int y = 0; y < kBoardHeight; ++y) {
            for (int x = 0; x < kBoardWidth; ++x) {
                const int sx = x - c.destX, sy = y - c.destY;
                const bool inside = sx >= 0 && sx < c.width && sy >= 0 && sy < c.height;
                wrong += buffer.At(x, y) != (inside ? colourAt(c.srcX + sx, c.srcY + sy) : kBoard);
            }
        }
        EXPECT_EQ(wrong, 0) << "pose " << int(c.pose);
    }
}

TEST(DrawMallet, TheLoweredPoseIsDrawnSixPixelsHigher) {
    Sheets s;
    s.FillPicture(kMalletPoses[1], 0xFF00AA00u);
    RgbBitmap buffer(kBoardWidth, kBoardHeight, kBoard);
    DrawMallet(buffer, s.View(), 1, 100, 100);
    EXPECT_EQ(buffer.At(100, 94), 0xFF00AA00u);   // the pose's top row
    EXPECT_EQ(buffer.At(100, 93), kBoard);
    EXPECT_EQ(buffer.At(100, 157), 0xFF00AA00u);  // its bottom row, 64 rows down
    EXPECT_EQ(buffer.At(100, 158), kBoard);
}

TEST(DrawMallet, TheStrikingPosesRowsPastTheSheetAddNothing) {
    Sheets s;
    s.FillPicture(kMalletPoses[2], 0xFFAA0000u);  // fills up to the sheet's last row
    RgbBitmap buffer(kBoardWidth, kBoardHeight, kBoard);
    DrawMallet(buffer, s.View(), 2, 100, 100);
    const int sheetRows = kSheetHeight - kMalletPoses[2].Y;  // 61 of the 64 rows exist
    EXPECT_EQ(buffer.At(100, 100 + sheetRows - 1), 0xFFAA0000u);
    for (int y = 100 + sheetRows; y < 100 + kMalletPoses[2].Height + 2; ++y) EXPECT_EQ(buffer.At(100, y), kBoard) << y;
}

TEST(DrawMallet, NearEveryEdgeThePartOutsideIsClippedAndOtherStatesDrawNothing) {
    Sheets s;
    for (const SheetRect& r : kMalletPoses) s.FillPicture(r, 0xFF777777u);
    const struct {
        int X, Y;
    } corners[] = {{-80, -40}, {420, -40}, {-80, 260}, {420, 260}};
    for (uint8_t pose = 0; pose < 3; ++pose) {
        for (const auto& c : corners) {
            RgbBitmap buffer(kBoardWidth, kBoardHeight, kBoard);
            DrawMallet(buffer, s.View(), pose, c.X, c.Y);
            const int lift = pose == 1 ? kLoweredPoseLift : 0;
            const SheetRect r = kMalletPoses[pose];
            const int rows = std::min(r.Height, kSheetHeight - r.Y);
            int expected = 0;
            for (int y = c.Y - lift; y < c.Y - lift + rows; ++y) {
                for (int x = c.X; x < c.X + r.Width; ++x) expected += x >= 0 && y >= 0 && x < kBoardWidth && y < kBoardHeight;
            }
            EXPECT_EQ(std::count(buffer.Pixels.begin(), buffer.Pixels.end(), 0xFF777777u), expected)
                << "pose " << int(pose) << " at " << c.X << ", " << c.Y;
        }
    }
    RgbBitmap buffer(kBoardWidth, kBoardHeight, kBoard);
    DrawMallet(buffer, s.View(), 3, 100, 100);
    DrawMallet(buffer, s.View(), 255, 100, 100);
    EXPECT_EQ(std::count(buffer.Pixels.begin(), buffer.Pixels.end(), kBoard), long(buffer.Pixels.size()));
}

TBurrows EmptyBurrows() {
    TBurrows b{};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) b[size_t(r)][size_t(c)] = {kBurrowPositions[size_t(r)][size_t(c)].X, kBurrowPositions[size_t(r)][size_t(c)].Y, 0, 0};
    }
    return b;
}

TEST(ComposePlayfield, TheFrontRowCoversTheBackRow) {
    Sheets s;
    TRatFrames frames{};
    frames[1] = {0, 0, 20, 20, 0, 0};
    frames[2] = {30, 0, 20, 20, 0, 0};
    s.FillPicture({0, 0, 20, 20}, 0xFF111111u);
    s.FillPicture({30, 0, 20, 20}, 0xFF222222u);
    TBurrows burrows = EmptyBurrows();
    // Back row frame 1 and front row frame 2 overlap by ten pixels; the
    // middle row's burrow under both stays empty.
    burrows[0][0] = {100, 100, 2, 1};
    burrows[2][2] = {110, 110, 1, 1};
    RgbBitmap buffer(kBoardWidth, kBoardHeight);
    ComposePlayfield(buffer, s.View(), {&burrows, &frames, false, 0, 0, 0});
    EXPECT_EQ(buffer.At(105, 105), 0xFF222222u);  // back rat alone
    EXPECT_EQ(buffer.At(115, 115), 0xFF111111u);  // the front rat over the back one
    EXPECT_EQ(buffer.At(125, 125), 0xFF111111u);
    EXPECT_EQ(buffer.At(99, 99), kBoard);
}

TEST(ComposePlayfield, ShowsTheMalletOnlyWhileTheGameRunsAndStartsFromTheBoardEachTime) {
    Sheets s;
    s.FillPicture(kMalletPoses[0], 0xFF777777u);
    s.FillPicture({kRatFrameTable[5].SrcX, kRatFrameTable[5].SrcY, kRatFrameTable[5].Width, kRatFrameTable[5].Height}, 0xFF555555u);
    TBurrows burrows = EmptyBurrows();
    burrows[1][1].Frame = 5;
    RgbBitmap buffer(kBoardWidth, kBoardHeight);
    // Idle, paused and over all leave RatTimer off: rats, no mallet.
    ComposePlayfield(buffer, s.View(), {&burrows, &kRatFrameTable, false, 0, 10, 10});
    EXPECT_EQ(std::count(buffer.Pixels.begin(), buffer.Pixels.end(), 0xFF777777u), 0);
    EXPECT_EQ(std::count(buffer.Pixels.begin(), buffer.Pixels.end(), 0xFF555555u), 56 * 34);
    ComposePlayfield(buffer, s.View(), {&burrows, &kRatFrameTable, true, 0, 10, 10});
    EXPECT_EQ(std::count(buffer.Pixels.begin(), buffer.Pixels.end(), 0xFF777777u), 97 * 54);
    // The next picture holds nothing of the one before.
    const TBurrows empty = EmptyBurrows();
    ComposePlayfield(buffer, s.View(), {&empty, &kRatFrameTable, false, 0, 10, 10});
    EXPECT_EQ(buffer.Pixels, s.Background.Pixels);
}

}  // namespace

namespace {

using namespace burrowbop;

// Real-sized sheets with pictures in every frame and pose rectangle.
void CleanSheets(RgbBitmap& sprite, RgbBitmap& mask) {
    uint32_t seed = 11;
    for (size_t i = 0; i < sprite.Pixels.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        const bool picture = (seed >> 30) != 0;
        sprite.Pixels[i] = picture ? 0xFF000000u | ((seed >> 4) & 0xFFFFFFu) | 0x010101u : 0xFF000000u;
        mask.Pixels[i] = picture ? 0xFF000000u : 0xFFFFFFFFu;
    }
}

// Every buffer pixel that a sheet rectangle drawn at (x, y) covers is the
// board's pixel ANDed with the mask's and XORed with the sprite's, made
// opaque; every other pixel is the board's. Returns the pixels that differ.
int PixelsUnlikeAndThenXor(const RgbBitmap& buffer, const RgbBitmap& board, const RgbBitmap& sprite,
                           const RgbBitmap& mask, SheetRect r, int x, int y) {
    int wrong = 0;
    for (int by = 0; by < buffer.Height; ++by) {
        for (int bx = 0; bx < buffer.Width; ++bx) {
            const int sx = r.X + bx - x, sy = r.Y + by - y;
            const bool covered = sx >= r.X && sx < r.X + r.Width && sy >= r.Y && sy < std::min(r.Y + r.Height, kSheetHeight);
            const uint32_t b = board.At(bx, by);
            wrong += buffer.At(bx, by) != (covered ? ((b & mask.At(sx, sy)) ^ sprite.At(sx, sy)) | 0xFF000000u : b);
        }
    }
    return wrong;
}

TEST(Cutout, GivesThePictureOfTheMasksAndThenTheSpritesXor) {
    RgbBitmap background(kBoardWidth, kBoardHeight), sprite(kSheetWidth, kSheetHeight), mask(kSheetWidth, kSheetHeight);
    // Every third board pixel carries no alpha: AND-then-XOR makes what it
    // covers opaque, and so must the cutout.
    for (size_t i = 0; i < background.Pixels.size(); ++i)
        background.Pixels[i] = (i % 3 ? 0xFF000000u : 0) | uint32_t(i * 2654435761u >> 8);
    CleanSheets(sprite, mask);
    const RgbBitmap cutout = MakeCutout(sprite, mask);
    ASSERT_EQ(cutout.Width, kSheetWidth);
    const PlayfieldSheets sheets{&background, &cutout};
    // Every frame and every mallet pose, near or past each edge of the board.
    const int places[][2] = {{187, 48}, {-30, 10}, {420, 66}, {127, 250}, {189, -40}, {262, 98}};
    for (const auto& p : places) {
        for (int frame = 1; frame <= 14; ++frame) {
            const TRatFrame& f = kRatFrameTable[size_t(frame)];
            RgbBitmap buffer = background;
            DrawRat(buffer, sheets, kRatFrameTable, p[0], p[1], frame);
            EXPECT_EQ(PixelsUnlikeAndThenXor(buffer, background, sprite, mask, {f.SrcX, f.SrcY, f.Width, f.Height},
                                             p[0] + f.OffsetX, p[1] + f.OffsetY), 0)
                << "frame " << frame << " at " << p[0] << ", " << p[1];
        }
        for (uint8_t pose = 0; pose < 3; ++pose) {
            RgbBitmap buffer = background;
            DrawMallet(buffer, sheets, pose, p[0], p[1]);
            const int lift = pose == 1 ? kLoweredPoseLift : 0;
            EXPECT_EQ(PixelsUnlikeAndThenXor(buffer, background, sprite, mask, kMalletPoses[pose], p[0], p[1] - lift), 0)
                << "pose " << int(pose) << " at " << p[0] << ", " << p[1];
        }
    }
}

TEST(Cutout, IsRefusedForSheetsOnlyAndThenXorCanCompose) {
    const struct {
        const char* What;
        uint32_t Sprite, Mask;
    } mixes[] = {{"grey mask", 0xFF000000u, 0xFF808080u}, {"colour under a white mask", 0xFF102030u, 0xFFFFFFFFu}};
    for (const auto& m : mixes) {
        RgbBitmap sprite(4, 4, 0xFF000000u), mask(4, 4, 0xFFFFFFFFu);
        sprite.At(2, 1) = m.Sprite;
        mask.At(2, 1) = m.Mask;
        EXPECT_EQ(MakeCutout(sprite, mask).Width, 0) << m.What;
    }
}

}  // namespace
