#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "LocalSocket.h"

namespace {

const char kRequest[] = "forward\n";
constexpr int kKeyBytes = 16;
constexpr int kSendTimeoutMs = 2000;
// Twice: the holder may end between our failed lock and our message.
constexpr int kAttempts = 2;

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

namespace {

QString RuntimeFile(const QString& key, const char* suffix) {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return QDir(dir).filePath(QStringLiteral("burrowbop-%1%2").arg(key, QString::fromLatin1(suffix)));
}

}  // namespace

QString SingleInstanceFile(const QString& scoreFile, const char* suffix) {
    return RuntimeFile(ScoreFileKey(scoreFile), suffix);
}

TSingleInstance::TSingleInstance(const QString& scoreFile, QObject* parent) : QObject(parent) {
    const QString key = ScoreFileKey(scoreFile);
    lockPath_ = RuntimeFile(key, ".lock");
    socketPath_ = RuntimeFile(key, ".sock");
}

TSingleInstance::~TSingleInstance() {
    // The socket file goes while the lock is still held, so that it is never
    // the file of a game that starts next.
    delete listener_;
    if (lock_ >= 0) close(lock_);
}

TClaim TSingleInstance::Claim() {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        switch (TryLock()) {
            case TLock::Taken: ListenLocally(); return TClaim::Run;
            // A lock that cannot even be tried tells nothing: play.
            case TLock::Unknown: return TClaim::Run;
            case TLock::Held:
                if (SendLocalMessage(socketPath_, kRequest, kSendTimeoutMs)) return TClaim::Forwarded;
        }
    }
    return TClaim::HeldElsewhere;
}

TSingleInstance::TLock TSingleInstance::TryLock() {
    if (lock_ < 0) lock_ = open(QFile::encodeName(lockPath_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock_ < 0) return TLock::Unknown;
    // flock rather than a file with a process number in it: the lock ends
    // with the process, even when it is killed.
    if (flock(lock_, LOCK_EX | LOCK_NB) == 0) return TLock::Taken;
    if (errno == EWOULDBLOCK) return TLock::Held;
    close(lock_);
    lock_ = -1;
    return TLock::Unknown;
}

bool TSingleInstance::ListenLocally() {
    // Under the lock a socket file left behind is stale, and Listen replaces it.
    listener_ = new TLocalListener([this](const QByteArray& line) {
        if (line == kRequest) emit BringForwardRequested();
    }, this);
    return listener_->Listen(socketPath_);
}
