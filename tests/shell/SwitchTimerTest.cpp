// The timer rules the game relies on, shown in Qt's virtual time: switching
// on keeps a running period and starts a fresh one on a stopped timer, and a
// stopped timer delivers nothing.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "SwitchTimer.h"
#include "VirtualTimeDispatcher.h"

namespace {

TVirtualTimeDispatcher* Clock() { return static_cast<TVirtualTimeDispatcher*>(QAbstractEventDispatcher::instance()); }

struct CountedTimer {
    explicit CountedTimer(int intervalMs) : Timer(intervalMs) {
        QObject::connect(&Timer, &TSwitchTimer::OnTimer, [this] { ++Events; });
    }
    TSwitchTimer Timer;
    int Events = 0;
};

TEST(SwitchTimer, SwitchingOnARunningTimerKeepsItsPeriod) {
    CountedTimer t(1000);
    t.Timer.SetEnabled(true);
    Clock()->AdvanceBy(600);
    t.Timer.SetEnabled(true);
    EXPECT_TRUE(t.Timer.Enabled());
    // A restart would put the next event a whole period away again.
    Clock()->AdvanceBy(400);
    EXPECT_EQ(t.Events, 1);
}

TEST(SwitchTimer, SwitchingOnAStoppedTimerStartsAFullPeriod) {
    CountedTimer t(1000);
    t.Timer.SetEnabled(true);
    Clock()->AdvanceBy(600);
    t.Timer.SetEnabled(false);
    t.Timer.SetEnabled(false);
    EXPECT_FALSE(t.Timer.Enabled());
    t.Timer.SetEnabled(true);
    Clock()->AdvanceBy(999);
    EXPECT_EQ(t.Events, 0);
    Clock()->AdvanceBy(1);
    EXPECT_EQ(t.Events, 1);
}

TEST(SwitchTimer, DeliversEventsOnlyWhileOn) {
    CountedTimer t(40);
    t.Timer.SetEnabled(true);
    Clock()->AdvanceBy(120);
    EXPECT_EQ(t.Events, 3);
    t.Timer.SetEnabled(false);
    Clock()->AdvanceBy(1000);
    EXPECT_EQ(t.Events, 3);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Installed before the application, so every timer of the main thread
    // runs on its clock.
    QCoreApplication::setEventDispatcher(new TVirtualTimeDispatcher);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
