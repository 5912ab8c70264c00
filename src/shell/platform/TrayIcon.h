// The notification-area icon. Qt's activation reasons are turned into the
// two mouse codes the playfield acts on; every other event is dropped.
//
// The icon goes into a tray only when the desktop has one: Qt fixes its tray
// backend when the first icon is made, so making it early would tie the
// program to no tray. Until a tray appears a watch waits for the desktop to
// announce one.
//
// An XEmbed tray gets no menu: its right press comes as the Context code and
// the playfield opens its own menu at the pointer. A StatusNotifierItem host
// draws the menu itself from the exported `hostMenu` and sends no Context;
// the menu's aboutToShow is the moment of opening (MenuOpening), except for
// the asking of a host that only takes the menu.
#pragma once

#include <QDeadlineTimer>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>
#include <memory>

#include "TrayHost.h"

class QMenu;

constexpr int kTrayLeftDoubleClick = 515;  // WM_LBUTTONDBLCLK
constexpr int kTrayRightButtonDown = 516;  // WM_RBUTTONDOWN
constexpr int kTrayIgnored = 0;            // any event the playfield drops

// The mouse code for an activation: DoubleClick is the left double click,
// Context the right press; a single left click or a middle click is dropped.
int TrayCodeFor(QSystemTrayIcon::ActivationReason reason);

// The one image of `size` from an icon file with several, as the system's
// standard icon size picks it; an empty icon when the file has none.
QIcon IconOfSize(const QString& file, QSize size);

class TTrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TTrayIcon(QObject* parent = nullptr);
    ~TTrayIcon() override;
    // What tells of the desktop's tray (a TDesktopTrayWatch unless a test
    // gives another); set before Add.
    void SetWatch(std::unique_ptr<TTrayWatch> watch);
    // NIM_ADD: as soon as the watch finds a tray, perhaps from within.
    void Add(const QIcon& icon, const QString& tip, QMenu* hostMenu = nullptr);
    void Remove();  // NIM_DELETE; also stops waiting for a tray
    // The icon is in a tray.
    bool IsAdded() const { return icon_ != nullptr; }
    // The kind of tray the icon went into (None before).
    TTrayHost Host() const { return host_; }

signals:
    // The callback message: the code of the mouse event over the icon.
    void WMTrayIcon(int code);
    // The watch found a tray and the icon is in it now.
    void Added();
    // A StatusNotifierItem host opens the exported menu.
    void MenuOpening();

private:
    void AddTo(TTrayHost host);
    void HostMenuAboutToShow();

    std::unique_ptr<TTrayWatch> watch_;
    QIcon picture_;
    QString tip_;
    QPointer<QMenu> hostMenu_;
    QSystemTrayIcon* icon_ = nullptr;
    TTrayHost host_ = TTrayHost::None;
    // While it runs, the host's first asking is the one of taking the menu.
    QDeadlineTimer takingMenu_;
};
