#include "LocalSocket.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int kBacklog = 4;
constexpr int kReadChunk = 256;
// How long accepting rests when the process has no descriptor left.
constexpr int kOutOfDescriptorsRestMs = 1000;

bool AddressOf(const QString& path, sockaddr_un& address) {
    const QByteArray name = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (name.size() >= static_cast<qsizetype>(sizeof address.sun_path)) return false;
    std::memcpy(address.sun_path, name.constData(), name.size());
    return true;
}

int NewSocket() { return socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0); }

bool WaitWritable(int fd, int timeoutMs) {
    pollfd watched{fd, POLLOUT, 0};
    return poll(&watched, 1, timeoutMs) == 1 && (watched.revents & POLLOUT);
}

// Nothing at path, or a file of this user's that may be replaced.
bool FreeOrOurs(const char* path) {
    struct stat st;
    if (lstat(path, &st) != 0) return errno == ENOENT;
    return st.st_uid == geteuid() && !S_ISDIR(st.st_mode);
}

bool IsOurSocket(const char* path) {
    struct stat st;
    return lstat(path, &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == geteuid();
}

}  // namespace

TLocalListener::TLocalListener(std::function<void(const QByteArray&)> onMessage, QObject* parent)
    : QObject(parent), onMessage_(std::move(onMessage)) {
    outOfDescriptors_.setSingleShot(true);
    outOfDescriptors_.setInterval(kOutOfDescriptorsRestMs);
    connect(&outOfDescriptors_, &QTimer::timeout, this, &TLocalListener::UpdateAccepting);
}

TLocalListener::~TLocalListener() {
    if (listener_ < 0) return;
    delete acceptNotifier_;
    acceptNotifier_ = nullptr;
    // The connections close while this object is whole.
    qDeleteAll(findChildren<QSocketNotifier*>(Qt::FindDirectChildrenOnly));
    close(listener_);
    if (IsOurSocket(QFile::encodeName(path_).constData())) QFile::remove(path_);
}

bool TLocalListener::Listen(const QString& path) {
    sockaddr_un address;
    if (listener_ >= 0 || !AddressOf(path, address) || !FreeOrOurs(address.sun_path)) return false;
    unlink(address.sun_path);
    const int fd = NewSocket();
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || listen(fd, kBacklog) != 0) {
        if (fd >= 0) close(fd);
        return false;
    }
    listener_ = fd;
    path_ = path;
    acceptNotifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(acceptNotifier_, &QSocketNotifier::activated, this, &TLocalListener::Accept);
    return true;
}

void TLocalListener::UpdateAccepting() {
    if (acceptNotifier_) acceptNotifier_->setEnabled(clients_ < kMaxClients && !outOfDescriptors_.isActive());
}

void TLocalListener::Accept() {
    const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (client < 0) {
        // The connection stays pending: accepting again at once would spin.
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            outOfDescriptors_.start();
            UpdateAccepting();
        }
        return;
    }
    ++clients_;
    UpdateAccepting();
    Serve(client);
}

void TLocalListener::Serve(int client) {
    // The notifier owns the connection: it closes with the notifier, also
    // when the listener goes first.
    auto* notifier = new QSocketNotifier(client, QSocketNotifier::Read, this);
    connect(notifier, &QObject::destroyed, [client] { close(client); });
    connect(notifier, &QObject::destroyed, this, [this] {
        --clients_;
        UpdateAccepting();
    });
    auto drop = [notifier] {
        notifier->setEnabled(false);
        notifier->deleteLater();
    };
    auto* silence = new QTimer(notifier);
    silence->setSingleShot(true);
    connect(silence, &QTimer::timeout, notifier, drop);
    silence->start(kClientTimeoutMs);
    auto received = std::make_shared<QByteArray>();
    connect(notifier, &QSocketNotifier::activated, this, [this, received, client, drop] {
        char chunk[kReadChunk];
        const ssize_t n = read(client, chunk, sizeof chunk);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
        if (n > 0) received->append(chunk, n);
        const qsizetype end = received->indexOf('\n');
        if (n > 0 && end < 0 && received->size() < kMaxLineBytes) return;  // more of the line to come
        // One short line and nothing after it is a message; whatever else
        // the client does ends it. A handler may run the event loop, which
        // may come back here: the connection is settled before.
        drop();
        if (end >= 0 && end + 1 == received->size() && received->size() <= kMaxLineBytes) onMessage_(*received);
    });
}

bool SendLocalMessage(const QString& path, const QByteArray& message, int timeoutMs) {
    sockaddr_un address;
    if (!AddressOf(path, address) || !IsOurSocket(address.sun_path)) return false;
    const int fd = NewSocket();
    if (fd < 0) return false;
    // A game whose queue of connections is full keeps connect() waiting: not
    // longer than the timeout.
    const timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    bool sent = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    for (qsizetype at = 0; sent && at < message.size();) {
        const ssize_t n = WaitWritable(fd, timeoutMs)
                              ? send(fd, message.constData() + at, message.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT)
                              : -1;
        sent = n > 0;
        at += sent ? n : 0;
    }
    close(fd);
    return sent;
}
