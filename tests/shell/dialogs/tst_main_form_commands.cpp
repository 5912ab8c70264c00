// The shell's commands through the real windows: the menu's captions and
// the pause item's flag in every game state (the stale flag included), Hide
// and Show (with a tray and without one), the About command's two toggles,
// and a new record that reaches the leaderboard.
#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include "BoardLayout.h"
#include "ClosePicture.h"
#include "DialogTestSupport.h"
#include "MnemonicLabel.h"
#include "FakeTrayWatch.h"
#include "Program.h"
#include "TAboutBox.h"
#include "TCtrlForm.h"
#include "THighScoreForm.h"
#include "TMainForm.h"

using dialogtest::WhenModal;

namespace {

// The three game states the tests tell apart.
enum class State { Idle, Running, Paused };

// Gives states as text, so a state seen inside a modal callback can be stored and compared once
// the showing is over.
const char* StateName(State s) {
    switch (s) {
        case State::Idle: return "idle";
        case State::Running: return "running";
        case State::Paused: return "paused";
    }
    // Reached only for a value outside the three enumerators.
    return "?";
}

// A game that is not playing counts as idle whatever its paused flag says.
State StateOf(const burrowbop::Game& game) {
    if (!game.Playing()) return State::Idle;
    return game.Paused() ? State::Paused : State::Running;
}

// One program in a directory of its own, its score file there.
struct Fixture {
    // Declared before program, so the program is destroyed first and the directory holding its
    // score file goes last.
    QTemporaryDir dir;
    std::unique_ptr<TProgram> program;

    // A desktop with a tray unless `tray` says otherwise.
    explicit Fixture(const QByteArray& scoreFile = {}, TTrayWatchFactory tray = FakeTrayWatch(TTrayHost::XEmbed)) {
        const QString path = dir.filePath("rat.ini");
        if (!scoreFile.isEmpty()) {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(scoreFile);
        }
        TGameOptions options;
        options.ScoreFilePath = path.toStdString();
        options.TrayWatch = std::move(tray);
        program = std::make_unique<TProgram>(options);
        main().show();
        // The tray icon is added once the event loop runs, as it is at a start.
        QCoreApplication::processEvents();
    }
    // Closes every popup still open, one at a time until none is left, so a menu from one test row
    // does not carry into the next.
    ~Fixture() {
        for (QWidget* popup = QApplication::activePopupWidget(); popup;
             popup = QApplication::activePopupWidget())
            popup->close();
    }

    TMainForm& main() { return *program->MainForm; }
    TCtrlForm& panel() { return *program->CtrlForm; }
    TGameController& controller() { return *program->Controller; }
    TRatMenu& menu() { return controller().RatMenu; }
    const burrowbop::Game& game() { return controller().GameState(); }

    // Opens the menu as the panel's menu picture does and closes it again.
    void OpenMenu() {
        // An opening refreshes the menu's captions and the pause item's enabled flag; hiding it
        // afterwards chooses nothing.
        QTest::mouseClick(&panel().MenuImage, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(menu().Menu()->isVisible());
        menu().Menu()->hide();
    }
    // Opens the menu and chooses `item` in it.
    void Choose(QAction& item) {
        QTest::mouseClick(&panel().MenuImage, Qt::LeftButton, {}, QPoint(5, 5));
        ChooseInOpenMenu(item);
    }
    // The item must be enabled, since a click on a disabled item triggers nothing; the mouse moves
    // to the item's centre first so it is the active one when clicked.
    void ChooseInOpenMenu(QAction& item) {
        QMenu* shown = menu().Menu();
        QVERIFY(item.isEnabled());
        const QPoint at = shown->actionGeometry(&item).center();
        QTest::mouseMove(shown, at);
        QTest::mouseClick(shown, Qt::LeftButton, {}, at);
    }
    // Panel buttons by tag: the tests use 0 for New, 1 for Pause and 4 for About.
    void ClickPanelButton(int tag) {
        QTest::mouseClick(panel().Buttons[tag], Qt::LeftButton, {}, QPoint(10, 10));
    }
    // Reaches a state by the menu, so the pause item is enabled afterwards.
    void Reach(State state) {
        if (state == State::Idle) return;
        Choose(menu().cmNewGame);
        if (state == State::Paused) Choose(menu().cmPauseOrResume);
        QCOMPARE(StateOf(game()), state);
    }
    // Ticks until a rat is rising and hits it; false when none comes.
    bool HitOneRat() {
        for (int tick = 0; tick < 400; ++tick) {
            emit controller().RatTimer.OnTimer();
            const burrowbop::TBurrows& burrows = game().Burrows();
            for (const auto& row : burrows)
                for (const burrowbop::TBurrow& burrow : row)
                    if (burrow.Frame >= 1 && burrow.Frame <= 12) {
                        // Inside the target of every rising frame.
                        const QPoint at(burrow.X + 28, burrow.Y + 50);
                        const int before = game().HitCount();
                        QTest::mousePress(&main(), Qt::LeftButton, {}, at);
                        QTest::mouseRelease(&main(), Qt::LeftButton, {}, at);
                        if (game().HitCount() == before + 1) return true;
                    }
        }
        return false;
    }
    // Takes the seconds off; the next game tick then finds no time left.
    void RunOutTheClock() {
        for (int second = 0; second < 60 && game().TimeLeft() > 0; ++second)
            emit controller().ScoreTimer.OnTimer();
        emit controller().RatTimer.OnTimer();
    }
};

// Writes one section per row, numbered from 0, with CRLF line ends: the first row gives "[0]",
// then Name=, Date= and Score= lines.
QByteArray ScoreFileOf(const QList<std::tuple<QByteArray, QByteArray, QByteArray>>& rows) {
    QByteArray text;
    for (int i = 0; i < rows.size(); ++i) {
        const auto& [name, date, score] = rows[i];
        text += "[" + QByteArray::number(i) + "]\r\nName=" + name + "\r\nDate=" + date +
                "\r\nScore=" + score + "\r\n";
    }
    return text;
}

}  // namespace

// Each test builds its own Fixture, so no program, score file or menu state crosses from one to
// the next.
class MainFormCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void menuCaptionsFollowEveryState_data();
    void menuCaptionsFollowEveryState();
    void pauseItemStaysStaleAfterNewGameFromThePanel();
    void hideAndShowByState_data();
    void hideAndShowByState();
    void withoutATrayHidingMinimisesAndRestoringShowsBoth_data();
    void withoutATrayHidingMinimisesAndRestoringShowsBoth();
    void aTrayAppearingLaterMakesHideHideAgain();
    void aSecondStartBringsBothWindowsForwardLikeShow_data();
    void aSecondStartBringsBothWindowsForwardLikeShow();
    void aboutTogglesThePauseAroundItsShowing_data();
    void aboutTogglesThePauseAroundItsShowing();
    void aboutFromThePanelWithAStaleItemLeavesTheGameRunning();
    void aboutTogglesNothingWhenTheGameEndsBehindIt();
    void newRecordGoesBelowEqualScoresWithItsNameCut();
    void menuStillWorksOverAModalWindowAndLeaderboardsNeverNest();
};

void MainFormCommandsTest::menuCaptionsFollowEveryState_data() {
    QTest::addColumn<int>("state");
    // The last row plays a game to its end first, checking the pause item's flag after a game as
    // well as before one.
    QTest::addColumn<bool>("ended");  // a game was played to its end first
    QTest::addColumn<QString>("pauseCaption");
    QTest::addColumn<bool>("pauseEnabled");
    QTest::newRow("no game yet") << int(State::Idle) << false << "暂停" << false;
    QTest::newRow("running") << int(State::Running) << false << "暂停" << true;
    QTest::newRow("paused") << int(State::Paused) << false << "恢复" << true;
    QTest::newRow("after a game") << int(State::Idle) << true << "暂停" << false;
}

void MainFormCommandsTest::menuCaptionsFollowEveryState() {
    QFETCH(int, state);
    QFETCH(bool, ended);
    QFETCH(QString, pauseCaption);
    QFETCH(bool, pauseEnabled);
    Fixture f;
    // Before any opening: the start captions, all enabled.
    QCOMPARE(f.menu().cmPauseOrResume.text(), QString("暂停(&P)"));
    QVERIFY(f.menu().cmPauseOrResume.isEnabled());
    if (ended) {
        f.Choose(f.menu().cmNewGame);
        f.RunOutTheClock();
        QVERIFY(!f.game().Playing());
    }
    f.Reach(State(state));
    f.OpenMenu();
    QCOMPARE(f.menu().cmHide.text(), QString("隐藏(&i)"));
    QCOMPARE(f.menu().cmPauseOrResume.text(), pauseCaption);
    QCOMPARE(f.menu().cmPauseOrResume.isEnabled(), pauseEnabled);
    // The panel opens the menu just below and right of its menu picture.
    QCOMPARE(f.menu().Menu()->pos(), f.panel().pos() + QPoint(14, 14));
}

// Starting from the panel changes no menu flag: the pause item keeps the disabled flag of the last
// opening, and the panel's Pause button obeys that flag until the menu is opened again.
void MainFormCommandsTest::pauseItemStaysStaleAfterNewGameFromThePanel() {
    Fixture f;
    f.OpenMenu();  // no game: the pause item is disabled now
    f.ClickPanelButton(0);  // New
    QCOMPARE(StateOf(f.game()), State::Running);
    QVERIFY(!f.menu().cmPauseOrResume.isEnabled());
    f.ClickPanelButton(1);  // Pause does nothing while the flag is stale
    QCOMPARE(StateOf(f.game()), State::Running);
    // The minimise picture hides both windows without pausing.
    QTest::mouseClick(&f.panel().MinImage, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!f.main().isVisible());
    QCOMPARE(StateOf(f.game()), State::Running);
    f.main().show();
    f.OpenMenu();  // the next opening mends it
    QVERIFY(f.menu().cmPauseOrResume.isEnabled());
    f.ClickPanelButton(1);
    QCOMPARE(StateOf(f.game()), State::Paused);
}

void MainFormCommandsTest::hideAndShowByState_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("whileHidden");
    QTest::newRow("idle") << int(State::Idle) << int(State::Idle);
    QTest::newRow("running pauses") << int(State::Running) << int(State::Paused);
    QTest::newRow("paused resumes") << int(State::Paused) << int(State::Running);
}

// Hide toggles the pause: a running game pauses and a paused one resumes while hidden, an idle
// game stays idle.
void MainFormCommandsTest::hideAndShowByState() {
    QFETCH(int, before);
    QFETCH(int, whileHidden);
    Fixture f;
    f.Reach(State(before));
    f.Choose(f.menu().cmHide);
    QVERIFY(!f.main().isVisible());
    QVERIFY(!f.panel().isVisible());
    QCOMPARE(StateOf(f.game()), State(whileHidden));
    // From the tray: the menu now offers Show.
    f.menu().PopupAt(QPoint(300, 300));
    QCOMPARE(f.menu().cmHide.text(), QString("显示(&S)"));
    f.menu().Menu()->hide();
    f.Choose(f.menu().cmHide);
    QVERIFY(f.main().isVisible());
    QVERIFY(f.panel().isVisible());
    // Showing puts the panel back at 69 pixels right of and 100 above the playfield.
    QCOMPARE(f.panel().pos(), f.main().pos() + QPoint(69, -100));
    // Showing changes no game state: a game paused by hiding stays paused.
    QCOMPARE(StateOf(f.game()), State(whileHidden));
}

void MainFormCommandsTest::aboutTogglesThePauseAroundItsShowing_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("whileShown");
    QTest::newRow("idle") << int(State::Idle) << int(State::Idle);
    QTest::newRow("running") << int(State::Running) << int(State::Paused);
    QTest::newRow("paused") << int(State::Paused) << int(State::Running);
}

// About toggles the pause for as long as it is shown and toggles it back once closed; an idle game
// is left alone both times.
void MainFormCommandsTest::aboutTogglesThePauseAroundItsShowing() {
    QFETCH(int, before);
    QFETCH(int, whileShown);
    Fixture f;
    f.Reach(State(before));
    QString seen = "not shown";
    WhenModal([&](QWidget* modal) {
        seen = modal == f.program->AboutBox.get() ? StateName(StateOf(f.game())) : "other window";
        auto* close = modal->findChild<TClosePicture*>("CloseImage");
        QTest::mouseClick(close, Qt::LeftButton, {}, QPoint(5, 5));
    });
    f.Choose(f.menu().cmAbout);
    // Waits, as the close may take effect only once events have been processed.
    QTRY_VERIFY(!f.program->AboutBox->isVisible());
    QCOMPARE(seen, QString(StateName(State(whileShown))));
    QCOMPARE(StateOf(f.game()), State(before));
}

// With the pause item still disabled from an opening before any game, About from the panel toggles
// nothing, during the showing or after it.
void MainFormCommandsTest::aboutFromThePanelWithAStaleItemLeavesTheGameRunning() {
    Fixture f;
    f.OpenMenu();  // disabled while no game
    f.ClickPanelButton(0);
    QString seen;
    WhenModal([&](QWidget* modal) {
        seen = StateName(StateOf(f.game()));
        static_cast<QDialog*>(modal)->done(1);
    });
    f.ClickPanelButton(4);  // About
    QCOMPARE(seen, QString("running"));
    QCOMPARE(StateOf(f.game()), State::Running);
}

// The paused game resumes behind About and runs out its clock while the box is open, so after the
// close there is no game to pause again and both timers are off.
void MainFormCommandsTest::aboutTogglesNothingWhenTheGameEndsBehindIt() {
    Fixture f;
    f.Reach(State::Paused);
    bool resumedBehind = false;
    WhenModal([&](QWidget* modal) {
        resumedBehind = StateOf(f.game()) == State::Running;
        f.RunOutTheClock();  // no hits: no record, the game just ends
        static_cast<QDialog*>(modal)->done(1);
    });
    f.Choose(f.menu().cmAbout);
    QVERIFY(resumedBehind);
    QCOMPARE(StateOf(f.game()), State::Idle);
    QVERIFY(!f.controller().RatTimer.Enabled());
    QVERIFY(!f.controller().ScoreTimer.Enabled());
}

// The stored scores are 3, 2, 2, 1; two hits score 2, so the new row goes after both 2s, at index
// 3, and pushes 1 down to index 4, with the empty rows shown as dashes.
void MainFormCommandsTest::newRecordGoesBelowEqualScoresWithItsNameCut() {
    Fixture f(ScoreFileOf({{"alpha", "2026/01/01", "3"},
                           {"bravo", "2026/01/02", "2"},
                           {"charlie", "2026/01/03", "2"},
                           {"delta", "2026/01/04", "1"}}));
    f.Reach(State::Running);
    QVERIFY(f.HitOneRat());
    QVERIFY(f.HitOneRat());
    QStringList names;
    QStringList scores;
    QList<QPoint> places;
    bool askedOnce = false;
    WhenModal([&](QWidget* dialog) {
        askedOnce = true;
        auto* edit = dialog->findChild<QLineEdit*>();
        edit->insert("张三李四王五");  // 12 bytes: four characters fit
        QTest::keyClick(edit, Qt::Key_Return);
        // The leaderboard comes up as a second modal window once the name is entered; its ten rows
        // are read from the first and third of each row's three labels.
        WhenModal([&](QWidget* board) {
            auto* form = qobject_cast<THighScoreForm*>(board);
            QVERIFY(form);
            for (int row = 0; row < 10; ++row) {
                names << form->DisplayLabels()[row * 3]->Caption();
                scores << form->DisplayLabels()[row * 3 + 2]->Caption();
                places << form->DisplayLabels()[row * 3]->pos();
            }
            auto* close = form->findChild<TClosePicture*>("CloseImage");
            QTest::mouseClick(close, Qt::LeftButton, {}, QPoint(5, 5));
        });
    });
    f.RunOutTheClock();
    QVERIFY(askedOnce);
    QCOMPARE(names, QStringList({"alpha", "bravo", "charlie", "张三李四", "delta", "--------",
                                 "--------", "--------", "--------", "--------"}));
    QCOMPARE(scores, QStringList({"3", "2", "2", "2", "1", "--", "--", "--", "--", "--"}));
    // The fourth row's name label sits at (36, 110) on the board.
    QCOMPARE(places[3], QPoint(36, 110));
    // On disk already, before any close: a kill now would lose nothing.
    QFile saved(f.dir.filePath("rat.ini"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The saved name is in section [3] as the bytes the program writes to its score file.
    QVERIFY(saved.readAll().contains("[3]\r\nName=\xD5\xC5\xC8\xFD\xC0\xEE\xCB\xC4\r\n"));
    QVERIFY(!f.program->HighScoreForm->isVisible());
    // Closing the board hides it and removes its labels until the next showing.
    QVERIFY(f.program->HighScoreForm->findChildren<TMnemonicLabel*>().isEmpty());
}

// While About is modal the panel's menu picture takes no click, but the menu opened at a point
// still works: choosing the leaderboard shows it over About, and choosing it again while it is up
// shows it no second time.
void MainFormCommandsTest::menuStillWorksOverAModalWindowAndLeaderboardsNeverNest() {
    Fixture f;
    THighScoreForm& board = *f.program->HighScoreForm;
    QStringList seen;
    WhenModal([&](QWidget* about) {
        // The panel takes no input now; the menu opened from the tray does.
        QTest::mouseClick(&f.panel().MenuImage, Qt::LeftButton, {}, QPoint(5, 5));
        seen << (f.menu().Menu()->isVisible() ? "panel menu opened" : "panel blocked");
        WhenModal([&](QWidget* shown) {
            seen << (shown == &board ? "leaderboard over About" : "other window");
            f.menu().PopupAt(QPoint(200, 200));  // the tray's menu again
            f.ChooseInOpenMenu(f.menu().cmHighscore);
            seen << (board.IsShowing() && board.isVisible() ? "still shown" : "gone");
            // 30 labels: ten rows of three, and no second set from the repeated choice.
            seen << QString::number(board.findChildren<TMnemonicLabel*>().size());
            QTest::mouseClick(board.findChild<TClosePicture*>("CloseImage"), Qt::LeftButton, {},
                              QPoint(5, 5));
        });
        f.menu().PopupAt(QPoint(200, 200));
        f.ChooseInOpenMenu(f.menu().cmHighscore);
        seen << (about->isVisible() ? "About still open" : "About gone");
        QTest::mouseClick(about->findChild<TClosePicture*>("CloseImage"), Qt::LeftButton, {},
                          QPoint(5, 5));
    });
    f.Choose(f.menu().cmAbout);
    QCOMPARE(seen, QStringList({"panel blocked", "leaderboard over About", "still shown", "30",
                                "About still open"}));
    // Once closed, the board no longer counts as showing.
    QVERIFY(!board.IsShowing());
}

// Shared by the tests that run without a tray.
const TTrayWatchFactory kNoTray = FakeTrayWatch(TTrayHost::None);

// Hide toggles the pause as it does with a tray, while the minimise picture only pauses: a paused
// game stays paused.
void MainFormCommandsTest::withoutATrayHidingMinimisesAndRestoringShowsBoth_data() {
    QTest::addColumn<bool>("byMinimisePicture");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("whileMinimised");
    QTest::newRow("hide, idle") << false << int(State::Idle) << int(State::Idle);
    QTest::newRow("hide, running pauses") << false << int(State::Running) << int(State::Paused);
    QTest::newRow("hide, paused resumes") << false << int(State::Paused) << int(State::Running);
    QTest::newRow("picture, running pauses") << true << int(State::Running) << int(State::Paused);
    QTest::newRow("picture, paused stays") << true << int(State::Paused) << int(State::Paused);
}

// Without a tray, hiding minimises the playfield and hides the panel; restoring the playfield
// brings the panel back in its place.
void MainFormCommandsTest::withoutATrayHidingMinimisesAndRestoringShowsBoth() {
    QFETCH(bool, byMinimisePicture);
    QFETCH(int, before);
    QFETCH(int, whileMinimised);
    Fixture f({}, kNoTray);
    QVERIFY(!f.controller().TrayIcon.IsAdded());
    f.Reach(State(before));
    if (byMinimisePicture) {
        f.OpenMenu();  // the pause item is not stale
        QTest::mouseClick(&f.panel().MinImage, Qt::LeftButton, {}, QPoint(5, 5));
    } else {
        f.Choose(f.menu().cmHide);
    }
    // Minimised, not hidden: the desktop still lists the playfield.
    QVERIFY(f.main().isMinimized());
    QVERIFY(f.main().isVisible());
    QVERIFY(!f.panel().isVisible());
    QCOMPARE(StateOf(f.game()), State(whileMinimised));
    // Restored from the taskbar: both windows, the panel placed again.
    f.panel().move(0, 0);
    f.main().showNormal();
    // The restore reaches the panel through events, so this waits for it.
    QTRY_VERIFY(f.panel().isVisible());
    QCOMPARE(f.panel().pos(), f.main().pos() + QPoint(69, -100));
    QCOMPARE(StateOf(f.game()), State(whileMinimised));
}

// The factory hands back its watch, so the test can make a tray appear after the start; from then
// on Hide hides both windows instead of minimising.
void MainFormCommandsTest::aTrayAppearingLaterMakesHideHideAgain() {
    TFakeTrayWatch* watch = nullptr;
    Fixture f({}, FakeTrayWatch(TTrayHost::None, &watch));
    QVERIFY(!f.controller().TrayIcon.IsAdded());
    watch->Appear(TTrayHost::XEmbed);
    QVERIFY(f.controller().TrayIcon.IsAdded());
    f.Choose(f.menu().cmHide);
    QVERIFY(!f.main().isVisible());
    QVERIFY(!f.main().isMinimized());
    QVERIFY(!f.panel().isVisible());
}

void MainFormCommandsTest::aSecondStartBringsBothWindowsForwardLikeShow_data() {
    QTest::addColumn<bool>("tray");
    QTest::newRow("hidden to the tray") << true;
    QTest::newRow("minimised without a tray") << false;
}

// A second start shows both windows, the playfield no longer minimised, with or without a tray,
// and as Show does it leaves the pause that hiding made.
void MainFormCommandsTest::aSecondStartBringsBothWindowsForwardLikeShow() {
    QFETCH(bool, tray);
    Fixture f({}, tray ? FakeTrayWatch(TTrayHost::XEmbed) : kNoTray);
    f.Reach(State::Running);
    f.Choose(f.menu().cmHide);
    QCOMPARE(StateOf(f.game()), State::Paused);
    f.program->BringForward();
    QTRY_VERIFY(f.main().isVisible() && !f.main().isMinimized() && f.panel().isVisible());
    QCOMPARE(f.panel().pos(), f.main().pos() + QPoint(69, -100));
    // As Show: a game paused by the hiding stays paused.
    QCOMPARE(StateOf(f.game()), State::Paused);
}

// Creates the application and runs every private slot above in order.
QTEST_MAIN(MainFormCommandsTest)
#include "tst_main_form_commands.moc"
