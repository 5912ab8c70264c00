// The command menu: six commands and a separator in menu order, each one
// action shared by the menu the panel and the tray open and by the copy a
// tray host draws itself. Code that wants a command performed triggers its
// action; a disabled action ignores every trigger.
//
// The menu opens with QMenu::popup and returns at once: the program's own
// event loop runs it, so the game timers keep ticking while it is open, a
// click elsewhere closes it, and tests never block on it.
#pragma once

#include <QAction>
#include <QObject>
#include <QPoint>

class QMenu;

class TRatMenu : public QObject {
    Q_OBJECT
public:
    explicit TRatMenu(QObject* parent = nullptr);
    ~TRatMenu() override;

    QAction cmNewGame;
    QAction cmPauseOrResume;
    QAction cmHide;
    QAction cmHighscore;
    QAction cmQuit;
    QAction N1;
    QAction cmAbout;

    // The Chinese captions set at start.
    void ApplyCaptions();
    // Refreshes the Hide/Show and Pause/Resume items for the current state;
    // run on every opening, before the menu shows.
    void Refresh(bool playfieldVisible, bool playing, bool paused);
    // Whether the last opening left the Hide item saying Show.
    bool HideItemSaysShow() const;
    // Emits Popup (whose handler calls Refresh), then shows the menu with its
    // top-left corner at `screenPoint`.
    void PopupAt(QPoint screenPoint);

    // The menu the panel and the tray open.
    QMenu* Menu() const { return menu_; }
    // The same actions for a tray host that draws the menu itself; the tray
    // icon tells of its openings, which run Popup like PopupAt.
    QMenu* HostMenu() const { return hostMenu_; }

signals:
    void Popup();

private:
    void FillMenu(QMenu* menu);

    QMenu* menu_ = nullptr;
    QMenu* hostMenu_ = nullptr;
};
