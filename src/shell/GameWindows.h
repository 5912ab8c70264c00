// What the game's rules ask of the windows: the dialogs they show, and
// showing, hiding and closing the playfield with its panel. The program's
// windows implement it; the controller never names a window.
#pragma once

#include "HighScores.h"

class QWidget;

class TGameWindows {
public:
    virtual ~TGameWindows() = default;

    // The owner of every box and question the rules show.
    virtual QWidget* DialogParent() = 0;
    // The new record's name, asked modally.
    virtual burrowbop::ShortString<8> AskRecordName(bool unicodeFile) = 0;
    // Shows the leaderboard with `table`, modally.
    virtual void ShowHighScores(const burrowbop::THighScores& table) = 0;
    // While the leaderboard is shown: refreshes it with `table`, raises it
    // and answers true; otherwise false.
    virtual bool RefreshShownHighScores(const burrowbop::THighScores& table) = 0;
    virtual void ShowAbout() = 0;

    // The playfield is on screen: shown and not minimised.
    virtual bool PlayfieldShown() const = 0;
    // Both windows out of sight: into the tray when there is one, otherwise
    // minimised where the desktop lists windows.
    virtual void HideWindows(bool toTray) = 0;
    // Both windows shown again, the panel placed above the playfield.
    virtual void ShowWindows() = 0;
    // Asks the playfield to close, which may be refused.
    virtual void ClosePlayfield() = 0;
};
