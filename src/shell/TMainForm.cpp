#include "TMainForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "AppInfo.h"
#include "ErrorBox.h"
#include "ModalLoop.h"
#include "NameDialog.h"
#include "NoTaskbar.h"
#include "Playfield.h"
#include "QuestionBox.h"
#include "RoundRegion.h"
#include "ScoreFallback.h"
#include "TAboutBox.h"
#include "WindowPlacement.h"
#include "WindowShape.h"
#include "TCtrlForm.h"
#include "THighScoreForm.h"

using burrowbop::TCursor;
using burrowbop::TGameTimer;
using burrowbop::TMouseButton;

namespace {

constexpr int kCornerEllipse = 128;  // width and height of the corner ellipses
// From this failed save at close on, the player may quit without saving.
constexpr int kFailedClosesBeforeQuitOffer = 2;
const char kQuitWithoutSaving[] = "排行榜无法保存。不保存就退出吗？";
constexpr QSize kTrayIconSize(32, 32);
const QString kShowCaption = QStringLiteral("显示(&S)");

bool GameButton(Qt::MouseButton button, TMouseButton& out) {
    switch (button) {
        case Qt::LeftButton: out = TMouseButton::mbLeft; return true;
        case Qt::RightButton: out = TMouseButton::mbRight; return true;
        case Qt::MiddleButton: out = TMouseButton::mbMiddle; return true;
        default: return false;
    }
}

}  // namespace

TMainForm::TMainForm(const TMainFormOptions& options)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      RatTimer(burrowbop::kRatTimerIntervalMs),
      ScoreTimer(burrowbop::kScoreTimerIntervalMs),
      scoreFile_(options.ScoreFilePath),
      game_(*this) {
    ConnectHandlers();
    ApplyMainCaptions();
    game_.StartUp();
    Table.LoadHighScores(scoreFile_);
    LoadSharedBitmaps(Bitmaps, options.Pictures ? options.Pictures() : DecodeSharedPictures());
    ShapeAndPlace();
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

TMainForm::~TMainForm() = default;

void TMainForm::AttachWindows(TAboutBox* aboutBox, TCtrlForm* ctrlForm, THighScoreForm* highScoreForm) {
    aboutBox_ = aboutBox;
    ctrlForm_ = ctrlForm;
    highScoreForm_ = highScoreForm;
}

void TMainForm::ConnectHandlers() {
    // Every handler is entered here, so an error it raises is shown and ends
    // that handler, and nothing reaches Qt's event loop.
    auto guarded = [this](void (TMainForm::*handler)()) {
        return [this, handler] { RunHandler(this, [&] { (this->*handler)(); }); };
    };
    connect(&RatTimer, &TSwitchTimer::OnTimer, this, [this] {
        if (!tornDown_) RunHandler(this, [this] { game_.RatTimerTimer(); });
    });
    connect(&ScoreTimer, &TSwitchTimer::OnTimer, this, [this] {
        if (!tornDown_) RunHandler(this, [this] { game_.ScoreTimerTimer(); });
    });
    connect(&RatMenu.cmNewGame, &TMenuItem::OnClick, this, guarded(&TMainForm::NewClick));
    connect(&RatMenu.cmPauseOrResume, &TMenuItem::OnClick, this, guarded(&TMainForm::cmPauseOrResumeClick));
    connect(&RatMenu.cmHide, &TMenuItem::OnClick, this, guarded(&TMainForm::cmHideClick));
    connect(&RatMenu.cmHighscore, &TMenuItem::OnClick, this, guarded(&TMainForm::cmHighscoreClick));
    connect(&RatMenu.cmQuit, &TMenuItem::OnClick, this, guarded(&TMainForm::cmQuitClick));
    connect(&RatMenu.cmAbout, &TMenuItem::OnClick, this, guarded(&TMainForm::cmAboutClick));
    connect(&RatMenu, &TRatMenu::Popup, this, &TMainForm::RatMenuPopup);
    connect(&TrayIcon, &TTrayIcon::WMTrayIcon, this, [this](int code) {
        RunHandler(this, [&] { WMTrayIcon(code); });
    });
}

void TMainForm::ShapeAndPlace() {
    const int w = Bitmaps.BackgroundBitmap.Width;
    const int h = Bitmaps.BackgroundBitmap.Height;
    setFixedSize(w, h);
    // Every paint draws the whole picture, so nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // The board's pixels are opaque; outside the shape the desktop shows.
    SeeThroughOutsideShape(this);
    shape_ = RoundRectRegion({0, 0, w, h, kCornerEllipse, kCornerEllipse});
    SetWindowShape(this, shape_);
    if (QWindow* window = windowHandle())
        connect(window, &QWindow::screenChanged, this, [this] { SetWindowShape(this, shape_); });
    setMouseTracking(true);
    CentreOnScreen(this);
}

void TMainForm::ApplyMainCaptions() {
    const QString title = QString::fromUtf8(appinfo::kChineseTitle);
    SetApplicationTitle(title);
    setWindowTitle(title);
    RatMenu.ApplyCaptions();
}

// --- commands ---------------------------------------------------------------

void TMainForm::NewClick() { game_.NewClick(); }
void TMainForm::cmPauseOrResumeClick() { game_.cmPauseOrResumeClick(); }

void TMainForm::cmHideClick() {
    if (RatMenu.cmHide.Caption() == kShowCaption) {
        ShowWindows();
        return;
    }
    HideWindows();
    if (game_.Playing()) RatMenu.cmPauseOrResume.Click();
}

void TMainForm::HideWindows() {
    // Without a tray nothing could bring hidden windows back: the playfield
    // is minimised where the desktop lists it, and its restoring brings the
    // panel back (changeEvent). With neither a tray nor a window manager both
    // windows stay.
    const bool tray = TrayIcon.IsAdded();
    if (!tray && !CanMinimiseToTaskbar()) return;
    // The panel goes first: it is transient for the playfield, and ukwm
    // (UKUI) aborts when it has to move the focus to a window whose
    // transient parent was withdrawn just before.
    if (ctrlForm_) ctrlForm_->hide();
    if (tray)
        hide();
    else
        MinimiseToTaskbar(this);
}

void TMainForm::ShowWindows() {
    showNormal();  // places and shows the panel, also after a minimise
    if (ctrlForm_) ctrlForm_->show();
}

void TMainForm::BringForward() {
    if (tornDown_) return;
    ShowWindows();
    ActivateApplication();
}

void TMainForm::cmHighscoreClick() {
    if (!highScoreForm_) return;
    // A second leaderboard command while it is shown (from the tray's menu,
    // or a record of a game resumed behind it) refreshes and raises it
    // instead of nesting a second showing.
    if (highScoreForm_->IsShowing()) {
        highScoreForm_->BringToFront(Table.HighScores);
        return;
    }
    RatMenu.cmPauseOrResume.Click();
    highScoreForm_->ShowTable(Table.HighScores);
    RatMenu.cmPauseOrResume.Click();
}

void TMainForm::cmQuitClick() { close(); }

void TMainForm::cmAboutClick() {
    RatMenu.cmPauseOrResume.Click();
    if (aboutBox_) aboutBox_->ShowModal();
    RatMenu.cmPauseOrResume.Click();
}

void TMainForm::RatMenuPopup() {
    // A minimised playfield is out of sight like a hidden one.
    RatMenu.Refresh(isVisible() && !isMinimized(), game_.Playing(), game_.Paused());
}

void TMainForm::ActivateApplication() {
    // The program's visible windows come to the front; hidden ones stay hidden.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) window->raise();
    }
    // A dialog being shown stays above the windows it blocks.
    if (QDialog* dialog = ShownModalDialog()) {
        dialog->raise();
        dialog->activateWindow();
    } else if (isVisible()) {
        activateWindow();
    }
    QCoreApplication::processEvents();
}

void TMainForm::WMTrayIcon(int code) {
    if (code == kTrayLeftDoubleClick)
        ActivateApplication();
    else if (code == kTrayRightButtonDown)
        ShowMenuAtCursor();
}

void TMainForm::ShowMenuAtCursor() {
    const QPoint position = QCursor::pos();
    ActivateApplication();
    RatMenu.PopupAt(position);
}

// --- window events ------------------------------------------------------------

void TMainForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt's own show events (spontaneous) come from exposures and restores;
    // a minimise without a tray maps the playfield minimised, and exposures
    // may come while it is. The panel follows the program's showings and
    // the restores (changeEvent).
    if (!event->spontaneous() && !isMinimized()) PlacePanel();
}

void TMainForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    const bool wasMinimised = static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
    if (wasMinimised && !isMinimized()) PlacePanel();
}

void TMainForm::PlacePanel() {
    if (!ctrlForm_ || tornDown_) return;
    ctrlForm_->move(x() + 69, y() - 100);
    ctrlForm_->show();
    ctrlForm_->raise();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    const bool mayClose = tornDown_ || savedSinceChange_ || SaveAtClose();
    // A termination signal handled while a box of the save was shown has
    // ended the program meanwhile.
    if (!mayClose && !tornDown_) return event->ignore();
    if (!tornDown_) TearDown();
    event->accept();
}

bool TMainForm::SaveAtClose() {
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
            ShowErrorBox(this, text);
            return false;
        }
        return AskYesNo(this, text + QStringLiteral("\n\n") + QString::fromUtf8(kQuitWithoutSaving));
    }
}

void TMainForm::TearDown() {
    tornDown_ = true;
    // No tick and no paint after the bitmaps are gone.
    RatTimer.SetEnabled(false);
    ScoreTimer.SetEnabled(false);
    FreeSharedBitmaps(Bitmaps);
    TrayIcon.Remove();
    if (ctrlForm_) ctrlForm_->hide();
    emit Closed();
}

void TMainForm::SaveForSessionEnd() {
    if (tornDown_ || savedSinceChange_) return;
    SaveOrFallBack();
}

void TMainForm::EndProgram() {
    SaveForSessionEnd();
    // Qt ignores a close requested within a close (a box of a failed save
    // may be shown): the teardown runs here, and the end of the application
    // that it asks for closes that box.
    if (!tornDown_) TearDown();
    close();
}

void TMainForm::SaveOrFallBack() {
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

void TMainForm::paintEvent(QPaintEvent*) {
    if (tornDown_) return;
    QPainter painter(this);
    if (nextPaint_ == NextPaint::PlainBoard) {
        painter.drawImage(0, 0, Bitmaps.Background());
    } else {
        // A picture the game composed asked for the panel's digits already.
        const bool systemPaint = nextPaint_ == NextPaint::Compose;
        if (systemPaint) ComposePicture();
        painter.drawImage(0, 0, ImageOf(Bitmaps.BackBuffer));
        if (systemPaint && ctrlForm_) ctrlForm_->DrawTimeAndScore();
    }
    nextPaint_ = NextPaint::Compose;
    // The sound library is loaded once the playfield is on screen, well
    // before the first game can start.
    if (!HitSound.Prepared()) QTimer::singleShot(0, &HitSound, &THitSound::Prepare);
}

void TMainForm::ComposePicture() {
    const burrowbop::PlayfieldSheets sheets{&Bitmaps.BackgroundBitmap, &Bitmaps.Cutout};
    burrowbop::ComposePlayfield(Bitmaps.BackBuffer, sheets, burrowbop::SceneOf(game_));
}

void TMainForm::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    game_.FormMouseMove(p.x(), p.y());
}

void TMainForm::mousePressEvent(QMouseEvent* event) {
    TMouseButton button;
    const QPoint p = event->position().toPoint();
    if (GameButton(event->button(), button)) game_.FormMouseDown(button, p.x(), p.y());
}

void TMainForm::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is a press like any other.
    mousePressEvent(event);
}

void TMainForm::mouseReleaseEvent(QMouseEvent* event) {
    TMouseButton button;
    const QPoint p = event->position().toPoint();
    if (GameButton(event->button(), button)) game_.FormMouseUp(button, p.x(), p.y());
}

// --- what the engine asks for -------------------------------------------------

void TMainForm::SetTimerEnabled(TGameTimer timer, bool enabled) {
    if (tornDown_ && enabled) return;
    (timer == TGameTimer::RatTimer ? RatTimer : ScoreTimer).SetEnabled(enabled);
    // The game tick runs exactly while a game runs: the sound's stream is
    // open then and closed whenever the game is idle, paused or over.
    if (timer == TGameTimer::RatTimer) HitSound.SetGameRunning(enabled);
}

void TMainForm::SetPlayfieldCursor(TCursor cursor) {
    setCursor(cursor == TCursor::crNone ? Qt::BlankCursor : Qt::ArrowCursor);
}

void TMainForm::Repaint() {
    if (tornDown_) return;
    // The picture is composed now, from the state of this moment; the window
    // shows it in one copy at its next paint, which also draws the digits.
    ComposePicture();
    nextPaint_ = NextPaint::Composed;
    update();
    // The digits belong to this repaint: the tick that ends a game shows 0
    // seconds left although the plain board replaces its picture.
    if (ctrlForm_) ctrlForm_->DrawTimeAndScore();
}

void TMainForm::DrawPlainBoard() {
    if (tornDown_) return;
    nextPaint_ = NextPaint::PlainBoard;
    update();
}

void TMainForm::PlayHitSound() { HitSound.Play(); }

void TMainForm::ResetBtnImages() {
    if (ctrlForm_) ctrlForm_->ResetBtnImages();
}

bool TMainForm::IsNewRecord() { return Table.IsNewRecord(game_.HitCount()); }

void TMainForm::EnterNewRecord() {
    const bool unicodeFile = scoreFile_.Encoding() != burrowbop::FileEncoding::Cp936;
    Table.EnterNewRecord(AskRecordName(this, unicodeFile), TodayShortDate(), game_.HitCount());
    savedSinceChange_ = false;
    // A termination signal while the name was asked ended the program with
    // the table as it was; the record joins it now.
    if (tornDown_) return SaveOrFallBack();
    SaveNewRecord();
    if (tornDown_) return;
    RatMenu.cmHighscore.Click();
}

void TMainForm::SaveNewRecord() {
    // A record is on disk as soon as it is entered, so that a crash or a
    // kill loses nothing. A failure is shown; the table stays in memory for
    // the saves at the end.
    try {
        Table.SaveHighScores(scoreFile_);
        savedSinceChange_ = true;
    } catch (const std::exception& error) {
        ShowErrorBox(this, ErrorBoxText(error));
    }
}

void TMainForm::Randomize() {
    random_.seed(static_cast<std::mt19937::result_type>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
}

int TMainForm::Random(int range) {
    if (range <= 0) return 0;
    return std::uniform_int_distribution<int>(0, range - 1)(random_);
}
