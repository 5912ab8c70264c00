#include "TrayHost.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <xcb/xcb.h>

#include <cstdlib>

namespace {

const char kWatcherService[] = "org.kde.StatusNotifierWatcher";
const char kWatcherPath[] = "/StatusNotifierWatcher";
const char kHostRegistered[] = "IsStatusNotifierHostRegistered";
// A watcher that does not answer in this time counts as no host.
constexpr int kBusTimeoutMs = 1000;

bool StatusNotifierHostRegistered() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) return false;
    if (!bus.interface()->isServiceRegistered(QString::fromLatin1(kWatcherService)).value()) return false;
    QDBusMessage get = QDBusMessage::createMethodCall(QString::fromLatin1(kWatcherService),
                                                      QString::fromLatin1(kWatcherPath),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << QString::fromLatin1(kWatcherService) << QString::fromLatin1(kHostRegistered);
    const QDBusMessage reply = bus.call(get, QDBus::Block, kBusTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    return reply.arguments().first().value<QDBusVariant>().variant().toBool();
}

// The screen of $DISPLAY (":1.0" is screen 0 of display 1).
QByteArray TraySelectionName() {
    const QByteArray display = qgetenv("DISPLAY");
    const int colon = display.lastIndexOf(':');
    const int dot = display.indexOf('.', colon < 0 ? 0 : colon);
    const QByteArray screen = dot < 0 ? QByteArray("0") : display.mid(dot + 1);
    return "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen.toInt());
}

bool XEmbedTrayOwned() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return false;
    xcb_connection_t* connection = x11->connection();
    const QByteArray name = TraySelectionName();
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData()),
        nullptr);
    if (!atom) return false;
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
    const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
    free(owner);
    free(atom);
    return owned;
}

}  // namespace

TTrayHost CurrentTrayHost() {
    if (StatusNotifierHostRegistered()) return TTrayHost::StatusNotifier;
    if (XEmbedTrayOwned()) return TTrayHost::XEmbed;
    return TTrayHost::None;
}
