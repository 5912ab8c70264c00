// The command menu's captions and enabled flags, choosing its items (also in
// the copy a tray host draws), and the tray icon: its activation codes, its
// waiting for a tray, the menu it exports and its picture.
#include <QAction>
#include <QImageReader>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

#include "TRatMenu.h"
#include "FakeTrayWatch.h"
#include "TrayIcon.h"

// Each private slot is one Qt Test case, and every slot ending in _data only fills the rows that
// the slot of the same name then runs once per row.
class RatMenuTrayTest : public QObject {
    Q_OBJECT
private slots:
    void startCaptionsAreChineseAndAllEnabled();
    void refreshFollowsTheGameState_data();
    void refreshFollowsTheGameState();
    void pauseFlagStaysAsTheLastOpeningLeftIt();
    void popupRefreshesBeforeShowingAtThePoint();
    void choosingAnItemClicksIt_data();
    void choosingAnItemClicksIt();
    void disabledItemIgnoresEveryClick();
    void trayCodesComeOnlyFromDoubleClickAndRightPress_data();
    void trayCodesComeOnlyFromDoubleClickAndRightPress();
    void trayIconSendsItsCodes();
    void trayWaitsForATrayAndExportsTheMenuOnlyToAHost_data();
    void trayWaitsForATrayAndExportsTheMenuOnlyToAHost();
    void hostMenuOpeningRefreshesAndChoosingClicks();
    void trayPictureIsTheStandardSizeImageOnly();
};

void RatMenuTrayTest::startCaptionsAreChineseAndAllEnabled() {
    TRatMenu menu;
    menu.ApplyCaptions();
    const QList<QAction*> actions = menu.Menu()->actions();
    // Seven entries: six commands plus the separator, which sits at index 5 between Quit and
    // About.
    QCOMPARE(actions.size(), 7);
    const QStringList expected{"新游戏(&N)", "暂停(&P)", "隐藏(&i)", "排行榜(&H)",
                               "退出(&Q)", "", "关于(&A)"};
    for (int i = 0; i < actions.size(); ++i) {
        QCOMPARE(actions[i]->text(), expected[i]);
        QCOMPARE(actions[i]->isSeparator(), i == 5);
        QVERIFY(actions[i]->isEnabled());
    }
    // Comparing pointer lists checks identity, so the popup menu and the host menu must hold these
    // very member actions in this order; a change to one action's text or enabled flag then shows
    // in both menus.
    const QList<QAction*> commands{&menu.cmNewGame, &menu.cmPauseOrResume, &menu.cmHide, &menu.cmHighscore,
                                   &menu.cmQuit, &menu.N1, &menu.cmAbout};
    // One set of actions in every menu.
    QCOMPARE(actions, commands);
    QCOMPARE(menu.HostMenu()->actions(), commands);
}

void RatMenuTrayTest::refreshFollowsTheGameState_data() {
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<QString>("hideCaption");
    QTest::addColumn<QString>("pauseCaption");
    QTest::addColumn<bool>("pauseEnabled");
    // Visible alone picks the hide caption, paused alone picks the pause caption, and playing
    // alone decides whether pause is enabled; for example the row "paused, hidden" expects 显示(&S),
    // 恢复 and an enabled item.
    QTest::newRow("no game, shown") << true << false << false << "隐藏(&i)" << "暂停" << false;
    QTest::newRow("running, shown") << true << true << false << "隐藏(&i)" << "暂停" << true;
    QTest::newRow("paused, shown") << true << true << true << "隐藏(&i)" << "恢复" << true;
    QTest::newRow("no game, hidden") << false << false << false << "显示(&S)" << "暂停" << false;
    QTest::newRow("running, hidden") << false << true << false << "显示(&S)" << "暂停" << true;
    QTest::newRow("paused, hidden") << false << true << true << "显示(&S)" << "恢复" << true;
}

void RatMenuTrayTest::refreshFollowsTheGameState() {
    QFETCH(bool, visible);
    QFETCH(bool, playing);
    QFETCH(bool, paused);
    QFETCH(QString, hideCaption);
    QFETCH(QString, pauseCaption);
    QFETCH(bool, pauseEnabled);
    TRatMenu menu;
    menu.ApplyCaptions();
    // Refresh is wired to the Popup signal, so the captions and flags checked below are the ones
    // set while PopupAt was opening the menu.
    connect(&menu, &TRatMenu::Popup, &menu, [&] { menu.Refresh(visible, playing, paused); });
    menu.PopupAt(QPoint(50, 50));
    QCOMPARE(menu.cmHide.text(), hideCaption);
    QCOMPARE(menu.HideItemSaysShow(), !visible);
    QCOMPARE(menu.cmPauseOrResume.text(), pauseCaption);
    QCOMPARE(menu.cmPauseOrResume.isEnabled(), pauseEnabled);
    // Nothing else changes at an opening.
    QCOMPARE(menu.cmNewGame.text(), QString("新游戏(&N)"));
    QVERIFY(menu.cmNewGame.isEnabled());
    // The popup is closed so that no open menu is left over when the next row runs.
    menu.Menu()->hide();
}

// Checks that the pause item's enabled flag changes only at an opening and not when the game state
// changes in between.
void RatMenuTrayTest::pauseFlagStaysAsTheLastOpeningLeftIt() {
    TRatMenu menu;
    menu.ApplyCaptions();
    QSignalSpy pauses(&menu.cmPauseOrResume, &QAction::triggered);
    bool playing = false;
    connect(&menu, &TRatMenu::Popup, &menu, [&] { menu.Refresh(true, playing, false); });
    // A fresh menu starts with every item enabled, so this trigger is counted.
    menu.cmPauseOrResume.trigger();  // enabled before any opening
    QCOMPARE(pauses.size(), 1);
    menu.PopupAt(QPoint(10, 10));  // no game: disabled
    menu.Menu()->hide();
    playing = true;  // a game started from the panel
    // The game is now running, but no opening has refreshed the menu, so the item is still
    // disabled; QAction::trigger on a disabled action emits nothing and the count stays at 1.
    menu.cmPauseOrResume.trigger();
    QCOMPARE(pauses.size(), 1);
    QVERIFY(!menu.cmPauseOrResume.isEnabled());
    // This opening runs Refresh with playing true, which enables the item again, so the next
    // trigger makes the count 2.
    menu.PopupAt(QPoint(10, 10));  // the next opening mends it
    menu.Menu()->hide();
    menu.cmPauseOrResume.trigger();
    QCOMPARE(pauses.size(), 2);
}

void RatMenuTrayTest::popupRefreshesBeforeShowingAtThePoint() {
    TRatMenu menu;
    menu.ApplyCaptions();
    bool visibleAtPopup = true;
    connect(&menu, &TRatMenu::Popup, &menu, [&] {
        // The menu's visibility is recorded when Popup fires; it must still be false, which proves
        // Refresh runs before the menu is shown.
        visibleAtPopup = menu.Menu()->isVisible();
        menu.Refresh(false, false, false);
    });
    menu.PopupAt(QPoint(120, 80));
    QVERIFY(!visibleAtPopup);
    QVERIFY(menu.Menu()->isVisible());
    // The menu's top-left corner must land exactly on the point given to PopupAt.
    QCOMPARE(menu.Menu()->pos(), QPoint(120, 80));
    QCOMPARE(menu.cmHide.text(), QString("显示(&S)"));
    menu.Menu()->hide();
}

void RatMenuTrayTest::choosingAnItemClicksIt_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("button");
    QTest::newRow("new game, left") << 0 << int(Qt::LeftButton);
    // A right click on an item also chooses it, as a left click does.
    QTest::newRow("hide, right") << 2 << int(Qt::RightButton);
    QTest::newRow("about, left") << 6 << int(Qt::LeftButton);
}

void RatMenuTrayTest::choosingAnItemClicksIt() {
    QFETCH(int, position);
    QFETCH(int, button);
    TRatMenu menu;
    menu.ApplyCaptions();
    // Listed in the menu's own order, so a row's position indexes both this array and the shown
    // actions.
    QAction* items[] = {&menu.cmNewGame, &menu.cmPauseOrResume, &menu.cmHide,
                        &menu.cmHighscore, &menu.cmQuit, &menu.N1, &menu.cmAbout};
    QStringList clicked;
    for (QAction* item : items)
        connect(item, &QAction::triggered, this, [&clicked, item] { clicked << item->text(); });
    menu.PopupAt(QPoint(30, 30));
    // Waiting for the window to be exposed makes actionGeometry return real coordinates before the
    // click is aimed.
    QVERIFY(QTest::qWaitForWindowExposed(menu.Menu()));
    QMenu* shown = menu.Menu();
    const QPoint at = shown->actionGeometry(shown->actions()[position]).center();
    // Moving the pointer first makes the item the active one, so the click lands on a highlighted
    // item.
    QTest::mouseMove(shown, at);
    QTest::mouseClick(shown, Qt::MouseButton(button), {}, at);
    QCOMPARE(clicked, QStringList{items[position]->text()});
    // QTRY_VERIFY polls because the menu may close only after further events are processed.
    QTRY_VERIFY(!shown->isVisible());
}

void RatMenuTrayTest::disabledItemIgnoresEveryClick() {
    TRatMenu menu;
    menu.ApplyCaptions();
    QSignalSpy pauses(&menu.cmPauseOrResume, &QAction::triggered);
    // The refresh reports no game, so the pause item opens disabled.
    connect(&menu, &TRatMenu::Popup, &menu, [&] { menu.Refresh(true, false, false); });
    menu.PopupAt(QPoint(30, 30));
    QVERIFY(QTest::qWaitForWindowExposed(menu.Menu()));
    const QPoint at = menu.Menu()->actionGeometry(&menu.cmPauseOrResume).center();
    // Neither a real click on the greyed item nor a direct trigger may emit triggered; the spy
    // must stay at zero.
    QTest::mouseClick(menu.Menu(), Qt::LeftButton, {}, at);
    menu.cmPauseOrResume.trigger();
    QCOMPARE(pauses.size(), 0);
    menu.Menu()->hide();
}

void RatMenuTrayTest::trayCodesComeOnlyFromDoubleClickAndRightPress_data() {
    QTest::addColumn<int>("reason");
    QTest::addColumn<int>("code");
    // Only a double click and a right press map to codes; a single left click, a middle click and
    // an unknown reason all give kTrayIgnored.
    QTest::newRow("double click") << int(QSystemTrayIcon::DoubleClick) << kTrayLeftDoubleClick;
    QTest::newRow("right press") << int(QSystemTrayIcon::Context) << kTrayRightButtonDown;
    QTest::newRow("single left click") << int(QSystemTrayIcon::Trigger) << kTrayIgnored;
    QTest::newRow("middle click") << int(QSystemTrayIcon::MiddleClick) << kTrayIgnored;
    QTest::newRow("unknown") << int(QSystemTrayIcon::Unknown) << kTrayIgnored;
}

void RatMenuTrayTest::trayCodesComeOnlyFromDoubleClickAndRightPress() {
    QFETCH(int, reason);
    QFETCH(int, code);
    QCOMPARE(TrayCodeFor(QSystemTrayIcon::ActivationReason(reason)), code);
}

void RatMenuTrayTest::trayIconSendsItsCodes() {
    TTrayIcon tray;
    // The fake watch reports an XEmbed tray as present from the start, so Add creates the icon at
    // once.
    tray.SetWatch(std::make_unique<TFakeTrayWatch>(TTrayHost::XEmbed));
    QSignalSpy codes(&tray, &TTrayIcon::WMTrayIcon);
    QPixmap picture(16, 16);
    picture.fill(Qt::yellow);
    QMenu hostMenu;
    tray.Add(QIcon(picture), "敲洞乐", &hostMenu);
    QVERIFY(tray.IsAdded());
    auto* icon = tray.findChild<QSystemTrayIcon*>();
    QVERIFY(icon);
    // With an XEmbed tray no context menu is attached; the right press arrives as a code instead.
    QVERIFY(!icon->contextMenu());
    QCOMPARE(icon->toolTip(), QString("敲洞乐"));
    // A double click arrives as Trigger then DoubleClick; only the second counts.
    for (auto reason : {QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick,
                        QSystemTrayIcon::MiddleClick, QSystemTrayIcon::Context})
        emit icon->activated(reason);
    // Of the four reasons sent, only DoubleClick and Context produce codes, in that order.
    QCOMPARE(codes.size(), 2);
    QCOMPARE(codes[0][0].toInt(), kTrayLeftDoubleClick);
    QCOMPARE(codes[1][0].toInt(), kTrayRightButtonDown);
    tray.Remove();
    QVERIFY(!tray.IsAdded());
    // Remove takes away the QSystemTrayIcon child, not just its visibility.
    QVERIFY(!tray.findChild<QSystemTrayIcon*>());
}

void RatMenuTrayTest::trayWaitsForATrayAndExportsTheMenuOnlyToAHost_data() {
    QTest::addColumn<int>("host");
    QTest::newRow("XEmbed: the right press comes as a code") << int(TTrayHost::XEmbed);
    QTest::newRow("StatusNotifierItem: the host draws the menu") << int(TTrayHost::StatusNotifier);
}

void RatMenuTrayTest::trayWaitsForATrayAndExportsTheMenuOnlyToAHost() {
    QFETCH(int, host);
    TTrayIcon tray;
    // The desktop starts with no tray, so Add must wait rather than create an icon.
    auto watch = std::make_unique<TFakeTrayWatch>(TTrayHost::None);
    TFakeTrayWatch* desktop = watch.get();
    tray.SetWatch(std::move(watch));
    QSignalSpy added(&tray, &TTrayIcon::Added);
    QMenu hostMenu;
    tray.Add(QIcon(QPixmap(32, 32)), "敲洞乐", &hostMenu);
    QVERIFY(!tray.IsAdded());
    QVERIFY(!tray.findChild<QSystemTrayIcon*>());
    // The tray appearing completes the pending Add: the icon is created and Added is emitted
    // exactly once.
    desktop->Appear(TTrayHost(host));
    QVERIFY(tray.IsAdded());
    QCOMPARE(added.size(), 1);
    QCOMPARE(int(tray.Host()), host);
    auto* icon = tray.findChild<QSystemTrayIcon*>();
    QVERIFY(icon);
    // Only a StatusNotifier host receives the menu as a context menu; XEmbed gets none.
    QCOMPARE(icon->contextMenu(), TTrayHost(host) == TTrayHost::StatusNotifier ? &hostMenu : nullptr);
    tray.Remove();
    QCOMPARE(int(tray.Host()), int(TTrayHost::None));
}

void RatMenuTrayTest::hostMenuOpeningRefreshesAndChoosingClicks() {
    TRatMenu menu;
    menu.ApplyCaptions();
    TTrayIcon tray;
    tray.SetWatch(std::make_unique<TFakeTrayWatch>(TTrayHost::StatusNotifier));
    // A host opening its copy is forwarded to Popup, so it goes through the same Refresh as the
    // program's own popup.
    connect(&tray, &TTrayIcon::MenuOpening, &menu, &TRatMenu::Popup);
    bool playing = true;
    int openings = 0;
    connect(&menu, &TRatMenu::Popup, &menu, [&] {
        ++openings;
        // Passing playing as paused too means that with a game running, the pause item reads 恢复.
        menu.Refresh(false, playing, playing);
    });
    QStringList clicked;
    for (QAction* item : {&menu.cmHide, &menu.cmPauseOrResume})
        connect(item, &QAction::triggered, this, [&clicked, item] { clicked << item->text(); });
    QMenu* host = menu.HostMenu();
    tray.Add(QIcon(QPixmap(32, 32)), "敲洞乐", host);
    QVERIFY(tray.IsAdded());
    QCOMPARE(host->actions().size(), 7);
    // A host that asks as it takes the icon has not opened the menu: the
    // items stay as they were.
    emit host->aboutToShow();
    QCOMPARE(openings, 0);
    QCOMPARE(host->actions()[2]->text(), QString("隐藏(&i)"));
    emit host->aboutToShow();  // the host opens its copy
    QCOMPARE(openings, 1);
    // The refreshed caption keeps its own accelerator marker.
    QCOMPARE(host->actions()[2]->text(), QString("显示(&S)"));  // the key s survives
    QCOMPARE(host->actions()[1]->text(), QString("恢复"));
    host->actions()[2]->trigger();
    host->actions()[1]->trigger();
    QCOMPARE(clicked, (QStringList{"显示(&S)", "恢复"}));
    // An opening with no game greys the pause item in both menus alike.
    playing = false;
    emit host->aboutToShow();
    QVERIFY(!host->actions()[1]->isEnabled());
    QVERIFY(!menu.Menu()->actions()[1]->isEnabled());
    // A trigger on the greyed item is ignored, so the list keeps its two entries.
    host->actions()[1]->trigger();
    QCOMPARE(clicked.size(), 2);
}

void RatMenuTrayTest::trayPictureIsTheStandardSizeImageOnly() {
    const QString file = ":/TRAYICON.ico";
    // The file holds two images; IconOfSize must keep only the 32 by 32 one.
    QCOMPARE(QImageReader(file).imageCount(), 2);  // the cat and the small face
    const QIcon icon = IconOfSize(file, QSize(32, 32));
    QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(32, 32)}));
    QImageReader reader(file);
    QImage cat;
    // The loop stops at the first 32 by 32 frame, and that frame becomes the reference picture.
    for (int i = 0; i < reader.imageCount() && cat.isNull(); ++i)
        if (reader.jumpToImage(i) && reader.size() == QSize(32, 32)) cat = reader.read();
    // Both images are converted to ARGB32 so that a difference in pixel format alone cannot fail
    // the comparison.
    QCOMPARE(icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
             cat.convertToFormat(QImage::Format_ARGB32));
}

QTEST_MAIN(RatMenuTrayTest)
#include "tst_rat_menu_tray.moc"
