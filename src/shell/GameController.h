// The game's controller: it owns the game, its two timers, the command
// menu and the tray icon, the hit sound, the shared bitmaps, the top-ten
// table and its file, and the rules of saving and of the program's end.
// The windows paint what it tells them and pass it their input; it reaches
// them only through TGameWindows and its signals.
#pragma once

#include <QObject>
#include <QPoint>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "AppInfo.h"
#include "Game.h"
#include "GamePorts.h"
#include "HighScoreTable.h"
#include "HitSound.h"
#include "ScoreFile.h"
#include "SharedBitmaps.h"
#include "SwitchTimer.h"
#include "TRatMenu.h"
#include "TrayIcon.h"

class TGameWindows;

struct TGameOptions {
    // The score file; rat.ini in the working directory unless a test says.
    std::string ScoreFilePath = std::string(burrowbop::ScoreFile::kDefaultPath);
    // What tells of the desktop's tray; the real desktop unless a test says.
    std::function<std::unique_ptr<TTrayWatch>()> TrayWatch;
    // Where the pictures come from: decoded here unless the program started
    // decoding them earlier.
    std::function<TDecodedPictures()> Pictures;
};

class TGameController : public QObject, private burrowbop::GamePorts {
    Q_OBJECT
public:
    // Game state, the table, the bitmaps and, once the event loop runs, the
    // tray icon.
    explicit TGameController(const TGameOptions& options = {});
    ~TGameController() override;

    // The windows the rules act on; set once they exist.
    void AttachWindows(TGameWindows& windows);

    TSwitchTimer RatTimer;
    TSwitchTimer ScoreTimer;
    TRatMenu RatMenu;
    TTrayIcon TrayIcon;
    THitSound HitSound{appinfo::kApplicationTitle};
    TSharedBitmaps Bitmaps;
    burrowbop::HighScoreTable Table;

    const burrowbop::Game& GameState() const { return game_; }
    // True once the program has ended its game for good.
    bool TornDown() const { return game_.Closed(); }

    // The playfield's input, in its own pixels.
    void MouseMove(QPoint point);
    void MousePress(Qt::MouseButton button, QPoint point);
    void MouseRelease(Qt::MouseButton button, QPoint point);
    // The playfield's picture composed from this moment's state, into
    // Bitmaps.BackBuffer; the panel's digits follow it.
    void ComposePicture();
    // The playfield has been painted.
    void PlayfieldPainted();
    // The panel's minimise picture: pauses a running game (it never resumes
    // a paused one) and hides both windows.
    void Minimise();

    // The playfield is asked to close: the save of a close by the player,
    // then the end. False keeps the program running (the save failed).
    bool MayClose();
    // The session or a signal ends the program: writes the table if it
    // changed since it was last written, to the score file or, when that
    // fails, to a fallback file named on standard error. Never asks.
    void SaveForSessionEnd();
    // A termination signal: saves like SaveForSessionEnd, then ends the
    // program, also while a box of a failed close is shown.
    void EndProgram();

signals:
    // The picture just composed is the playfield's next picture.
    void PictureComposed();
    // A game ended: the playfield shows the plain board.
    void PlainBoardDue();
    // The panel's time and score may show something new.
    void TimeAndScoreChanged();
    // The panel's five buttons show their Up pictures.
    void ButtonsReset();
    void CursorHidden(bool hidden);
    // The program has ended its game; the application ends.
    void Closed();

private:
    // The timers' ticks and the commands.
    void RatTimerTick();
    void ScoreTimerTick();
    void NewClick();
    void cmPauseOrResumeClick();
    void cmHideClick();
    void cmHighscoreClick();
    void cmQuitClick();
    void cmAboutClick();
    void RatMenuPopup();
    // Runs `command` with the game paused around it, as the dialogs do.
    void PausedAround(const std::function<void()>& command);

    // GamePorts.
    void SetTimerEnabled(burrowbop::TGameTimer timer, bool enabled) override;
    void SetPlayfieldCursor(burrowbop::TCursor cursor) override;
    void Repaint() override;
    void DrawPlainBoard() override;
    void PlayHitSound() override;
    void ResetBtnImages() override;
    bool IsNewRecord() override;
    void EnterNewRecord() override;
    void Randomize() override;
    int Random(int range) override;

    void ConnectCommands();
    // The save of a close by the player: true when the program may end.
    bool SaveAtClose();
    // Right after a new record: the same save, reported like a failed close.
    void SaveNewRecord();
    void SaveOrFallBack();
    void TearDown();

    burrowbop::ScoreFile scoreFile_;
    burrowbop::Game game_;
    std::mt19937 random_;
    TGameWindows* windows_ = nullptr;
    bool savedSinceChange_ = false;
    int failedCloses_ = 0;
};
