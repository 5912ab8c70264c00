// The notification-area icon. Qt's activation reasons are turned into the
// two mouse codes the playfield acts on; every other event is dropped.
//
// The icon goes into a tray only when the desktop has one: Qt fixes its tray
// backend when the first icon is made, so making it early would tie the
// program to no tray. Until a tray appears the desktop is asked again every
// second.
//
// An XEmbed tray gets no menu: its right press comes as the Context code and
// the playfield opens its own menu at the pointer. A StatusNotifierItem host
// draws the menu itself from the exported `hostMenu` and sends no Context;
// the menu's aboutToShow is the moment of opening.
#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>
#include <QTimer>
#include <functional>

#include "TrayHost.h"

class QMenu;

constexpr int kTrayLeftDoubleClick = 515;  // WM_LBUTTONDBLCLK
constexpr int kTrayRightButtonDown = 516;  // WM_RBUTTONDOWN
constexpr int kTrayIgnored = 0;            // any event the playfield drops

// The mouse code for an activation: DoubleClick is the left double click,
// Context the right press; a single left click or a middle click is dropped.
int TrayCodeFor(QSystemTrayIcon::ActivationReason reason);

// The one image of `size` from an icon file with several, as the system's
// standard icon size picks it; the whole file when it has no such image.
QIcon IconOfSize(const QString& file, QSize size);

using TTrayHostProbe = std::function<TTrayHost()>;

class TTrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TTrayIcon(QObject* parent = nullptr);
    ~TTrayIcon() override;
    // How the desktop is asked for its tray (CurrentTrayHost unless a test
    // says otherwise).
    void SetHostProbe(TTrayHostProbe probe) { probe_ = std::move(probe); }
    // NIM_ADD: now when the desktop has a tray, otherwise once one appears.
    void Add(const QIcon& icon, const QString& tip, QMenu* hostMenu = nullptr);
    void Remove();  // NIM_DELETE; also stops waiting for a tray
    // The icon is in a tray.
    bool IsAdded() const { return icon_ != nullptr; }
    // The kind of tray the icon went into (None before).
    TTrayHost Host() const { return host_; }

signals:
    // The callback message: the code of the mouse event over the icon.
    void WMTrayIcon(int code);
    // A tray appeared after Add and the icon is in it now.
    void Added();

private:
    bool TryAdd();

    TTrayHostProbe probe_;
    QTimer wait_;
    QIcon picture_;
    QString tip_;
    QPointer<QMenu> hostMenu_;
    QSystemTrayIcon* icon_ = nullptr;
    TTrayHost host_ = TTrayHost::None;
};
