// The program: the controller, then its four windows in their fixed order
// (the playfield, the About window, the panel and the leaderboard), and
// what ties the windows to each other: the panel above the playfield, the
// two hidden, shown and moved together, and the tray's clicks.
#pragma once

#include <QObject>
#include <memory>

#include "GameController.h"
#include "GameWindows.h"

class TAboutBox;
class TCtrlForm;
class THighScoreForm;
class TMainForm;

class TProgram : public QObject, public TGameWindows {
    Q_OBJECT
public:
    explicit TProgram(const TGameOptions& options = {});
    ~TProgram() override;

    // Declared first: the windows use it, so it goes last.
    std::unique_ptr<TGameController> Controller;
    std::unique_ptr<TMainForm> MainForm;
    std::unique_ptr<TAboutBox> AboutBox;
    std::unique_ptr<TCtrlForm> CtrlForm;
    std::unique_ptr<THighScoreForm> HighScoreForm;

    // A second start on the same score file: both windows shown and in front.
    void BringForward();

    // TGameWindows.
    QWidget* DialogParent() override;
    burrowbop::ShortString<8> AskRecordName(bool unicodeFile) override;
    void ShowHighScores(const burrowbop::THighScores& table) override;
    bool RefreshShownHighScores(const burrowbop::THighScores& table) override;
    void ShowAbout() override;
    bool PlayfieldShown() const override;
    void HideWindows(bool toTray) override;
    void ShowWindows() override;
    void ClosePlayfield() override;

private:
    void TieWindows();
    // The panel above the playfield, shown.
    void PlacePanel();
    // The playfield below the panel.
    void PlacePlayfield();
    // The tray icon's callback: 515 left double click, 516 right press.
    void WMTrayIcon(int code);
    void ActivateApplication();
};
