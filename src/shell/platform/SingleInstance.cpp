#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QFile>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "LocalSocket.h"

namespace {

const char kRequest[] = "forward\n";
constexpr int kKeyBytes = 16;
constexpr int kSendTimeoutMs = 2000;
// Twice: the holder may end between our failed lock and our message.
constexpr int kAttempts = 2;
// Opening again when the lock file was removed between our open and our lock.
constexpr int kLockTries = 3;
constexpr mode_t kPrivateMode = 0700;
const char kOwnRuntimeDirectory[] = "/burrowbop/runtime";

// The canonical form of path's bytes, or nothing when it cannot be had.
QByteArray RealPath(const QByteArray& path) {
    char* real = realpath(path.constData(), nullptr);
    if (!real) return {};
    QByteArray result(real);
    std::free(real);
    return result;
}

QByteArray CanonicalPath(const QString& scoreFile) {
    const QByteArray path = QFile::encodeName(scoreFile);
    QByteArray canonical = RealPath(path);
    if (!canonical.isEmpty()) return canonical;
    // Not there yet: the directory it will be made in decides.
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray dir = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    canonical = RealPath(dir);
    return (canonical.isEmpty() ? dir : canonical) + '/' + path.mid(slash + 1);
}

// A directory of this user's that nobody else may enter, not a link.
bool IsPrivateDirectory(const QByteArray& dir) {
    struct stat st;
    return lstat(dir.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 077) == 0;
}

QByteArray HomeDirectory() {
    const QByteArray home = qgetenv("HOME");
    if (home.startsWith('/')) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return QByteArray(found->pw_dir);
    return {};
}

// Makes each missing directory of path, private (the last one is checked by
// the caller).
void MakePrivatePath(const QByteArray& path) {
    for (qsizetype slash = path.indexOf('/', 1); slash >= 0; slash = path.indexOf('/', slash + 1))
        mkdir(path.left(slash).constData(), kPrivateMode);
    mkdir(path.constData(), kPrivateMode);
}

// Without a usable XDG_RUNTIME_DIR: a directory of the game's own under the
// player's cache directory, never a shared place such as /tmp, where another
// user could have made it first, and never the current directory.
QByteArray OwnRuntimeDirectory() {
    QByteArray cache = qgetenv("XDG_CACHE_HOME");
    if (!cache.startsWith('/')) {
        const QByteArray home = HomeDirectory();
        if (home.isEmpty()) return {};
        cache = home + "/.cache";
    }
    const QByteArray dir = cache + kOwnRuntimeDirectory;
    MakePrivatePath(dir);
    return IsPrivateDirectory(dir) ? dir : QByteArray();
}

QByteArray RuntimeDirectory() {
    const QByteArray given = qgetenv("XDG_RUNTIME_DIR");
    if (given.startsWith('/') && IsPrivateDirectory(given)) return given;
    return OwnRuntimeDirectory();
}

QString RuntimeFile(const QByteArray& dir, const QString& key, const char* suffix) {
    if (dir.isEmpty()) return {};
    return QFile::decodeName(dir + "/burrowbop-") + key + QString::fromLatin1(suffix);
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

QString ScoreFileKey(const QString& scoreFile) {
    const QByteArray hash = QCryptographicHash::hash(CanonicalPath(scoreFile), QCryptographicHash::Sha256);
    return QString::fromLatin1(hash.left(kKeyBytes).toHex());
}

QString SingleInstanceFile(const QString& scoreFile, const char* suffix) {
    return RuntimeFile(RuntimeDirectory(), ScoreFileKey(scoreFile), suffix);
}

TSingleInstance::TSingleInstance(const QString& scoreFile, QObject* parent) : QObject(parent) {
    const QString key = ScoreFileKey(scoreFile);
    const QByteArray dir = RuntimeDirectory();
    lockPath_ = RuntimeFile(dir, key, ".lock");
    socketPath_ = RuntimeFile(dir, key, ".sock");
}

TSingleInstance::~TSingleInstance() {
    // The socket file goes while the lock is still held, so that it is never
    // the file of a game that starts next; then the lock file, while held:
    // a game that opened it meanwhile sees that it is gone and opens anew.
    delete listener_;
    if (lock_ < 0) return;
    struct stat held, there;
    const QByteArray lockPath = QFile::encodeName(lockPath_);
    if (locked_ && fstat(lock_, &held) == 0 && lstat(lockPath.constData(), &there) == 0 && SameFile(held, there))
        unlink(lockPath.constData());
    close(lock_);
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
    if (lockPath_.isEmpty()) return TLock::Unknown;
    const QByteArray path = QFile::encodeName(lockPath_);
    for (int attempt = 0; attempt < kLockTries; ++attempt) {
        if (lock_ < 0) lock_ = open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (lock_ < 0) return TLock::Unknown;
        struct stat held, there;
        // Another user's lock file is nobody's word on this player's game.
        if (fstat(lock_, &held) != 0 || held.st_uid != geteuid() || !S_ISREG(held.st_mode)) break;
        // flock rather than a file with a process number in it: the lock
        // ends with the process, even when it is killed.
        if (flock(lock_, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) return TLock::Held;
            break;
        }
        if (lstat(path.constData(), &there) == 0 && SameFile(held, there)) {
            locked_ = true;
            return TLock::Taken;
        }
        close(lock_);  // removed by a game that ended meanwhile
        lock_ = -1;
    }
    if (lock_ >= 0) close(lock_);
    lock_ = -1;
    return TLock::Unknown;
}

bool TSingleInstance::ListenLocally() {
    // Under the lock a socket file of this user's left behind is stale, and
    // Listen replaces it.
    listener_ = new TLocalListener([this](const QByteArray& line) {
        if (line == kRequest) emit BringForwardRequested();
    }, this);
    return listener_->Listen(socketPath_);
}
