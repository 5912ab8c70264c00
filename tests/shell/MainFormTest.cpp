// The playfield window: start-up, its picture, the commands it wires, the
// teardown and what happens when the score file cannot be written.
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "AppInfo.h"
#include "HighScores.h"
#include "QuestionBox.h"
#include "TAboutBox.h"
#include "THighScoreForm.h"
#include "WindowPlacement.h"
#include "WindowFixture.h"

namespace {

// Counts the lines that open with '[' as sections, or gives -1 when the file cannot be opened; the
// tests expect a saved score file to hold ten.
int SectionsIn(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    int sections = 0;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith('[')) ++sections;
    return sections;
}

// Counts the paints a widget receives.
struct PaintCounter : QObject {
    int paints = 0;
    // Returning false lets each paint still reach the widget, so counting never hides a paint the
    // test is checking for.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

}  // namespace

// The window is 437 by 284. On 1024 by 768 that gives (1024 - 437) / 2 = 587 / 2 = 293 and (768 -
// 284) / 2 = 242. On a screen narrower than the window the offset is -37 / 2 = -18 rather than the
// floor of -19.
TEST(WindowPlacement, CentresWithTruncationTowardsZero) {
    const struct {
        QRect screen;
        QPoint expected;
    } cases[] = {
        {{0, 0, 1024, 768}, {293, 242}},
        {{0, 0, 400, 300}, {-18, 8}},      // narrower than the window
        {{0, 0, 398, 283}, {-19, 0}},      // -39 / 2 and -1 / 2 truncate towards zero
        {{1920, 0, 1280, 1024}, {2341, 370}},  // a second screen to the right
    };
    // On the second screen the left edge is added: 1920 + 843 / 2 = 2341.
    for (const auto& c : cases)
        EXPECT_EQ(CentredPosition(c.screen, {437, 284}), c.expected) << c.screen.width() << " x " << c.screen.height();
}

TEST_F(WindowTest, StartsIdleCentredAndShaped) {
    TMainForm& m = Main();
    EXPECT_EQ(m.windowTitle(), QString::fromUtf8(appinfo::kChineseTitle));
    EXPECT_EQ(m.size(), QSize(437, 284));
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 800, 800));  // the offscreen screen
    // The 800 by 800 offscreen screen centres the window at (800 - 437) / 2 = 181 and (800 - 284)
    // / 2 = 258.
    EXPECT_EQ(m.pos(), QPoint(181, 258));
    // The window's own shape: corner ellipses of 128 over the whole window,
    // without its last column and row.
    EXPECT_EQ(m.Shape().boundingRect(), QRect(0, 0, 436, 283));
    // Rows 0 and 282, the first and last that are inside, keep x from 56 up to 379. That is 436 -
    // 56 = 380 excluded, the same inset the round region tests give for row 0.
    for (int y : {0, 282}) {
        EXPECT_FALSE(m.Shape().contains(QPoint(55, y))) << y;
        EXPECT_TRUE(m.Shape().contains(QPoint(56, y))) << y;
        EXPECT_TRUE(m.Shape().contains(QPoint(379, y))) << y;
        EXPECT_FALSE(m.Shape().contains(QPoint(380, y))) << y;
    }
    // Rows 56 to 226 (171 rows) span the full width of 436, so the corner curves stop above and
    // below them.
    EXPECT_TRUE(m.Shape().contains(QRect(0, 56, 436, 171)));
    EXPECT_TRUE(m.windowFlags() & Qt::FramelessWindowHint);
    // Before any new game neither timer runs, so nothing moves and the cursor stays visible.
    EXPECT_FALSE(Controller().GameState().Playing());
    EXPECT_FALSE(Controller().RatTimer.Enabled());
    EXPECT_FALSE(Controller().ScoreTimer.Enabled());
    EXPECT_EQ(m.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(WindowTest, BoardIsPlainUntilNewGameAndTheCursorHidesDuringPlay) {
    TMainForm& m = Main();
    // Both sides are made RGB32 so only colour is compared and the window's alpha channel cannot
    // make them differ.
    EXPECT_EQ(m.grab().toImage().convertToFormat(QImage::Format_RGB32),
              Controller().Bitmaps.Background().convertToFormat(QImage::Format_RGB32));
    // A new game turns on both timers and blanks the cursor; pausing brings the arrow back.
    Controller().RatMenu.cmNewGame.trigger();
    EXPECT_EQ(m.cursor().shape(), Qt::BlankCursor);
    EXPECT_TRUE(Controller().RatTimer.Enabled());
    EXPECT_TRUE(Controller().ScoreTimer.Enabled());
    Controller().RatMenu.cmPauseOrResume.trigger();
    EXPECT_EQ(m.cursor().shape(), Qt::ArrowCursor);
}

// The window has an alpha channel so that compositors show the desktop in
// its cut-off corners: every pixel it paints must then be opaque, or the
// board would be see-through (or darkened) there.
TEST_F(WindowTest, PaintsOnlyOpaquePixelsIntoItsAlphaChannel) {
    TMainForm& m = Main();
    ASSERT_TRUE(m.testAttribute(Qt::WA_TranslucentBackground));
    auto translucentPixels = [&m] {
        const QImage picture = m.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        int count = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) count += qAlpha(picture.pixel(x, y)) != 255;
        return count;
    };
    EXPECT_EQ(translucentPixels(), 0) << "the plain board";
    Controller().RatMenu.cmNewGame.trigger();
    // Thirty ticks make sure the picture grabbed is a frame drawn during play, not the plain
    // board.
    ASSERT_TRUE(WaitFor([&] { return Controller().GameState().TickCount() >= 30; }));
    EXPECT_EQ(translucentPixels(), 0) << "a frame of a game";
}

TEST_F(WindowTest, TeardownWritesTheFileAndNothingRunsAfterIt) {
    TMainForm& m = Main();
    Controller().RatMenu.cmNewGame.trigger();
    // Two ticks show the game is really running when quit comes, so the checks below prove
    // teardown stopped it.
    ASSERT_TRUE(WaitFor([&] { return Controller().GameState().TickCount() >= 2; }));
    bool closed = false;
    QObject::connect(&Controller(), &TGameController::Closed, [&] { closed = true; });
    Controller().RatMenu.cmQuit.trigger();
    // Closed is checked at once after the trigger, so it must be emitted before the quit command
    // returns.
    EXPECT_TRUE(closed);
    EXPECT_TRUE(Controller().TornDown());
    EXPECT_FALSE(m.isVisible());
    EXPECT_FALSE(Panel().isVisible());
    EXPECT_EQ(SectionsIn(ScorePath()), 10);
    EXPECT_TRUE(errors.isEmpty());

    // The filter is installed only after teardown: any paint it counts would come from a repaint
    // that should no longer happen.
    PaintCounter counter;
    m.installEventFilter(&counter);
    const int ticks = Controller().GameState().TickCount();
    m.update();
    // The 200 ms wait gives timers and the queued update a chance to run; the tick count and the
    // paint count must both stay unchanged.
    QTest::qWait(200);
    EXPECT_EQ(Controller().GameState().TickCount(), ticks);
    EXPECT_FALSE(Controller().RatTimer.Enabled());
    EXPECT_FALSE(Controller().ScoreTimer.Enabled());
    EXPECT_EQ(counter.paints, 0);
    m.removeEventFilter(&counter);
}

TEST_F(WindowTest, CloseButtonSetsQuittingAndItsReleaseChangesNothing) {
    TCtrlForm& p = Panel();
    // mouseClick sends both press and release; afterwards picture 2 still shows Down and
    // ButtonDown is still set.
    QTest::mouseClick(PanelWindow(), Qt::LeftButton, {}, CentreOf(p.CloseBtnImage));
    EXPECT_TRUE(p.Quitting);
    EXPECT_TRUE(Controller().TornDown());
    EXPECT_EQ(p.ButtonPicture(2), TCtrlForm::Down);
    EXPECT_TRUE(p.ButtonDown);
    EXPECT_EQ(SectionsIn(ScorePath()), 10);
}

TEST_F(WindowTest, ClosingThePanelClosesTheProgram) {
    Panel().close();
    EXPECT_TRUE(Controller().TornDown());
    EXPECT_EQ(SectionsIn(ScorePath()), 10);
}

TEST_F(WindowTest, FailedSaveAtCloseKeepsTheProgramRunningUntilASaveSucceeds) {
    const QString missing = dir.filePath("gone");
    // The score file sits in a directory that does not exist yet, so the first save fails.
    Start(missing + "/rat.ini");
    TCtrlForm& p = Panel();
    QTest::mouseClick(PanelWindow(), Qt::LeftButton, {}, CentreOf(p.CloseBtnImage));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Unable to write to ")) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].endsWith('.'));
    // A failed save stops the close: the program is not torn down and both windows stay shown.
    EXPECT_FALSE(Controller().TornDown());
    EXPECT_TRUE(Main().isVisible());
    EXPECT_TRUE(p.isVisible());
    // The panel works on: the button came back up and new games start.
    EXPECT_FALSE(p.Quitting);
    EXPECT_EQ(p.ButtonPicture(2), TCtrlForm::Up);
    QTest::mouseClick(PanelWindow(), Qt::LeftButton, {}, CentreOf(p.NewBtnImage));
    EXPECT_TRUE(Controller().GameState().Playing());

    // Once the directory exists, the same close button saves the file and ends the program.
    ASSERT_TRUE(QDir().mkpath(missing));
    QTest::mouseClick(PanelWindow(), Qt::LeftButton, {}, CentreOf(p.CloseBtnImage));
    EXPECT_TRUE(Controller().TornDown());
    EXPECT_EQ(SectionsIn(missing + "/rat.ini"), 10);
}

TEST_F(WindowTest, AFileThatCanNeverBeWrittenRefusesTheFirstCloseAndOffersToQuitFromTheSecond) {
    // A directory in the score file's place means no number of retries can write it.
    ASSERT_TRUE(QDir(dir.path()).mkdir("rat.ini"));  // a directory in the score file's place
    Start(ScorePath());
    QStringList questions;
    QList<bool> answers{false, true};
    // The replacement records each question and answers from the list, no first and yes second.
    const TQuestionBoxFunction previous = ReplaceQuestionBox([&](QWidget*, const QString& text) {
        questions << text;
        return answers.takeFirst();
    });
    const struct {
        int errors, questions;
        bool closed;
    } closes[] = {{1, 0, false}, {1, 1, false}, {1, 2, true}};  // refused, answered no, then yes
    for (const auto& expected : closes) {
        QTest::mouseClick(PanelWindow(), Qt::LeftButton, {}, CentreOf(Panel().CloseBtnImage));
        EXPECT_EQ(errors.size(), expected.errors);
        EXPECT_EQ(questions.size(), expected.questions);
        EXPECT_EQ(Controller().TornDown(), expected.closed);
    }
    // The previous box is put back so later tests do not get this list's answers.
    ReplaceQuestionBox(previous);
    EXPECT_TRUE(errors[0].startsWith("Unable to write to ")) << errors[0].toStdString();
    // The question repeats the error's text before asking whether to quit without saving.
    EXPECT_TRUE(questions[1].startsWith(errors[0])) << questions[1].toStdString();
    EXPECT_TRUE(questions[1].endsWith(QStringLiteral("不保存就退出吗？"))) << questions[1].toStdString();
    // Quitting without saving leaves the directory in the file's place empty.
    EXPECT_TRUE(QDir(ScorePath()).isEmpty());
}

TEST_F(WindowTest, SessionEndWithAnUnwritableFileSavesToAFallbackAndAsksNothing) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("rat.ini"));
    Start(ScorePath());
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    // Pointing the data home into the temporary directory makes the fallback file land where the
    // test can look, and it is put back right after.
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    Controller().SaveForSessionEnd();
    qputenv("XDG_DATA_HOME", previous);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_FALSE(Controller().TornDown());
    const QDir fallback(dir.filePath("data/burrowbop"));
    const QStringList files = fallback.entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith("rat-unsaved-")) << files[0].toStdString();
    // The fallback holds the same ten sections a normal save writes, with no error shown and no
    // question asked.
    EXPECT_EQ(SectionsIn(fallback.filePath(files[0])), 10);
    // Saved once: a close afterwards has nothing left to save and ends.
    QTest::mouseClick(PanelWindow(), Qt::LeftButton, {}, CentreOf(Panel().CloseBtnImage));
    EXPECT_TRUE(Controller().TornDown());
    EXPECT_TRUE(errors.isEmpty());
    // The close after a session-end save writes no second fallback file.
    EXPECT_EQ(fallback.entryList(QDir::Files).size(), 1);
}

TEST_F(WindowTest, SessionEndSavesWithoutClosing) {
    // A session-end save writes the usual score file but leaves the program running.
    Controller().SaveForSessionEnd();
    EXPECT_EQ(SectionsIn(ScorePath()), 10);
    EXPECT_FALSE(Controller().TornDown());
}

TEST_F(WindowTest, ErrorsOfAHandlerAreShownWithAFullStopAndEndIt) {
    bool finished = false;
    // RunHandler reports false when the handler throws, and the code after the throw never runs.
    const bool ok = RunHandler(&Main(), [&] {
        throw burrowbop::ScoreError("'ab' is not a valid integer value");
        finished = true;
    });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(finished);
    // The shown message gets a full stop added to the error's text.
    EXPECT_EQ(errors, QStringList{"'ab' is not a valid integer value."});
}

TEST_F(WindowTest, AnErrorQuotingTheScoreFileShowsItsCodePage936Text) {
    // "你" in code page 936, as a Score value of the file holds it.
    RunHandler(&Main(), [] { throw burrowbop::ScoreError("'\xC4\xE3' is not a valid integer value"); });
    // The quoted bytes are shown as code page 936 text, not read as UTF-8.
    EXPECT_EQ(errors, QStringList{QString::fromUtf8("'你' is not a valid integer value.")});
}

TEST_F(WindowTest, LeaderboardPausesAroundItselfAndIsNeverShownTwice) {
    TMainForm& m = Main();
    Controller().RatMenu.cmNewGame.trigger();
    bool pausedWhileShown = false;
    bool nested = false;
    // Triggering the leaderboard blocks in its own event loop, so this timer fires while it is
    // shown.
    QTimer::singleShot(50, [&] {
        pausedWhileShown = Controller().GameState().Paused();
        // A second command while it is shown returns at once.
        QTimer::singleShot(0, [&] { program->HighScoreForm->accept(); });
        Controller().RatMenu.cmHighscore.trigger();
        nested = !program->HighScoreForm->IsShowing();
    });
    Controller().RatMenu.cmHighscore.trigger();
    EXPECT_TRUE(pausedWhileShown);
    EXPECT_FALSE(nested);
    // After the leaderboard closes, the game resumes and the rat timer runs again.
    EXPECT_FALSE(Controller().GameState().Paused());
    EXPECT_TRUE(Controller().RatTimer.Enabled());
}

TEST_F(WindowTest, AboutPausesAroundItself) {
    TMainForm& m = Main();
    Controller().RatMenu.cmNewGame.trigger();
    bool pausedWhileShown = false;
    QTimer::singleShot(50, [&] {
        pausedWhileShown = Controller().GameState().Paused();
        // Accepting from inside the about box's loop ends the blocking trigger below.
        program->AboutBox->accept();
    });
    Controller().RatMenu.cmAbout.trigger();
    EXPECT_TRUE(pausedWhileShown);
    EXPECT_FALSE(Controller().GameState().Paused());
}

TEST_F(WindowTest, HideAndShowGoByTheHideItemsCaption) {
    TMainForm& m = Main();
    Controller().RatMenu.cmNewGame.trigger();
    // The same command hides or shows depending only on the caption it carries.
    Controller().RatMenu.cmHide.setText(QStringLiteral("隐藏(&i)"));
    Controller().RatMenu.cmHide.trigger();
    EXPECT_FALSE(m.isVisible());
    EXPECT_FALSE(Panel().isVisible());
    EXPECT_TRUE(Controller().GameState().Paused());
    // The panel is moved away so that showing has to put it back at (69, -100) from the playfield.
    // Showing leaves the game paused.
    Panel().move(0, 0);
    Controller().RatMenu.cmHide.setText(QStringLiteral("显示(&S)"));
    Controller().RatMenu.cmHide.trigger();
    EXPECT_TRUE(m.isVisible());
    EXPECT_TRUE(Panel().isVisible());
    EXPECT_EQ(Panel().pos(), m.pos() + QPoint(69, -100));
    EXPECT_TRUE(Controller().GameState().Paused());
}
