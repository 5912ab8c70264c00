#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include "AppInfo.h"
#include "LocalSocket.h"

namespace {

const char kObjectPath[] = "/org/example/Burrowbop";
const char kInterface[] = "org.example.Burrowbop.Game";
const char kMethod[] = "BringForward";
const char kRequest[] = "forward\n";
constexpr int kKeyBytes = 16;
constexpr int kCallTimeoutMs = 5000;
constexpr int kSendTimeoutMs = 2000;

QString RuntimeFile(const QString& key, const char* suffix) {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return QDir(dir).filePath(QStringLiteral("burrowbop-%1%2").arg(key, QString::fromLatin1(suffix)));
}

QString BusName(const QString& key) {
    // A bus name element must not begin with a digit.
    return QString::fromLatin1(appinfo::kDesktopFileId) + QStringLiteral(".g") + key;
}

bool AskOverBus(const QString& service) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, QString::fromLatin1(kObjectPath),
                                                       QString::fromLatin1(kInterface),
                                                       QString::fromLatin1(kMethod));
    return QDBusConnection::sessionBus().call(call, QDBus::Block, kCallTimeoutMs).type() ==
           QDBusMessage::ReplyMessage;
}

}  // namespace

QString ScoreFileKey(const QString& scoreFile) {
    const QFileInfo file(scoreFile);
    QString canonical = file.canonicalFilePath();
    if (canonical.isEmpty()) {
        // Not there yet: the directory it will be made in decides.
        const QString dir = file.absoluteDir().canonicalPath();
        canonical = (dir.isEmpty() ? file.absolutePath() : dir) + QLatin1Char('/') + file.fileName();
    }
    const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(hash.left(kKeyBytes).toHex());
}

TSingleInstance::TSingleInstance(const QString& scoreFile, bool useSessionBus, QObject* parent)
    : QObject(parent), key_(ScoreFileKey(scoreFile)),
      useBus_(useSessionBus && QDBusConnection::sessionBus().isConnected()) {}

TSingleInstance::~TSingleInstance() {
    if (registeredOnBus_) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterService(BusName(key_));
        bus.unregisterObject(QString::fromLatin1(kObjectPath));
    }
    // The socket file goes while the lock is still held, so that it is never
    // the file of a game that starts next.
    delete listener_;
}

TClaim TSingleInstance::Claim() { return useBus_ ? ClaimOnBus() : ClaimInRuntimeDir(); }

void TSingleInstance::BringForward() { emit BringForwardRequested(); }

TClaim TSingleInstance::ClaimOnBus() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.registerObject(QString::fromLatin1(kObjectPath), this, QDBusConnection::ExportScriptableSlots);
    const QString name = BusName(key_);
    // Twice: the holder may end between our request and our call.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto reply = bus.interface()->registerService(
            name, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
        if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
            registeredOnBus_ = true;
            return TClaim::Run;
        }
        // A bus that refuses names cannot tell either way: play.
        const bool answered = reply.isValid();
        if (!answered || AskOverBus(name)) {
            bus.unregisterObject(QString::fromLatin1(kObjectPath));
            return answered ? TClaim::Forwarded : TClaim::Run;
        }
    }
    bus.unregisterObject(QString::fromLatin1(kObjectPath));
    return TClaim::HeldElsewhere;
}

TClaim TSingleInstance::ClaimInRuntimeDir() {
    lock_ = std::make_unique<QLockFile>(RuntimeFile(key_, ".lock"));
    // A lock left by a game that died is taken over; a live game's lock is
    // never broken for its age.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) {
        ListenLocally();
        return TClaim::Run;
    }
    if (lock_->error() != QLockFile::LockFailedError) return TClaim::Run;
    const bool asked = SendLocalMessage(RuntimeFile(key_, ".sock"), kRequest, kSendTimeoutMs);
    return asked ? TClaim::Forwarded : TClaim::HeldElsewhere;
}

bool TSingleInstance::ListenLocally() {
    // Under the lock a socket file left behind is stale, and Listen replaces it.
    listener_ = new TLocalListener([this](const QByteArray& line) {
        if (line == kRequest) BringForward();
    }, this);
    return listener_->Listen(RuntimeFile(key_, ".sock"));
}
