// Composing a full playfield frame (board, three rising rats, two struck
// rats, the mallet) against a plain copy of the board into the back buffer,
// with the game's own sheets. Report: ComposeFullFrame / CopyBackground.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "AssetFiles.h"
#include "BoardLayout.h"
#include "Playfield.h"

namespace {

using namespace burrowbop;

RgbBitmap Load(const char* name) {
    return assettest::ReadBmp(std::string(BURROWBOP_ASSET_DIR) + "/res/" + name + ".bmp").Picture;
}

struct Fixture {
    RgbBitmap Background = Load("BACKGROUND");
    RgbBitmap Cutout = MakeCutout(Load("SPRITE"), Load("MASK"));
    RgbBitmap Buffer{kBoardWidth, kBoardHeight};
    TBurrows Burrows{};
    Fixture() {
        const int frames[3][3] = {{3, 0, 13}, {0, 1, 0}, {5, 14, 0}};  // three rising, two struck
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                Burrows[size_t(r)][size_t(c)] = {kBurrowPositions[size_t(r)][size_t(c)].X,
                                                  kBurrowPositions[size_t(r)][size_t(c)].Y, frames[r][c], 1};
            }
        }
    }
};

void CopyBackground(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        // The same copy that the composition starts with.
        std::memcpy(f.Buffer.Pixels.data(), f.Background.Pixels.data(),
                    f.Background.Pixels.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(f.Buffer.Pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(CopyBackground);

// The striking mallet over the middle burrow.
void ComposeFullFrame(benchmark::State& state) {
    Fixture f;
    const PlayfieldSheets sheets{&f.Background, &f.Cutout};
    const PlayfieldScene scene{&f.Burrows, &kRatFrameTable, true, 2, 203, 90};
    for (auto _ : state) {
        ComposePlayfield(f.Buffer, sheets, scene);
        benchmark::DoNotOptimize(f.Buffer.Pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ComposeFullFrame);

}  // namespace

BENCHMARK_MAIN();
