// Which notification area the desktop offers, watched rather than asked
// for again and again.
//
// Qt picks its tray backend once, when the first tray icon is made: a
// StatusNotifierItem when a host is registered on the session bus then,
// otherwise an XEmbed tray. The watch tells the same without making an icon,
// so the program can wait for a tray and know which kind it got.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>

enum class TTrayHost { None, XEmbed, StatusNotifier };

// Reports once, when the desktop has a tray.
class TTrayWatch : public QObject {
    Q_OBJECT
public:
    // Begins watching; Found may come from within.
    virtual void Start() = 0;

signals:
    void Found(TTrayHost host);
};

// The desktop's own trays: the StatusNotifierWatcher's name on the session
// bus and its hosts, and the owner of the XEmbed selection
// _NET_SYSTEM_TRAY_S<screen>, announced by a MANAGER message on the root
// window. Nothing polls: it wakes only when the bus or the X server tells
// it something. No call waits for an answer once the windows are shown.
class TDesktopTrayWatch : public TTrayWatch, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Asks the X server who owns the tray selection now (before the windows
    // are shown: the answer takes a round trip).
    TDesktopTrayWatch();
    ~TDesktopTrayWatch() override;
    // Starts the bus's part once the session bus is connected.
    void Start() override;

private slots:
    void AskBus();

private:
    // What the bus says about StatusNotifierItem hosts. A watcher that has
    // not answered (or never does) leaves the choice open: Qt would wait for
    // it when the icon is made.
    enum class TBusHost { Unanswered, NoWatcher, NoHost, Host };

    void WatchBus();
    void Answered(TBusHost answer, uint64_t question);
    void Decide();
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

    TBusHost bus_ = TBusHost::Unanswered;
    uint64_t questions_ = 0;
    bool xembed_ = false;
    uint32_t selection_ = 0;  // the atom _NET_SYSTEM_TRAY_S<screen>
    uint32_t manager_ = 0;    // the atom MANAGER
    bool found_ = false;
};
