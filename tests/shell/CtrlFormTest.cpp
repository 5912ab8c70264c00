// The control panel driven through its window: placement, the drag strip,
// the button pictures and commands, the LED digits.
#include <QImage>

#include "WindowFixture.h"

using Picture = TCtrlForm::TButtonPicture;

namespace {

// Converting to RGB32 lets pictures from different sources compare pixel for pixel.
QImage Part(const QImage& image, QRect rect) {
    return image.copy(rect).convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TEST(LedDigits, TwoDigitsOfAValue) {
    const struct {
        int value, tens, units;
    } cases[] = {{0, 0, 0}, {7, 0, 7}, {10, 1, 0}, {59, 5, 9}, {99, 9, 9}, {100, 1, 0}, {123, 1, 2}, {-3, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(LedDigits(c.value), std::make_pair(c.tens, c.units)) << c.value;
}

TEST(DragStrip, PointsInAndOut) {
    const struct {
        QPoint point;
        bool inside;
    } cases[] = {{{16, 0}, true}, {{283, 14}, true}, {{15, 5}, false}, {{284, 5}, false}, {{100, 15}, false}};
    for (const auto& c : cases) EXPECT_EQ(InDragStrip(c.point), c.inside) << c.point.x() << "," << c.point.y();
}

TEST_F(WindowTest, PanelSitsOnThePlayfieldsTopEdge) {
    // The 300×100 panel sits 69 right of the playfield's left edge and 100 above it, so its bottom
    // edge meets the playfield's top.
    EXPECT_EQ(Panel().pos(), Main().pos() + QPoint(69, -100));
    EXPECT_EQ(Panel().size(), QSize(300, 100));
    EXPECT_EQ(Main().size(), QSize(437, 284));
    // Shown again after hiding, the panel is placed again.
    Main().hide();
    Panel().move(10, 10);
    Main().show();
    EXPECT_EQ(Panel().pos(), Main().pos() + QPoint(69, -100));
    EXPECT_TRUE(Panel().isVisible());
}

TEST_F(WindowTest, DraggingTheStripMovesThePanelAndThePlayfieldFollows) {
    const QPoint start = Panel().pos();
    QTest::mousePress(PanelWindow(), Qt::LeftButton, {}, {100, 5});
    QTest::mouseMove(PanelWindow(), {130, 25});
    // Pressing at (100, 5) and moving to (130, 25) shifts the panel by (30, 20). The playfield
    // keeps its offset of (-69, 100) from the panel.
    EXPECT_EQ(Panel().pos(), start + QPoint(30, 20));
    EXPECT_EQ(Main().pos(), Panel().pos() + QPoint(-69, 100));
    // The panel moves with the pointer, so the pointer comes back to the
    // grip's local point (100, 5), where the release ends the drag.
    QTest::mouseMove(PanelWindow(), {110, 5});
    QTest::mouseRelease(PanelWindow(), Qt::LeftButton, {}, {100, 5});
    EXPECT_EQ(Panel().pos(), start + QPoint(40, 20));
    EXPECT_EQ(Main().pos(), Panel().pos() + QPoint(-69, 100));
}

TEST_F(WindowTest, AMoveInTheStripPlacesThePlayfield) {
    Main().move(5, 7);
    // Without a button held, moving the pointer inside the strip alone puts the playfield back
    // under the panel.
    QTest::mouseMove(PanelWindow(), {100, 15});  // just below the strip
    EXPECT_EQ(Main().pos(), QPoint(5, 7));
    QTest::mouseMove(PanelWindow(), {100, 14});
    EXPECT_EQ(Main().pos(), Panel().pos() + QPoint(-69, 100));
}

TEST_F(WindowTest, ButtonPicturesFollowThePointer) {
    TCtrlForm& p = Panel();
    const QPoint newButton = CentreOf(p.NewBtnImage);
    const QPoint pauseButton = CentreOf(p.PauseBtnmage);
    QTest::mouseMove(PanelWindow(), newButton);
    // Index 0 is the new-game button and index 1 is pause. Moving onto a button shows Over, and
    // leaving it sets it back to Up.
    EXPECT_EQ(p.ButtonPicture(0), Picture::Over);
    QTest::mouseMove(PanelWindow(), pauseButton);
    EXPECT_EQ(p.ButtonPicture(0), Picture::Up);
    EXPECT_EQ(p.ButtonPicture(1), Picture::Over);
    // The panel's own surface and the playfield reset all five.
    QTest::mouseMove(PanelWindow(), {150, 60});
    EXPECT_EQ(p.ButtonPicture(1), Picture::Up);
    QTest::mouseMove(PanelWindow(), pauseButton);
    QTest::mouseMove(MainWindow(), {200, 200});
    EXPECT_EQ(p.ButtonPicture(1), Picture::Up);
    // The picture shown is the entry of ButtonBitmaps.
    QTest::mouseMove(PanelWindow(), newButton);
    EXPECT_EQ(p.NewBtnImage.Picture().toImage(), Controller().Bitmaps.ButtonBitmaps[0][Picture::Over].toImage());
}

TEST_F(WindowTest, HeldPressKeepsItsButtonDownAndReleaseOutsideRunsNothing) {
    TCtrlForm& p = Panel();
    QTest::mousePress(PanelWindow(), Qt::LeftButton, {}, CentreOf(p.NewBtnImage));
    // While the press is held, the pressed button stays Down even under the pointer of another
    // button. Releasing elsewhere clears it and starts no game.
    EXPECT_EQ(p.ButtonPicture(0), Picture::Down);
    EXPECT_TRUE(p.ButtonDown);
    QTest::mouseMove(PanelWindow(), CentreOf(p.PauseBtnmage));
    EXPECT_EQ(p.ButtonPicture(0), Picture::Down);
    EXPECT_EQ(p.ButtonPicture(1), Picture::Up);
    QTest::mouseRelease(PanelWindow(), Qt::LeftButton, {}, CentreOf(p.PauseBtnmage));
    EXPECT_EQ(p.ButtonPicture(0), Picture::Up);
    EXPECT_FALSE(p.ButtonDown);
    EXPECT_FALSE(Controller().GameState().Playing());
}

TEST_F(WindowTest, NewAndPauseButtonsRunTheirCommands) {
    TCtrlForm& p = Panel();
    QTest::mouseClick(PanelWindow(), Qt::LeftButton, {}, CentreOf(p.NewBtnImage));
    EXPECT_TRUE(Controller().GameState().Playing());
    EXPECT_TRUE(Controller().RatTimer.Enabled());
    EXPECT_EQ(p.ButtonPicture(0), Picture::Up);
    // Other buttons neither change pictures nor run commands.
    QTest::mouseMove(PanelWindow(), CentreOf(p.PauseBtnmage));
    ASSERT_EQ(p.ButtonPicture(1), Picture::Over);
    // A right click leaves the Over picture as it was and does not pause.
    QTest::mouseClick(PanelWindow(), Qt::RightButton, {}, CentreOf(p.PauseBtnmage));
    EXPECT_EQ(p.ButtonPicture(1), Picture::Over);
    EXPECT_FALSE(Controller().GameState().Paused());
    // A double click toggles once: the second press clicks nothing.
    QTest::mouseDClick(PanelWindow(), Qt::LeftButton, {}, CentreOf(p.PauseBtnmage));
    EXPECT_TRUE(Controller().GameState().Paused());
    EXPECT_FALSE(Controller().RatTimer.Enabled());
    EXPECT_EQ(p.ButtonPicture(1), Picture::Up);
    QTest::mouseClick(PanelWindow(), Qt::LeftButton, {}, CentreOf(p.PauseBtnmage));
    EXPECT_FALSE(Controller().GameState().Paused());
}

TEST_F(WindowTest, DisabledPauseItemMakesThePauseButtonDoNothing) {
    // The pause button goes through the menu's pause action, so disabling that action makes the
    // button do nothing.
    Controller().RatMenu.cmPauseOrResume.setEnabled(false);
    QTest::mouseClick(PanelWindow(), Qt::LeftButton, {}, CentreOf(Panel().NewBtnImage));
    QTest::mouseClick(PanelWindow(), Qt::LeftButton, {}, CentreOf(Panel().PauseBtnmage));
    EXPECT_TRUE(Controller().GameState().Playing());
    EXPECT_FALSE(Controller().GameState().Paused());
}

TEST_F(WindowTest, MinimiseHidesBothWindowsAndNeverResumes) {
    TCtrlForm& p = Panel();
    const QPoint min = CentreOf(p.MinImage);
    // A right click shows the pressed picture while held and hides nothing.
    QTest::mousePress(PanelWindow(), Qt::RightButton, {}, min);
    // The right button still shows the pressed picture of the minimise button, but its release
    // hides no window.
    EXPECT_EQ(p.MinImage.Picture().toImage(), p.MinDownBitmap.toImage());
    QTest::mouseRelease(PanelWindow(), Qt::RightButton, {}, min);
    EXPECT_EQ(p.MinImage.Picture().toImage(), p.MinUpBitmap.toImage());
    EXPECT_TRUE(p.isVisible());

    QTest::mouseClick(PanelWindow(), Qt::LeftButton, {}, CentreOf(p.NewBtnImage));
    QTest::mouseClick(PanelWindow(), Qt::LeftButton, {}, CentreOf(p.PauseBtnmage));
    ASSERT_TRUE(Controller().GameState().Paused());
    // Minimising hides both windows and leaves a paused game paused.
    QTest::mouseClick(PanelWindow(), Qt::LeftButton, {}, min);
    EXPECT_FALSE(Main().isVisible());
    EXPECT_FALSE(p.isVisible());
    EXPECT_TRUE(Controller().GameState().Paused());
}

TEST_F(WindowTest, LedDigitsShowTimeAndScore) {
    TCtrlForm& p = Panel();
    // Each LED digit is a 16×21 cell at x = 16·d in its strip. The time digits are drawn at x 88
    // and 104 and the score digits at 208 and 224, all at y 36.
    auto digit = [](const QPixmap& strip, int d) { return Part(strip.toImage(), {16 * d, 0, 16, 21}); };
    auto expectShown = [&](int t1, int t2, int s1, int s2) {
        const QImage shown = p.grab().toImage();
        EXPECT_EQ(Part(shown, {88, 36, 16, 21}), digit(p.LEDImageList, t1));
        EXPECT_EQ(Part(shown, {104, 36, 16, 21}), digit(p.LEDImageList, t2));
        EXPECT_EQ(Part(shown, {208, 36, 16, 21}), digit(p.ScoreImageList, s1));
        EXPECT_EQ(Part(shown, {224, 36, 16, 21}), digit(p.ScoreImageList, s2));
    };
    // Before any game, the panel shows 59 seconds and a score of 00.
    expectShown(5, 9, 0, 0);
    // The skin shows around the digits.
    EXPECT_EQ(Part(p.grab().toImage(), {0, 20, 80, 10}), Part(Controller().Bitmaps.PanelBitmap.toImage(), {0, 20, 80, 10}));
    QTest::mouseClick(PanelWindow(), Qt::LeftButton, {}, CentreOf(p.NewBtnImage));
    // A new game counts down once a second, so 58 left means one tick has passed. The wait allows
    // up to 3000 ms.
    ASSERT_TRUE(WaitFor([&] { return Controller().GameState().TimeLeft() == 58; }, 3000));
    expectShown(5, 8, 0, 0);
}

TEST_F(WindowTest, TheTickThatEndsAGameLeavesZeroSecondsOnThePanelAndThePlainBoard) {
    TMainForm& m = Main();
    TCtrlForm& p = Panel();
    // What the windows hold on the screen, not a fresh rendering of them.
    auto onScreen = [](QWidget& w) {
        // Grabbing from the screen captures what was actually painted, which a fresh render of the
        // widget would not show.
        return w.windowHandle()->screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    auto digit = [](const QPixmap& strip, int d) { return Part(strip.toImage(), {16 * d, 0, 16, 21}); };
    auto panelShows = [&](int t1, int t2, int s1, int s2) {
        const QImage shown = onScreen(p);
        return Part(shown, {88, 36, 16, 21}) == digit(p.LEDImageList, t1) &&
               Part(shown, {104, 36, 16, 21}) == digit(p.LEDImageList, t2) &&
               Part(shown, {208, 36, 16, 21}) == digit(p.ScoreImageList, s1) &&
               Part(shown, {224, 36, 16, 21}) == digit(p.ScoreImageList, s2);
    };
    Controller().RatMenu.cmNewGame.trigger();
    // The test delivers the countdown and the ticks itself.
    Controller().RatTimer.SetEnabled(false);
    Controller().ScoreTimer.SetEnabled(false);
    for (int second = 0; second < 58; ++second) emit Controller().ScoreTimer.OnTimer();
    emit Controller().RatTimer.OnTimer();
    ASSERT_TRUE(WaitFor([&] { return panelShows(0, 1, 0, 0); }, 2000));

    // One more countdown tick and rat tick end the game. The panel must keep 00, and the playfield
    // must show the plain background.
    emit Controller().ScoreTimer.OnTimer();
    emit Controller().RatTimer.OnTimer();
    ASSERT_FALSE(Controller().GameState().Playing());
    EXPECT_TRUE(WaitFor([&] { return panelShows(0, 0, 0, 0); }, 2000)) << "the panel keeps the last second";
    EXPECT_EQ(onScreen(m), Controller().Bitmaps.Background().convertToFormat(QImage::Format_RGB32));
}
