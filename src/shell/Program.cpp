#include "Program.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QWindow>

#include "ErrorBox.h"
#include "ModalLoop.h"
#include "NameDialog.h"
#include "NoTaskbar.h"
#include "TAboutBox.h"
#include "TCtrlForm.h"
#include "THighScoreForm.h"
#include "TMainForm.h"

namespace {

// Where the panel lies relative to the playfield.
constexpr QPoint kPanelOffset(69, -100);

}  // namespace

TProgram::TProgram(const TGameOptions& options)
    : Controller(std::make_unique<TGameController>(options)),
      MainForm(std::make_unique<TMainForm>(*Controller)),
      AboutBox(std::make_unique<TAboutBox>(Controller->Bitmaps)),
      CtrlForm(std::make_unique<TCtrlForm>(*Controller)),
      HighScoreForm(std::make_unique<THighScoreForm>(Controller->Bitmaps)) {
    Controller->AttachWindows(*this);
    TieWindows();
}

TProgram::~TProgram() = default;

void TProgram::TieWindows() {
    // Kept above the playfield by the window manager, and not counted as a
    // window of its own when the playfield closes.
    CtrlForm->winId();
    MainForm->winId();
    if (QWindow* panel = CtrlForm->windowHandle()) panel->setTransientParent(MainForm->windowHandle());
    connect(MainForm.get(), &TMainForm::PanelDue, this, &TProgram::PlacePanel);
    connect(CtrlForm.get(), &TCtrlForm::PlayfieldDue, this, &TProgram::PlacePlayfield);
    connect(Controller.get(), &TGameController::Closed, CtrlForm.get(), &QWidget::hide);
    connect(&Controller->TrayIcon, &TTrayIcon::WMTrayIcon, this, [this](int code) {
        RunHandler(MainForm.get(), [&] { WMTrayIcon(code); });
    });
}

void TProgram::PlacePanel() {
    CtrlForm->move(MainForm->pos() + kPanelOffset);
    CtrlForm->show();
    CtrlForm->raise();
}

void TProgram::PlacePlayfield() { MainForm->move(CtrlForm->pos() - kPanelOffset); }

void TProgram::BringForward() {
    if (Controller->TornDown()) return;
    ShowWindows();
    ActivateApplication();
}

void TProgram::WMTrayIcon(int code) {
    if (code == kTrayLeftDoubleClick) {
        ActivateApplication();
    } else if (code == kTrayRightButtonDown) {
        const QPoint position = QCursor::pos();
        ActivateApplication();
        Controller->RatMenu.PopupAt(position);
    }
}

void TProgram::ActivateApplication() {
    // The program's visible windows come to the front; hidden ones stay hidden.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) window->raise();
    }
    // A dialog being shown stays above the windows it blocks.
    if (QDialog* dialog = ShownModalDialog()) {
        dialog->raise();
        dialog->activateWindow();
    } else if (MainForm->isVisible()) {
        MainForm->activateWindow();
    }
    QCoreApplication::processEvents();
}

// --- what the rules ask of the windows -------------------------------------------

QWidget* TProgram::DialogParent() { return MainForm.get(); }

burrowbop::ShortString<8> TProgram::AskRecordName(bool unicodeFile) {
    return ::AskRecordName(MainForm.get(), unicodeFile);
}

void TProgram::ShowHighScores(const burrowbop::THighScores& table) { HighScoreForm->ShowTable(table); }

bool TProgram::RefreshShownHighScores(const burrowbop::THighScores& table) {
    if (!HighScoreForm->IsShowing()) return false;
    HighScoreForm->BringToFront(table);
    return true;
}

void TProgram::ShowAbout() { AboutBox->ShowModal(); }

bool TProgram::PlayfieldShown() const {
    // A minimised playfield is out of sight like a hidden one.
    return MainForm->isVisible() && !MainForm->isMinimized();
}

void TProgram::HideWindows(bool toTray) {
    // Without a tray nothing could bring hidden windows back: the playfield
    // is minimised where the desktop lists it, and its restoring brings the
    // panel back. With neither a tray nor a window manager both windows stay.
    if (!toTray && !CanMinimiseToTaskbar()) return;
    // The panel goes first: it is transient for the playfield, and ukwm
    // (UKUI) aborts when it has to move the focus to a window whose
    // transient parent was withdrawn just before.
    CtrlForm->hide();
    if (toTray)
        MainForm->hide();
    else
        MinimiseToTaskbar(MainForm.get());
}

void TProgram::ShowWindows() {
    MainForm->showNormal();  // places and shows the panel, also after a minimise
    CtrlForm->show();
}

void TProgram::ClosePlayfield() { MainForm->close(); }
