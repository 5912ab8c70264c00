#include "GameController.h"

#include <QTimer>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "AppInfo.h"
#include "ErrorBox.h"
#include "GameWindows.h"
#include "Playfield.h"
#include "QuestionBox.h"
#include "ScoreFallback.h"
#include "ShortDate.h"

using burrowbop::TCursor;
using burrowbop::TGameTimer;
using burrowbop::TMouseButton;

namespace {

// From this failed save at close on, the player may quit without saving.
constexpr int kFailedClosesBeforeQuitOffer = 2;
const char kQuitWithoutSaving[] = "排行榜无法保存。不保存就退出吗？";
constexpr QSize kTrayIconSize(32, 32);

bool GameButton(Qt::MouseButton button, TMouseButton& out) {
    switch (button) {
        case Qt::LeftButton: out = TMouseButton::mbLeft; return true;
        case Qt::RightButton: out = TMouseButton::mbRight; return true;
        case Qt::MiddleButton: out = TMouseButton::mbMiddle; return true;
        default: return false;
    }
}

}  // namespace

TGameController::TGameController(const TGameOptions& options)
    : RatTimer(burrowbop::kRatTimerIntervalMs),
      ScoreTimer(burrowbop::kScoreTimerIntervalMs),
      scoreFile_(options.ScoreFilePath),
      game_(*this) {
    ConnectCommands();
    SetApplicationTitle(QString::fromUtf8(appinfo::kChineseTitle));
    RatMenu.ApplyCaptions();
    game_.StartUp();
    Table.LoadHighScores(scoreFile_);
    LoadSharedBitmaps(Bitmaps, options.Pictures ? options.Pictures() : DecodeSharedPictures());
    // The watch asks the X server for its tray now, before the windows are
    // shown; later it only listens.
    TrayIcon.SetWatch(options.TrayWatch ? options.TrayWatch() : std::make_unique<TDesktopTrayWatch>());
    // Making the icon takes Qt's own round trips; the windows' first showing
    // does not wait for them.
    QTimer::singleShot(0, this, [this] {
        // The cat of the standard icon size at every tray size, never the small face.
        TrayIcon.Add(IconOfSize(QStringLiteral(":/TRAYICON.ico"), kTrayIconSize),
                     QString::fromUtf8(appinfo::kChineseTitle), RatMenu.HostMenu());
    });
}

TGameController::~TGameController() = default;

void TGameController::AttachWindows(TGameWindows& windows) { windows_ = &windows; }

void TGameController::ConnectCommands() {
    // Every handler is entered here, so an error it raises is shown and ends
    // that handler, and nothing reaches Qt's event loop.
    auto guarded = [this](void (TGameController::*handler)()) {
        return [this, handler] { RunHandler(windows_->DialogParent(), [&] { (this->*handler)(); }); };
    };
    connect(&RatTimer, &TSwitchTimer::OnTimer, this, guarded(&TGameController::RatTimerTick));
    connect(&ScoreTimer, &TSwitchTimer::OnTimer, this, guarded(&TGameController::ScoreTimerTick));
    connect(&RatMenu.cmNewGame, &QAction::triggered, this, guarded(&TGameController::NewClick));
    connect(&RatMenu.cmPauseOrResume, &QAction::triggered, this, guarded(&TGameController::cmPauseOrResumeClick));
    connect(&RatMenu.cmHide, &QAction::triggered, this, guarded(&TGameController::cmHideClick));
    connect(&RatMenu.cmHighscore, &QAction::triggered, this, guarded(&TGameController::cmHighscoreClick));
    connect(&RatMenu.cmQuit, &QAction::triggered, this, guarded(&TGameController::cmQuitClick));
    connect(&RatMenu.cmAbout, &QAction::triggered, this, guarded(&TGameController::cmAboutClick));
    connect(&RatMenu, &TRatMenu::Popup, this, &TGameController::RatMenuPopup);
    connect(&TrayIcon, &TTrayIcon::MenuOpening, &RatMenu, &TRatMenu::Popup);
}

// --- commands ---------------------------------------------------------------

void TGameController::RatTimerTick() { game_.RatTimerTimer(); }
void TGameController::ScoreTimerTick() { game_.ScoreTimerTimer(); }
void TGameController::NewClick() { game_.NewClick(); }
void TGameController::cmPauseOrResumeClick() { game_.cmPauseOrResumeClick(); }

void TGameController::cmHideClick() {
    if (RatMenu.HideItemSaysShow()) {
        windows_->ShowWindows();
        return;
    }
    windows_->HideWindows(TrayIcon.IsAdded());
    if (game_.Playing()) RatMenu.cmPauseOrResume.trigger();
}

void TGameController::Minimise() {
    if (!game_.Paused()) RatMenu.cmPauseOrResume.trigger();
    windows_->HideWindows(TrayIcon.IsAdded());
}

void TGameController::cmHighscoreClick() {
    // A second leaderboard command while it is shown (from the tray's menu,
    // or a record of a game resumed behind it) refreshes and raises it
    // instead of nesting a second showing.
    if (windows_->RefreshShownHighScores(Table.HighScores)) return;
    PausedAround([this] { windows_->ShowHighScores(Table.HighScores); });
}

void TGameController::cmQuitClick() { windows_->ClosePlayfield(); }

void TGameController::cmAboutClick() {
    PausedAround([this] { windows_->ShowAbout(); });
}

void TGameController::PausedAround(const std::function<void()>& command) {
    RatMenu.cmPauseOrResume.trigger();
    command();
    RatMenu.cmPauseOrResume.trigger();
}

void TGameController::RatMenuPopup() {
    RatMenu.Refresh(windows_->PlayfieldShown(), game_.Playing(), game_.Paused());
}

// --- the playfield ------------------------------------------------------------

void TGameController::MouseMove(QPoint point) { game_.FormMouseMove(point.x(), point.y()); }

void TGameController::MousePress(Qt::MouseButton button, QPoint point) {
    TMouseButton gameButton;
    if (GameButton(button, gameButton)) game_.FormMouseDown(gameButton, point.x(), point.y());
}

void TGameController::MouseRelease(Qt::MouseButton button, QPoint point) {
    TMouseButton gameButton;
    if (GameButton(button, gameButton)) game_.FormMouseUp(gameButton, point.x(), point.y());
}

void TGameController::ComposePicture() {
    const burrowbop::PlayfieldSheets sheets{&Bitmaps.BackgroundBitmap, &Bitmaps.Cutout};
    burrowbop::ComposePlayfield(Bitmaps.BackBuffer, sheets, burrowbop::SceneOf(game_));
    // The digits belong to the picture: the tick that ends a game shows 0
    // seconds left although the plain board replaces its picture.
    emit TimeAndScoreChanged();
}

void TGameController::PlayfieldPainted() {
    // The sound library is loaded once the playfield is on screen, well
    // before the first game can start.
    if (!HitSound.Prepared()) QTimer::singleShot(0, &HitSound, &THitSound::Prepare);
}

// --- saving and the end ---------------------------------------------------------

bool TGameController::MayClose() {
    // A termination signal handled while a box of the save was shown may
    // have ended the program meanwhile.
    if (!TornDown() && (savedSinceChange_ || SaveAtClose())) TearDown();
    return TornDown();
}

bool TGameController::SaveAtClose() {
    try {
        Table.SaveHighScores(scoreFile_);
        savedSinceChange_ = true;
        return true;
    } catch (const std::exception& error) {
        // The first failure keeps the program running with the table in
        // memory, so that the player can make room and quit again; a file
        // that can never be written must not keep the player from quitting.
        const QString text = ErrorBoxText(error);
        if (++failedCloses_ < kFailedClosesBeforeQuitOffer) {
            ShowErrorBox(windows_->DialogParent(), text);
            return false;
        }
        return AskYesNo(windows_->DialogParent(),
                        text + QStringLiteral("\n\n") + QString::fromUtf8(kQuitWithoutSaving));
    }
}

void TGameController::TearDown() {
    if (TornDown()) return;
    // No tick, no command and no press after this.
    game_.Close();
    TrayIcon.Remove();
    emit Closed();
}

void TGameController::SaveForSessionEnd() {
    if (TornDown() || savedSinceChange_) return;
    SaveOrFallBack();
}

void TGameController::EndProgram() {
    SaveForSessionEnd();
    // Qt ignores a close requested within a close (a box of a failed save
    // may be shown): the end comes here, and the end of the application
    // that it asks for closes that box.
    TearDown();
    windows_->ClosePlayfield();
}

void TGameController::SaveOrFallBack() {
    // The program ends next whatever the outcome, and nobody is asked: a
    // table that the score file does not take goes to a file of its own, and
    // standard error says where.
    savedSinceChange_ = true;
    try {
        Table.SaveHighScores(scoreFile_);
    } catch (const std::exception& error) {
        const std::string message = burrowbop::SaveAfterFailedSave(
            Table, error.what(), burrowbop::ProcessDataHomeEnvironment(), std::time(nullptr));
        std::fprintf(stderr, "%s: %s", appinfo::kExecutableName, message.c_str());
        std::fflush(stderr);
    }
}

// --- what the engine asks for -------------------------------------------------

void TGameController::SetTimerEnabled(TGameTimer timer, bool enabled) {
    (timer == TGameTimer::RatTimer ? RatTimer : ScoreTimer).SetEnabled(enabled);
    // The game tick runs exactly while a game runs: the sound's stream is
    // open then and closed whenever the game is idle, paused or over.
    if (timer == TGameTimer::RatTimer) HitSound.SetGameRunning(enabled);
}

void TGameController::SetPlayfieldCursor(TCursor cursor) { emit CursorHidden(cursor == TCursor::crNone); }

void TGameController::Repaint() {
    // The picture is composed now, from the state of this moment; the
    // playfield shows it in one copy at its next paint.
    ComposePicture();
    emit PictureComposed();
}

void TGameController::DrawPlainBoard() { emit PlainBoardDue(); }

void TGameController::PlayHitSound() { HitSound.Play(); }

void TGameController::ResetBtnImages() { emit ButtonsReset(); }

bool TGameController::IsNewRecord() { return Table.IsNewRecord(game_.HitCount()); }

void TGameController::EnterNewRecord() {
    const bool unicodeFile = scoreFile_.Encoding() != burrowbop::FileEncoding::Cp936;
    Table.EnterNewRecord(windows_->AskRecordName(unicodeFile), TodayShortDate(), game_.HitCount());
    savedSinceChange_ = false;
    // A termination signal while the name was asked ended the program with
    // the table as it was; the record joins it now.
    if (TornDown()) return SaveOrFallBack();
    SaveNewRecord();
    // The same holds for a signal while a failed save was reported.
    if (TornDown()) return;
    RatMenu.cmHighscore.trigger();
}

void TGameController::SaveNewRecord() {
    // A record is on disk as soon as it is entered, so that a crash or a
    // kill loses nothing. A failure is shown; the table stays in memory for
    // the saves at the end.
    try {
        Table.SaveHighScores(scoreFile_);
        savedSinceChange_ = true;
    } catch (const std::exception& error) {
        ShowErrorBox(windows_->DialogParent(), ErrorBoxText(error));
    }
}

void TGameController::Randomize() {
    random_.seed(static_cast<std::mt19937::result_type>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
}

int TGameController::Random(int range) {
    if (range <= 0) return 0;
    return std::uniform_int_distribution<int>(0, range - 1)(random_);
}
