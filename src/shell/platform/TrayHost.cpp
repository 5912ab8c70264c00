/*
 * Decides which kind of tray the desktop offers and emits Found at most once. The constructor
 * reads the XEmbed selection's owner synchronously and installs an X event filter that hears a
 * tray starting later. Start waits for the session bus; WatchBus then has both owner changes of
 * the watcher's name and its host-registered signal call AskBus, which asks for the host property
 * without blocking. Answered keeps only the newest answer, and Decide turns the bus state and the
 * XEmbed flag into a choice; once found_ is set, nothing more is decided.
 */
#include "TrayHost.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <xcb/xcb.h>

#include "SessionBus.h"
#include "X11Connection.h"
#include "X11Selection.h"

namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kHostRegistered = QStringLiteral("IsStatusNotifierHostRegistered");
const QString kHostRegisteredSignal = QStringLiteral("StatusNotifierHostRegistered");
// The error names AskBus tells apart: no owner of the watcher's name, and two ways of going
// unanswered.
const QString kNoOwner = QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown");
const QString kNoReply = QStringLiteral("org.freedesktop.DBus.Error.NoReply");
const QString kTimedOut = QStringLiteral("org.freedesktop.DBus.Error.Timeout");
// How long a question to the watcher may go unanswered.
constexpr int kBusTimeoutMs = 5000;
// Prefix only: ManagerSelectionName appends the screen number.
const char kTraySelection[] = "_NET_SYSTEM_TRAY_S";

}  // namespace

TDesktopTrayWatch::TDesktopTrayWatch() {
    xcb_connection_t* connection = QtX11Connection();
    if (!connection) return;
    const std::vector<xcb_atom_t> atoms =
        InternAtoms(connection, {ManagerSelectionName(kTraySelection).constData(), "MANAGER"});
    // The atoms come back in the order asked for: the tray selection, then MANAGER. A name the
    // server did not answer gives XCB_ATOM_NONE, which SelectionOwned treats as unowned.
    selection_ = atoms[0];
    manager_ = atoms[1];
    xembed_ = SelectionOwned(connection, selection_);
    // A tray that starts later announces itself to every client that
    // selected StructureNotify on the root window, as Qt does.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TDesktopTrayWatch::~TDesktopTrayWatch() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

void TDesktopTrayWatch::Start() {
    TSessionBus::WhenConnected(this, [this] { WatchBus(); });
}

void TDesktopTrayWatch::WatchBus() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a bus, the answer carries the current question number so that Answered accepts it;
    // an owned XEmbed selection then decides alone.
    if (!bus.isConnected()) return Answered(TBusHost::NoWatcher, questions_);
    auto* owners = new QDBusServiceWatcher(kWatcherService, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(owners, &QDBusServiceWatcher::serviceOwnerChanged, this, &TDesktopTrayWatch::AskBus);
    // From any sender: naming the service would make Qt ask the bus for its
    // owner and wait for the answer.
    bus.connect(QString(), kWatcherPath, kWatcherService, kHostRegisteredSignal, this, SLOT(AskBus()));
    AskBus();
}

void TDesktopTrayWatch::AskBus() {
    QDBusMessage get = QDBusMessage::createMethodCall(kWatcherService, kWatcherPath,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << kWatcherService << kHostRegistered;
    // Each question gets a new number. If the watcher changes owner while question 3 is pending,
    // question 4 is asked, and the reply to 3 then arrives with a stale number and is dropped.
    const uint64_t question = ++questions_;
    auto* call = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(get, kBusTimeoutMs), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this, call, question] {
        call->deleteLater();
        const QDBusMessage reply = call->reply();
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            return Answered(reply.arguments().first().value<QDBusVariant>().variant().toBool() ? TBusHost::Host
                                                                                               : TBusHost::NoHost,
                            question);
        const QString error = reply.errorName();
        if (error == kNoOwner) return Answered(TBusHost::NoWatcher, question);
        // A timeout or a missing reply keeps the choice open; any other error, or a reply without
        // arguments, counts as no host.
        Answered(error == kNoReply || error == kTimedOut ? TBusHost::Unanswered : TBusHost::NoHost, question);
    });
}

void TDesktopTrayWatch::Answered(TBusHost answer, uint64_t question) {
    // An answer to an older question says nothing about the watcher of now.
    if (question != questions_) return;
    bus_ = answer;
    Decide();
}

void TDesktopTrayWatch::Decide() {
    if (found_) return;
    TTrayHost host = TTrayHost::None;
    // A registered host wins. XEmbed is chosen only once the bus has said there is no watcher or
    // no host, never while its answer is still pending.
    if (bus_ == TBusHost::Host)
        host = TTrayHost::StatusNotifier;
    else if (xembed_ && (bus_ == TBusHost::NoWatcher || bus_ == TBusHost::NoHost))
        host = TTrayHost::XEmbed;
    if (host == TTrayHost::None) return;
    found_ = true;
    emit Found(host);
}

bool TDesktopTrayWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (found_ || type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit of response_type marks an event sent by another client, as the tray's MANAGER
    // announcement is, so it is masked off.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    // MANAGER: data32[1] is the selection that got its new owner.
    if (client->type == manager_ && client->format == 32 && client->data.data32[1] == selection_) {
        xembed_ = true;
        Decide();
    }
    return false;  // Qt's own tray code hears it too
}
