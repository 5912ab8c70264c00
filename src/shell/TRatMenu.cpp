/*
 * Builds two parentless menus that share one set of seven actions: one menu for the panel and
 * tray, and one for a tray host. ApplyCaptions sets the captions, and Refresh swaps the Hide/Show
 * and Pause/Resume captions before each opening.
 */
#include "TRatMenu.h"

#include <QMenu>

namespace {

const char kPauseCaption[] = "暂停";
const char kResumeCaption[] = "恢复";
const char kHideCaption[] = "隐藏(&i)";
const char kShowCaption[] = "显示(&S)";

}  // namespace

// The menus have no parent, so the destructor deletes them.
TRatMenu::TRatMenu(QObject* parent) : QObject(parent), menu_(new QMenu), hostMenu_(new QMenu) {
    N1.setSeparator(true);
    menu_->setObjectName(QStringLiteral("RatMenu"));
    hostMenu_->setObjectName(QStringLiteral("RatHostMenu"));
    FillMenu(menu_);
    FillMenu(hostMenu_);
}

TRatMenu::~TRatMenu() {
    delete hostMenu_;
    delete menu_;
}

void TRatMenu::FillMenu(QMenu* menu) {
    menu->addActions({&cmNewGame, &cmPauseOrResume, &cmHide, &cmHighscore, &cmQuit, &N1, &cmAbout});
}

void TRatMenu::ApplyCaptions() {
    cmNewGame.setText(QStringLiteral("新游戏(&N)"));
    cmPauseOrResume.setText(QStringLiteral("暂停(&P)"));
    cmHide.setText(QString::fromUtf8(kHideCaption));
    cmHighscore.setText(QStringLiteral("排行榜(&H)"));
    cmQuit.setText(QStringLiteral("退出(&Q)"));
    cmAbout.setText(QStringLiteral("关于(&A)"));
}

void TRatMenu::Refresh(bool playfieldVisible, bool playing, bool paused) {
    // HideItemSaysShow compares against this same constant, so the two must keep using it.
    cmHide.setText(QString::fromUtf8(playfieldVisible ? kHideCaption : kShowCaption));
    cmPauseOrResume.setText(QString::fromUtf8(paused ? kResumeCaption : kPauseCaption));
    // The flag stays as set here until the next opening, even when a game
    // starts or ends meanwhile.
    cmPauseOrResume.setEnabled(paused || playing);
}

// The result stays false until a Refresh has run with the playfield hidden; ApplyCaptions alone
// leaves the item saying Hide.
bool TRatMenu::HideItemSaysShow() const { return cmHide.text() == QString::fromUtf8(kShowCaption); }

void TRatMenu::PopupAt(QPoint screenPoint) {
    emit Popup();
    menu_->popup(screenPoint);
}
