#include "TrayHost.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>

#include "X11Selection.h"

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

}  // namespace

TTrayHost CurrentTrayHost() {
    if (StatusNotifierHostRegistered()) return TTrayHost::StatusNotifier;
    if (X11SelectionOwned("_NET_SYSTEM_TRAY_S")) return TTrayHost::XEmbed;
    return TTrayHost::None;
}
