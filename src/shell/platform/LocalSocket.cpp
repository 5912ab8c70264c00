#include "LocalSocket.h"

#include <QFile>
#include <QList>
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
// A client that sends more than this without a line is dropped.
constexpr qsizetype kMaxMessageBytes = 4096;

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

}  // namespace

TLocalListener::TLocalListener(std::function<void(const QByteArray&)> onMessage, QObject* parent)
    : QObject(parent), onMessage_(std::move(onMessage)) {}

TLocalListener::~TLocalListener() {
    if (listener_ < 0) return;
    close(listener_);
    QFile::remove(path_);
}

bool TLocalListener::Listen(const QString& path) {
    sockaddr_un address;
    if (listener_ >= 0 || !AddressOf(path, address)) return false;
    const int fd = NewSocket();
    QFile::remove(path);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || listen(fd, kBacklog) != 0) {
        if (fd >= 0) close(fd);
        return false;
    }
    listener_ = fd;
    path_ = path;
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TLocalListener::Accept);
    return true;
}

void TLocalListener::Accept() {
    const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (client < 0) return;
    // The notifier owns the connection: it closes with the notifier, also
    // when the listener goes first.
    auto* notifier = new QSocketNotifier(client, QSocketNotifier::Read, this);
    connect(notifier, &QObject::destroyed, [client] { close(client); });
    auto received = std::make_shared<QByteArray>();
    connect(notifier, &QSocketNotifier::activated, this, [this, notifier, received, client] {
        char chunk[kReadChunk];
        const ssize_t n = read(client, chunk, sizeof chunk);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
        if (n > 0) received->append(chunk, n);
        QList<QByteArray> lines;
        for (qsizetype end; (end = received->indexOf('\n')) >= 0; received->remove(0, end + 1))
            lines << received->left(end + 1);
        // The client has closed (or failed, or sent too much): forget it.
        if (n <= 0 || received->size() > kMaxMessageBytes) {
            notifier->setEnabled(false);
            notifier->deleteLater();
        }
        // A handler may run the event loop, which may come back here: the
        // connection is settled before any line is handed on.
        for (const QByteArray& line : lines) onMessage_(line);
    });
}

bool SendLocalMessage(const QString& path, const QByteArray& message, int timeoutMs) {
    sockaddr_un address;
    if (!AddressOf(path, address)) return false;
    const int fd = NewSocket();
    if (fd < 0) return false;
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
