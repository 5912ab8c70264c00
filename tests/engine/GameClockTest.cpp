// The clockwork of a game: New Game, the tick, the countdown, the pause
// toggle and the end of a game, on the virtual clock.
#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>

#include "CallLog.h"
#include "GameRig.h"

namespace burrowbop::testkit {
namespace {

using P = PortCall;
// Short names for the two timers; checks go both through the game's own flags and through the
// virtual clock.
constexpr TGameTimer kRat = TGameTimer::RatTimer;
constexpr TGameTimer kScore = TGameTimer::ScoreTimer;

// What the rest of the program can see of the game.
auto Visible(const Game& g) {
    // Comparing this tuple before and after an action shows that the action changed nothing the
    // rest of the program can see.
    return std::make_tuple(g.Playing(), g.Paused(), g.TimeLeft(), g.HitCount(), g.TickCount(),
                           g.RatTimerEnabled(), g.ScoreTimerEnabled(), g.Cursor(),
                           g.MalletState(), Frames(g));
}

// A finished game has both timers off, both in its own flags and on the clock, and shows the
// default cursor again.
void ExpectOver(const GameRig& rig) {
    EXPECT_FALSE(rig.game.Playing());
    EXPECT_FALSE(rig.game.Paused());
    EXPECT_FALSE(rig.game.RatTimerEnabled());
    EXPECT_FALSE(rig.game.ScoreTimerEnabled());
    EXPECT_FALSE(rig.clock.Enabled(kRat));
    EXPECT_FALSE(rig.clock.Enabled(kScore));
    EXPECT_EQ(rig.game.Cursor(), TCursor::crDefault);
}

TEST(GameClock, StartUpLeavesAnIdleGameThatIgnoresInput) {
    // The rig keeps the calls made while the game is built; building it makes exactly one call,
    // which turns the rat timer off.
    GameRig rig(/*keepStartUpCalls=*/true);
    ASSERT_EQ(rig.ports.Calls().size(), 1u);
    EXPECT_EQ(rig.ports.Calls()[0].Call, P::TimerOff);
    EXPECT_EQ(rig.ports.Calls()[0].Timer, kRat);
    rig.ports.ClearCalls();

    rig.game.FormMouseDown(TMouseButton::mbLeft, 220, 100);
    rig.game.FormMouseUp(TMouseButton::mbLeft, 220, 100);
    rig.game.cmPauseOrResumeClick();
    // No timer is running, so five seconds of waiting deliver nothing.
    rig.Wait(5000);

    EXPECT_TRUE(rig.ports.Calls().empty());
    // Before any game, 59 seconds are already shown and the mallet state is 0.
    EXPECT_EQ(Visible(rig.game),
              std::make_tuple(false, false, 59, 0, 0, false, false, TCursor::crDefault,
                              uint8_t{0}, std::vector<int32_t>(9, 0)));
}

TEST(GameClock, AGameWithoutInputEndsOnTheFirstTickAfterTheLastCountdownStep) {
    GameRig rig;
    struct Shown {
        int32_t timeLeft;
        bool playing;
    };
    std::vector<Shown> pictures;
    rig.ports.OnRepaint = [&] { pictures.push_back({rig.game.TimeLeft(), rig.game.Playing()}); };

    rig.game.NewClick();
    // New Game makes its port calls in this order, so the generator is seeded before the first
    // paint.
    EXPECT_EQ(CallKinds(rig.ports),
              (std::vector<P>{P::TimerOn, P::TimerOn, P::Cursor, P::Randomize, P::Repaint}));
    const int64_t ticks = rig.PlayToEnd();

    // The tick is 40 ms, so 59 seconds of play give 59000 / 40 = 1475 ticks and 59 countdown
    // steps.
    EXPECT_EQ(ticks, 1475);
    EXPECT_EQ(rig.game.TickCount(), 1475);
    EXPECT_EQ(rig.clock.Now(), 59000);
    EXPECT_EQ(rig.clock.Delivered(kScore), 59);
    EXPECT_EQ(rig.game.TimeLeft(), 0);
    // A spawn attempt comes on every fifth tick, which gives 1475 / 5 = 295 attempts.
    EXPECT_EQ(rig.ports.Count(P::Random), 2 * 295);  // a row and a column per attempt
    ExpectOver(rig);

    // The ending tick paints first, so the last picture shows 0 seconds of
    // a game still running; the one before showed 1.
    ASSERT_EQ(pictures.size(), 1u + 1475u);
    EXPECT_EQ(pictures.back().timeLeft, 0);
    EXPECT_TRUE(pictures.back().playing);
    EXPECT_EQ(pictures[pictures.size() - 2].timeLeft, 1);
    const size_t lastPaint = LastCallOf(rig.ports, P::Repaint);
    // The calls from the last paint onward are the whole end sequence, in order.
    EXPECT_EQ(CallKinds(rig.ports, lastPaint),
              (std::vector<P>{P::Repaint, P::TimerOff, P::TimerOff, P::Cursor, P::IsNewRecord,
                              P::PlainBoard}));
    // Nothing is left pending on the clock once the game is over.
    EXPECT_FALSE(rig.clock.DeliverNext());
}

TEST(GameClock, NewGameWhileRunningRestartsTheGameButKeepsTheRunningPeriods) {
    GameRig rig;
    rig.game.NewClick();
    rig.Wait(1500);
    // The press gives the mallet a state that the New Game below must leave as it is.
    rig.game.FormMouseDown(TMouseButton::mbLeft, 0, 0);
    // After 1500 ms there has been one countdown step, at 1000, and 37 ticks, at 40 to 1480.
    ASSERT_EQ(rig.game.TimeLeft(), 58);
    ASSERT_EQ(rig.game.TickCount(), 37);

    rig.game.NewClick();
    EXPECT_EQ(rig.game.TimeLeft(), 59);
    EXPECT_EQ(rig.game.TickCount(), 0);
    EXPECT_EQ(rig.game.HitCount(), 0);
    EXPECT_EQ(Frames(rig.game), std::vector<int32_t>(9, 0));
    // New Game does not touch the mallet.
    EXPECT_EQ(rig.game.MalletState(), 1);
    // A New Game while running keeps both timer periods: the rat timer is still due at 1520 and
    // the score timer at 2000.
    EXPECT_EQ(rig.clock.NextDue(kRat), 1520);
    EXPECT_EQ(rig.clock.NextDue(kScore), 2000);

    // The first countdown step of the new game comes after half a second.
    rig.Wait(499);
    EXPECT_EQ(rig.game.TimeLeft(), 59);
    // The ticks from 1520 to 1960 are 12 of them; the next countdown step and tick 13 both come at
    // 2000.
    EXPECT_EQ(rig.game.TickCount(), 12);
    rig.Wait(1);
    EXPECT_EQ(rig.game.TimeLeft(), 58);
    EXPECT_EQ(rig.game.TickCount(), 13);
}

TEST(GameClock, NewGameFromPausedStartsBothPeriodsAfresh) {
    GameRig rig;
    rig.game.NewClick();
    rig.Wait(1500);
    rig.game.cmPauseOrResumeClick();
    rig.Wait(200);

    rig.game.NewClick();
    EXPECT_TRUE(rig.game.Playing());
    EXPECT_FALSE(rig.game.Paused());
    EXPECT_EQ(rig.game.Cursor(), TCursor::crNone);
    // Starting from a pause switches both timers on afresh at 1700, so they are due at 1700 + 40
    // and 1700 + 1000.
    EXPECT_EQ(rig.clock.NextDue(kRat), 1740);
    EXPECT_EQ(rig.clock.NextDue(kScore), 2700);
}

TEST(GameClock, PauseAndResumeFreezeTheGameAndRestartBothPeriods) {
    GameRig rig;
    rig.game.NewClick();
    rig.Wait(1500);
    ASSERT_EQ(rig.game.TimeLeft(), 58);
    rig.ports.ClearCalls();

    rig.game.cmPauseOrResumeClick();
    EXPECT_TRUE(rig.game.Playing());
    EXPECT_TRUE(rig.game.Paused());
    EXPECT_EQ(rig.game.Cursor(), TCursor::crDefault);
    EXPECT_FALSE(rig.game.RatTimerEnabled());
    EXPECT_FALSE(rig.game.ScoreTimerEnabled());
    ASSERT_EQ(CallKinds(rig.ports), (std::vector<P>{P::TimerOff, P::TimerOff, P::Cursor}));
    // Pausing turns the score timer off first, then the rat timer; resuming turns them on in the
    // same order.
    EXPECT_EQ(rig.ports.Calls()[0].Timer, kScore);
    EXPECT_EQ(rig.ports.Calls()[1].Timer, kRat);

    const auto frozen = Visible(rig.game);
    rig.Wait(10000);
    EXPECT_EQ(Visible(rig.game), frozen);

    rig.ports.ClearCalls();
    rig.game.cmPauseOrResumeClick();  // at 11500
    ASSERT_EQ(CallKinds(rig.ports), (std::vector<P>{P::TimerOn, P::TimerOn, P::Cursor}));
    EXPECT_EQ(rig.ports.Calls()[0].Timer, kScore);
    EXPECT_EQ(rig.ports.Calls()[1].Timer, kRat);
    EXPECT_FALSE(rig.game.Paused());
    EXPECT_EQ(rig.game.Cursor(), TCursor::crNone);

    // The half second run before the pause is lost.
    rig.Wait(999);
    EXPECT_EQ(rig.game.TimeLeft(), 58);
    // After resuming at 11500, the ticks from 11540 to 12480 give 24 more. The countdown step
    // falls at 12500, a full second after the resume.
    EXPECT_EQ(rig.game.TickCount(), 37 + 24);
    rig.Wait(1);
    EXPECT_EQ(rig.game.TimeLeft(), 57);
    EXPECT_EQ(rig.game.TickCount(), 37 + 25);
}

TEST(GameClock, PauseToggleWhileIdleOrOverChangesNothing) {
    // The toggle acts only on a running game; both before the first game and after its end, it
    // makes no call and changes nothing.
    for (const bool over : {false, true}) {
        SCOPED_TRACE(over ? "over" : "idle");
        GameRig rig;
        if (over) {
            rig.game.NewClick();
            rig.PlayToEnd();
        }
        const auto before = Visible(rig.game);
        rig.ports.ClearCalls();

        rig.game.cmPauseOrResumeClick();
        EXPECT_EQ(Visible(rig.game), before);
        EXPECT_TRUE(rig.ports.Calls().empty());
    }
}

TEST(GameClock, AClosedGameStopsBothTimersAndIgnoresEveryCommand) {
    enum class State { Idle, Running, Paused };
    for (const State state : {State::Idle, State::Running, State::Paused}) {
        // The trace shows the state as its enum number.
        SCOPED_TRACE(static_cast<int>(state));
        GameRig rig;
        if (state != State::Idle) {
            rig.game.NewClick();
            ASSERT_TRUE(rig.Ticks(3));
        }
        if (state == State::Paused) {
            rig.game.cmPauseOrResumeClick();
        }
        // Close is checked from each state, so it must stop both timers whether they are running
        // or already off.
        rig.game.Close();
        EXPECT_TRUE(rig.game.Closed());
        EXPECT_FALSE(rig.game.RatTimerEnabled());
        EXPECT_FALSE(rig.game.ScoreTimerEnabled());
        EXPECT_FALSE(rig.clock.Enabled(kRat));
        EXPECT_FALSE(rig.clock.Enabled(kScore));

        // A dialog's pause toggles and a late New Game after the close.
        const auto before = Visible(rig.game);
        rig.ports.ClearCalls();
        rig.game.cmPauseOrResumeClick();
        rig.game.NewClick();
        rig.game.cmPauseOrResumeClick();
        EXPECT_EQ(Visible(rig.game), before);
        EXPECT_TRUE(rig.ports.Calls().empty());
        // A closed game leaves nothing due on the clock, and neither New Game nor the toggle can
        // start a timer again.
        EXPECT_FALSE(rig.clock.DeliverNext());
    }
}

TEST(GameClock, TheRecordStepRunsAfterTheGameIsOverAndBeforeThePlainBoard) {
    for (const bool newRecord : {false, true}) {
        SCOPED_TRACE(newRecord ? "new record" : "no record");
        GameRig rig;
        rig.ports.NewRecord = newRecord;
        // The leaderboard pauses around its window; with the game over
        // already, neither toggle may start a timer again.
        rig.ports.OnEnterNewRecord = [&] {
            ExpectOver(rig);
            rig.game.cmPauseOrResumeClick();
            rig.game.cmPauseOrResumeClick();
        };
        rig.ports.OnIsNewRecord = [&] { ExpectOver(rig); };
        rig.game.NewClick();
        rig.PlayToEnd();

        const std::vector<P> withRecord{P::IsNewRecord, P::EnterNewRecord, P::PlainBoard};
        const std::vector<P> without{P::IsNewRecord, P::PlainBoard};
        // The calls from the last record check onward show whether the entry window appeared, and
        // that the plain board comes last.
        EXPECT_EQ(CallKinds(rig.ports, LastCallOf(rig.ports, P::IsNewRecord)),
                  newRecord ? withRecord : without);
        ExpectOver(rig);
    }
}

TEST(GameClock, AFailingRecordStepPassesOutWithTheGameOverAndNoPlainBoard) {
    for (const bool inEnter : {false, true}) {
        SCOPED_TRACE(inEnter ? "EnterNewRecord throws" : "IsNewRecord throws");
        GameRig rig;
        rig.ports.NewRecord = true;
        const auto fail = [] { throw std::runtime_error("score file not written"); };
        (inEnter ? rig.ports.OnEnterNewRecord : rig.ports.OnIsNewRecord) = fail;
        rig.game.NewClick();

        // The exception passes out through the clock's delivery, with the game already over and no
        // plain board drawn.
        EXPECT_THROW(rig.PlayToEnd(), std::runtime_error);
        ExpectOver(rig);
        EXPECT_EQ(rig.game.TimeLeft(), 0);
        EXPECT_EQ(rig.ports.Count(P::PlainBoard), 0);
        EXPECT_FALSE(rig.clock.DeliverNext());

        // Nothing is left half done: the next game starts normally.
        rig.game.NewClick();
        EXPECT_TRUE(rig.game.Playing());
        // The new game delivers a tick as usual.
        EXPECT_TRUE(rig.Ticks(1));
    }
}

TEST(GameClock, RatsStayFrozenAfterAGameUntilTheNextNewGame) {
    GameRig rig;
    // Every attempt picks the back left burrow; it is free every third one,
    // including the last, on tick 1475.
    for (int attempt = 0; attempt < 295; ++attempt) {
        rig.ports.ScriptSpawns({{0, 0}});
    }
    rig.game.NewClick();
    rig.PlayToEnd();
    // Only the back left burrow holds a rat, still at frame 11 as it was on the last tick.
    EXPECT_EQ(Frames(rig.game), (std::vector<int32_t>{11, 0, 0, 0, 0, 0, 0, 0, 0}));

    // With no timer running, a minute of waiting moves no rat, and a later press neither changes
    // the frame nor counts a hit.
    rig.Wait(60000);
    rig.game.FormMouseDown(TMouseButton::mbLeft, 215, 90);
    EXPECT_EQ(Frames(rig.game)[0], 11);
    EXPECT_EQ(rig.game.HitCount(), 0);

    rig.game.NewClick();
    // New Game clears every burrow.
    EXPECT_EQ(Frames(rig.game), std::vector<int32_t>(9, 0));
}

}  // namespace
}  // namespace burrowbop::testkit
