/*
 * Places each burrow and animates its rat: ResetBurrows puts all nine burrows at their
 * kBurrowPositions places and empties them, SpawnRat starts a rat at frame 12, and StepBurrow
 * moves frames on each tick. A rising rat counts down from 12 to 1 and then empties, while a
 * struck one counts up through 13 and 14 and empties on reaching 15.
 */
#include "Burrows.h"

#include "BoardLayout.h"
#include "GamePorts.h"

namespace burrowbop {

void SetBurrow(TBurrows& burrows, int row, int column, int32_t x, int32_t y) {
    TBurrow& burrow = burrows[row][column];
    burrow.X = x;
    burrow.Y = y;
    burrow.Frame = kEmptyFrame;
    burrow.StepTicks = 0;
}

void ResetBurrows(TBurrows& burrows) {
    for (int row = 0; row < kBurrowRows; ++row) {
        for (int column = 0; column < kBurrowColumns; ++column) {
            const BurrowPosition& at = kBurrowPositions[row][column];
            SetBurrow(burrows, row, column, at.X, at.Y);
        }
    }
}

void SpawnRat(TBurrows& burrows, int32_t tickCount, GamePorts& random) {
    if (tickCount % kSpawnEveryTicks != 0) {
        return;
    }
    const int row = random.Random(kBurrowRows);
    const int column = random.Random(kBurrowColumns);
    TBurrow& burrow = burrows[row][column];
    // No second pick: an occupied burrow loses this tick's attempt.
    if (burrow.Frame != kEmptyFrame) {
        return;
    }
    burrow.Frame = kFirstRisingFrame;
    burrow.StepTicks = kRisingStepTicks;
}

void StepBurrow(TBurrows& burrows, int row, int column, int32_t tickCount) {
    TBurrow& burrow = burrows[row][column];
    if (burrow.Frame == kEmptyFrame) {
        return;  // StepTicks means nothing while the burrow is empty
    }
    // A step is due on ticks that are multiples of StepTicks, counted from the game's tick and not
    // from the strike, so a rat struck on tick 7 first steps on tick 10.
    const bool stepDue = tickCount % burrow.StepTicks == 0;
    if (IsRising(burrow.Frame)) {
        if (stepDue) {
            --burrow.Frame;  // from 1 this empties the burrow
        }
        return;
    }
    if (stepDue) {
        ++burrow.Frame;
    }
    // With StepTicks 5, frame 14 becomes 15 on a due tick and is emptied here in the same call.
    if (burrow.Frame >= kPastLastStruckFrame) {
        burrow.Frame = kEmptyFrame;
    }
}

void StrikeRat(TBurrow& burrow) {
    burrow.Frame = kStruckFrame;
    burrow.StepTicks = kStruckStepTicks;
}

}  // namespace burrowbop
